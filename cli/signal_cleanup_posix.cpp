// Ending on a signal without leaving temporary files behind, on POSIX
// systems: the handler runs on the thread that takes the signal, and a step
// blocks the signals on its thread while it lasts.

#include "signal_cleanup.h"

#include "temporary_file_registry.h"

#include <pthread.h>
#include <time.h>
#include <unistd.h>

namespace zrlcli {

namespace {

// Those that end a program by default and are sent to end it: by a person,
// a closed pipe, and the limits and timers a job runs under.
constexpr int kHandledSignals[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGPIPE,
                                   SIGALRM, SIGVTALRM, SIGXCPU, SIGUSR1, SIGUSR2};

thread_local sigset_t maskBeforeStep;

sigset_t HandledSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kHandledSignals)
        sigaddset(&set, signal);
    return set;
}

void PauseAMillisecond()
{
    const timespec aMillisecond{0, 1000000};
    nanosleep(&aMillisecond, nullptr);
}

void Unlink(const char* path)
{
    unlink(path);
}

void RemoveTemporaryFilesAndEnd(int signal)
{
    RemoveTemporaryFiles(PauseAMillisecond, Unlink);
    if (ProgressLineShown()) {
        constexpr char kEraseLine[] = "\r\033[K";
        [[maybe_unused]] const ssize_t erased = write(STDERR_FILENO, kEraseLine, sizeof kEraseLine - 1);
    }
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    raise(signal); // delivered as the handler returns, with the signal's own status
}

} // namespace

void HoldOffTheHandler()
{
    const sigset_t handled = HandledSet();
    pthread_sigmask(SIG_BLOCK, &handled, &maskBeforeStep);
}

void LetTheHandlerIn()
{
    pthread_sigmask(SIG_SETMASK, &maskBeforeStep, nullptr);
}

void WaitForTheEnd()
{
    for (;;)
        pause();
}

zrl::TemporaryFileWatch& RemoveTemporaryFilesOnSignals()
{
    static TemporaryFileRegistry registry;
    struct sigaction handler {};
    handler.sa_handler = RemoveTemporaryFilesAndEnd;
    handler.sa_mask = HandledSet();
    handler.sa_flags = SA_RESTART;
    for (int signal : kHandledSignals) {
        struct sigaction found {};
        if (sigaction(signal, nullptr, &found) == 0 && found.sa_handler != SIG_IGN)
            sigaction(signal, &handler, nullptr);
    }
    return registry;
}

HandledSignalsMask::HandledSignalsMask(bool blocked)
{
    const sigset_t handled = HandledSet();
    pthread_sigmask(blocked ? SIG_BLOCK : SIG_UNBLOCK, &handled, &previous_);
}

HandledSignalsMask::~HandledSignalsMask()
{
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

} // namespace zrlcli
