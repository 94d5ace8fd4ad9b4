#include "cli/StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <streambuf>

namespace quorvel::cli {

namespace {

// Hands each character and each run of them to stdout at once, as std::cout does when it is
// synchronised with stdio, so output written with fwrite stays in order with it.
class StandardOutputBuffer final : public std::streambuf {
public:
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        if (std::fputc(traits_type::to_char_type(c), stdout) != EOF) return c;
        remember(errno);
        return traits_type::eof();
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        const size_t written = std::fwrite(text, 1, static_cast<size_t>(count), stdout);
        if (written < static_cast<size_t>(count)) remember(errno);
        return static_cast<std::streamsize>(written);
    }
    int sync() override {
        if (std::fflush(stdout) == 0) return 0;
        remember(errno);
        return -1;
    }

private:
    void remember(int error) {
        if (error_ == 0) error_ = error != 0 ? error : EIO;
    }
    int error_ = 0;
};

// Never destroyed: std::cout is flushed at exit, after static objects are gone.
StandardOutputBuffer* const g_buffer = new StandardOutputBuffer;

}  // namespace

void watchStandardOutput() { std::cout.rdbuf(g_buffer); }

int standardOutputError() {
    g_buffer->pubsync();  // not std::cout.flush(), which does nothing once std::cout has failed
    if (g_buffer->error() != 0) return g_buffer->error();
    return std::ferror(stdout) ? EIO : 0;
}

}  // namespace quorvel::cli
