#include "bench/BenchWindows.h"

#include <wx/app.h>
#include <wx/evtloop.h>

namespace talvor {

namespace bench {

void paintNow(wxWindow& window) {
    window.Refresh();
    window.Update();
    for (int round = 0; round < 3; ++round) {
        wxTheApp->ProcessPendingEvents();
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
            while (loop->Pending())
                loop->Dispatch();
        wxYield();
    }
}

} // namespace bench

} // namespace talvor
