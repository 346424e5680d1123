// What Import Folder costs: a folder of 3,000 generated files in 300 folders imported into a project's
// source root through the project tree's command (the background copy, the folder watcher bringing
// every entry into the model, then the imported folder expanded in the tree and painted), beside
// `cp -r` of the same folder. Also the longest single step the UI thread took meanwhile, and until
// every imported file's model is parsed (the JDK found first is loaded, as the program does, so
// the Java files are really parsed). Best of three, as a ratio to cp. Needs an X display
// (xvfb-run -a).
//
// usage: bench-import-folder

#include "bench/BenchWindows.h"
#include "bench/QuietPrompter.h"
#include "classpath/BootstrapLoader.h"
#include "core/JdkDiscovery.h"
#include "panes/ProjectMenuBuilder.h"
#include "panes/ProjectTreeBuilder.h"
#include "panes/wx/PanProjectManager.h"
#include "panes/wx/ProjectManagerTreeCtrl.h"
#include "panes/wx/ProjectTreeCommands.h"
#include "panes/wx/WxTreePort.h"
#include "platform/wx/WxUiPoster.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "project/model/ProjectParseThreads.h"
#include "project/model/ProjectServices.h"
#include "project/settings/CGlobalSetting.h"
#include "project/settings/ProfileRegistry.h"
#include "project/workspace/AdmWorkspace.h"
#include "shell/wx/ProjectTools.h"
#include "ui/UiState.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/sizer.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

namespace talvor {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTopFolders = 30;
constexpr int kSubFolders = 9; // 30 + 270 = 300 folders
constexpr int kFilesPerFolder = 10;
// (30 + 30 * 9) * 10 = 3000, since the top folders hold files of their own beside their
// subfolders. The import loop waits for exactly this count, so it has to agree with what
// makeSource writes.
constexpr int kFiles = (kTopFolders + kTopFolders * kSubFolders) * kFilesPerFolder;
constexpr int kRounds = 3;
constexpr unsigned kJdkWaitMs = 10U * 60U * 1000U;

void writeFiles(const fs::path& folder, int count) {
    fs::create_directories(folder);
    for (int i = 0; i < count; ++i)
        std::ofstream(folder / ("Class" + std::to_string(i) + ".java"))
            << "package x;\nclass Class" << i << " {\n    int field" << i << ";\n}\n";
}

void makeSource(const fs::path& root) {
    for (int t = 0; t < kTopFolders; ++t) {
        const fs::path top = root / ("top" + std::to_string(t));
        writeFiles(top, kFilesPerFolder);
        for (int s = 0; s < kSubFolders; ++s)
            writeFiles(top / ("sub" + std::to_string(s)), kFilesPerFolder);
    }
}

// Lays out the smallest workspace the benchmark can open: proj.cws names proj/proj.cpj, and that
// names ./src as its one source path. The src folder is made first and left empty, so whatever
// later appears below it came from an import.
void makeWorkspace(const fs::path& root) {
    fs::create_directories(root / "proj" / "src");
    std::ofstream(root / "proj" / "proj.cpj")
        << "<?xml version=\"1.0\" ?>\n<project version=\"010100\" type=\"0\">\n"
           "    <target name=\"compile_project\">\n        <javac outputpath=\"./output\">\n"
           "            <src path=\"./src\" />\n        </javac>\n    </target>\n</project>\n";
    std::ofstream(root / "proj.cws") << "<project version=\"010100\"><target name=\"workspace\"><projs>"
                                        "<proj>./proj/proj.cpj</proj></projs><setting><activeproj>proj"
                                        "</activeproj></setting></target></project>\n";
}

// Counts recursively through the model, not the disk. A child that is not an AdmFolder counts as
// one file, whatever its kind.
int countFiles(const AdmFolder& folder) {
    int files = 0;
    for (const auto& child : folder.getChildren()) {
        if (const auto* sub = dynamic_cast<const AdmFolder*>(child.get()))
            files += countFiles(*sub);
        else
            ++files;
    }
    return files;
}

// One pass of the UI thread's loop; answers how long it took.
double dispatchOnce() {
    // The time spans everything one pass drains, so a burst of queued events counts as a single
    // step even when each handler is short.
    const auto start = Clock::now();
    // Events queued from other threads are delivered here; the loop below takes those of the
    // window system, and idle handlers run last.
    wxTheApp->ProcessPendingEvents();
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        while (loop->Pending())
            loop->Dispatch();
    wxTheApp->ProcessIdle();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// How many source models below the folder were not parsed from their file as it is now.
std::size_t outdatedBelow(AdmFolder& folder) {
    std::size_t outdated = 0;
    for (const ProjectParseThreads::Target& target : ProjectParseThreads::snapshot({&folder}, nullptr)) {
        if (ProjectParseThreads::isOutdated(target))
            ++outdated;
    }
    return outdated;
}

void paint(wxWindow& window) {
    // Refresh only marks the window as needing a redraw and Update draws it at once. The passes
    // after it let events raised by the drawing be handled inside the caller's timing.
    window.Refresh();
    window.Update();
    for (int round = 0; round < 3; ++round)
        dispatchOnce();
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    // Keeps GTK's accessibility bridge off, and has to be in the environment before the toolkit
    // starts.
    setenv("NO_AT_BRIDGE", "1", 1);
    if (!bench::startWindows(argc, argv, "bench-import-folder"))
        return 1;
    int status = 0;
    // Without a JDK's packages no Java file is parsed: the program would wait for them.
    const std::optional<JdkLayout> jdk = findFirstJdk();
    // Stays false both when no JDK is found and when loading it fails. The import is still
    // measured then, but the parse wait, the parse figures and the index shutdown at the end are
    // skipped.
    const bool parsing = jdk && loadBootstrapJdk(jdk->home, kJdkWaitMs);
    if (!parsing)
        std::fprintf(stderr, "bench-import-folder: no JDK loaded, the Java files are not parsed\n");
    {
        // The loop lives in an inner block so that it and the objects built on it are gone before
        // wxEntryCleanup runs.
        wxGUIEventLoop loop;
        // Makes this loop the one GetActive returns; without it dispatchOnce would skip the window
        // system's events.
        wxEventLoopActivator active(&loop);
        const fs::path root =
            fs::temp_directory_path() / ("talvor-bench-import-" + std::to_string(::getpid()));
        // Each round gets its own folder, big0 to big2, because the imports all land in the same
        // source root and an earlier result must not satisfy a later wait.
        for (int round = 0; round < kRounds; ++round)
            makeSource(root / "ext" / ("big" + std::to_string(round)));
        makeWorkspace(root);

        ProfileRegistry profiles;
        bench::QuietPrompter prompter;
        ProjectServices services(profiles, prompter);
        CGlobalSetting settings;
        platform::WxUiPoster ui;
        AdmWorkspace workspace(services);
        ProjectTools tools(services, prompter, ui, [&workspace] { return &workspace; });

        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(500, 800));
        auto* pane = new PanProjectManager(frame, prompter, &ui);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(pane, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        // Connected before the workspace loads, and cleared at the end before the frame that holds
        // the pane is destroyed.
        services.observer = &pane->builder();

        workspace.setFullPath((root / "proj.cws").string());
        if (!workspace.load() || workspace.getProjects().empty()) {
            std::fprintf(stderr, "bench-import-folder: the workspace did not open\n");
            return 1;
        }
        AdmProject& project = *workspace.getProjects().front();
        project.listRootFolders();
        // The import target. The rounds look for their result under proj/src, so this root has to
        // be the ./src of proj.cpj.
        AdmSource& source = *project.getSourceRoots().front();
        pane->refreshTree(&workspace);
        // The rounds depend on this: copied files enter the model through the watcher, and without
        // it the wait for them would run to its deadline.
        tools.watchWorkspace(&workspace);
        paint(*pane);

        // Static, so the lambda below can return a reference to it without capturing it.
        static const UiState idle;
        // Import Folder is the one command run here, so the hooks for pages, packages and new
        // types stay empty.
        ProjectTreeCommands::Host host{
            .services = services,
            .output = tools.output(),
            .runner = tools.runner(),
            .ant = tools.ant(),
            .settings = settings,
            .uiState = []() -> const UiState& { return idle; },
            .workspace = [&workspace] { return &workspace; },
            .addExistingProjects = {},
            .closeWorkspace = {},
            .reopenWorkspace = {},
            .showOutline = {},
            .showProjectInPackages = {},
            .locateInPackages = {},
            .newType = {},
            .newPackage = {},
            .properties = {},
            .openPage = {},
        };
        auto commands = std::make_unique<ProjectTreeCommands>(*pane, std::move(host));
        std::string chosen;
        // Answers with the path held in chosen at the time of the call. The capture is by
        // reference, so each round just assigns chosen before it runs the command.
        commands->setFolderChooser([&chosen](const std::string&) { return chosen; });

        // Best times start at a value that any real round undercuts, the longest steps at 0. Each
        // figure is kept on its own, so the best expand time and the best total may come from
        // different rounds.
        double ours = 1e9;
        double expandTime = 1e9;
        double longestStep = 0;
        double toParsed = 1e9;
        double longestUntilParsed = 0;
        std::size_t neverParsed = 0;
        for (int round = 0; round < kRounds && status == 0; ++round) {
            const std::string name = "big" + std::to_string(round);
            chosen = (root / "ext" / name).string();
            const std::string imported = (root / "proj" / "src" / name).string();
            // The command acts on the tree's selection, so the source root is selected again
            // before each import.
            pane->builder().selectItemOf(source);
            double longest = 0;
            // Started before the command, so the time the command itself takes on this thread is
            // part of the total.
            const auto start = Clock::now();
            if (!commands->run(kCmdImportFolder)) {
                std::fprintf(stderr, "bench-import-folder: Import Folder is disabled\n");
                status = 1;
                break;
            }
            // Until every file is in the model (through the folder watcher).
            AdmFolder* folder = nullptr;
            // Limits the wait to 120 seconds from the start, so a stalled copy ends the benchmark
            // with a message instead of hanging it.
            const auto deadline = start + std::chrono::seconds(120);
            while (Clock::now() < deadline) {
                longest = std::max(longest, dispatchOnce());
                // Looked up anew in each pass; it stays null until the watcher has added the
                // folder to the model.
                folder = dynamic_cast<AdmFolder*>(source.findChild(imported));
                // A full count alone is not enough: the copy must also have no work pending, or
                // the expand below would be timed while it still runs.
                if (folder != nullptr && countFiles(*folder) == kFiles &&
                    pane->transfer().pendingFolderCopies() == 0)
                    break;
                // Outside dispatchOnce, so the pause adds to the total time but not to the longest
                // step.
                wxMilliSleep(1);
            }
            if (folder == nullptr || countFiles(*folder) != kFiles) {
                std::fprintf(stderr, "bench-import-folder: %d of %d files reached the model\n",
                             folder != nullptr ? countFiles(*folder) : 0, kFiles);
                status = 1;
                break;
            }
            // Then the imported folder is expanded in the tree, all the way down, and painted.
            const auto expandStart = Clock::now();
            ProjectTreeBuilder& builder = pane->builder();
            wxTreeCtrl& tree = pane->tree();
            // Holds back drawing while thousands of items open; thawed before paint, so the
            // finished tree is what gets drawn and timed.
            tree.Freeze();
            const wxTreeItemId top = WxTreePort::itemOf(builder.ensureTreeItem(*folder));
            tree.ExpandAllChildren(top);
            tree.Thaw();
            paint(*pane);
            const auto end = Clock::now();
            expandTime = std::min(expandTime, std::chrono::duration<double>(end - expandStart).count());
            ours = std::min(ours, std::chrono::duration<double>(end - start).count());
            // Taken before the parse wait. The variable longest keeps growing below, so the figure
            // until parsed is never smaller than this one.
            longestStep = std::max(longestStep, longest);
            // Then until every imported file is parsed from what it holds, wherever the program
            // parses it; a model left with a file's first bytes is never current.
            const auto parseDeadline = Clock::now() + std::chrono::seconds(30);
            std::size_t outdated = 0;
            // Without a JDK the first test fails, outdated stays 0 and no parse time is recorded.
            // The check walks the whole folder, so it is made once per 20 passes, which makes the
            // parse time coarse by at least 20 ms.
            while (parsing && Clock::now() < parseDeadline && (outdated = outdatedBelow(*folder)) != 0) {
                for (int pass = 0; pass < 20; ++pass) {
                    longest = std::max(longest, dispatchOnce());
                    wxMilliSleep(1);
                }
            }
            longestUntilParsed = std::max(longestUntilParsed, longest);
            // Leftover files do not fail the run; they are reported, and neverParsed then
            // suppresses the time to every file parsed.
            if (outdated != 0) {
                std::cout << "  round " << round << ": " << outdated << " of " << kFiles
                          << " files still outdated 30 s after the import\n";
                neverParsed = std::max(neverParsed, outdated);
            } else if (parsing) {
                // Measured from the start of the import, so it includes the copy, the expand and
                // the paint.
                toParsed = std::min(toParsed, std::chrono::duration<double>(Clock::now() - start).count());
            }
        }

        double peer = 1e9;
        for (int round = 0; round < kRounds && status == 0; ++round) {
            const fs::path target = root / "peer" / std::to_string(round);
            // Made before the clock starts, so that cp alone is timed. The target is new and
            // empty, and cp creates the big folder inside it.
            fs::create_directories(target);
            const std::string command = "cp -r '" +
                                        (root / "ext" / ("big" + std::to_string(round))).string() + "' '" +
                                        target.string() + "/'";
            const auto start = Clock::now();
            if (std::system(command.c_str()) != 0) {
                std::fprintf(stderr, "bench-import-folder: cp failed\n");
                status = 1;
            }
            peer = std::min(peer, std::chrono::duration<double>(Clock::now() - start).count());
        }

        if (status == 0) {
            std::cout << "bench-import-folder: " << kFiles << " files in " << kTopFolders * (1 + kSubFolders)
                      << " folders, best of " << kRounds << "\n";
            std::cout << "  Import Folder to model + expanded tree  " << ours * 1000 << " ms  ("
                      << ours / peer << " x cp -r)\n";
            std::cout << "  cp -r of the same folder                " << peer * 1000 << " ms\n";
            std::cout << "  of it the expand and paint              " << expandTime * 1000 << " ms\n";
            std::cout << "  longest UI-thread step while copying    " << longestStep * 1000 << " ms\n";
            if (parsing && neverParsed == 0) {
                std::cout << "  Import Folder to every file parsed      " << toParsed * 1000 << " ms  ("
                          << toParsed / peer << " x cp -r)\n";
            }
            if (parsing) {
                std::cout << "  longest UI-thread step until parsed     " << longestUntilParsed * 1000
                          << " ms\n";
            }
        }
        // The order matters: watching stops first, then the commands go while the pane they refer
        // to still exists, then the tree lets go of the workspace and the observer is cleared.
        tools.watchWorkspace(nullptr);
        commands.reset();
        pane->refreshTree(nullptr);
        services.observer = nullptr;
        // Destroy only schedules a top-level window for deletion; the idle step of the following
        // pass carries it out.
        frame->Destroy();
        dispatchOnce();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    wxEntryCleanup();
    // Only a loaded JDK leaves an index to shut down, and this comes after the workspace and its
    // services are gone.
    if (parsing)
        shutdownPackageIndex(kJdkWaitMs);
    return status;
}
