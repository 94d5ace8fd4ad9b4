#include "cli/ProgressLine.h"

#include <unistd.h>

#include <iostream>

namespace quorvel::cli {

namespace {

// A job that ends sooner shows no line at all; later, the line is redrawn this often at most.
constexpr auto kFirstDraw = std::chrono::milliseconds(300);
constexpr auto kRedraw = std::chrono::milliseconds(100);

std::string grouped(size_t n) {
    std::string digits = std::to_string(n);
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

}  // namespace

std::string progressText(std::string_view prefix, std::string_view what, size_t done, size_t total) {
    std::string text(prefix);
    for (size_t i = 0; i < what.size(); ++i) {
        if (what[i] == '%' && i + 1 < what.size() && (what[i + 1] == '1' || what[i + 1] == '2')) {
            text += grouped(what[i + 1] == '1' ? done : total);
            ++i;
        } else {
            text += what[i];
        }
    }
    const size_t percent = total == 0 ? 100 : done * 100 / total;
    return text + " (" + std::to_string(percent) + "%)";
}

ProgressLine::ProgressLine(std::string_view command, std::string what, bool machineOutput)
    : prefix_("quorvel-cli " + std::string(command) + ": "),
      what_(std::move(what)),
      shown_(!machineOutput && isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()) {}

ProgressLine::~ProgressLine() { finish(); }

bool ProgressLine::step(size_t done, size_t total) {
    if (!shown_ || done >= total) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now - start_ < kFirstDraw || (drawn_ && now - last_ < kRedraw)) return true;
    last_ = now;
    drawn_ = true;
    // Back to the line's start, the text, the rest of the line cleared.
    std::cerr << '\r' << progressText(prefix_, what_, done, total) << "\x1b[K" << std::flush;
    return true;
}

void ProgressLine::finish() {
    if (!drawn_) return;
    drawn_ = false;
    std::cerr << "\r\x1b[K" << std::flush;
}

}  // namespace quorvel::cli
