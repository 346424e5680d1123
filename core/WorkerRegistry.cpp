/*
 * Keeps the list of running workers under one mutex, so that a closing caller can ask them to stop
 * and wait until they are gone. A worker adds its entry on its own thread and removes it by key;
 * removing the last one wakes the waiters. A drain raises a counter, calls the stop requests,
 * waits, and lowers the counter again. Registration reads that counter, which is how late starters
 * are stopped too.
 */
#include "core/WorkerRegistry.h"

#include "core/LogLine.h"
#include "platform/PumpHook.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

namespace talvor {

namespace {

// How long one wait on the UI thread lasts before its pending events are handled.
constexpr std::uint32_t kSliceMs = 50;

std::string currentThreadId() {
    std::ostringstream id;
    id << std::this_thread::get_id();
    return id.str();
}

} // namespace

WorkerRegistry& WorkerRegistry::global() {
    static WorkerRegistry registry;
    return registry;
}

std::uint64_t WorkerRegistry::registerRunning(std::string name, StopRequest stop) {
    TLOG_INFO(logcat::ThreadSync, "starting ZemitWinThread " << currentThreadId() << " (" << name << ")");
    std::lock_guard lock(mutex_);
    const std::uint64_t key = nextKey_++;
    // A drain raises the counter and walks the list under one lock, so a worker is either listed
    // for that walk or sees the counter here. The request is called before it is moved into the
    // entry, which leaves the parameter unusable.
    if (draining_ > 0 && stop)
        stop();
    entries_.push_back({key, std::move(name), std::move(stop)});
    return key;
}

void WorkerRegistry::unregisterRunning(std::uint64_t key) {
    TLOG_INFO(logcat::ThreadSync, "ending ZemitWinThread " << currentThreadId());
    std::lock_guard lock(mutex_);
    const auto at =
        std::find_if(entries_.begin(), entries_.end(), [key](const Entry& e) { return e.key == key; });
    if (at == entries_.end())
        return;
    entries_.erase(at);
    if (entries_.empty())
        emptied_.notify_all();
}

std::size_t WorkerRegistry::runningCount() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::vector<std::string> WorkerRegistry::runningNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const Entry& entry : entries_)
        names.push_back(entry.name);
    return names;
}

bool WorkerRegistry::waitUntilEmpty(std::uint32_t timeoutMs) {
    const bool pumping = platform::isMainThread();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(mutex_);
    while (!entries_.empty()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        auto until = deadline;
        // The UI thread sleeps in slices: with 120 ms to wait and quick events it wakes near 50,
        // 100 and 120 ms. Other threads sleep through to the deadline.
        if (pumping)
            until = std::min(deadline, now + std::chrono::milliseconds(kSliceMs));
        emptied_.wait_until(lock, until, [this] { return entries_.empty(); });
        if (pumping && !entries_.empty()) {
            // A worker may be waiting for the UI thread before it can end.
            lock.unlock();
            // Handled with the lock released, since workers need it to unregister and a handler
            // that calls the registry would lock a mutex that is not recursive.
            platform::pumpPendingEvents();
            lock.lock();
        }
    }
    return true;
}

bool WorkerRegistry::drain(std::uint32_t boundMs, const std::function<void()>& shownWait) {
    const auto start = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex_);
        // A count rather than a flag, so newcomers are still stopped until the last of several
        // overlapping drains ends.
        ++draining_;
        if (!entries_.empty())
            TLOG_INFO(logcat::ThreadSync, "stopping " << entries_.size() << " registered workers");
        for (const Entry& entry : entries_) {
            if (entry.stop)
                entry.stop();
        }
    }
    // Newcomers are still asked to stop while the shown wait runs.
    if (shownWait && runningCount() > 0)
        shownWait();
    const bool empty = waitUntilEmpty(boundMs);
    // Measured from before the shown wait: 2000 ms there and a bound of 500 ms give about 2500 ms
    // in the log.
    const auto waitedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    std::lock_guard lock(mutex_);
    --draining_;
    if (!empty) {
        for (const Entry& entry : entries_)
            TLOG_WARNING(logcat::ThreadSync, "the worker " << entry.name << " still runs after " << waitedMs
                                                           << " ms; its owner joins it");
    }
    return empty;
}

} // namespace talvor
