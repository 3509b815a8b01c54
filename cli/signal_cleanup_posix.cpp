#include "signal_cleanup.h"

#include <limits.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace zrlcli {

namespace {

constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

// A signal handler reaches only what lives in static storage. It reads
// lock-free atomics and the paths of registered slots, which do not change
// while they are registered.
struct Slot {
    std::atomic<bool> registered{false};
    char path[PATH_MAX];
};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

Slot slots[kTemporaryFileSlots];
// Taken by the threads that register and forget files, never by the handler.
std::mutex slotsChanging;
std::atomic<int> stepsUnderWay{0};
std::atomic<bool> ending{false};
std::atomic<bool> progressLineShown{false};
thread_local sigset_t maskBeforeStep;

sigset_t HandledSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kHandledSignals)
        sigaddset(&set, signal);
    return set;
}

void RemoveTemporaryFilesAndEnd(int signal)
{
    ending.store(true);
    // A step under way on another thread is let finish: no temporary file is
    // then created behind the sweep, and no save is left half in place. A
    // step starting from now on waits for the end instead.
    while (stepsUnderWay.load() > 0) {
        const timespec aMillisecond{0, 1000000};
        nanosleep(&aMillisecond, nullptr);
    }
    for (Slot& slot : slots)
        if (slot.registered.load(std::memory_order_acquire))
            unlink(slot.path);
    if (progressLineShown.load()) {
        constexpr char kEraseLine[] = "\r\033[K";
        [[maybe_unused]] const ssize_t erased = write(STDERR_FILENO, kEraseLine, sizeof kEraseLine - 1);
    }
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    raise(signal); // delivered as the handler returns, with the signal's own status
}

class TemporaryFileRegistry final : public zrl::TemporaryFileWatch {
public:
    void BeginStep() override
    {
        const sigset_t handled = HandledSet();
        pthread_sigmask(SIG_BLOCK, &handled, &maskBeforeStep);
        stepsUnderWay.fetch_add(1);
        if (ending.load()) {
            // The handler is sweeping on another thread and ends the process.
            stepsUnderWay.fetch_sub(1);
            for (;;)
                pause();
        }
    }

    void EndStep() override
    {
        stepsUnderWay.fetch_sub(1);
        pthread_sigmask(SIG_SETMASK, &maskBeforeStep, nullptr);
    }

    void Created(const std::string& path) override
    {
        const std::lock_guard lock(slotsChanging);
        for (Slot& slot : slots) {
            if (!slot.registered.load() && path.size() < sizeof slot.path) {
                std::memcpy(slot.path, path.c_str(), path.size() + 1);
                slot.registered.store(true, std::memory_order_release);
                return;
            }
        }
    }

    void Gone(const std::string& path) override
    {
        const std::lock_guard lock(slotsChanging);
        for (Slot& slot : slots) {
            if (slot.registered.load() && path == slot.path) {
                slot.registered.store(false);
                return;
            }
        }
    }
};

} // namespace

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

void NoteProgressLine(bool shown)
{
    progressLineShown.store(shown);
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
