// Collapsing every method of the generated 100k-line Java file through the editing control's fold
// path (the block's fold data, the boxed placeholder and tail, the selection kept out) beside the
// stock "contract all" of the same control, in the same run. Runs on an X display (xvfb-run -a).
//
//   xvfb-run -a ./build/release/bench/bench-fold-collapse [LINES]

#include "GeneratedJava.h"
#include "bench/BenchWindows.h"

#include "editing/FoldData.h"
#include "editing/FoldKind.h"
#include "editing/wx/EditorControl.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace talvor {

namespace {

double millis(auto work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 100000;
    if (!bench::startWindows(argc, argv, "bench-fold-collapse"))
        return 1;
    const std::string text = generateJava(lines);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    auto* editor = new EditorControl(frame);
    editor->useLexer(EditorLexer::Java);
    editor->setLexerProperties("fold=1,fold.comment=1,fold.import=1,fold.innerclass=1,fold.method=1");
    editor->setFoldPlaceholders(true);
    editor->AppendTextRaw(text.data(), static_cast<int>(text.size()));
    editor->styleAll();
    std::vector<int> methods;
    for (int line = 0; line < editor->GetLineCount(); ++line)
        if (editor->foldData().foldKind(line) == FoldKind::kMethod &&
            (editor->GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG) != 0)
            methods.push_back(line);

    for (int round = 0; round < 3; ++round) {
        const double ours = millis([&] {
            for (int header : methods)
                editor->collapse(header);
        });
        editor->FoldAll(wxSTC_FOLDACTION_EXPAND);
        const double stock = millis([&] { editor->FoldAll(wxSTC_FOLDACTION_CONTRACT); });
        editor->FoldAll(wxSTC_FOLDACTION_EXPAND);
        std::printf(
            "%d lines, %zu methods: collapse(h) of each %.1f ms (%.1f us each); stock contract all %.1f ms; "
            "ratio %.2f\n",
            editor->GetLineCount(), methods.size(), ours, ours * 1000.0 / static_cast<double>(methods.size()),
            stock, ours / stock);
    }
    delete frame;
    wxEntryCleanup();
    return 0;
}
