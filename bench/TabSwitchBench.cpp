// Tab switches in the real main frame: ten open 5,000-line Java documents of the sample workspace,
// 20 switches, each from the activation until its events are handled and the window has painted,
// then the idle calls until the properties and outline panes show the file (each call timed), beside bare MDI
// children holding bare editing controls with the same texts (p50 and p95 of each, as ratios). Then Back to a
// closed file (opened again, caret placed) beside the document registry's open of the same file alone. Runs
// on an X display (xvfb-run -a); never asserted.
//
//   xvfb-run -a ./build/bench/bench/bench-tab-switch

#include "FrameProgram.h"
#include "bench/BenchWindows.h"
#include "editing/wx/EditorControl.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/GenericEditorView.h"
#include "panes/wx/PanOutlines.h"
#include "panes/wx/PanProperties.h"
#include "shell/wx/CChildFrame.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/DocumentWindows.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace talvor {

namespace {

using bench::Clock;
using bench::millisSince;

constexpr int kDocuments = 10;
constexpr int kLines = 5000;
constexpr int kSwitches = 20;
constexpr int kBackRounds = 5;
constexpr unsigned kBackCommand = 33297;

void pump() {
    while (wxTheApp->Pending())
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}

// Dispatches the pending events until `done` holds (idle work only while it does not, at most two
// seconds), then paints what is invalid: the time the user waits for the switched-to window.
void settleAndPaint(wxWindow& window, const std::function<bool()>& done) {
    const Clock::time_point start = Clock::now();
    for (;;) {
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
        if (done() || millisSince(start) > 2000)
            break;
        wxTheApp->ProcessIdle();
    }
    window.Update();
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    if (!bench::startWindows(argc, argv, "bench-tab-switch"))
        return 1;
    const bench::SampleSources sources("talvor-bench-tabs", kDocuments, kLines);
    const std::vector<std::string>& paths = sources.paths;
    const std::string& text = sources.text;

    auto* program = new bench::FrameProgram(sources.folder);
    CMainFrame* frame = program->makeFrame(sources.folder);
    if (frame == nullptr) {
        std::fprintf(stderr, "bench-tab-switch: the main frame could not be made\n");
        return 1;
    }
    std::vector<CChildFrame*> children = program->openSources(sources, [](double) { pump(); });
    if (children.empty()) {
        std::fprintf(stderr, "bench-tab-switch: the sample workspace did not open\n");
        return 1;
    }

    const auto itemOf = [&](const std::string& path) -> AdmBase* {
        for (const auto id : program->documents.documents())
            if (program->documents.path(id) == path)
                return program->documents.item(id);
        return nullptr;
    };
    const auto viewOf = [&](const std::string& path) -> GenericEditorView* {
        for (const auto id : program->documents.documents())
            if (program->documents.path(id) == path)
                if (auto* doc = dynamic_cast<EditorDoc*>(program->documents.editor(id)))
                    return doc->editorView();
        return nullptr;
    };
    std::vector<double> ours;
    std::vector<double> bare;
    std::vector<double> panesDone;
    double longestIdle = 0;
    // Once every file was shown: the first show of a file colours it and fills its outline.
    double longestIdleShownBefore = 0;
    int panesShown = 0;
    const auto documentOf = [&](const std::string& path) -> DocumentHost::DocumentId {
        for (const auto id : program->documents.documents())
            if (program->documents.path(id) == path)
                return id;
        return 0;
    };
    for (int round = 0; round < kSwitches; ++round) {
        const std::size_t index = static_cast<std::size_t>(round * 3 + 1) % children.size();
        AdmBase* item = itemOf(paths[index]);
        const DocumentHost::DocumentId document = documentOf(paths[index]);
        const auto panesOnFile = [&] {
            return frame->properties() != nullptr && frame->properties()->currentItem() == item &&
                   frame->outline() != nullptr && frame->outline()->shownDocument() == document;
        };
        const Clock::time_point start = Clock::now();
        children[index]->Activate();
        bench::focus(children[index]->editorView()->control());
        // What the user waits for: the events of the switch handled, the window painted.
        settleAndPaint(*frame, [] { return true; });
        ours.push_back(millisSince(start));
        // Then the panes follow on idle calls, each timed: none may hold the window for a frame.
        for (int call = 0; call < 200 && !panesOnFile(); ++call) {
            const Clock::time_point idle = Clock::now();
            wxTheApp->ProcessIdle();
            while (wxTheApp->Pending())
                wxTheApp->Dispatch();
            longestIdle = std::max(longestIdle, millisSince(idle));
            if (round >= kDocuments)
                longestIdleShownBefore = std::max(longestIdleShownBefore, millisSince(idle));
        }
        frame->Update();
        panesDone.push_back(millisSince(start));
        panesShown += panesOnFile() ? 1 : 0;
    }

    // The peer: bare MDI children with bare controls, the same texts, the same size.
    auto* bareFrame = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "bare", wxPoint(0, 0), wxSize(1000, 700));
    std::vector<wxAuiMDIChildFrame*> bareChildren;
    for (int i = 0; i < kDocuments; ++i) {
        auto* child = new wxAuiMDIChildFrame(bareFrame, wxID_ANY, "Source" + std::to_string(i) + ".java");
        auto* control = new EditorControl(child);
        control->AppendTextRaw(text.data(), static_cast<int>(text.size()));
        bareChildren.push_back(child);
    }
    bareFrame->Show();
    pump();

    for (int round = 0; round < kSwitches; ++round) {
        const std::size_t index = static_cast<std::size_t>(round * 3 + 1) % bareChildren.size();
        const Clock::time_point start = Clock::now();
        bareChildren[index]->Activate();
        bench::focus(*bareChildren[index]->GetChildren().front());
        settleAndPaint(*bareFrame, [] { return true; });
        bare.push_back(millisSince(start));
    }
    for (wxAuiMDIChildFrame* child : bareChildren)
        child->Close(true);
    pump();
    bareFrame->Destroy();
    pump();
    frame->Raise();
    pump();

    // Back to a closed file: the place is recorded, the file closed, Back opens it at the place.
    std::vector<double> backs;
    std::vector<double> opens;
    int placed = 0;
    for (int round = 0; round < kBackRounds; ++round) {
        frame->openPath(paths[0]);
        pump();
        GenericEditorView* first = frame->documentWindows().activeView();
        first->control().GotoLine(2500 + round);
        program->editorServices.navigation->addNavigationEntry(paths[0], -1);
        frame->openPath(paths[1]);
        pump();
        for (const auto id : program->documents.documents())
            if (program->documents.path(id) == paths[0])
                program->documents.close(id);
        pump();
        const auto shownAtPlace = [&] {
            GenericEditorView* view = viewOf(paths[0]);
            return view != nullptr && view == frame->documentWindows().activeView() &&
                   view->control().GetCurrentLine() == 2500 + round;
        };
        Clock::time_point start = Clock::now();
        program->commands.execute(kBackCommand);
        settleAndPaint(*frame, shownAtPlace);
        backs.push_back(millisSince(start));
        placed += shownAtPlace() ? 1 : 0;
        for (const auto id : program->documents.documents())
            if (program->documents.path(id) == paths[0])
                program->documents.close(id);
        pump();

        // The peer: the registry's open of the same file alone, then closed again.
        start = Clock::now();
        const DocumentHost::DocumentId id = program->documents.open(paths[0], "", nullptr);
        settleAndPaint(*frame, [&] { return viewOf(paths[0]) != nullptr; });
        opens.push_back(millisSince(start));
        program->documents.close(id);
        pump();
    }

    std::printf("%d tab switches among %d open %d-line Java documents, activation to painted:\n", kSwitches,
                kDocuments, kLines);
    std::printf("  main frame  p50 %7.2f ms  p95 %7.2f ms\n", bench::percentile(ours, 0.5),
                bench::percentile(ours, 0.95));
    std::printf(
        "  then the properties and outline panes on the file after idle calls: p50 %.2f ms, p95 %.2f ms "
        "from the activation; longest idle call %.2f ms, %.2f ms once every file was shown before (panes on "
        "the "
        "file: %d of %d)\n",
        bench::percentile(panesDone, 0.5), bench::percentile(panesDone, 0.95), longestIdle,
        longestIdleShownBefore, panesShown, kSwitches);
    std::printf("  bare MDI    p50 %7.2f ms  p95 %7.2f ms\n", bench::percentile(bare, 0.5),
                bench::percentile(bare, 0.95));
    std::printf("  ratio       p50 %7.2f     p95 %7.2f\n",
                bench::percentile(ours, 0.5) / bench::percentile(bare, 0.5),
                bench::percentile(ours, 0.95) / bench::percentile(bare, 0.95));
    std::printf(
        "Back to a closed file (%d rounds, caret placed in %d): p50 %.1f ms; the registry's open alone "
        "p50 %.1f ms; ratio %.2f\n",
        kBackRounds, placed, bench::percentile(backs, 0.5), bench::percentile(opens, 0.5),
        bench::percentile(backs, 0.5) / bench::percentile(opens, 0.5));

    program->close();
    delete program;
    wxEntryCleanup();
    return 0;
}
