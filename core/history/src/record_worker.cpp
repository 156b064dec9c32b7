/*
 * Runs record jobs one at a time on a background thread, calling RecordFights without the lock and
 * keeping each job's fights or exception message for TakeDone to drain. Every method shares one
 * mutex and condition variable, and busy_ counts the popped job, so idle means nothing queued or
 * running.
 */
#include "tallyscope/history/record_worker.h"

#include <exception>
#include <utility>

namespace tally::history {

RecordWorker::RecordWorker(std::function<void()> ready)
    : ready_(std::move(ready)), thread_([this] { Run(); }) {}

RecordWorker::~RecordWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Jobs still queued are dropped unrun; a job already running finishes before join returns.
        queue_.clear();
    }
    changed_.notify_all();
    thread_.join();
}

void RecordWorker::Submit(FightsToRecord work, bool onlyMissing) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(work), onlyMissing});
    }
    changed_.notify_all();
}

void RecordWorker::WaitIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

bool RecordWorker::Idle() {
    std::lock_guard lock(mutex_);
    return queue_.empty() && !busy_;
}

std::vector<RecordWorker::Done> RecordWorker::TakeDone() {
    std::lock_guard lock(mutex_);
    return std::exchange(done_, {});
}

void RecordWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Stopping wins over pending work.
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        Queued next = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // Unlocked so Submit, Idle and TakeDone proceed during RecordFights.
        lock.unlock();
        Done done;
        done.onlyMissing = next.onlyMissing;
        try {
            done.fights = RecordFights(next.work);
        } catch (const std::exception& error) {
            done.error = error.what();
        }
        lock.lock();
        done_.push_back(std::move(done));
        busy_ = false;
        changed_.notify_all();
        if (ready_) {
            lock.unlock();
            // Called unlocked, so ready_ may call TakeDone or Submit without deadlocking.
            ready_();
            lock.lock();
        }
    }
}

}  // namespace tally::history
