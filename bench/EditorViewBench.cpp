// The generic editor view's own work, beside the bare editing control given the same text and the
// same keys in the same run: (1) typing at line 25,000 of a 50,000-line file that carries 500
// bookmarks (each key: the insertion with the view's change handling and bookmark upkeep, the
// restyle of a screen, the repaint and the idle work after it); (2) a 20 MB file from open to the
// end of the first idle work. Runs on an X display (xvfb-run -a); figures as ratios, never asserted.
//
//   xvfb-run -a ./build/release/bench/bench-editor-view

#include "BenchTiming.h"
#include "GeneratedJava.h"
#include "bench/BenchWindows.h"
#include "bench/EditorBenchHost.h"
#include "editing/wx/EditorControl.h"
#include "editors/EditorPaneLinks.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/GenericEditorView.h"
#include "project/workspace/AdmWorkspace.h"

#include <wx/app.h>
#include <wx/frame.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace talvor {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKeys = 200;
constexpr int kKeyLine = 25000;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void pump() {
    while (wxTheApp->Pending())
        wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}

// Makes the bookmarks the bookmark pane would, with their markers (the pane itself is not measured).
struct BenchBookmarks : EditorPaneLinks {
    explicit BenchBookmarks(OpenDocumentRegistry& documents) : registry(documents) {}
    void addBookmark(const std::string& path, int line) override {
        Bookmark made;
        made.fileLocation = path;
        made.line = line;
        registry.showBookmark(registry.workspace()->addBookmark(made));
    }
    OpenDocumentRegistry& registry;
};

struct KeyFigures {
    double mean = 0;
    double median = 0;
    double max = 0;
};

// Types kKeys characters at the start of a line, each with the work that follows a key; `after`
// adds what else runs after the key (the view's idle work).
KeyFigures typeKeys(EditorControl& control, const std::function<void()>& after) {
    control.GotoPos(control.PositionFromLine(kKeyLine) + 4);
    std::vector<double> times;
    for (int i = 0; i < kKeys; ++i) {
        const Clock::time_point start = Clock::now();
        control.AddText("x");
        control.Colourise(control.GetEndStyled(), control.PositionFromLine(kKeyLine + 60));
        control.Refresh();
        control.Update();
        pump();
        if (after)
            after();
        times.push_back(millisSince(start));
    }
    std::sort(times.begin(), times.end());
    KeyFigures figures;
    for (double t : times)
        figures.mean += t;
    figures.mean /= static_cast<double>(times.size());
    figures.median = times[times.size() / 2];
    figures.max = times.back();
    return figures;
}

std::string writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// Measures with the editors hosted as the program hosts them; the exit status.
int measure() {
    bench::EditorBenchHost host({.folderName = "talvor-bench-editor", .workspace = true});
    const fs::path& folder = host.folder();
    OpenDocumentRegistry& registry = host.registry();
    BenchBookmarks bookmarkPane(registry);
    registry.setPaneLinks(&bookmarkPane);

    // (1) Typing at line 25k of 50k lines with 500 bookmarks.
    const std::string text = generateJava(50000);
    fs::create_directories(folder / "src");
    const std::string path = writeFile(folder / "src" / "typing.txt", text);
    host.addProject(folder / "src");
    const DocumentHost::DocumentId id = registry.open(path, "", nullptr);
    auto* doc = dynamic_cast<EditorDoc*>(registry.editor(id));
    if (doc == nullptr) {
        std::fprintf(stderr, "could not open %s\n", path.c_str());
        return 1;
    }
    GenericEditorView& view = *doc->editorView();
    EditorControl& control = view.control();
    for (int line = 50; line < 50000; line += 100) {
        control.GotoLine(line);
        view.runCommand(32996); // toggle bookmark
    }
    pump();
    const std::size_t bookmarks = host.workspace()->getBookmarks().size();
    const KeyFigures viewKeys = typeKeys(control, [&view] { view.onIdle(); });

    auto* bareFrame = new wxFrame(nullptr, wxID_ANY, "bare", wxPoint(0, 0), wxSize(900, 700));
    auto* bare = new EditorControl(bareFrame);
    bareFrame->Show();
    bare->AppendTextRaw(text.data(), static_cast<int>(text.size()));
    bare->EmptyUndoBuffer();
    for (int line = 50; line < 50000; line += 100)
        bare->MarkerAdd(line, GenericEditorView::kBookmarkMarker);
    pump();
    const KeyFigures bareKeys = typeKeys(*bare, {});

    std::printf(
        "typing at line %d of 50,000 lines, %zu bookmarks, %d keys (key + restyle + repaint + idle):\n",
        kKeyLine, bookmarks, kKeys);
    std::printf("  view          mean %6.3f ms, median %6.3f ms, max %7.3f ms\n", viewKeys.mean,
                viewKeys.median, viewKeys.max);
    std::printf("  bare control  mean %6.3f ms, median %6.3f ms, max %7.3f ms\n", bareKeys.mean,
                bareKeys.median, bareKeys.max);
    std::printf(
        "  ratio view/bare: mean %.2f, median %.2f; the view's own share per key %.3f ms (goal under 2 ms)\n",
        viewKeys.mean / bareKeys.mean, viewKeys.median / bareKeys.median,
        std::max(0.0, viewKeys.mean - bareKeys.mean));
    registry.setModified(id, false);
    host.manager().CloseDocuments(true);
    bareFrame->Destroy();
    pump();

    // (2) A 20 MB file to the end of the first idle work.
    std::string big;
    while (big.size() < 20u * 1024 * 1024)
        big += text;
    big.resize(20u * 1024 * 1024);
    const std::string bigPath = writeFile(folder / "big.txt", big);
    double viewOpen = 1e9;
    double bareOpen = 1e9;
    for (int round = 0; round < 3; ++round) {
        Clock::time_point start = Clock::now();
        const DocumentHost::DocumentId bigId = registry.open(bigPath, "", nullptr);
        auto* bigDoc = dynamic_cast<EditorDoc*>(registry.editor(bigId));
        if (bigDoc == nullptr)
            return 1;
        bigDoc->editorView()->control().Update();
        pump();
        bigDoc->editorView()->onIdle();
        viewOpen = std::min(viewOpen, millisSince(start));
        host.manager().CloseDocuments(true);
        pump();

        start = Clock::now();
        auto* plainFrame = new wxFrame(nullptr, wxID_ANY, "bare", wxPoint(0, 0), wxSize(900, 700));
        auto* plain = new EditorControl(plainFrame);
        std::ifstream in(bigPath, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        plain->AppendTextRaw(bytes.data(), static_cast<int>(bytes.size()));
        plain->EmptyUndoBuffer();
        plainFrame->Show();
        plain->Update();
        pump();
        bareOpen = std::min(bareOpen, millisSince(start));
        plainFrame->Destroy();
        pump();
    }
    std::printf(
        "20 MB file, open to first idle (best of 3): view %.1f ms, bare control %.1f ms; ratio %.2f\n",
        viewOpen, bareOpen, viewOpen / bareOpen);
    return 0;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    return bench::runWithWindows(argc, argv, "bench-editor-view", measure);
}
