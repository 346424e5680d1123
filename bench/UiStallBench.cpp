// The longest call of the UI thread while the user works, in the real main frame beside a bare frame
// doing the same: tab switches among ten open 5,000-line Java documents (with the idle calls until
// the properties and outline panes show the file), typing 200 characters into one of them (each key,
// its painting and the idle calls after it, then the pause in which the syntax check and the outline
// follow), saving it five times, and a build's output (a project of 300 classes, 150 of them with an
// error, built in the build pane; then built again without the errors, with the backup copy and the
// index's read). Every event handler is timed (the application's CallEventHandler), and every turn of
// the loop: one toolkit event dispatched, one batch of posted calls, one idle call. The bare frame:
// AUI MDI children with bare editing controls, the same switches and keys, SaveFile, and the same
// build text appended to a text box in as many pieces. A frame is 16.7 ms; the goal is no call over
// 50 ms. Beside each longest call stands the UI thread's CPU time in it: on a loaded machine the wall
// time also counts the waits for a core, which the bare frame meets as much. Runs on an X display
// (xvfb-run -a); never asserted.
//
//   xvfb-run -a ./build/release/bench/bench-ui-stalls

#include "FrameProgram.h"
#include "bench/BenchTiming.h"
#include "bench/BenchWindows.h"
#include "core/JdkDiscovery.h"
#include "editing/wx/EditorControl.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/GenericEditorView.h"
#include "panes/wx/PanOutlines.h"
#include "panes/wx/PanProperties.h"
#include "project/build/ToolRunner.h"
#include "project/settings/ProfileRegistry.h"
#include "shell/wx/CChildFrame.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/DocumentWindows.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/init.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <typeinfo>
#include <unistd.h>
#include <vector>

namespace talvor {

namespace fs = std::filesystem;

namespace {

using bench::Clock;
using bench::millisSince;

constexpr int kDocuments = 10;
constexpr int kLines = 5000;
constexpr int kSwitches = 20;
constexpr int kKeys = 200;
constexpr int kSaves = 5;
constexpr unsigned kSaveAllCommand = 32931;
constexpr unsigned kBuildProjectCommand = 32850;
// Handlers longer than this are written to the standard error stream, one a line.
constexpr double kLogOverMs = 30;

// The longest calls of one phase.
struct Stalls {
    const char* name = "";
    double handler = 0;    // one event handler
    double handlerCpu = 0; // the UI thread's CPU time in it
    std::string handlerEvent;
    double command = 0; // the command's own call (Save All; the bare frame's SaveFile), wall and CPU
    double commandCpu = 0;
    long commandBlocks = 0; // the times the UI thread slept in it (a disk, a lock), not preempted
    double dispatch = 0;    // one toolkit event with all its handlers
    double posted = 0;      // one batch of posted calls
    double idle = 0;        // one idle call of every window
    int over50 = 0;         // loop turns over 50 ms
    int turns = 0;
    double step = 0;           // the longest call of the step under way (a switch, a key, a save)
    std::vector<double> steps; // the longest call of each step
    void endStep() {
        steps.push_back(step);
        step = 0;
    }
    double longest() const { return std::max({dispatch, posted, idle}); }
};

Stalls* current = nullptr;

// Times every event handler it calls (the outermost only: a handler that processes other events
// includes them).
class TimingApp : public wxApp {
public:
    void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const override {
        ++depth_;
        const Clock::time_point start = Clock::now();
        const double cpuStart = bench::threadCpuSeconds();
        wxApp::CallEventHandler(handler, functor, event);
        const double ms = millisSince(start);
        const double cpuMs = (bench::threadCpuSeconds() - cpuStart) * 1000;
        --depth_;
        if (depth_ != 0 || current == nullptr)
            return;
        if (ms > current->handler) {
            current->handler = ms;
            current->handlerCpu = cpuMs;
            current->handlerEvent = eventName(event.GetEventType()) + " of " + className(handler);
        }
        // Every long handler with the window or object it went to, to find what to slice.
        if (ms > kLogOverMs)
            std::fprintf(stderr, "%s: %.1f ms (CPU %.1f ms), %s of %s\n", current->name, ms, cpuMs,
                         eventName(event.GetEventType()).c_str(), className(handler).c_str());
    }

private:
    static std::string className(const wxEvtHandler* handler) {
        const char* mangled = typeid(*handler).name();
        int status = 0;
        char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
        std::string name = status == 0 && readable != nullptr ? readable : mangled;
        std::free(readable);
        return name;
    }
    static std::string eventName(wxEventType type) {
        static const std::map<wxEventType, const char*> names = {
            {wxEVT_PAINT, "paint"},
            {wxEVT_IDLE, "idle"},
            {wxEVT_CHAR, "char"},
            {wxEVT_KEY_DOWN, "key down"},
            {wxEVT_SET_FOCUS, "set focus"},
            {wxEVT_SIZE, "size"},
            {wxEVT_MENU, "command"},
            {wxEVT_TIMER, "timer"},
            {wxEVT_ACTIVATE, "activate"},
            {wxEVT_UPDATE_UI, "update UI"},
            {wxEVT_STC_SAVEPOINTREACHED, "save point reached"},
            {wxEVT_STC_SAVEPOINTLEFT, "save point left"},
            {wxEVT_STC_MODIFIED, "text modified"},
            {wxEVT_STC_CHARADDED, "character added"},
            {wxEVT_STC_UPDATEUI, "control update UI"},
            {wxEVT_STC_PAINTED, "control painted"}};
        const auto it = names.find(type);
        return it != names.end() ? it->second : "event " + std::to_string(type);
    }
    mutable int depth_ = 0;
};

// The times this thread gave up its core of its own accord (to wait for a disk or a lock).
long threadBlocks() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// The command's call timed: the longest wall time, its CPU time and the thread's sleeps in it.
void timeCommand(Stalls& stalls, const std::function<void()>& call) {
    const Clock::time_point start = Clock::now();
    const double cpuStart = bench::threadCpuSeconds();
    const long blocksStart = threadBlocks();
    call();
    const double ms = millisSince(start);
    if (ms > stalls.command) {
        stalls.command = ms;
        stalls.commandCpu = (bench::threadCpuSeconds() - cpuStart) * 1000;
        stalls.commandBlocks = threadBlocks() - blocksStart;
    }
}

void note(double ms, double& field) {
    field = std::max(field, ms);
    if (current != nullptr) {
        current->step = std::max(current->step, ms);
        ++current->turns;
        if (ms > 50)
            ++current->over50;
    }
}

// One turn of the loop: every toolkit event pending, the posted calls, one idle call; each timed.
// Answers whether the idle call asked for more.
bool turn(Stalls& stalls) {
    while (wxTheApp->Pending()) {
        const Clock::time_point start = Clock::now();
        wxTheApp->Dispatch();
        note(millisSince(start), stalls.dispatch);
    }
    Clock::time_point start = Clock::now();
    wxTheApp->ProcessPendingEvents();
    note(millisSince(start), stalls.posted);
    start = Clock::now();
    const bool more = wxTheApp->ProcessIdle();
    note(millisSince(start), stalls.idle);
    return more;
}

// Turns of the loop for `ms`, or until `done` holds and the idle calls ask for no more.
void runFor(Stalls& stalls, double ms, const std::function<bool()>& done = {}) {
    const Clock::time_point start = Clock::now();
    while (millisSince(start) < ms) {
        const bool more = turn(stalls);
        if (done && done() && !more)
            return;
        if (!more)
            usleep(1000);
    }
}

// A key as the toolkit delivers it to the focused control: key down, then the character.
void typeKey(wxWindow& window, wxChar character) {
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = static_cast<int>(wxToupper(character));
    down.m_uniChar = character;
    down.SetEventObject(&window);
    window.ProcessWindowEvent(down);
    wxKeyEvent typed(wxEVT_CHAR);
    typed.m_keyCode = static_cast<int>(character);
    typed.m_uniChar = character;
    typed.SetEventObject(&window);
    window.ProcessWindowEvent(typed);
}

void print(const char* phase, const Stalls& ours, const Stalls& bare) {
    std::printf(
        "%-14s main frame: longest handler %6.1f ms (CPU %.1f ms, %s), dispatch %6.1f, posted calls %6.1f, "
        "idle call %6.1f; turns over 50 ms %d of %d\n",
        phase, ours.handler, ours.handlerCpu, ours.handlerEvent.c_str(), ours.dispatch, ours.posted,
        ours.idle, ours.over50, ours.turns);
    std::printf(
        "%-14s bare frame: longest handler %6.1f ms (CPU %.1f ms, %s), dispatch %6.1f, posted calls %6.1f, "
        "idle call %6.1f; turns over 50 ms %d of %d\n",
        "", bare.handler, bare.handlerCpu, bare.handlerEvent.c_str(), bare.dispatch, bare.posted, bare.idle,
        bare.over50, bare.turns);
    if (ours.command > 0)
        std::printf(
            "%-14s the command's call, longest: main frame %.1f ms (CPU %.1f ms), bare frame %.1f ms (CPU "
            "%.1f ms); the UI thread slept in them %ld and %ld times\n",
            "", ours.command, ours.commandCpu, bare.command, bare.commandCpu, ours.commandBlocks,
            bare.commandBlocks);
    if (!ours.steps.empty())
        std::printf(
            "%-14s longest call a step (%zu steps) p50 / p95 / max: main frame %.1f / %.1f / %.1f ms, "
            "bare frame %.1f / %.1f / %.1f ms\n",
            "", ours.steps.size(), bench::percentile(ours.steps, 0.5), bench::percentile(ours.steps, 0.95),
            bench::percentile(ours.steps, 1.0), bench::percentile(bare.steps, 0.5),
            bench::percentile(bare.steps, 0.95), bench::percentile(bare.steps, 1.0));
}

// 300 classes; with `errors`, every other one refers to a class that does not exist.
void writeBuildSources(const fs::path& src, bool errors) {
    for (int i = 0; i < 300; ++i) {
        std::ofstream out(src / "gen" / ("G" + std::to_string(i) + ".java"));
        out << "package gen;\n\npublic class G" << i << " {\n    int value = " << i << ";\n";
        if (errors && i % 2 == 0)
            out << "    Missing" << i << " broken = new Missing" << i << "();\n";
        out << "    public int value() { return value; }\n}\n";
    }
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    if (!bench::startWindows(argc, argv, "bench-ui-stalls", new TimingApp))
        return 1;
    const bench::SampleSources sources("talvor-bench-stalls", kDocuments, kLines);
    const fs::path& folder = sources.folder;
    const std::vector<std::string>& paths = sources.paths;
    const std::string& text = sources.text;
    // The project of the build phase, a workspace of its own (the documents above do not compile).
    fs::create_directories(folder / "Build/src/gen");
    std::ofstream(folder / "Build/Build.cws")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<project version=\"010100\">\n"
           "    <target name=\"workspace\">\n        <property name=\"name\" value=\"Build\" />\n"
           "        <projs>\n            <proj>./Build.cpj</proj>\n        </projs>\n"
           "        <setting>\n            <activeproj>Build</activeproj>\n        </setting>\n"
           "    </target>\n</project>\n";
    std::ofstream(folder / "Build/Build.cpj")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<project version=\"010100\" type=\"0\">\n"
           "    <target name=\"compile_project\">\n        <javac outputpath=\"./output\">\n"
           "            <src path=\"./src\" />\n        </javac>\n    </target>\n"
           "    <target name=\"proj\">\n    </target>\n</project>\n";

    auto* program = new bench::FrameProgram(folder);
    CMainFrame* frame = program->makeFrame(folder);
    if (frame == nullptr) {
        std::fprintf(stderr, "bench-ui-stalls: the main frame could not be made\n");
        return 1;
    }
    Stalls setup{.name = "setup"};
    std::vector<CChildFrame*> children = program->openSources(sources, [&](double ms) { runFor(setup, ms); });
    if (children.empty()) {
        std::fprintf(stderr, "bench-ui-stalls: the sample workspace did not open\n");
        return 1;
    }
    const auto idOf = [&](const std::string& path) -> DocumentHost::DocumentId {
        for (const auto id : program->documents.documents())
            if (program->documents.path(id) == path)
                return id;
        return 0;
    };

    // Tab switches, each followed by the idle calls until the panes show the file.
    Stalls switches{.name = "tab switches"};
    current = &switches;
    for (int round = 0; round < kSwitches; ++round) {
        const std::size_t index = static_cast<std::size_t>(round * 3 + 1) % children.size();
        AdmBase* item = program->documents.item(idOf(paths[index]));
        const DocumentHost::DocumentId document = idOf(paths[index]);
        const auto panesOnFile = [&] {
            return frame->properties() != nullptr && frame->properties()->currentItem() == item &&
                   frame->outline() != nullptr && frame->outline()->shownDocument() == document;
        };
        Clock::time_point start = Clock::now();
        children[index]->Activate();
        bench::focus(children[index]->editorView()->control());
        note(millisSince(start), switches.dispatch);
        runFor(switches, 3000, panesOnFile);
        frame->Update();
        switches.endStep();
    }

    // Typing: 200 characters at the end of line 2,500 of the file in front, a key every 30 ms, then
    // the pause in which the syntax check and the outline follow.
    Stalls typing{.name = "typing"};
    current = &typing;
    GenericEditorView* view = frame->documentWindows().activeView();
    EditorControl& control = view->control();
    control.GotoPos(control.GetLineEndPosition(2500));
    const wxString keys = "    int typed = value + 1; // a line typed into the method\n";
    for (int k = 0; k < kKeys; ++k) {
        const Clock::time_point start = Clock::now();
        typeKey(control, keys[static_cast<std::size_t>(k) % keys.size()]);
        control.Update();
        note(millisSince(start), typing.dispatch);
        runFor(typing, 30);
        typing.endStep();
    }
    runFor(typing, 2000);

    // Saves of the file typed into.
    Stalls saves{.name = "saves"};
    current = &saves;
    for (int s = 0; s < kSaves; ++s) {
        typeKey(control, 'x');
        runFor(saves, 50);
        const Clock::time_point start = Clock::now();
        timeCommand(saves, [&] { program->commands.execute(kSaveAllCommand); });
        note(millisSince(start), saves.dispatch);
        runFor(saves, 500);
        saves.endStep();
    }

    // A build whose javac writes 150 errors (javac stops at 100), then one that succeeds.
    Stalls build{.name = "build output"};
    current = &build;
    const auto building = [&] {
        return program->tools.runner().isRunning(OutputPane::Build) ||
               program->tools.builder().waitsForIndex();
    };
    std::vector<std::string> buildTexts;
    for (const auto id : program->documents.documents())
        program->documents.setModified(id, false);
    // The sample workspace goes without the question whether to close it (the benchmark's user
    // answers No).
    program->settings.saveBeforeExit = true;
    // The compiler of the build, as the program's start activates the JDK it finds.
    if (const std::optional<JdkLayout> jdk = findFirstJdk()) {
        ProfileRegistry& profiles = program->model.profiles();
        profiles.setDefaultCompiler(profiles.addCompilerForJdkHome(jdk->home));
    } else {
        std::fprintf(stderr, "bench-ui-stalls: no JDK found, the build writes no output\n");
    }
    if (!frame->openWorkspaceFile((folder / "Build/Build.cws").string())) {
        std::fprintf(stderr, "bench-ui-stalls: the build workspace did not open\n");
        return 1;
    }
    runFor(build, 500);
    for (bool errors : {true, false}) {
        writeBuildSources(folder / "Build/src", errors);
        const Clock::time_point start = Clock::now();
        program->commands.execute(kBuildProjectCommand);
        note(millisSince(start), build.dispatch);
        runFor(build, 120000, [&] { return !building(); });
        program->tools.builder().waitForBackup(60000);
        runFor(build, 500);
        buildTexts.push_back(program->tools.host().pane(OutputPane::Build).text());
    }
    current = nullptr;
    program->close();

    // The bare frame: the same switches, keys, saves and build text.
    auto* bareFrame = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "bare", wxPoint(0, 0), wxSize(1000, 700));
    std::vector<wxAuiMDIChildFrame*> bareChildren;
    std::vector<EditorControl*> bareControls;
    for (int i = 0; i < kDocuments; ++i) {
        auto* child = new wxAuiMDIChildFrame(bareFrame, wxID_ANY, "Source" + std::to_string(i) + ".java");
        auto* bareControl = new EditorControl(child);
        bareControl->AppendTextRaw(text.data(), static_cast<int>(text.size()));
        bareChildren.push_back(child);
        bareControls.push_back(bareControl);
    }
    bareFrame->Show();
    runFor(setup, 300);
    Stalls bareSwitches{.name = "bare tab switches"}, bareTyping{.name = "bare typing"},
        bareSaves{.name = "bare saves"}, bareBuild{.name = "bare build output"};
    current = &bareSwitches;
    std::size_t shown = 0;
    for (int round = 0; round < kSwitches; ++round) {
        shown = static_cast<std::size_t>(round * 3 + 1) % bareChildren.size();
        const Clock::time_point start = Clock::now();
        bareChildren[shown]->Activate();
        bench::focus(*bareControls[shown]);
        note(millisSince(start), bareSwitches.dispatch);
        runFor(bareSwitches, 50, [] { return true; });
        bareFrame->Update();
        bareSwitches.endStep();
    }
    current = &bareTyping;
    EditorControl& bareControl = *bareControls[shown];
    bareControl.GotoPos(bareControl.GetLineEndPosition(2500));
    for (int k = 0; k < kKeys; ++k) {
        const Clock::time_point start = Clock::now();
        typeKey(bareControl, keys[static_cast<std::size_t>(k) % keys.size()]);
        bareControl.Update();
        note(millisSince(start), bareTyping.dispatch);
        runFor(bareTyping, 30);
        bareTyping.endStep();
    }
    runFor(bareTyping, 2000);
    current = &bareSaves;
    for (int s = 0; s < kSaves; ++s) {
        typeKey(bareControl, 'x');
        runFor(bareSaves, 50);
        const Clock::time_point start = Clock::now();
        timeCommand(bareSaves, [&] { bareControl.SaveFile(wxString::FromUTF8(paths[0])); });
        note(millisSince(start), bareSaves.dispatch);
        runFor(bareSaves, 500);
        bareSaves.endStep();
    }
    current = &bareBuild;
    auto* output = new wxTextCtrl(bareChildren[shown], wxID_ANY, "", wxDefaultPosition, wxSize(600, 200),
                                  wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2);
    for (const std::string& buildText : buildTexts) {
        output->Clear();
        // Pieces of 4 KB, one a turn, as a reader posts what it read.
        for (std::size_t at = 0; at < buildText.size(); at += 4096) {
            const std::string piece = buildText.substr(at, 4096);
            bareFrame->CallAfter([output, piece] { output->AppendText(wxString::FromUTF8(piece)); });
            turn(bareBuild);
        }
        runFor(bareBuild, 500);
    }
    current = nullptr;

    std::printf("the longest calls of the UI thread (goal: none over 50 ms; a frame is 16.7 ms)\n");
    print("tab switches", switches, bareSwitches);
    print("typing", typing, bareTyping);
    print("saves", saves, bareSaves);
    print("build output", build, bareBuild);
    std::printf("build output: %zu and %zu bytes in the build pane\n", buildTexts[0].size(),
                buildTexts[1].size());

    for (wxAuiMDIChildFrame* child : bareChildren)
        child->Close(true);
    runFor(setup, 100);
    bareFrame->Destroy();
    runFor(setup, 100);
    delete program;
    wxEntryCleanup();
    return 0;
}
