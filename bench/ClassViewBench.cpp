// What showing one large class in the class view costs (B2): a generated file of about 5,000 lines
// with one class of 400 members, shown by the class view as a tab switch shows it (the tree emptied
// and filled from the parsed model, painted), 20 times, median and p95; beside a bare wxTreeCtrl
// given the same 400 texts and images in one Freeze/Thaw and painted. Then one change set of 1,000
// changed members applied to the view of a class of 1,000 members, beside a full rebuild of that
// view. Ratios in one run, never asserted. Needs an X display (xvfb-run -a).
//
// usage: bench-class-view

#include "bench/BenchTiming.h"
#include "bench/BenchWindows.h"
#include "panes/wx/OutlineImages.h"
#include "panes/wx/PanClassView.h"
#include "platform/SingleLock.h"
#include "sourcemodel/JavaSourceFile.h"
#include "symbols/SymbolsLockState.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

// One class of `members` members, half methods of ten-line bodies and half fields of every access.
std::string generatedClass(int members) {
    static const char* const kAccess[] = {"private ", "protected ", "public ", ""};
    std::ostringstream out;
    out << "package bench;\n\npublic class Large {\n";
    for (int i = 0; i < members / 2; ++i)
        out << "    " << kAccess[i % 4] << "int field" << i << " = " << i << ";\n";
    for (int i = 0; i < members - members / 2; ++i) {
        out << "    " << kAccess[i % 4] << "int method" << i << "(int a, String b) {\n";
        for (int line = 0; line < 8; ++line)
            out << "        a = a * 31 + b.length() + " << line << ";\n";
        out << "        return a;\n    }\n";
    }
    out << "}\n";
    return out.str();
}

antlr_improved::RefCount<JavaSourceFile> parse(const std::string& text) {
    antlr_improved::RefCount<JavaSourceFile> file(new JavaSourceFile());
    file->setPath(String("/bench/Large.java"));
    std::istringstream in(text);
    file->parseStream(in, "Large.java", 4, nullptr, 0, 0);
    return file;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    if (!bench::startWindows(argc, argv, "bench-class-view"))
        return 1;
    const std::string text = generatedClass(400);
    const auto file = parse(text);
    const long lines = static_cast<long>(std::count(text.begin(), text.end(), '\n'));

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(400, 800));
    auto* view = new PanClassView(frame, false);
    auto* bare = new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT);
    bare->AssignImageList(makeOutlineImages(OutlineStrip::ClassView));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(view, 1, wxEXPAND);
    sizer->Add(bare, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    frame->Layout();
    bench::paintNow(*frame);

    // The texts and images the view shows, for the bare tree.
    std::vector<std::pair<wxString, int>> rows;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        view->refreshFromSourceFile(file.get());
        ClassTreeModel& model = view->model();
        for (TreePort::Node root : model.tree().children(TreePort::kNone))
            for (TreePort::Node child : model.tree().children(root))
                rows.emplace_back(wxString::FromUTF8(model.tree().text(child)), model.tree().image(child));
    }
    std::vector<double> viewTimes;
    std::vector<double> bareTimes;
    for (int run = 0; run < 20; ++run) {
        viewTimes.push_back(bench::milliseconds([&] {
            view->refreshFromSourceFile(nullptr);
            view->refreshFromSourceFile(file.get());
            bench::paintNow(*view);
        }));
        bareTimes.push_back(bench::milliseconds([&] {
            bare->Freeze();
            bare->DeleteAllItems();
            const wxTreeItemId root = bare->AddRoot("");
            const wxTreeItemId cls = bare->AppendItem(root, "Large", 0);
            for (const auto& [label, image] : rows)
                bare->AppendItem(cls, label, image);
            bare->Expand(cls);
            bare->Thaw();
            bench::paintNow(*bare);
        }));
    }
    const bench::Spread viewSpread = bench::spreadOf(viewTimes);
    const bench::Spread bareSpread = bench::spreadOf(bareTimes);
    std::printf("class of 400 members, %ld lines, %zu items\n", lines, rows.size() + 1);
    std::printf("  class view fill:  median %.2f ms, p95 %.2f ms\n", viewSpread.median, viewSpread.p95);
    std::printf("  bare wxTreeCtrl:  median %.2f ms, p95 %.2f ms\n", bareSpread.median, bareSpread.p95);
    std::printf("  ratio (median):   %.2f\n", viewSpread.median / bareSpread.median);

    // One change set naming every member of a class of 1,000 as changed, against a rebuild.
    const auto large = parse(generatedClass(1000));
    view->refreshFromSourceFile(large.get());
    Delta delta;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        for (const auto& symbol : large->classes.symbols()) {
            auto* cls = dynamic_cast<ClassInfo*>(symbol.get());
            if (cls == nullptr)
                continue;
            for (const auto& field : cls->fieldTable.symbols())
                delta.changed.insert(field);
            for (const auto& method : cls->methodTable.symbols())
                delta.changed.insert(method);
        }
    }
    double applied = 1e9;
    double rebuilt = 1e9;
    for (int run = 0; run < 5; ++run) {
        applied = std::min(applied, bench::milliseconds([&] {
                               platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
                               view->applySymbolChanges(delta);
                               bench::paintNow(*view);
                           }));
        rebuilt = std::min(rebuilt, bench::milliseconds([&] {
                               view->refreshFromSourceFile(large.get());
                               bench::paintNow(*view);
                           }));
    }
    std::printf("change set of %zu changed members: applied %.2f ms, full rebuild %.2f ms, ratio %.2f\n",
                delta.changed.size(), applied, rebuilt, applied / rebuilt);

    frame->Destroy();
    wxTheApp->ProcessPendingEvents();
    wxEntryCleanup();
    return 0;
}
