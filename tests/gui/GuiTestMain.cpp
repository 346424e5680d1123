// The main of the GUI tests: GoogleTest over a running wx application on an X display.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace talvor {

namespace {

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
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        std::fprintf(stderr, "GUI tests need an X display: run them under xvfb-run -a (test.sh does)\n");
        return 1;
    }
    // No accessibility bus on a test display: GTK would wait for it.
    setenv("NO_AT_BRIDGE", "1", 1);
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
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
