#pragma once

#include "platform/UiPoster.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// A list a dialog fills without waiting: the collection runs on a worker thread and its result is
// handed to the UI thread once. Cancelling (and the destructor, which cancels) sets the stop flag the
// collection may watch, waits for the worker, and drops a result already posted, so the UI call never
// reaches an owner that has gone. Start, cancel and the destructor belong to the UI thread.
namespace talvor {

class BackgroundFill {
public:
    using Collect = std::function<std::vector<std::string>(const std::atomic<bool>& stop)>;
    using Done = std::function<void(std::vector<std::string>)>;

    explicit BackgroundFill(platform::UiPoster& ui) : ui_(ui) {}
    ~BackgroundFill() { cancel(); }
    BackgroundFill(const BackgroundFill&) = delete;
    BackgroundFill& operator=(const BackgroundFill&) = delete;

    // Cancels a fill in progress, then starts this one.
    void start(Collect collect, Done done);
    void cancel();
    // The worker is running or its result waits for the UI thread.
    bool busy() const { return state_ != nullptr && !state_->finished; }

private:
    struct State {
        std::atomic<bool> stop{false};
        // Read and written on the UI thread only.
        bool finished = false;
    };

    platform::UiPoster& ui_;
    std::shared_ptr<State> state_;
    std::thread worker_;
};

} // namespace talvor
