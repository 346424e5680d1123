/*
 * Brings the toolkit up and down around a benchmark that never enters wxApp's main loop, and
 * drives painting and events by hand in between.
 */
#include "bench/BenchWindows.h"

#include <wx/evtloop.h>
#include <wx/init.h>

#include <cstdio>

namespace talvor {

namespace bench {

bool startWindows(int& argc, char** argv, const char* program, wxApp* app) {
    // Set before wxEntryStart, which would otherwise create an application object itself.
    wxApp::SetInstance(app != nullptr ? app : new wxApp);
    if (wxEntryStart(argc, argv))
        return true;
    std::fprintf(stderr, "%s needs an X display: run it under xvfb-run -a\n", program);
    return false;
}

int runWithWindows(int& argc, char** argv, const char* program, const std::function<int()>& measure) {
    if (!startWindows(argc, argv, program))
        return 1;
    const int status = measure();
    wxEntryCleanup();
    return status;
}

void paintNow(wxWindow& window) {
    window.Refresh();
    window.Update();
    // Handlers may queue more events, hence several rounds; GetActive is null while no loop runs.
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
