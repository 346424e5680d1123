// What showing a large project in the project pane costs: one project of 3,000 generated Java files in
// 300 package folders, opened as a workspace and shown by the pane (refreshTree, painted), then all 300
// folders expanded and painted again; beside the model's listing of the same folders alone (as
// bench-disk-listing measures it) and beside a bare wxTreeCtrl given the same 3,301 labels and images
// in one Freeze/Thaw. Best of three, as ratios to the bare tree. Needs an X display (xvfb-run -a).
//
// usage: bench-project-tree

#include "bench/BenchTiming.h"
#include "bench/BenchWindows.h"
#include "bench/QuietPrompter.h"
#include "panes/ProjectTreeRules.h"
#include "panes/wx/PanProjectManager.h"
#include "panes/wx/ProjectManagerTreeCtrl.h"
#include "panes/wx/ProjectTreeIcons.h"
#include "project/files/ProjectFileOpen.h"
#include "project/model/AdmProject.h"
#include "project/model/ProjectParseThreads.h"
#include "project/model/ProjectServices.h"
#include "project/settings/ProfileRegistry.h"
#include "project/workspace/AdmWorkspace.h"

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
#include <iostream>
#include <memory>

namespace talvor {

namespace fs = std::filesystem;

namespace {

// 300 folders of 10 files give 3,000 files. The bare tree adds a root, a project and a source item
// on top of the folders and files: 3 + 300 + 3,000 = 3,303, a count written out by hand in the
// report, so it must follow any change here.
constexpr int kFolders = 300;
constexpr int kFilesPerFolder = 10;

// The three levels find each other by relative path: big.cws names ./big/big.cpj, which names
// ./src. Class names repeat from folder to folder and only the package tells them apart.
void makeWorkspace(const fs::path& root) {
    for (int f = 0; f < kFolders; ++f) {
        const fs::path folder = root / "big" / "src" / ("pkg" + std::to_string(f));
        fs::create_directories(folder);
        for (int i = 0; i < kFilesPerFolder; ++i)
            std::ofstream(folder / ("Class" + std::to_string(i) + ".java"))
                << "package pkg" << f << ";\nclass Class" << i << " {}\n";
    }
    std::ofstream(root / "big" / "big.cpj")
        << "<?xml version=\"1.0\" ?>\n<project version=\"010100\" type=\"0\">\n"
           "    <target name=\"compile_project\">\n        <javac outputpath=\"./output\">\n"
           "            <src path=\"./src\" />\n        </javac>\n    </target>\n</project>\n";
    std::ofstream(root / "big.cws")
        << "<project version=\"010100\"><target name=\"workspace\"><projs>"
           "<proj>./big/big.cpj</proj></projs><setting><activeproj>big</activeproj>"
           "</setting></target></project>\n";
}

// Expands an item before asking for its children, so children added during the expansion are
// walked too. Each level of the recursion has its own cookie, which keeps the sibling walks apart.
void expandAll(wxTreeCtrl& tree, const wxTreeItemId& item) {
    if (tree.ItemHasChildren(item) && !tree.IsExpanded(item))
        tree.Expand(item);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
         child = tree.GetNextChild(item, cookie))
        expandAll(tree, child);
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    // GTK reads this while starting up, so it has to be set before startWindows; it keeps the
    // accessibility bridge from being loaded.
    setenv("NO_AT_BRIDGE", "1", 1);
    if (!bench::startWindows(argc, argv, "bench-project-tree"))
        return 1;
    // The inner block makes the loop, services and images go away before wxEntryCleanup shuts
    // wxWidgets down.
    int status = 0;
    {
        // The loop is never run; it is only made the active one, and painting is forced by
        // paintNow.
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        // The process id keeps runs going on at the same time out of each other's files.
        const fs::path root = fs::temp_directory_path() / ("talvor-bench-tree-" + std::to_string(::getpid()));
        makeWorkspace(root);
        ProfileRegistry profiles;
        bench::QuietPrompter prompter;
        ProjectServices services(profiles, prompter);

        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(500, 800));
        auto* pane = new PanProjectManager(frame, prompter, nullptr);
        auto* bare =
            new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, ProjectManagerTreeCtrl::kStyle);
        // SetImageList leaves ownership with the caller, so this pointer must outlive the tree's
        // use of the images.
        std::unique_ptr<wxImageList> images(makeProjectTreeImages());
        bare->SetImageList(images.get());
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(pane, 1, wxEXPAND);
        sizer->Add(bare, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        // Painting once here keeps the cost of first showing the window out of the timings.
        bench::paintNow(*frame);
        services.observer = &pane->builder();

        const std::string cpj = (root / "big" / "big.cpj").string();
        // Every run opens the project file afresh, and the project is also destroyed inside the
        // timed lambda.
        const double listing = bench::bestSeconds([&] {
            std::unique_ptr<AdmProject> project = openProjectFile(cpj, services);
            project->listRootFolders();
        });

        // Best of three; the teardown (items deleted, the parse workers stopped) is not timed.
        double shown = 1e9;
        // Counted from the same start as shown, so it includes the load and first paint. With 40
        // ms shown and 100 ms filled in one round, the expansion took 60; the two minima may come
        // from different rounds.
        double filled = 1e9;
        for (int round = 0; round < 3; ++round) {
            AdmWorkspace workspace(services);
            workspace.setFullPath((root / "big.cws").string());
            const auto start = std::chrono::steady_clock::now();
            workspace.load();
            pane->refreshTree(&workspace);
            bench::paintNow(*pane);
            const auto painted = std::chrono::steady_clock::now();
            pane->tree().Freeze();
            expandAll(pane->tree(), pane->tree().GetRootItem());
            // Thawed before painting, since a frozen window does not redraw.
            pane->tree().Thaw();
            bench::paintNow(*pane);
            const auto expanded = std::chrono::steady_clock::now();
            shown = std::min(shown, std::chrono::duration<double>(painted - start).count());
            filled = std::min(filled, std::chrono::duration<double>(expanded - start).count());
            // The pane lets go of the workspace before it is destroyed at the end of the round.
            pane->refreshTree(nullptr);
            for (const auto& project : workspace.getProjects())
                project->getParseThreads().release(5000);
        }

        const double bareFill = bench::bestSeconds([&] {
            bare->Freeze();
            // From the second run on, this also times the deletion of the previous run's items.
            bare->DeleteAllItems();
            const wxTreeItemId top = bare->AddRoot("Workspace big", kImageWorkspace);
            const wxTreeItemId project = bare->AppendItem(top, "Project big", kImageApplicationProject);
            const wxTreeItemId source =
                bare->AppendItem(project, "Source " + (root / "big" / "src").string(), kImageOpenFolder);
            for (int f = 0; f < kFolders; ++f) {
                const wxTreeItemId folder =
                    bare->AppendItem(source, "pkg" + std::to_string(f), kImageOpenFolder);
                for (int i = 0; i < kFilesPerFolder; ++i)
                    bare->AppendItem(folder, "Class" + std::to_string(i) + ".java", kImageSourceFile);
            }
            expandAll(*bare, top);
            bare->Thaw();
            bench::paintNow(*bare);
        });

        std::cout << "bench-project-tree: " << kFolders * kFilesPerFolder << " files in " << kFolders
                  << " folders, best of 3\n";
        // Times are in seconds: a listing of 0.05 against a bare fill of 0.02 prints 50 ms and 2.5
        // x.
        std::cout << "  model listing alone             " << listing * 1000 << " ms  (" << listing / bareFill
                  << " x bare tree)\n";
        std::cout << "  workspace open, tree painted    " << shown * 1000 << " ms\n";
        std::cout << "  ... then all folders expanded   " << filled * 1000 << " ms  (" << filled / bareFill
                  << " x bare tree)\n";
        std::cout << "  bare wxTreeCtrl, 3,303 items    " << bareFill * 1000 << " ms\n";
        // The builder belongs to the pane, so it is unhooked before the frame takes the pane down.
        services.observer = nullptr;
        bare->SetImageList(nullptr);
        // Destroy only queues a top-level window for deletion; ProcessPendingEvents then deletes
        // it while the prompter and services still exist.
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
        std::error_code ignored;
        // The error_code overload does not throw, so a failed removal leaves the result as it is.
        fs::remove_all(root, ignored);
    }
    wxEntryCleanup();
    return status;
}
