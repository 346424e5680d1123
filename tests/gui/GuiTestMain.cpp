// The main of the GUI tests: GoogleTest over a running wx application on an X display of its own.
#include "OwnDisplay.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace talvor {

namespace {

// The screen the tests were written for (xvfb-run's own).
constexpr const char* kScreen = "1280x1024x24";

// The exit of a run that failed nothing but skipped a case: ctest runs a whole suite as one test
// (SKIP_RETURN_CODE in talvor_add_gui_suites) and shows it as not run, where a pass would hide the skip.
constexpr int kSkippedExit = 77;

class GuiTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// A wx assertion is a test failure, not a dialog nobody can close.
void failOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str().data(), line) << "wx assertion " << cond.utf8_str().data() << " in "
                                                 << func.utf8_str().data() << ": " << msg.utf8_str().data();
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests (ctest's discovery) needs no display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Each run on a display of its own, so that tests side by side never see each other's windows;
    // TALVOR_GUI_SHARED_DISPLAY=1 keeps $DISPLAY, to watch them on one's own screen.
    OwnDisplay own;
    const char* shared = std::getenv("TALVOR_GUI_SHARED_DISPLAY");
    if (shared == nullptr || *shared == '\0' || std::string(shared) == "0") {
        std::string error;
        if (!own.start(kScreen, error)) {
            std::fprintf(stderr, "GUI tests: %s\n", error.c_str());
            return 1;
        }
        setenv("DISPLAY", own.name().c_str(), 1);
        // Screenshots are read from the X server: no toolkit (here or in a started program) may go
        // to a Wayland desktop instead.
        unsetenv("WAYLAND_DISPLAY");
    }
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::fprintf(stderr, "GUI tests on a shared display need one: run them under xvfb-run -a\n");
        return 1;
    }
    // No accessibility bus on a test display: GTK would wait for it.
    setenv("NO_AT_BRIDGE", "1", 1);
    // Nor a session bus: a file chooser would start one tied to the display, whose end at the
    // display's takes the test process down with it.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    // The choosers' settings, which go over that bus, are kept in memory.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    // Nor GL: at the display's opening GDK would load the software renderer and its compiler only
    // to choose visuals, about a third of a second of every test's start; nothing here draws with GL.
    setenv("GDK_GL", "disable", 1);
    wxApp::SetInstance(new GuiTestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "GUI tests: wx could not start on display %s\n", display);
        return 1;
    }
    wxSetAssertHandler(failOnAssert);
    int result = 0;
    {
        // Tests run inside an active loop, so that settling can dispatch what the display sends.
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        result = RUN_ALL_TESTS();
    }
    if (result == 0 && testing::UnitTest::GetInstance()->skipped_test_count() > 0)
        result = kSkippedExit;
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
