#pragma once

#include "platform/UiPoster.h"

#include <memory>

// Posts calls to the wx event loop. Calls still queued when the poster goes are dropped, so a
// receiver that owns its poster never runs a call after it is gone.
namespace talvor::platform {

class WxUiPoster : public UiPoster {
public:
    WxUiPoster() : alive_(std::make_shared<bool>(true)) {}
    WxUiPoster(const WxUiPoster&) = delete;
    WxUiPoster& operator=(const WxUiPoster&) = delete;

    void post(std::function<void()> call) override;

private:
    std::shared_ptr<bool> alive_;
};

} // namespace talvor::platform
