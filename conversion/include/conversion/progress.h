#pragma once
// Long work on a record (reading it, converting it, saving its lines) tells
// whoever waits for it how far it has got, and learns from it whether to
// stop, through a Progress it is handed.

#include <cstdint>
#include <exception>

namespace zrl {

// Raised by work that its Progress asked to stop. No failure: nothing is
// reported to people for it.
class Stopped : public std::exception {
public:
    const char* what() const noexcept override { return "stopped"; }
};

class Progress {
public:
    virtual ~Progress() = default;

    // count more units of the work are done: bytes read, lines converted or
    // written. Called every few thousand lines and every piece read, from the
    // thread that does the work. Raises Stopped when the work is to stop.
    virtual void Advance(std::int64_t count) = 0;

protected:
    Progress() = default;
    Progress(const Progress&) = default;
    Progress& operator=(const Progress&) = default;
};

} // namespace zrl
