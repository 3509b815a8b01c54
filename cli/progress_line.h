#pragma once
// A one-line counter of a batch on standard error: only on a terminal, and
// only once the batch has run for a second.

#include <chrono>
#include <cstddef>

namespace zrlcli {

class ProgressLine {
public:
    explicit ProgressLine(std::size_t total);

    // Shows "done of total" and the failures so far when they changed, at
    // most ten times a second.
    void Update(std::size_t done, std::size_t failed);

    // Removes the line, so that a message or the shell prompt takes its place.
    void Clear();

private:
    using Clock = std::chrono::steady_clock;

    std::size_t total_;
    bool terminal_;
    bool shown_ = false;
    std::size_t shownDone_ = 0;
    std::size_t shownFailed_ = 0;
    Clock::time_point start_;
    Clock::time_point lastShown_;
};

} // namespace zrlcli
