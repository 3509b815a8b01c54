/*
 * ProgressLine redraws one counter line on standard error, erasing it with a carriage return and
 * an erase-line sequence, and tells NoteProgressLine whether the line is on screen.
 */
#include "progress_line.h"

#include "signal_cleanup.h"
#include "system.h"

#include <cstdio>

namespace zrlcli {

namespace {
constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kInterval = std::chrono::milliseconds(100);
constexpr const char* kEraseLine = "\r\033[K";
} // namespace

ProgressLine::ProgressLine(std::size_t total)
    : total_(total), terminal_(StandardErrorIsTerminal()), start_(Clock::now())
{
}

void ProgressLine::Update(std::size_t done, std::size_t failed)
{
    const Clock::time_point now = Clock::now();
    const bool unchanged = shown_ && done == shownDone_ && failed == shownFailed_;
    // For example, a call at 0.5 s shows nothing; one at 1.2 s shows; one at 1.25 s with new
    // counts waits; one at 1.31 s shows.
    if (!terminal_ || now - start_ < kQuietStart || unchanged || (shown_ && now - lastShown_ < kInterval))
        return;
    std::fprintf(stderr, "%szrlconv-cli: %zu of %zu records, %zu failed", kEraseLine, done, total_, failed);
    shown_ = true;
    NoteProgressLine(true);
    shownDone_ = done;
    shownFailed_ = failed;
    lastShown_ = now;
}

void ProgressLine::Clear()
{
    if (!shown_)
        return;
    // The note is cleared before erasing, so nothing treats the line as shown once it is gone.
    NoteProgressLine(false);
    std::fputs(kEraseLine, stderr);
    shown_ = false;
}

} // namespace zrlcli
