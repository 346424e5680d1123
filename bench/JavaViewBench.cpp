// The Java view's share of typing and opening: one keystroke at line 50,000 of a 100k-line file on a
// control set up as the Java view sets it (our styler, fold placeholders, the view's fold-change
// memory and import-region upkeep listening), and the first colouring's idle calls (2000 lines each,
// then the collapse the settings ask for), beside the same control with the stock "cpp" lexer and no
// view layer, on the same text in the same run. Runs on an X display (xvfb-run -a).
//
//   xvfb-run -a ./build/release/bench/bench-java-view [LINES]

#include "BenchTiming.h"
#include "GeneratedJava.h"
#include "bench/BenchWindows.h"
#include "editing/wx/EditorControl.h"
#include "editors/language/FoldByKind.h"
#include "editors/wx/JavaFoldingController.h"
#include "editors/wx/LanguageControlSetup.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace talvor {

namespace {

using talvor::JavaFoldingController;

// One wall-clock time of the work, in milliseconds.
double millis(const std::function<void()>& work) {
    return bench::bestSeconds(work, 1) * 1000.0;
}

struct Figures {
    double sliceMax = 0;
    double sliceMean = 0;
    int calls = 0;
    double keystroke = 0;
    int over16 = 0;
    std::string longest; // where the calls over 16 ms fell
};

void summarise(const std::vector<double>& times, Figures& figures) {
    figures.calls = static_cast<int>(times.size());
    figures.sliceMax = *std::max_element(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    figures.sliceMean = sum / static_cast<double>(times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (times[i] <= 16.0)
            continue;
        ++figures.over16;
        char one[48];
        std::snprintf(one, sizeof one, " #%zu %.1f ms", i + 1, times[i]);
        figures.longest += one;
    }
}

// A keystroke: the insertion with every listener, then the restyle of the 60 lines a screen shows.
double keystroke(EditorControl& editor, int line) {
    return millis([&] {
        editor.InsertText(editor.PositionFromLine(line) + 8, "x");
        editor.Colourise(editor.GetEndStyled(), editor.PositionFromLine(line + 60));
    });
}

Figures javaView(wxFrame& frame, const std::string& text, int keyLine) {
    auto* editor = new EditorControl(&frame);
    editor->SetSize(frame.GetClientSize());
    editor->AppendTextRaw(text.data(), static_cast<int>(text.size()));
    editor->EmptyUndoBuffer();
    talvor::LanguageControlSetup::apply(*editor, talvor::LanguageView::Java, nullptr);
    std::unique_ptr<JavaFoldingController> made;
    const double setUpMs = millis([&] { made = std::make_unique<JavaFoldingController>(*editor); });
    std::printf("Java view's folding set up with the open (not an idle call): %.2f ms\n", setUpMs);
    JavaFoldingController& folding = *made;
    std::uint64_t now = 0;
    editor->Bind(wxEVT_STC_MODIFIED, [&](wxStyledTextEvent& event) {
        folding.modified(event, now);
        event.Skip();
    });
    std::vector<double> times;
    const int mask = talvor::FoldByKind::kImports | talvor::FoldByKind::kMethods;
    bool more = true;
    while (more)
        times.push_back(millis([&] { more = folding.idle(now += 16, 0, mask); }));
    Figures figures;
    summarise(times, figures);
    figures.keystroke = keystroke(*editor, keyLine);
    return figures;
}

Figures stockCpp(wxFrame& frame, const std::string& text, int keyLine) {
    auto* editor = new EditorControl(&frame);
    editor->SetSize(frame.GetClientSize());
    editor->useLexer(EditorLexer::Cpp);
    editor->setLexerProperties("fold=1,fold.comment=1");
    editor->AppendTextRaw(text.data(), static_cast<int>(text.size()));
    editor->EmptyUndoBuffer();
    std::vector<double> times;
    for (int line = 0; line < editor->GetLineCount(); line += JavaFoldingController::kSliceLines) {
        const int end = std::min(line + JavaFoldingController::kSliceLines, editor->GetLineCount());
        times.push_back(millis(
            [&] { editor->Colourise(editor->PositionFromLine(line), editor->PositionFromLine(end)); }));
    }
    Figures figures;
    summarise(times, figures);
    figures.keystroke = keystroke(*editor, keyLine);
    return figures;
}

void print(const char* what, const Figures& f) {
    std::printf("%-42s %3d idle calls: max %6.2f ms, mean %5.2f ms; keystroke at 50k: %7.3f ms\n", what,
                f.calls, f.sliceMax, f.sliceMean, f.keystroke);
    std::printf("%-42s calls over 16 ms: %d%s\n", "", f.over16, f.longest.c_str());
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 100000;
    if (!bench::startWindows(argc, argv, "bench-java-view"))
        return 1;
    const std::string text = generateJava(lines);
    std::printf("generated Java: %d lines, %zu bytes\n", lines, text.size());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    // A window's size, so that the rows on screen are those of a view.
    frame->SetClientSize(1000, 700);
    frame->Show();
    const Figures view = javaView(*frame, text, lines / 2);
    const Figures stock = stockCpp(*frame, text, lines / 2);
    print("Java view (styler, folds, view layer)", view);
    print("stock cpp lexer, no view layer", stock);
    std::printf("ratios to the stock lexer: idle call max %.2f, mean %.2f, keystroke %.2f\n",
                view.sliceMax / stock.sliceMax, view.sliceMean / stock.sliceMean,
                view.keystroke / stock.keystroke);
    std::printf("goals: idle call under 16 ms, keystroke under 2 ms (not asserted)\n");
    delete frame;
    wxEntryCleanup();
    return 0;
}
