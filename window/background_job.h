#pragma once
// Runs the work of one command at a time on a thread of its own, so that the
// window goes on answering meanwhile. The work builds what it makes in
// objects it owns and touches no widget; the window takes them over on its
// own thread once the work has ended, in the hand-over.

#include "conversion/progress.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <thread>

namespace zrlwindow {

class BackgroundJob : public QObject {
    Q_OBJECT
public:
    // Runs on the worker thread; raises what the work raises, and
    // zrl::Stopped once it is asked to stop.
    using Work = std::function<void(zrl::Progress& progress)>;
    // Runs on the window's thread after the work: error is what the work
    // raised, none when it did its work whole.
    using HandOver = std::function<void(std::exception_ptr error)>;

    explicit BackgroundJob(QObject* parent = nullptr);
    // Abandons the work under way.
    ~BackgroundJob() override;
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Starts work, followed by handOver on this object's thread; not while
    // Running(). Raises nothing: a thread that cannot be made is handed over
    // as the work's error.
    void Start(Work work, HandOver handOver);

    // From Start until the hand-over has begun.
    bool Running() const { return running_; }

    // Asks the work under way to stop: its hand-over gets zrl::Stopped,
    // also when the work had already done everything.
    void Stop();

    // Stops the work under way and waits for its end; its hand-over never
    // comes, and what the work made is let go.
    void Abandon();

    // Units of work done so far by the work under way, as it reports them.
    std::int64_t Done() const { return progress_.done.load(std::memory_order_relaxed); }

private:
    // What the work reports and is told, shared by the two threads.
    struct SharedProgress final : zrl::Progress {
        void Advance(std::int64_t count) override;
        std::atomic<std::int64_t> done{0};
        std::atomic<bool> stop{false};
    };

    // Called on this object's thread once the worker has ended.
    Q_INVOKABLE void WorkEnded();

    SharedProgress progress_;
    std::thread worker_;
    std::atomic<bool> ended_{false}; // the worker has done its work
    std::exception_ptr error_;       // what it raised; read once it is joined
    HandOver handOver_;
    bool running_ = false;
};

} // namespace zrlwindow
