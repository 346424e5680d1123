#include "classpath/PackageLoadWorker.h"

#include "core/CurrentFailureText.h"
#include "core/LogLine.h"

#include <exception>
#include <system_error>

namespace talvor {

PackageLoadWorker::PackageLoadWorker(std::function<void()> job, std::function<void()> onStart,
                                     std::function<void()> onEnd)
    : job_(std::move(job)), onStart_(std::move(onStart)), onEnd_(std::move(onEnd)) {}

PackageLoadWorker::~PackageLoadWorker() {
    stop();
}

bool PackageLoadWorker::wake() {
    std::lock_guard<std::mutex> guard(state_);
    if (stopped_)
        return false;
    if (!requested_ && !running_)
        onStart_();
    requested_ = true;
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread(&PackageLoadWorker::run, this);
        } catch (const std::system_error& failure) {
            requested_ = false;
            onEnd_(); // no thread: give the count back
            TLOG_ERROR(talvor::logcat::LoadClasses, "Cannot start the package loader: " << failure.what());
            return false;
        }
    }
    changed_.notify_one();
    return true;
}

void PackageLoadWorker::requestStop() {
    std::lock_guard<std::mutex> guard(state_);
    stopped_ = true;
    changed_.notify_one();
}

void PackageLoadWorker::stop() {
    requestStop();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
        thread_.join();
}

void PackageLoadWorker::run() {
    // Not lowered: the jobs do most of their work holding the write lock that the user interface
    // waits for, and a holder the system puts aside for others makes every waiter wait with it. The
    // bulk of the reading runs on helpers at lowered priority.
    std::unique_lock<std::mutex> held(state_);
    while (true) {
        changed_.wait(held, [this] { return requested_ || stopped_; });
        if (stopped_) {
            if (requested_) {
                requested_ = false;
                onEnd_();
            }
            return;
        }
        requested_ = false;
        running_ = true;
        held.unlock();
        try {
            job_();
        } catch (...) {
            const std::string failure = takeCurrentFailureText(); // always: it frees a Throwable
            TLOG_ERROR(talvor::logcat::LoadClasses, "Package loader: " << failure);
        }
        held.lock();
        running_ = false;
        if (!requested_)
            onEnd_();
    }
}

} // namespace talvor
