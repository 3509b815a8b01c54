#include "background_job.h"

#include <utility>

namespace zrlwindow {

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent) {}

BackgroundJob::~BackgroundJob()
{
    Abandon();
}

void BackgroundJob::SharedProgress::Advance(std::int64_t count)
{
    done.fetch_add(count, std::memory_order_relaxed);
    if (stop.load(std::memory_order_relaxed))
        throw zrl::Stopped();
}

// The worker owns nothing of the window's: what it made reaches the window
// through the hand-over, which runs on the window's thread once the worker
// has been joined. The queued call carries nothing but the news that the
// worker has ended.
void BackgroundJob::Start(Work work, HandOver handOver)
{
    progress_.done = 0;
    progress_.stop = false;
    ended_ = false;
    error_ = nullptr;
    handOver_ = std::move(handOver);
    running_ = true;
    try {
        worker_ = std::thread([this, work = std::move(work)] {
            try {
                work(progress_);
            } catch (...) {
                error_ = std::current_exception();
            }
            ended_ = true;
            QMetaObject::invokeMethod(this, "WorkEnded", Qt::QueuedConnection);
        });
    } catch (...) {
        // No thread for the work (no memory for its stack, say): the
        // hand-over reports why.
        error_ = std::current_exception();
        ended_ = true;
        QMetaObject::invokeMethod(this, "WorkEnded", Qt::QueuedConnection);
    }
}

void BackgroundJob::Stop()
{
    progress_.stop = true;
}

void BackgroundJob::Abandon()
{
    Stop();
    if (worker_.joinable())
        worker_.join();
    running_ = false;
    handOver_ = nullptr;
    error_ = nullptr;
}

// News of a worker abandoned before it could be taken is let go.
void BackgroundJob::WorkEnded()
{
    if (!running_ || !ended_)
        return;
    if (worker_.joinable())
        worker_.join();
    running_ = false;
    std::exception_ptr error = progress_.stop ? std::make_exception_ptr(zrl::Stopped()) : std::exchange(error_, nullptr);
    error_ = nullptr;
    std::exchange(handOver_, nullptr)(error);
}

} // namespace zrlwindow
