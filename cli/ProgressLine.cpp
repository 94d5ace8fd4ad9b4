/*
 * Draws a progress line on standard error from a thread of its own. The job stores its counts with
 * step() and its words with phase(); run() reads both through text() and redraws until finish()
 * stops and joins it. g_terminal covers both the line and the flag that it is drawn, so wiping and
 * redrawing cannot overlap. The drawing thread takes g_terminal first and the object's mutex
 * inside it; keep that order.
 */
#include "cli/ProgressLine.h"

#include <unistd.h>

#include <iostream>

namespace quorvel::cli {

namespace {

// A job that ends sooner shows no line at all; after that, the line is redrawn this often.
constexpr auto kFirstDraw = std::chrono::milliseconds(300);
constexpr auto kRedraw = std::chrono::milliseconds(100);

// The terminal's standard error is shared by the drawing thread and the messages.
std::mutex g_terminal;
bool g_drawn = false;  // the line stands on the terminal (under g_terminal)

std::string grouped(size_t n) {
    std::string digits = std::to_string(n);
    // Works from the right: 1234567 gets a comma at 4, then at 1, and becomes 1,234,567.
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

void wipeLocked() {
    if (!g_drawn) return;
    std::cerr << "\r\x1b[K" << std::flush;
    g_drawn = false;
}

}  // namespace

std::string progressText(std::string_view prefix, std::string_view what, size_t done, size_t total, long seconds) {
    std::string text(prefix);
    for (size_t i = 0; i < what.size(); ++i) {
        if (what[i] == '%' && i + 1 < what.size() && (what[i + 1] == '1' || what[i + 1] == '2')) {
            text += grouped(what[i + 1] == '1' ? done : total);
            ++i;
        } else {
            text += what[i];
        }
    }
    // step() stores the two counts separately, so a redraw may pair a new done with an old total;
    // the cap keeps the share within 100%.
    if (total != 0) return text + " (" + std::to_string(std::min(done, total) * 100 / total) + "%)";
    return text + " (" + std::to_string(seconds) + " s)";
}

void wipeProgressLine() {
    std::lock_guard lock(g_terminal);
    wipeLocked();
}

ProgressLine::ProgressLine(std::string_view command, std::string what, bool machineOutput)
    : prefix_("quorvel-cli " + std::string(command) + ": "),
      what_(std::move(what)),
      start_(std::chrono::steady_clock::now()),
      phaseStart_(start_) {
    if (!machineOutput && isatty(STDERR_FILENO) == 1) drawer_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

ProgressLine::~ProgressLine() { finish(); }

bool ProgressLine::step(size_t done, size_t total) {
    done_.store(done, std::memory_order_relaxed);
    total_.store(total, std::memory_order_relaxed);
    return true;
}

void ProgressLine::phase(std::string what) {
    std::lock_guard lock(mutex_);
    what_ = std::move(what);
    // A total of 0 makes the line show seconds until the new phase reports counts.
    done_ = 0;
    total_ = 0;
    phaseStart_ = std::chrono::steady_clock::now();
}

std::string ProgressLine::text() const {
    std::lock_guard lock(mutex_);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - phaseStart_);
    return progressText(prefix_, what_, done_.load(), total_.load(), static_cast<long>(seconds.count()));
}

void ProgressLine::run(std::stop_token stop) {
    std::mutex sleep;
    std::unique_lock sleeping(sleep);
    // A stop request ends the wait early, and the loop condition then keeps a short job from
    // drawing anything.
    if (wake_.wait_for(sleeping, stop, kFirstDraw, [] { return false; })) return;
    while (!stop.stop_requested()) {
        {
            std::lock_guard lock(g_terminal);
            // Back to the line's start, the text, the rest of the line cleared.
            std::cerr << '\r' << text() << "\x1b[K" << std::flush;
            g_drawn = true;
        }
        if (wake_.wait_for(sleeping, stop, kRedraw, [] { return false; })) return;
    }
}

void ProgressLine::finish() {
    // Nothing to do when no thread was started or an earlier call joined it; the destructor calls
    // this again.
    if (!drawer_.joinable()) return;
    drawer_.request_stop();
    // Joined before wiping, or the thread could draw the line once more.
    drawer_.join();
    wipeProgressLine();
}

}  // namespace quorvel::cli
