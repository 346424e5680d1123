// The Options dialog's OK with a new face and size for every text style: the save of the "options"
// element and the re-styling of 20 open 5,000-line Java editors until they have repainted, beside
// the same style calls on 20 bare editing controls holding the same text, in one run. Runs on an X
// display (xvfb-run -a); figures as ratios, never asserted. Goal: under 200 ms.
//
//   xvfb-run -a ./build/release/bench/bench-options-apply

#include "GeneratedJava.h"
#include "bench/BenchWindows.h"
#include "bench/EditorBenchHost.h"
#include "dialogs/KeywordOptions.h"
#include "dialogs/OptionsSave.h"
#include "dialogs/SyntaxOptions.h"
#include "editing/wx/EditorControl.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/GenericEditorView.h"
#include "editors/wx/LanguageTemplates.h"

#include <wx/app.h>
#include <wx/frame.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace talvor {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEditors = 20;
constexpr int kLines = 5000;

double millisSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Dispatches until no event is pending, so that repaints queued by the calls before it fall inside
// a timing that ends after it.
void pump() {
    while (wxTheApp->Pending())
        wxTheApp->Dispatch();
}

// What the view does for its styles, as plain calls on a bare control.
void styleBare(EditorControl& control, const EditorTextStylesInDocuments& styles) {
    // Both sets go to the one control, set 1 after set 0, so a style number present in both ends
    // with the values of set 1.
    for (int id : {0, 1}) {
        const EditorTextStyles& set = *styles.get(id);
        for (std::size_t i = 0; i < set.size(); ++i) {
            const EditorTextStyle& style = set.at(i);
            // A negative styleNumber means that the style's position in its set is its number:
            // index 5 with styleNumber -1 sets style 5.
            const int number = style.styleNumber >= 0 ? style.styleNumber : static_cast<int>(i);
            // The colour is packed with red in the lowest byte: 0xFF8000 gives red 0x00, green
            // 0x80 and blue 0xFF.
            control.StyleSetForeground(
                number, wxColour(style.fore & 0xFF, (style.fore >> 8) & 0xFF, style.fore >> 16));
            control.StyleSetBackground(
                number, wxColour(style.back & 0xFF, (style.back >> 8) & 0xFF, style.back >> 16));
            control.StyleSetSize(number, style.size);
            control.StyleSetFaceName(number, wxString::FromUTF8(style.face));
            control.StyleSetBold(number, style.bold);
        }
    }
    // An end of -1 styles to the end of the text. Update then paints at once instead of waiting
    // for the event loop.
    control.Colourise(0, -1);
    control.Refresh();
    control.Update();
}

// Measures with the editors hosted as the program hosts them; the exit status.
int measure() {
    bench::EditorBenchHost host({.folderName = "talvor-bench-options",
                                 .settingsFile = true,
                                 .addTemplates = &LanguageTemplates::add});
    const fs::path& folder = host.folder();
    OpenDocumentRegistry& registry = host.registry();

    const std::string text = generateJava(kLines);
    std::vector<GenericEditorView*> views;
    for (int i = 0; i < kEditors; ++i) {
        const fs::path path = folder / ("Source" + std::to_string(i) + ".java");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the registry opens it.
        std::ofstream(path, std::ios::binary) << text;
        const DocumentHost::DocumentId id = registry.open(path.string(), "", nullptr);
        // The cast gives null for an editor that is no EditorDoc, and such a document adds no view
        // to the measured list.
        if (auto* doc = dynamic_cast<EditorDoc*>(registry.editor(id)))
            views.push_back(doc->editorView());
    }
    // Drains the events left by opening the files, so that they are not charged to the first timed
    // round.
    pump();

    auto* bareFrame = new wxFrame(nullptr, wxID_ANY, "bare", wxPoint(0, 0), wxSize(900, 700));
    std::vector<EditorControl*> bare;
    for (int i = 0; i < kEditors; ++i) {
        auto* control = new EditorControl(bareFrame);
        control->AppendTextRaw(text.data(), static_cast<int>(text.size()));
        control->SetSize(0, 0, 900, 700);
        // The controls lie on top of each other, and only the last one (i == 19) is shown, so one
        // bare control is on screen to paint.
        control->Show(i == kEditors - 1);
        bare.push_back(control);
    }
    bareFrame->Show();
    pump();

    double viewBest = 1e9;
    double bareBest = 1e9;
    const char* faces[] = {"DejaVu Sans Mono", "Liberation Mono", "Monospace"};
    // Each round asks for another face and another size (10, 11, 12), so none repeats the request
    // of the round before. The round also indexes faces, so the number of rounds must not exceed
    // its three entries.
    for (int round = 0; round < 3; ++round) {
        SyntaxOptions syntax = SyntaxOptions::fromSettings(host.settings());
        syntax.setFaceAndSizeForAll(faces[round], 10 + round);
        Clock::time_point start = Clock::now();
        // The list holds a plain pointer to syntax, which has to outlive the save.
        std::vector<OptionsPageValues*> pages{&syntax};
        const OptionsSaveResult result = OptionsSave::run(pages, host.settings());
        GenericEditorView::SettingsChange what;
        what.styles = true;
        for (GenericEditorView* view : views) {
            view->applyEditorSettings(what);
            view->control().Update();
        }
        pump();
        // The clock is read after the pump, so the time covers the save, the restyling and the
        // repaints. The fastest round is kept, which leaves out rounds slowed by other load.
        viewBest = std::min(viewBest, millisSince(start));
        // Reported once the time is taken: a failed save does not stop the run, and its round
        // still counts.
        if (result.outcome != OptionsSaveResult::Outcome::Saved)
            std::fprintf(stderr, "save failed: %s\n", result.message.c_str());

        start = Clock::now();
        // Uses the styles this round has just saved, so both sides set the same faces, sizes and
        // colours.
        for (EditorControl* control : bare)
            styleBare(*control, syntax.styles());
        pump();
        bareBest = std::min(bareBest, millisSince(start));
    }
    std::printf("OK with a new face and size, %d open %d-line Java editors to repainted (best of 3):\n",
                kEditors, kLines);
    std::printf(
        "  views (save + apply + repaint) %.1f ms, bare controls (same style calls) %.1f ms; ratio %.2f "
        "(goal under 200 ms)\n",
        viewBest, bareBest, viewBest / bareBest);

    // Destroying the frame takes its child controls with it, so the pointers in bare are not
    // deleted one by one.
    bareFrame->Destroy();
    return 0;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    return bench::runWithWindows(argc, argv, "bench-options-apply", measure);
}
