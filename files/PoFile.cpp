// PO files through libgettextpo. The library reports problems through a handler of ours with
// file name and line; it keeps that handler in globals, so every call into it is serialised.
// The handler must not return from a fatal error: it jumps back to the call that entered the
// library. The library only raises fatal errors for system failures (iconv, a file it cannot
// create or write), never for a malformed file, so that rare path may leak what the library had
// allocated.
#include "files/PoFile.h"

#include <gettext-po.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>

#include "files/PoByteChecks.h"
#include "files/PoSource.h"
#include "io/DurableWriter.h"
#include "io/MemoryFile.h"
#include "io/Translation.h"
#include "io/SystemError.h"

namespace quorvel {

namespace {

std::mutex g_libraryMutex;

struct Diagnostics {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::jmp_buf fatalExit;
};
Diagnostics* g_diagnostics = nullptr;

std::string place(const char* filename, size_t lineno) {
    std::string where = filename != nullptr ? filename : "";
    if (filename != nullptr && lineno != static_cast<size_t>(-1) && lineno != 0)
        where += ":" + std::to_string(lineno);
    return where;
}

// The library's text on one line: some of its messages have two sentences on two lines.
std::string oneLine(std::string_view text) {
    while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    std::string line;
    for (char c : text) {
        if (c != '\n') line += c;
        else line += !line.empty() && line.back() == '.' ? " " : "; ";
    }
    return line;
}

void record(int severity, const char* filename, size_t lineno, const char* text) {
    if (g_diagnostics == nullptr) return;
    std::string message = oneLine(text != nullptr ? text : "");
    std::string where = place(filename, lineno);
    std::string line = where.empty() ? message : where + ": " + message;
    auto& list = severity == PO_SEVERITY_WARNING ? g_diagnostics->warnings : g_diagnostics->errors;
    if (list.empty() || list.back() != line) list.push_back(std::move(line));  // said once is enough
}

// No object with a destructor may be alive here when longjmp leaves.
void onProblem(int severity, po_message_t, const char* filename, size_t lineno, size_t,
               int, const char* text) {
    record(severity, filename, lineno, text);
    if (severity == PO_SEVERITY_FATAL_ERROR && g_diagnostics != nullptr)
        std::longjmp(g_diagnostics->fatalExit, 1);
}

// Problems that concern two messages (a duplicate): the first one named is where it is.
void onProblemPair(int severity, po_message_t, const char* filename1, size_t lineno1, size_t,
                   int, const char* text1, po_message_t, const char*, size_t, size_t, int,
                   const char*) {
    record(severity, filename1, lineno1, text1);
    if (severity == PO_SEVERITY_FATAL_ERROR && g_diagnostics != nullptr)
        std::longjmp(g_diagnostics->fatalExit, 1);
}

const po_xerror_handler kHandler{onProblem, onProblemPair};

// A C string from the library, freed with free().
struct MallocString {
    char* text;
    explicit MallocString(char* t) : text(t) {}
    ~MallocString() { std::free(text); }
    MallocString(const MallocString&) = delete;
    MallocString& operator=(const MallocString&) = delete;
};

bool isValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t n;
        char32_t cp;
        if (c < 0x80) { ++i; continue; }
        if (c >= 0xC2 && c <= 0xDF) { n = 1; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { n = 2; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { n = 3; cp = c & 0x07; }
        else return false;
        if (s.size() - i <= n) return false;  // cut short
        for (size_t k = 1; k <= n; ++k) {
            auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += n + 1;
    }
    return true;
}

// The charset named in a header's Content-Type field; empty when there is none or it is the
// template's placeholder "CHARSET".
std::string headerCharset(const char* header) {
    if (header == nullptr) return {};
    MallocString contentType(po_header_field(header, "Content-Type"));
    if (contentType.text == nullptr) return {};
    std::string_view value = contentType.text;
    size_t at = value.find("charset=");
    if (at == std::string_view::npos) return {};
    value.remove_prefix(at + 8);
    size_t end = value.find_first_of(" \t;");
    std::string charset(value.substr(0, end));
    return charset == "CHARSET" ? std::string{} : charset;
}

bool isUtf8Name(const std::string& charset) {
    std::string lower;
    for (char c : charset) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return lower.empty() || lower == "utf-8" || lower == "utf8";
}

// Converts the texts of one file from its charset to UTF-8.
class ToUtf8 {
public:
    explicit ToUtf8(const std::string& charset) : charset_(charset) {
        if (!isUtf8Name(charset)) cd_ = iconv_open("UTF-8", charset.c_str());
    }
    ~ToUtf8() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    ToUtf8(const ToUtf8&) = delete;
    ToUtf8& operator=(const ToUtf8&) = delete;

    bool usable() const { return isUtf8Name(charset_) || cd_ != reinterpret_cast<iconv_t>(-1); }
    const std::string& charset() const { return charset_; }

    std::optional<std::string> operator()(const char* text) {
        std::string_view in = text != nullptr ? text : "";
        if (isUtf8Name(charset_)) {
            if (!isValidUtf8(in)) return std::nullopt;
            return std::string(in);
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        char* inPtr = const_cast<char*>(in.data());
        size_t inLeft = in.size();
        char buffer[1024];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<size_t>(outPtr - buffer));
            if (r == static_cast<size_t>(-1) && errno != E2BIG) return std::nullopt;
        }
        return out;
    }

private:
    std::string charset_;
    iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text.substr(0, 60)) out += (static_cast<unsigned char>(c) < 0x20) ? ' ' : c;
    if (text.size() > 60) out += "...";
    return out + "\"";
}

// How an entry is named in a message: by its context, else by its msgid.
std::string entryName(po_message_t message) {
    const char* context = po_message_msgctxt(message);
    if (context != nullptr) return "msgctxt " + quoted(context);
    return "msgid " + quoted(po_message_msgid(message));
}

// Where each message of the library's listing begins in the file, when that is known.
class MessagePlaces {
public:
    MessagePlaces(po_file_t file, std::vector<size_t> lines, const std::string& fileName)
        : lines_(std::move(lines)), fileName_(fileName) {
        size_t count = 0;
        for (const char* const* domain = po_file_domains(file); *domain != nullptr; ++domain) {
            po_message_iterator_t iterator = po_message_iterator(file, *domain);
            while (po_message_t message = po_next_message(iterator)) count += !po_message_is_obsolete(message);
            po_message_iterator_free(iterator);
        }
        if (count != lines_.size()) lines_.clear();  // read differently from the library: no lines
    }
    // "FILE:LINE" of the index-th message that is not obsolete, or "FILE".
    std::string operator()(size_t index) const {
        return index < lines_.size() ? fileName_ + ":" + std::to_string(lines_[index]) : fileName_;
    }

private:
    std::vector<size_t> lines_;
    const std::string& fileName_;
};

// Reads the messages of every domain into result, converting them to UTF-8.
// Whether bytes beyond ASCII are all UTF-8: text in a single-byte charset almost never is.
bool isUtf8BeyondAscii(std::string_view bytes) {
    bool beyond = false;
    for (char c : bytes) beyond = beyond || static_cast<unsigned char>(c) >= 0x80;
    return beyond && isValidUtf8(bytes);
}

void collectEntries(po_file_t file, const std::string& fileName, const MessagePlaces& placeOf,
                    PluralEntries plurals, bool bytesAreUtf8, PoReadResult& result) {
    MallocString header(const_cast<char*>(po_file_domain_header(file, nullptr)));
    std::string charset = headerCharset(header.text);
    if (!isUtf8Name(charset) && bytesAreUtf8) {
        result.warnings.push_back(
            fillIn(translated("%s: the header names the charset \"%s\", but the file is UTF-8; read as UTF-8"),
                   {fileName, charset}));
        result.charsetMismatch = true;
        charset.clear();
    }
    ToUtf8 convert(charset);
    if (!convert.usable()) {
        result.errors.push_back(
            fillIn(translated("%s: the charset \"%s\" of the header is not supported"), {fileName, convert.charset()}));
        result.failure = PoFailure::Refused;
        return;
    }
    if (header.text != nullptr) result.header = convert(header.text).value_or("");

    size_t index = 0;
    for (const char* const* domain = po_file_domains(file); *domain != nullptr; ++domain) {
        po_message_iterator_t iterator = po_message_iterator(file, *domain);
        while (po_message_t message = po_next_message(iterator)) {
            if (po_message_is_obsolete(message)) continue;
            const std::string where = placeOf(index++);
            const char* context = po_message_msgctxt(message);
            if (context == nullptr && *po_message_msgid(message) == '\0') continue;  // the header
            if (po_message_msgid_plural(message) != nullptr) {
                const std::string text =
                    fillIn(translated("%s: %s has plural forms (msgid_plural), which string definitions cannot hold"),
                           {where, entryName(message)});
                if (plurals == PluralEntries::LeftOut) {
                    result.warnings.push_back(fillIn(translated("%s; left out"), {text}));
                    continue;
                }
                result.errors.push_back(text);
                result.failure = PoFailure::Refused;
                continue;
            }
            PoEntry entry;
            entry.hasContext = context != nullptr;
            auto ctx = convert(context);
            auto id = convert(po_message_msgid(message));
            auto str = convert(po_message_msgstr(message));
            auto comment = convert(po_message_extracted_comments(message));
            if (!ctx || !id || !str || !comment) {
                result.errors.push_back(
                    fillIn(translated("%s: %s holds bytes that are not valid %s"),
                           {where, entryName(message),
                            (convert.charset().empty() ? std::string("UTF-8") : convert.charset())}));
                result.failure = PoFailure::Refused;
                continue;
            }
            entry.context = std::move(*ctx);
            entry.msgid = std::move(*id);
            entry.msgstr = std::move(*str);
            entry.extractedComment = std::move(*comment);
            while (!entry.extractedComment.empty() && entry.extractedComment.back() == '\n')
                entry.extractedComment.pop_back();
            entry.fuzzy = po_message_is_fuzzy(message) != 0;
            for (int i = 0; po_filepos_t pos = po_message_filepos(message, i); ++i) {
                auto ref = convert(po_filepos_file(pos));
                if (!ref) continue;
                // A file with CR LF line ends hands the last reference of a line over with its CR.
                while (!ref->empty() && ref->back() == '\r') ref->pop_back();
                // "#: id:7" is read by the library as line 7 of a file "id": put it together again.
                size_t line = po_filepos_start_line(pos);
                if (line != static_cast<size_t>(-1)) *ref += ":" + std::to_string(line);
                entry.references.push_back(std::move(*ref));
            }
            if (const char* previous = po_message_prev_msgctxt(message))
                entry.previousContext = convert(previous).value_or("");
            if (const char* previous = po_message_prev_msgid(message))
                entry.previousMsgid = convert(previous).value_or("");
            result.entries.push_back(std::move(entry));
        }
        po_message_iterator_free(iterator);
    }
}

// The charset the first entry (the header) declares, read from the bytes before the library
// sees them; empty when none is found there.
std::string declaredCharset(std::string_view bytes) {
    const size_t second = bytes.find("\nmsgid", bytes.find("msgid"));
    const std::string_view head = bytes.substr(0, second);
    const size_t at = head.find("charset=");
    if (at == std::string_view::npos) return {};
    const std::string_view rest = head.substr(at + 8);
    return std::string(rest.substr(0, rest.find_first_of(" \t;\\\"\r\n")));
}

// Charsets on which gettext's PO library gives up by aborting the process once a byte beyond
// ASCII comes (its special reading of Hebrew with combining points).
bool libraryAbortsOn(const std::string& charset) {
    std::string upper;
    for (char c : charset) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return upper == "CP1255";
}

// What the library would read wrongly, report unclearly or abort on, refused from the bytes
// themselves.
bool checkBytes(std::string_view bytes, const std::string& fileName, PoReadResult& result) {
    if (const std::string charset = declaredCharset(bytes);
        libraryAbortsOn(charset) && std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; })) {
        result.failure = PoFailure::Refused;
        result.errors.push_back(
            fillIn(translated("%s: the header names the charset \"%s\", which gettext's PO library cannot read beyond "
                              "ASCII; convert the file to UTF-8 first (iconv -f %s -t UTF-8, and charset=UTF-8 in the "
                              "header)"),
                   {fileName, charset, charset}));
    } else if (poStartsWithByteOrderMark(bytes)) {
        result.failure = PoFailure::Malformed;
        result.errors.push_back(
            fillIn(translated("%s:1: the file starts with a byte order mark (U+FEFF), which gettext's tools do not "
                              "accept; save it as UTF-8 without a BOM"),
                   {fileName}));
    } else if (auto line = poLineOfEscapedNul(bytes)) {
        result.failure = PoFailure::NulByte;
        result.errors.push_back(fillIn(
            translated("%s:%s: a string holds an escape for the NUL character (\\000, \\x00...), which would cut "
                       "the text short there"),
            {fileName, std::to_string(*line)}));
    }
    return result.ok();
}

}  // namespace

PoReadResult readPoFile(const std::filesystem::path& path, const std::string& displayName, PluralEntries plurals) {
    PoReadResult result;
    const std::string fileName = displayName.empty() ? path.string() : displayName;
    const PoSource source(path, fileName);
    result.failure = source.failure();
    if (!result.ok()) {
        result.errors.push_back(source.error());
        return result;
    }
    if (!checkBytes(source.bytes(), fileName, result)) return result;
    std::vector<size_t> messageLines = poMessageLines(source.bytes());
    const std::string libraryPath = source.libraryPath();

    std::lock_guard lock(g_libraryMutex);
    Diagnostics diagnostics;
    g_diagnostics = &diagnostics;
    po_file_t volatile file = nullptr;
    volatile bool opened = true;
    if (setjmp(diagnostics.fatalExit) == 0) {
        file = po_file_read(libraryPath.c_str(), &kHandler);
        if (file == nullptr) {
            opened = false;
            diagnostics.errors.push_back(fileName + ": " + systemErrorText(errno));
        }
    } else {
        file = nullptr;  // the library gave up half-way; what it allocated is lost
    }
    g_diagnostics = nullptr;

    result.warnings = std::move(diagnostics.warnings);
    result.errors = std::move(diagnostics.errors);
    // The library names the file as it was given to it: show the caller's name instead.
    for (auto* list : {&result.errors, &result.warnings})
        for (std::string& line : *list)
            if (line.compare(0, libraryPath.size(), libraryPath) == 0 &&
                (line.size() == libraryPath.size() || line[libraryPath.size()] == ':'))
                line.replace(0, libraryPath.size(), fileName);

    if (!result.errors.empty()) result.failure = opened ? PoFailure::Malformed : PoFailure::Unreadable;
    if (file != nullptr) {
        if (result.errors.empty())
            collectEntries(file, fileName, MessagePlaces(file, std::move(messageLines), fileName), plurals,
                           isUtf8BeyondAscii(source.bytes()), result);
        po_file_free(file);
    }
    if (!result.ok()) {
        result.entries.clear();
        result.header.clear();
    }
    return result;
}

namespace {

po_file_t buildFile(const std::string& header, const std::vector<PoEntry>& entries,
                    bool headerFuzzy) {
    po_file_t file = po_file_create();
    po_message_iterator_t iterator = po_message_iterator(file, nullptr);
    po_message_t head = po_message_create();
    po_message_set_msgid(head, "");
    po_message_set_msgstr(head, header.c_str());
    if (headerFuzzy) po_message_set_fuzzy(head, 1);
    po_message_insert(iterator, head);
    for (const PoEntry& entry : entries) {
        po_message_t message = po_message_create();
        if (entry.hasContext) po_message_set_msgctxt(message, entry.context.c_str());
        po_message_set_msgid(message, entry.msgid.c_str());
        po_message_set_msgstr(message, entry.msgstr.c_str());
        if (entry.fuzzy) po_message_set_fuzzy(message, 1);
        if (entry.noCFormat) po_message_set_format(message, "c-format", 0);
        if (!entry.extractedComment.empty())
            po_message_set_extracted_comments(message, entry.extractedComment.c_str());
        for (const std::string& reference : entry.references)
            po_message_add_filepos(message, reference.c_str(), static_cast<size_t>(-1));
        po_message_insert(iterator, message);
    }
    po_message_iterator_free(iterator);
    return file;
}

// Lets the library write `file` to `target`; false (with the library's reason) on failure.
bool libraryWrite(po_file_t file, const char* target, std::string& error) {
    std::lock_guard lock(g_libraryMutex);
    Diagnostics diagnostics;
    g_diagnostics = &diagnostics;
    bool ok = true;
    if (setjmp(diagnostics.fatalExit) == 0) {
        po_file_write(file, target, &kHandler);
    } else {
        ok = false;
    }
    g_diagnostics = nullptr;
    if (!diagnostics.errors.empty()) {
        ok = false;
        error = diagnostics.errors.front();
    }
    return ok;
}

// The number of messages (the header included) the library reads from `path`, and the msgid and
// msgstr of the last one; -1 when it cannot read the file.
long countMessages(const char* path, std::string& lastMsgid, std::string& lastMsgstr) {
    std::lock_guard lock(g_libraryMutex);
    Diagnostics diagnostics;
    g_diagnostics = &diagnostics;
    volatile long count = -1;
    if (setjmp(diagnostics.fatalExit) == 0) {
        if (po_file_t file = po_file_read(path, &kHandler)) {
            long n = 0;
            po_message_iterator_t iterator = po_message_iterator(file, nullptr);
            while (po_message_t message = po_next_message(iterator)) {
                ++n;
                lastMsgid = po_message_msgid(message);
                lastMsgstr = po_message_msgstr(message);
            }
            po_message_iterator_free(iterator);
            po_file_free(file);
            count = n;
        }
    }
    g_diagnostics = nullptr;
    return diagnostics.errors.empty() ? count : -1;
}

// The messages in PO text the library wrote: each has one line that starts `msgid "` (text
// within quotes is escaped, comments start with #, and the writer makes no plural forms).
size_t msgidLines(std::string_view bytes) {
    constexpr std::string_view kLine = "\nmsgid \"";
    size_t count = bytes.starts_with(kLine.substr(1)) ? 1 : 0;
    for (size_t at = bytes.find(kLine); at != std::string_view::npos; at = bytes.find(kLine, at + 1)) ++count;
    return count;
}

// The header and the last message of PO text the library wrote, as one PO text: blank lines
// stand only between messages. All of it where it has no more than those.
std::string headerAndLastMessage(std::string_view bytes) {
    const size_t headerEnd = bytes.find("\n\n");
    const size_t lastMsgid = bytes.rfind("\nmsgid \"");
    const size_t lastStart = lastMsgid == std::string_view::npos ? lastMsgid : bytes.rfind("\n\n", lastMsgid);
    if (headerEnd == std::string_view::npos || lastStart == std::string_view::npos || lastStart <= headerEnd)
        return std::string(bytes);
    return std::string(bytes.substr(0, headerEnd + 2)).append(bytes.substr(lastStart + 2));
}

// Whether PO text the library wrote holds all `messages` and ends with the last one whole: a
// write that failed leaves it cut short. The lines are counted, the text must end with a line's
// closing quote, and the library reads the header and the last message, whose msgid and msgstr
// must be the last ones given (reading all of it again costs about as much as writing it).
bool holdsEveryMessage(std::string_view bytes, size_t messages, const std::string& lastMsgid,
                       const std::string& lastMsgstr, std::string& error) {
    if (!bytes.ends_with("\"\n") || msgidLines(bytes) != messages) return false;
    const MemoryFile tail = MemoryFile::create();
    if (tail.fd() < 0) {
        error = systemErrorText(tail.error());
        return false;
    }
    const std::string text = headerAndLastMessage(bytes);
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(tail.fd(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = systemErrorText(n < 0 ? errno : EIO);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    std::string msgid, msgstr;
    return countMessages(tail.path().c_str(), msgid, msgstr) == (messages > 1 ? 2 : 1) && msgid == lastMsgid &&
           msgstr == lastMsgstr;
}

// The bytes the library writes for `file`, made in memory. The library does not report failed
// writes, so what it wrote must hold every message (holdsEveryMessage); the disk itself is
// written by the durable writer, which checks every step.
// Whether `count` more descriptors can be opened: the library does not survive a failed open of
// its output (it goes on with no stream), so it is not called without them.
bool descriptorsFree(int count, std::string& error) {
    std::vector<int> taken;
    for (int i = 0; i < count; ++i) {
        const int fd = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (fd < 0) {
            error = systemErrorText(errno);
            break;
        }
        taken.push_back(fd);
    }
    for (int fd : taken) ::close(fd);
    return static_cast<int>(taken.size()) == count;
}

// Why the library's output stopped short where a file size limit (ulimit -f) stopped it.
bool stoppedBySizeLimit(int fd) {
    struct rlimit limit {};
    struct stat st {};
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && ::fstat(fd, &st) == 0 &&
           static_cast<rlim_t>(st.st_size) >= limit.rlim_cur;
}

bool libraryBytes(po_file_t file, size_t messages, const std::string& lastMsgid, const std::string& lastMsgstr,
                  std::string& bytes, std::string& error) {
    // The file in memory, the library's stream on it and its reading back, with room to spare.
    if (!descriptorsFree(4, error)) return false;
    const MemoryFile memory = MemoryFile::create();
    if (memory.fd() < 0) {
        error = systemErrorText(memory.error());
        return false;
    }
    const int fd = memory.fd();
    const std::string path = memory.path();
    bool ok = libraryWrite(file, path.c_str(), error);
    struct stat st {};
    if (ok && ::fstat(fd, &st) != 0) {
        ok = false;
        error = systemErrorText(errno);
    }
    if (ok) {
        try {
            bytes.resize(static_cast<size_t>(st.st_size));
        } catch (const std::bad_alloc&) {
            ok = false;
            error = translated("out of memory");
        }
    }
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            error = n < 0 ? systemErrorText(errno) : std::string(translated("cut short"));
        }
        done += n > 0 ? static_cast<size_t>(n) : 0;
    }
    if (ok && !holdsEveryMessage(bytes, messages, lastMsgid, lastMsgstr, error)) {
        ok = false;
        if (error.empty())
            error = stoppedBySizeLimit(fd)
                        ? fillIn(translated("%s (the limit of file sizes, ulimit -f)"), {systemErrorText(EFBIG)})
                        : std::string(translated("the PO text could not be made in full"));
    }
    return ok;
}

}  // namespace

PoWriteResult writePoFile(const std::filesystem::path& path, const std::string& header,
                          const std::vector<PoEntry>& entries, bool headerFuzzy) {
    PoWriteResult result;
    po_file_t file = buildFile(header, entries, headerFuzzy);
    std::string bytes, error;
    const bool made = libraryBytes(file, entries.size() + 1, entries.empty() ? "" : entries.back().msgid,
                                   entries.empty() ? header : entries.back().msgstr, bytes, error);
    po_file_free(file);
    if (!made) {
        result.failure = PoFailure::CannotMake;
        result.error = path.string() + ": " + error;
        return result;
    }
    if (path == "-") {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
            result.failure = PoFailure::CannotWrite;
            result.error = fillIn(translated("standard output: %s"), {systemErrorText(errno)});
        }
        return result;
    }
    const WriteResult written = writeFileDurably(path, bytes);
    if (!written.ok()) {
        result.failure = PoFailure::CannotWrite;
        result.error = path.string() + ": " + written.reason();
    }
    return result;
}

}  // namespace quorvel
