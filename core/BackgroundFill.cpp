#include "core/BackgroundFill.h"

namespace talvor {

void BackgroundFill::start(Collect collect, Done done) {
    cancel();
    auto state = std::make_shared<State>();
    state_ = state;
    worker_ = std::thread([this, state, collect = std::move(collect), done = std::move(done)]() mutable {
        std::vector<std::string> found = collect(state->stop);
        if (state->stop)
            return;
        // The call holds the state, not the fill: a cancelled fill's owner may be gone when it runs.
        ui_.post([state, done = std::move(done), found = std::move(found)]() mutable {
            if (state->stop)
                return;
            state->finished = true;
            done(std::move(found));
        });
    });
}

void BackgroundFill::cancel() {
    if (state_ != nullptr)
        state_->stop = true;
    if (worker_.joinable())
        worker_.join();
    state_.reset();
}

} // namespace talvor
