#include "ui/wx/BusyWindowPaint.h"

#include <wx/evtloop.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>

namespace talvor {

namespace {

// Long enough for the window manager to map a new window on a loaded machine; the work waits no
// longer than this for its progress window.
constexpr auto kFirstDrawWait = std::chrono::milliseconds(1000);

} // namespace

void BusyWindowPaint::show(wxWindow& window) {
    bool drawn = false;
    auto onPaint = [&drawn](wxPaintEvent& event) {
        drawn = true;
        event.Skip();
    };
    window.Bind(wxEVT_PAINT, onPaint);
    window.Show();
    const auto until = std::chrono::steady_clock::now() + kFirstDrawWait;
    update();
    while (!drawn && std::chrono::steady_clock::now() < until) {
        wxMilliSleep(5);
        update();
    }
    window.Unbind(wxEVT_PAINT, onPaint);
}

void BusyWindowPaint::update() {
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_UI);
}

} // namespace talvor
