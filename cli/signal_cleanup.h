#pragma once
// Ending on SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, a timer's or a
// processor time limit's signal, SIGUSR1 or SIGUSR2 (on Windows: Ctrl-C,
// Ctrl-Break, a closing console) without leaving temporary files behind: the
// handler removes the temporary files of the saves under way (and a progress
// line from the terminal), then ends the process as it would have ended
// without the handler.

#include "conversion/file_save.h"

#ifndef _WIN32
#include <signal.h>
#endif

#include <cstddef>

namespace zrlcli {

// How many temporary files the handler can know of at once; each save under
// way holds one.
inline constexpr std::size_t kTemporaryFileSlots = 64;

// Installs the handler for each of the signals that was not ignored when
// the program started (an ignored one stays ignored) and returns the watch
// to hand to every save. Call once, before any thread starts.
zrl::TemporaryFileWatch& RemoveTemporaryFilesOnSignals();

// Tells the handler whether a progress line stands on standard error, which
// it then erases.
void NoteProgressLine(bool shown);

// Blocks (or unblocks) the handled signals on this thread while it lives,
// then restores the mask it found; threads started meanwhile inherit it. A
// program with several threads keeps the signals blocked on all but one,
// which takes them only while it holds no lock (while it waits): the handler
// then waits there for the steps under way on the other threads. Nothing on
// Windows, whose handler runs on a thread of its own.
class HandledSignalsMask {
public:
    explicit HandledSignalsMask(bool blocked);
    ~HandledSignalsMask();
    HandledSignalsMask(const HandledSignalsMask&) = delete;
    HandledSignalsMask& operator=(const HandledSignalsMask&) = delete;

private:
#ifndef _WIN32
    sigset_t previous_;
#endif
};

} // namespace zrlcli
