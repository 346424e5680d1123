// The real program under the test's X display: started as a user starts it, looked at, handed
// files by a second start, and closed as a window manager closes it.
#include "GuiTestSupport.h"

#include "platform/Process.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <wx/image.h>
#include <wx/utils.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// After gtest: X11's macros clash with its names.
#include "support/X11ErrorsIgnored.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace talvor {

namespace {

namespace fs = std::filesystem;

// A colour only this test uses: keywords.
const wxColour kKeyword(0xD0, 0x00, 0xD0);

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program's top-level window: a child of the root whose _NET_WM_PID is the program's.
Window findWindowOf(Display* display, pid_t pid) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    const testsupport::X11ErrorsIgnored vanishedWindows(display);
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &after, &data) == Success &&
            data != nullptr) {
            XWindowAttributes attributes{};
            if (items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid &&
                XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable && attributes.width > 600)
                found = children[i];
            XFree(data);
        }
    }
    XFree(children);
    return found;
}

wxImage shoot(Display* display, Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    XSync(display, False);
    XImage* shot = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    wxImage image(attributes.width, attributes.height);
    if (shot == nullptr)
        return image;
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            image.SetRGB(x, y, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
        }
    }
    XDestroyImage(shot);
    return image;
}

class ProgramWindowTest : public testing::Test {
protected:
    void SetUp() override {
        const fs::path config = home.path() / "config/talvor";
        fs::create_directories(config);
        std::ofstream(config / "settings.xml") << R"(<?xml version="1.0" encoding="UTF-8" ?>
<settings>
    <options version="010100">
        <editor>
            <font_and_color>
                <document type="generic">
                    <keyword fore="#d000d0" back="#ffffff" bold="1" />
                </document>
            </font_and_color>
        </editor>
        <Workspace saveBeforeExit="1" />
    </options>
    <startupWindowPlacement showCmd="1" rcNormalPosition.left="0" rcNormalPosition.top="0" rcNormalPosition.right="1100" rcNormalPosition.bottom="760" />
</settings>
)";
    }

    std::map<std::string, std::string> environment() const {
        return {{"HOME", home.path().string()},
                {"XDG_CONFIG_HOME", (home.path() / "config").string()},
                {"XDG_STATE_HOME", (home.path() / "state").string()},
                {"XDG_DATA_HOME", (home.path() / "data").string()},
                {"XDG_RUNTIME_DIR", (home.path() / "run").string()},
                {"NO_AT_BRIDGE", "1"}};
    }
    fs::path logFile() const { return home.path() / "state/talvor/talvor.log"; }
    std::string benchStart();

    // Reads the program's output meanwhile, so that it never blocks on a full pipe.
    bool waitForLog(platform::Process& program, const std::string& line, int seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            program.readAvailable(output, errors, 100);
            if (readFile(logFile()).find(line) != std::string::npos)
                return true;
            if (!program.isRunning())
                return false;
        }
        return false;
    }

    testsupport::TemporaryFolder home;
    std::string output;
    std::string errors;
};

TEST_F(ProgramWindowTest, StartsWithTheSampleOpenTakesAHandOverAndClosesCleanly) {
    // The pointer rests outside the window: a row's tip under it would cover the text the test reads.
    Display* display = wxGetX11Display();
    const Window root = DefaultRootWindow(display);
    XWarpPointer(display, None, root, 0, 0, 0, 0, DisplayWidth(display, DefaultScreen(display)) - 1,
                 DisplayHeight(display, DefaultScreen(display)) - 1);
    XSync(display, False);
    platform::Process program;
    platform::Process::Options options;
    options.argv = {TALVOR_PROGRAM};
    options.environmentOverlay = environment();
    ASSERT_TRUE(program.start(options)) << program.errorText();
    ASSERT_TRUE(waitForLog(program, "ready after", 120)) << readFile(logFile()) << errors;
    ASSERT_TRUE(waitForLog(program, "splash closed", 30)) << readFile(logFile());

    const std::string log = readFile(logFile());
    std::vector<std::size_t> at;
    // Each phase is logged as it ends.
    for (const char* step :
         {"start-up: profile and language done", "start-up: settings done", "start-up: profiles done",
          "start-up: JDK activation done", "main frame: 8 panes in 3 groups, 10 status fields",
          "start-up: main frame done", "start page opened:", "workspace opened:", "document opened:",
          "start-up: documents done", "ready after"}) {
        at.push_back(log.find(step));
        ASSERT_NE(at.back(), std::string::npos) << step << "\n" << log;
    }
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << log;
    EXPECT_NE(log.find("Samples/Hello/src/Hello.java"), std::string::npos);

    Window window = 0;
    for (int i = 0; i < 100 && window == 0; ++i) {
        window = findWindowOf(display, program.pid());
        if (window == 0)
            wxMilliSleep(100);
    }
    ASSERT_NE(window, 0u) << "no window of pid " << program.pid();
    // The sample's keywords in the editor, right of the left pane group, once the window is painted
    // (a busy machine paints later).
    wxImage shot;
    wxRect editor;
    for (int i = 0; i < 20; ++i) {
        wxMilliSleep(500);
        shot = shoot(display, window);
        editor = wxRect(shot.GetWidth() / 4, 0, shot.GetWidth() * 3 / 4, shot.GetHeight() * 2 / 3);
        if (guitest::countPixels(shot, kKeyword, editor, 24) > 150)
            break;
    }
    guitest::keepScreenshot(shot, "program-start");
    const wxRect all(0, 0, shot.GetWidth(), shot.GetHeight());
    EXPECT_GT(guitest::countPixels(shot, kKeyword, editor, 24), 150);
    EXPECT_EQ(guitest::countPixels(shot, kKeyword,
                                   wxRect(0, shot.GetHeight() * 2 / 3, shot.GetWidth(), shot.GetHeight() / 3),
                                   24),
              0);
    // The status bar's row holds its texts and field borders, not one colour.
    const int row = shot.GetHeight() - 12;
    const wxColour first(shot.GetRed(2, row), shot.GetGreen(2, row), shot.GetBlue(2, row));
    EXPECT_LT(guitest::countPixels(shot, first, wxRect(0, row, shot.GetWidth(), 1), 2), shot.GetWidth() - 20);

    // A second start without a display hands its paths over and ends.
    const fs::path blanks = home.path() / "a b.java";
    const fs::path quote = home.path() / "q\"x.java";
    std::ofstream(blanks) << "class A {}\n";
    std::ofstream(quote) << "class Q {}\n";
    {
        platform::Process second;
        platform::Process::Options secondOptions;
        secondOptions.argv = {TALVOR_PROGRAM, blanks.string(), quote.string()};
        secondOptions.environmentOverlay = environment();
        secondOptions.environmentOverlay["DISPLAY"] = "";
        ASSERT_TRUE(second.start(secondOptions));
        std::string secondOutput;
        std::string secondErrors;
        second.readToEnd(secondOutput, secondErrors, 30000, 1 << 20);
        ASSERT_TRUE(second.wait(10000));
        EXPECT_TRUE(second.exitStatus().succeeded()) << secondErrors;
    }
    EXPECT_TRUE(waitForLog(program, "document opened: " + quote.string(), 30)) << readFile(logFile());
    EXPECT_NE(readFile(logFile()).find("document opened: " + blanks.string()), std::string::npos);

    // Closed as a window manager closes it.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);
    program.readToEnd(output, errors, 10000, 8 << 20);
    if (!program.wait(10000)) {
        // What held it: a window left open, seen from the whole screen.
        guitest::keepScreenshot(shoot(display, DefaultRootWindow(display)), "program-close-stuck");
        program.stop();
        FAIL() << "still running 10 s after the close";
    }
    EXPECT_TRUE(program.exitStatus().succeeded()) << errors;
    EXPECT_EQ(errors.find("AddressSanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;

    TiXmlDocument layout;
    ASSERT_TRUE(layout.LoadFile((home.path() / "config/talvor/NormalLayout.xml").string()));
    EXPECT_NE(layout.RootElement()->FirstChildElement("NormalSetting"), nullptr);
    EXPECT_NE(layout.RootElement()->FirstChildElement("RunSetting"), nullptr);
    EXPECT_FALSE(fs::exists(home.path() / "run/talvor/instance.lock"));
    EXPECT_FALSE(fs::exists(home.path() / "run/talvor/instance.sock"));
}

// A --bench start, which closes itself when ready: what it logged.
std::string ProgramWindowTest::benchStart() {
    std::error_code ignored;
    fs::remove(logFile(), ignored);
    platform::Process program;
    platform::Process::Options options;
    options.argv = {TALVOR_PROGRAM, "--bench"};
    options.environmentOverlay = environment();
    EXPECT_TRUE(program.start(options)) << program.errorText();
    std::string out;
    std::string err;
    program.readToEnd(out, err, 120000, 8 << 20);
    EXPECT_TRUE(program.wait(10000));
    EXPECT_TRUE(program.exitStatus().succeeded()) << err;
    EXPECT_EQ(err.find("AddressSanitizer"), std::string::npos) << err;
    return readFile(logFile());
}

// The start page at start-up: with the sample on a first start, alone on later ones.
TEST_F(ProgramWindowTest, TheStartPageOpensWithTheSampleFirstAndAloneLater) {
    const std::string page =
        "start page opened: " + (home.path() / "config/talvor/StartPage/start.htm").string();
    std::string log = benchStart();
    EXPECT_NE(log.find(page), std::string::npos) << log;
    EXPECT_NE(log.find("workspace opened:"), std::string::npos) << "a first start shows the sample\n" << log;

    log = benchStart();
    EXPECT_NE(log.find(page), std::string::npos) << log;
    EXPECT_EQ(log.find("workspace opened:"), std::string::npos) << "the sample is listed, not opened\n"
                                                                << log;
}

// Switched off (as the page's check box does): a start opens nothing.
TEST_F(ProgramWindowTest, TheStartPageSwitchedOffOpensNothing) {
    std::ofstream(home.path() / "config/talvor/settings.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<settings>\n"
           "    <displays><view showStartUpPage=\"0\" /></displays>\n</settings>\n";
    const std::string log = benchStart();
    EXPECT_NE(log.find("ready after"), std::string::npos) << log;
    EXPECT_EQ(log.find("start page opened:"), std::string::npos) << log;
    EXPECT_EQ(log.find("workspace opened:"), std::string::npos) << log;
}

} // namespace

} // namespace talvor
