#include "temporary_file_registry.h"

#include "signal_cleanup.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace zrlcli {

namespace {

// The longest path a slot holds: as long as a POSIX system takes.
constexpr std::size_t kLongestPath = 4096;

// A handler reaches only what lives in static storage. It reads lock-free
// atomics and the paths of registered slots, which do not change while they
// are registered.
struct Slot {
    std::atomic<bool> registered{false};
    char path[kLongestPath];
};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// Zeroed by the loader, not by code at start, which would touch each of the
// slots' pages in every run.
constinit Slot slots[kTemporaryFileSlots]{};
// Taken by the threads that register and forget files, never by the handler.
std::mutex slotsChanging;
std::atomic<int> stepsUnderWay{0};
std::atomic<bool> ending{false};
std::atomic<bool> progressLineShown{false};

} // namespace

void TemporaryFileRegistry::BeginStep()
{
    HoldOffTheHandler();
    stepsUnderWay.fetch_add(1);
    if (ending.load()) {
        // The handler is sweeping on another thread and ends the process.
        stepsUnderWay.fetch_sub(1);
        WaitForTheEnd();
    }
}

void TemporaryFileRegistry::EndStep()
{
    stepsUnderWay.fetch_sub(1);
    LetTheHandlerIn();
}

void TemporaryFileRegistry::Created(const std::string& path)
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

void TemporaryFileRegistry::Gone(const std::string& path)
{
    const std::lock_guard lock(slotsChanging);
    for (Slot& slot : slots) {
        if (slot.registered.load() && path == slot.path) {
            slot.registered.store(false);
            return;
        }
    }
}

void RemoveTemporaryFiles(void (*pause)(), void (*remove)(const char* path))
{
    ending.store(true);
    // A step under way on another thread is let finish: no temporary file is
    // then created behind the sweep, and no save is left half in place. A
    // step starting from now on waits for the end instead.
    while (stepsUnderWay.load() > 0)
        pause();
    for (Slot& slot : slots)
        if (slot.registered.load(std::memory_order_acquire))
            remove(slot.path);
}

void NoteProgressLine(bool shown)
{
    progressLineShown.store(shown);
}

bool ProgressLineShown()
{
    return progressLineShown.load();
}

} // namespace zrlcli
