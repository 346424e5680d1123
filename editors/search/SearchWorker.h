#pragma once

#include <atomic>
#include <functional>
#include <thread>

// The one thread that runs Find in Files and the symbol search, with Stop. A job posts what it finds
// to the UI thread itself; the worker never touches the pane. Owned and driven by the UI thread.
namespace talvor {

class SearchWorker {
public:
    using Job = std::function<void(const std::atomic<bool>& stop)>;

    SearchWorker() = default;
    ~SearchWorker();
    SearchWorker(const SearchWorker&) = delete;
    SearchWorker& operator=(const SearchWorker&) = delete;

    // Ends a job still running (stopped, then joined) and starts this one.
    void start(Job job);
    // Asks the running job to end; it ends at its next check.
    void stop() { stop_.store(true); }
    // Stops and waits for the job to end.
    void join();
    // Waits for the job to end by itself.
    void wait();
    bool running() const { return running_.load(); }

private:
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
};

} // namespace talvor
