/*
 * Runs a callback on a watcher thread once a deadline passes. arm, progressed, cancel and the
 * destructor change the shared state under mutex_ and then notify changed_; watch checks that
 * state afresh after each wake-up. Once stopping_ is set, watch returns and the deadline can no
 * longer be armed.
 */
#include "platform/ExitDeadline.h"

#include <algorithm>

namespace talvor::platform {

ExitDeadline::ExitDeadline(std::function<void()> overdue) : overdue_(std::move(overdue)) {}

ExitDeadline::~ExitDeadline() {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (watcher_.joinable())
        watcher_.join();
}

void ExitDeadline::arm(Clock::time_point at) {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        if (stopping_)
            return;
        at_ = at;
        armed_ = true;
        // The thread starts with the first arm and serves the later ones too.
        if (!watcher_.joinable())
            watcher_ = std::thread([this] { watch(); });
    }
    changed_.notify_all();
}

void ExitDeadline::progressed(Clock::duration step, Clock::time_point cap) {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        if (!armed_ || stopping_)
            return;
        // The deadline only moves later: due at 10 s, with now 8 s, step 5 s and cap 12 s, it
        // becomes 12 s; a cap of 9 s leaves it at 10 s.
        at_ = std::max(at_, std::min(Clock::now() + step, cap));
    }
    changed_.notify_all();
}

void ExitDeadline::cancel() {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        armed_ = false;
    }
    changed_.notify_all();
}

bool ExitDeadline::armed() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return armed_;
}

void ExitDeadline::watch() {
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
        if (stopping_)
            return;
        if (!armed_) {
            changed_.wait(hold);
            continue;
        }
        if (Clock::now() < at_) {
            changed_.wait_until(hold, at_);
            continue;
        }
        // Disarmed first, so one arm gives at most one call; unlocked, so that overdue_ may itself
        // call arm or cancel.
        armed_ = false;
        hold.unlock();
        try {
            if (overdue_)
                overdue_();
        } catch (...) {
            // No exception leaves the thread.
        }
        hold.lock();
    }
}

} // namespace talvor::platform
