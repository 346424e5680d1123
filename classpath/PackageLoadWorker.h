#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace talvor {

// One background thread that runs a job whenever it is woken, until it is stopped. Wakes that
// arrive while the job runs make it run once more. The thread starts with the first wake; no
// exception leaves it (each is logged under "LoadClasses").
class PackageLoadWorker {
public:
    // `onStart` runs when a wake finds the worker idle, before anything else happens, and `onEnd`
    // when it is idle again (or stopped with work asked for), so a count they keep never misses work.
    PackageLoadWorker(std::function<void()> job, std::function<void()> onStart, std::function<void()> onEnd);
    PackageLoadWorker(const PackageLoadWorker&) = delete;
    PackageLoadWorker& operator=(const PackageLoadWorker&) = delete;
    // Stops and joins.
    ~PackageLoadWorker();

    // Asks for one more run of the job; false once stopped.
    bool wake();
    // No further runs; the run in progress ends when its job sees its own stop flag. Never waits.
    void requestStop();
    // requestStop, then waits for the run in progress and joins the thread.
    void stop();

private:
    void run();

    std::function<void()> job_;
    std::function<void()> onStart_;
    std::function<void()> onEnd_;
    std::mutex state_;
    std::condition_variable changed_;
    bool requested_ = false;
    bool running_ = false;
    bool stopped_ = false;
    std::thread thread_;
};

} // namespace talvor
