// B1: colouring and folding a 100k-line Java file as the editor does it, in 2000-line slices (as idle
// colouring goes), and one keystroke at line 50,000 restyled to 60 lines below: our styler as a
// library and through the editing control, beside the control's stock C-family lexer on the same text
// in the same run. Runs on an X display (xvfb-run -a).
//
//   xvfb-run -a ./build/release/bench/bench-editor-styling [LINES]

#include "GeneratedJava.h"
#include "bench/BenchWindows.h"
#include "editing/FoldData.h"
#include "editing/JavaDocumentStyler.h"
#include "editing/MemoryTextModel.h"
#include "editing/wx/EditorControl.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace talvor {

namespace {

constexpr int kSlice = 2000;
constexpr char kProperties[] = "fold=1,fold.comment=1,fold.import=1,fold.innerclass=1,fold.method=1";

double millis(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Figures {
    double sliceMax = 0;
    double sliceMean = 0;
    double laterMax = 0;  // the longest slice after the first, which also scans the whole text once
    double keystroke = 0; // the edit and its restyle
    double edit = 0;      // of which the edit with the text's own bookkeeping and our notices
};

void print(const char* what, const Figures& f) {
    std::printf("%-36s slices of %d lines: max %6.2f ms (after the first %6.2f), mean %5.2f ms; keystroke at "
                "50k restyled to 50k+60: "
                "%7.3f ms (edit %7.3f ms)\n",
                what, kSlice, f.sliceMax, f.laterMax, f.sliceMean, f.keystroke, f.edit);
}

// Slices [0, lines) in steps of kSlice through `style(firstLine, endLine)`.
void slices(int lineCount, const std::function<void(int, int)>& style, Figures& figures) {
    std::vector<double> times;
    for (int line = 0; line < lineCount; line += kSlice) {
        const int end = std::min(line + kSlice, lineCount);
        times.push_back(millis([&] { style(line, end); }));
    }
    figures.sliceMax = *std::max_element(times.begin(), times.end());
    figures.laterMax = times.size() > 1 ? *std::max_element(times.begin() + 1, times.end()) : 0;
    double sum = 0;
    for (double t : times)
        sum += t;
    figures.sliceMean = sum / static_cast<double>(times.size());
}

Figures library(const std::string& text, int keyLine) {
    MemoryTextModel model(text);
    FoldData folds;
    JavaDocumentStyler styler;
    styler.useJavaKeywords();
    styler.properties().setFromList(kProperties);
    struct Feed : TextModelListener {
        FoldData* folds;
        void textChanged(const TextChange& change) override { folds->textChanged(change); }
    } feed;
    feed.folds = &folds;
    model.addListener(&feed);
    model.addListener(&styler);
    Figures figures;
    slices(
        model.lineCount(),
        [&](int first, int end) { styler.style(model, folds, model.lineStart(first), model.lineStart(end)); },
        figures);
    figures.edit = millis([&] { model.insertText(model.lineStart(keyLine) + 8, "x"); });
    figures.keystroke = figures.edit + millis([&] {
                            styler.style(model, folds, model.endStyled(), model.lineStart(keyLine + 60));
                        });
    model.removeListener(&styler);
    model.removeListener(&feed);
    return figures;
}

Figures control(EditorControl& editor, const std::string& text, int keyLine) {
    editor.AppendTextRaw(text.data(), static_cast<int>(text.size()));
    editor.EmptyUndoBuffer();
    Figures figures;
    slices(
        editor.GetLineCount(),
        [&](int first, int end) {
            editor.Colourise(editor.PositionFromLine(first), editor.PositionFromLine(end));
        },
        figures);
    figures.edit = millis([&] { editor.InsertText(editor.PositionFromLine(keyLine) + 8, "x"); });
    figures.keystroke = figures.edit + millis([&] {
                            editor.Colourise(editor.GetEndStyled(), editor.PositionFromLine(keyLine + 60));
                        });
    return figures;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 100000;
    const int keyLine = lines / 2;
    if (!bench::startWindows(argc, argv, "bench-editor-styling"))
        return 1;
    const std::string text = generateJava(lines);
    std::printf("generated Java: %d lines, %zu bytes\n", lines, text.size());

    const Figures ours = library(text, keyLine);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    auto* java = new EditorControl(frame);
    java->useLexer(EditorLexer::Java);
    java->setLexerProperties(kProperties);
    const Figures ourControl = control(*java, text, keyLine);
    auto* cpp = new EditorControl(frame);
    cpp->useLexer(EditorLexer::Cpp);
    cpp->setLexerProperties(kProperties);
    cpp->SetKeyWords(0, wxString::FromUTF8(JavaDocumentStyler::javaKeywords(0).data()));
    const Figures stock = control(*cpp, text, keyLine);

    print("our styler, library", ours);
    print("our styler, through the control", ourControl);
    print("stock cpp lexer, through the control", stock);
    std::printf("ratios to the stock cpp lexer: library slice max %.2f mean %.2f keystroke %.2f; "
                "control slice max %.2f mean %.2f keystroke %.2f\n",
                ours.sliceMax / stock.sliceMax, ours.sliceMean / stock.sliceMean,
                ours.keystroke / stock.keystroke, ourControl.sliceMax / stock.sliceMax,
                ourControl.sliceMean / stock.sliceMean, ourControl.keystroke / stock.keystroke);
    std::printf("goals: slice max 15 ms, keystroke 2 ms (not asserted)\n");
    delete frame;
    wxEntryCleanup();
    return 0;
}
