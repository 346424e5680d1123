#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// A promise that the process ends: once armed, `overdue` runs on a thread of its own unless the
// deadline is cancelled first. The program arms it when it is asked to end, so that a loop that
// never returns (a toolkit's modal dialog, a blocked wait) cannot keep it alive. Joined when it goes.
namespace talvor::platform {

class ExitDeadline {
public:
    using Clock = std::chrono::steady_clock;

    explicit ExitDeadline(std::function<void()> overdue);
    ~ExitDeadline();
    ExitDeadline(const ExitDeadline&) = delete;
    ExitDeadline& operator=(const ExitDeadline&) = delete;

    // Starts the count, or moves an armed deadline to `at` (earlier or later).
    void arm(Clock::time_point at);
    // The end moved on a step: an armed deadline moves to `step` from now, never past `cap`, so
    // that an end that keeps going is not cut short while one that stops going still is. Nothing
    // when unarmed.
    void progressed(Clock::duration step, Clock::time_point cap);
    // The process ends in order: `overdue` will not run.
    void cancel();
    bool armed() const;

private:
    void watch();

    std::function<void()> overdue_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Clock::time_point at_{};
    bool armed_ = false;
    bool stopping_ = false;
    std::thread watcher_;
};

} // namespace talvor::platform
