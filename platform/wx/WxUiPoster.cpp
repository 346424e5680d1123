/*
 * Hands calls to the wx event loop, each run only while its poster still lives and dropped without
 * an app.
 */
#include "platform/wx/WxUiPoster.h"

#include <wx/app.h>

namespace talvor::platform {

void WxUiPoster::post(std::function<void()> call) {
    wxAppConsole* app = wxTheApp;
    if (app == nullptr) {
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    app->CallAfter([alive, call = std::move(call)] {
        if (alive.lock()) {
            call();
        }
    });
}

} // namespace talvor::platform
