/*
 * Runs one worker thread that takes the queued paths in batches and flushes them with the mutex
 * released, so add() does not wait for the disk. One condition variable serves both directions: it
 * wakes the worker for new paths or the end, and waiters when flushed_ has moved on.
 */
#include "core/DiskFlushQueue.h"

#include "core/LogLine.h"
#include "platform/SafeFileWrite.h"

#include <algorithm>
#include <chrono>

namespace talvor {

DiskFlushQueue& DiskFlushQueue::global() {
    static DiskFlushQueue queue;
    return queue;
}

DiskFlushQueue::DiskFlushQueue() {
    // Started in the body, when every member that run() uses has been initialised.
    worker_ = std::thread([this] { run(); });
}

DiskFlushQueue::~DiskFlushQueue() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void DiskFlushQueue::add(std::string path) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(path));
        ++added_;
    }
    changed_.notify_all();
}

bool DiskFlushQueue::waitFlushed(std::uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint64_t target = added_;
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return flushed_ >= target; });
}

std::vector<std::string> DiskFlushQueue::failures() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return failures_;
}

void DiskFlushQueue::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return ending_ || !queue_.empty(); });
        // Empty here means ending_ is set, so paths still queued at the end are flushed before the
        // thread returns.
        if (queue_.empty())
            return;
        while (!queue_.empty()) {
            std::vector<std::string> batch(queue_.begin(), queue_.end());
            queue_.clear();
            lock.unlock();
            // A file saved twice meanwhile is flushed once.
            std::sort(batch.begin(), batch.end());
            batch.erase(std::unique(batch.begin(), batch.end()), batch.end());
            std::vector<std::string> failed;
            for (const std::string& path : batch) {
                std::string error;
                if (!platform::flushToDisk(path, &error)) {
                    TLOG_WARNING(logcat::ProjectManager, "not flushed to the disk: " << error);
                    failed.push_back(error);
                }
            }
            lock.lock();
            failures_.insert(failures_.end(), failed.begin(), failed.end());
            // With 5 added and 2 queued during the batch, 3 are done. Failed and repeated paths
            // count as done too, so they hold up no waiter.
            flushed_ = added_ - queue_.size();
            changed_.notify_all();
        }
    }
}

} // namespace talvor
