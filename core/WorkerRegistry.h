#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// The program's running background workers: the tool runner's I/O threads, find in files, the web
// run's browser step, the backup copy. Each lists itself while its body runs (WorkerRegistration).
// The main frame's close asks every listed worker to stop and waits, bounded, until the list is
// empty; the owners then join their threads as they always do. No worker is ever killed: a thread
// cannot be ended from outside safely, and the owners' joins end them all.
namespace talvor {

class WorkerRegistry {
public:
    // Asks one worker to end soon. It runs with the registry's lock held (so the worker cannot be
    // gone meanwhile): it may only set flags and wake the worker's waits, never block or come back
    // into the registry.
    using StopRequest = std::function<void()>;

    // The process's registry, which the main frame drains at its close.
    static WorkerRegistry& global();

    WorkerRegistry() = default;
    WorkerRegistry(const WorkerRegistry&) = delete;
    WorkerRegistry& operator=(const WorkerRegistry&) = delete;

    // Called by a worker on its own thread as it starts; answers the key it unregisters with. While a
    // drain runs a new worker is asked to stop at once.
    std::uint64_t registerRunning(std::string name, StopRequest stop);
    // Called by the worker on its own thread as it ends; an unknown key is ignored.
    void unregisterRunning(std::uint64_t key);

    std::size_t runningCount() const;
    // The names of the listed workers, in the order they registered.
    std::vector<std::string> runningNames() const;

    // Asks every listed worker to stop (and any that registers until the drain ends), then waits for
    // the list to empty: first through shownWait when given (a wait the user sees, such as a
    // progress bar, which returns when it stops waiting), then at most boundMs more; on the UI thread
    // in slices with its pending events handled between them, so that a worker waiting for the UI
    // can end. Logs the workers still running after the whole wait and answers false when the bound
    // passed first.
    bool drain(std::uint32_t boundMs, const std::function<void()>& shownWait = {});
    // Waits, without asking anyone to stop, until no worker is listed or timeoutMs passed.
    bool waitUntilEmpty(std::uint32_t timeoutMs);

private:
    struct Entry {
        std::uint64_t key = 0;
        std::string name;
        StopRequest stop;
    };

    mutable std::mutex mutex_;
    std::condition_variable emptied_;
    std::vector<Entry> entries_;
    std::uint64_t nextKey_ = 1;
    int draining_ = 0;
};

} // namespace talvor
