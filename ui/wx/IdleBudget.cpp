/*
 * Measures slices against a start time that the application's idle event resets; allows() reads
 * the state that spent() marks.
 */
#include "ui/wx/IdleBudget.h"

#include "platform/Clock.h"

#include <wx/app.h>

namespace talvor {

namespace {

struct CallState {
    bool installed = false;
    std::uint64_t startMs = 0;
    bool worked = false;
};

CallState& state() {
    static CallState call;
    if (!call.installed && wxTheApp != nullptr) {
        call.installed = true;
        wxTheApp->Bind(wxEVT_IDLE, [](wxIdleEvent& event) {
            event.Skip();
            CallState& current = state();
            current.startMs = platform::monotonicMilliseconds();
            current.worked = false;
        });
    }
    return call;
}

} // namespace

bool IdleBudget::allows() {
    const CallState& call = state();
    // With a start at 1000 ms, a call that has worked is refused from 1012 on; before any work the
    // clock is not even read.
    return !call.worked || platform::monotonicMilliseconds() < call.startMs + kBudgetMs;
}

void IdleBudget::spent(std::uint64_t startMs) {
    if (platform::monotonicMilliseconds() > startMs)
        state().worked = true;
}

} // namespace talvor
