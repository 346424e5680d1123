// What the first open of the package pane's library item costs: the JDK loaded as the bootstrap
// class path, a small project shown in the package pane, then a click on "JRE Run Time Library"
// lists the runtime's named packages under it (expanded, painted); the project is shown anew before
// each of 9 rounds, so that each click is a first open; median and p95. Beside a bare wxTreeCtrl
// given the same package names and image under one item in one Freeze/Thaw, expanded and painted.
// Ratios in one run, never asserted. Needs an X display (xvfb-run -a) and a JDK.
//
// usage: bench-package-pane

#include "bench/BenchTiming.h"
#include "bench/BenchWindows.h"
#include "bench/QuietPrompter.h"
#include "classpath/BootstrapLoader.h"
#include "core/JdkDiscovery.h"
#include "panes/wx/OutlineImages.h"
#include "panes/wx/PanOutlines.h"
#include "panes/wx/PanPackageView.h"
#include "project/files/ProjectFileOpen.h"
#include "project/model/AdmProject.h"
#include "project/model/ProjectParseThreads.h"
#include "project/model/ProjectServices.h"
#include "project/settings/ProfileRegistry.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace talvor {

namespace fs = std::filesystem;

namespace {

// Both loops below run this many rounds, so the figures for the pane and for the bare tree rest on
// samples of the same size.
constexpr int kRounds = 9;

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    // Set before the toolkit starts, because GTK reads the variable when it sets up its
    // accessibility bridge; set later, it would have no effect on this process.
    setenv("NO_AT_BRIDGE", "1", 1);
    const std::optional<JdkLayout> jdk = findFirstJdk();
    if (!jdk) {
        std::fprintf(stderr, "bench-package-pane: no JDK found\n");
        return 1;
    }
    // The JDK is looked for first, so that a machine without one gets its message before any
    // window system is touched.
    if (!bench::startWindows(argc, argv, "bench-package-pane"))
        return 1;
    int status = 0;
    {
        // No main loop of wxApp runs in this program, so a loop is made and activated by hand;
        // code that asks wx for the active loop finds this one until the block ends.
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        // The lambda's own return would end just the timed part, so a failed load is carried out
        // through status and tested after it.
        const double loaded = bench::milliseconds([&] {
            if (!loadBootstrapJdk(jdk->home, 300000))
                status = 1;
        });
        if (status != 0) {
            std::fprintf(stderr, "bench-package-pane: the JDK at %s did not load\n", jdk->home.c_str());
            wxEntryCleanup();
            return status;
        }
        // The process id in the name keeps the folders of two runs at the same time apart.
        const fs::path root =
            fs::temp_directory_path() / ("talvor-bench-packages-" + std::to_string(::getpid()));
        fs::create_directories(root / "src" / "app");
        // Each unnamed stream is destroyed at the end of its statement, which flushes and closes
        // the file, so openProjectFile reads complete text.
        std::ofstream(root / "src" / "app" / "Main.java") << "package app;\nclass Main {}\n";
        std::ofstream(root / "small.cpj")
            << "<?xml version=\"1.0\" ?>\n<project version=\"010100\" type=\"0\">\n"
               "    <target name=\"compile_project\">\n        <javac outputpath=\"./output\">\n"
               "            <src path=\"./src\" />\n        </javac>\n    </target>\n</project>\n";
        ProfileRegistry profiles;
        bench::QuietPrompter prompter;
        ProjectServices services(profiles, prompter);
        std::unique_ptr<AdmProject> project = openProjectFile((root / "small.cpj").string(), services);
        project->listRootFolders();

        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(500, 800));
        auto* outline = new PanOutlines(frame, nullptr, true);
        auto* view = new PanPackageView(frame, *outline);
        auto* bare = new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT);
        // AssignImageList makes the tree the owner of the image list and its deleter; SetImageList
        // would leave that to the caller.
        bare->AssignImageList(makeOutlineImages(OutlineStrip::PackagePane));
        // Equal proportions give the pane and the bare tree the same width, so that neither has a
        // larger area to paint.
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(view, 1, wxEXPAND);
        sizer->Add(bare, 1, wxEXPAND);
        sizer->Add(outline, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        // One paint before the rounds keeps the cost of the frame's first appearance out of round
        // 0.
        bench::paintNow(*frame);

        std::vector<double> viewTimes;
        std::vector<std::string> names;
        for (int round = 0; round < kRounds; ++round) {
            // Taking the project away, showing it again and painting the pane all happen before
            // the clock starts; the timed part begins at the click.
            view->showProject(nullptr);
            view->showProject(project.get());
            bench::paintNow(*view);
            viewTimes.push_back(bench::milliseconds([&] {
                const TreePort::Node library = view->model().libraryItem();
                view->clickItem(library);
                view->tree().Expand(WxTreePort::itemOf(library));
                // Painting belongs to the timed part: wx puts drawing off until later, so without
                // it the time would stop before the rows are on screen.
                bench::paintNow(*view);
            }));
            // Read after the timed part, from the first round that yields names; the bare tree
            // then gets the same texts in the same order.
            if (names.empty()) {
                WxTreePort port(view->tree(), nullptr);
                for (TreePort::Node child : port.children(view->model().libraryItem()))
                    names.push_back(port.text(child));
            }
        }
        std::vector<double> bareTimes;
        for (int round = 0; round < kRounds; ++round) {
            bareTimes.push_back(bench::milliseconds([&] {
                bare->Freeze();
                // From the second round on, the timed part also removes the items of the round
                // before; in the first round the tree is still empty.
                bare->DeleteAllItems();
                const wxTreeItemId top = bare->AddRoot("");
                const wxTreeItemId library =
                    bare->AppendItem(top, PackageTreeModel::kLibraryText, PackageTreeModel::kLibraryImage);
                for (const std::string& name : names)
                    bare->AppendItem(library, wxString::FromUTF8(name), PackageTreeModel::kPackageImage);
                bare->Expand(library);
                // The thaw must come before the paint, as a frozen window does not draw its new
                // rows.
                bare->Thaw();
                bench::paintNow(*bare);
            }));
        }
        const bench::Spread viewSpread = bench::spreadOf(viewTimes);
        const bench::Spread bareSpread = bench::spreadOf(bareTimes);
        std::printf("bench-package-pane: JDK %s loaded in %.0f ms; library item of %zu packages, %d rounds\n",
                    jdk->home.c_str(), loaded, names.size(), kRounds);
        std::printf("  first open of the library item: median %.2f ms, p95 %.2f ms\n", viewSpread.median,
                    viewSpread.p95);
        std::printf("  bare wxTreeCtrl, same names:    median %.2f ms, p95 %.2f ms\n", bareSpread.median,
                    bareSpread.p95);
        // A value of 2.00 means that the pane's median is twice the bare tree's.
        std::printf("  ratio (median):                 %.2f\n", viewSpread.median / bareSpread.median);

        // The pane lets go of the project and the parse threads are released before the project is
        // deleted. Destroy only queues a top-level window for deletion; ProcessPendingEvents
        // carries it out, so the windows are gone before project.reset().
        view->showProject(nullptr);
        project->getParseThreads().release(5000);
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        project.reset();
        shutdownPackageIndex(30000);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    wxEntryCleanup();
    return status;
}
