// The run-profile editor of a project of 3,000 generated Java files in 300 package folders (every tenth
// class with a main method): from the editor's creation until its main-class list is filled, with the
// longest time the UI thread was busy in one go (the goal: no stall over 50 ms); beside findMainMethods
// on the same project once its sources are parsed, under the write lock, which is what a fill on the
// UI thread would hold it for (the parse itself not counted). Best of 3. Needs an X display
// (xvfb-run -a).
//
// usage: bench-run-profile-editor

#include "bench/BenchWindows.h"
#include "bench/QuietPrompter.h"
#include "classpath/BootstrapLoader.h"
#include "classpath/PackageManager.h"
#include "core/JdkDiscovery.h"
#include "dialogs/wx/DlgRunProfile.h"
#include "platform/SingleLock.h"
#include "project/model/AdmAppProject.h"
#include "project/model/ProjectParseThreads.h"
#include "project/model/ProjectServices.h"
#include "project/settings/JdkProfileActivation.h"
#include "project/settings/ProfileRegistry.h"
#include "symbols/CodeUnitBase.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/SymbolsLockState.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <unistd.h>

namespace talvor {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFolders = 300;
constexpr int kFilesPerFolder = 10;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Classes of some 40 lines, as a project's are; every tenth has a main method.
void makeSources(const fs::path& root) {
    for (int f = 0; f < kFolders; ++f) {
        const fs::path folder = root / ("pkg" + std::to_string(f));
        fs::create_directories(folder);
        for (int i = 0; i < kFilesPerFolder; ++i) {
            std::ofstream file(folder / ("Class" + std::to_string(i) + ".java"));
            file << "package pkg" << f << ";\n\nimport java.util.List;\nimport java.util.ArrayList;\n\n"
                 << "/** A generated class. */\npublic class Class" << i << " {\n"
                 << "    private final List<String> names = new ArrayList<>();\n";
            for (int m = 0; m < 6; ++m)
                file << "\n    public int method" << m << "(int value) {\n        // count " << m
                     << "\n        String text = \"main(\" + value + \")\";\n        names.add(text);\n"
                     << "        return value * " << m << " + names.size();\n    }\n";
            if (i == 0)
                file << "\n    public static void main(String[] args) {\n        new Class0().method1(3);\n  "
                        "  }\n";
            file << "}\n";
        }
    }
}

// Runs what the event loop has; answers the longest single dispatch in milliseconds.
double pump() {
    double longest = 0;
    const auto start = Clock::now();
    wxTheApp->ProcessPendingEvents();
    longest = millisecondsSince(start);
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
        while (loop->Pending()) {
            const auto one = Clock::now();
            loop->Dispatch();
            longest = std::max(longest, millisecondsSince(one));
        }
    }
    return longest;
}

struct Fill {
    double toFilledMs = 0;
    double creationMs = 0;
    double longestStallMs = 0;
    unsigned entries = 0;
};

// The editor of a new profile, shown, until its list is filled; the UI thread's busy spans: the
// creation, and each dispatch of the loop after it.
Fill openEditor(wxFrame& frame, AdmProject& project, UserPrompter& prompter) {
    Fill fill;
    const auto start = Clock::now();
    auto* editor = new DlgRunProfile(&frame, project, nullptr, prompter);
    editor->Show();
    fill.creationMs = millisecondsSince(start);
    fill.longestStallMs = fill.creationMs;
    while (!editor->mainClassesFilled()) {
        fill.longestStallMs = std::max(fill.longestStallMs, pump());
        wxMilliSleep(1);
    }
    fill.toFilledMs = millisecondsSince(start);
    fill.entries = editor->mainClassCombo()->GetCount();
    editor->Destroy();
    pump();
    return fill;
}

// What a fill on the UI thread would ask of the parsed project: every main method in the database, the
// project's own kept, under the write lock.
double findMainMethodsMs(AdmProject& project, std::size_t& found) {
    const auto start = Clock::now();
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    const ArrayBase mains = SymbolsDatabase::global().findMainMethods();
    found = 0;
    for (int i = 0; i < mains.size(); ++i) {
        const auto* method = dynamic_cast<const CodeUnitBase*>(mains.at(i).get());
        const LSymbol* cls = method != nullptr ? method->getClass() : nullptr;
        const LSymbol* package = cls != nullptr ? cls->getPackage() : nullptr;
        if (package != nullptr && project.getPackageManager().ownsPackage(*package))
            ++found;
    }
    return millisecondsSince(start);
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    setenv("NO_AT_BRIDGE", "1", 1);
    if (!bench::startWindows(argc, argv, "bench-run-profile-editor"))
        return 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        const fs::path root = fs::temp_directory_path() / ("talvor-bench-run-" + std::to_string(::getpid()));
        makeSources(root / "src");
        ProfileRegistry profiles;
        bench::QuietPrompter prompter;
        ProjectServices services(profiles, prompter);
        // The parse resolves against a loaded JDK, as in the program.
        const std::optional<JdkLayout> jdk = findFirstJdk();
        AdmCompiler* compiler = jdk ? profiles.addCompilerForJdkHome(jdk->home) : nullptr;
        if (compiler == nullptr) {
            std::fprintf(stderr, "bench-run-profile-editor: no JDK found\n");
            return 1;
        }
        profiles.setDefaultCompiler(compiler);
        activateJdkAndServerProfiles(profiles, compiler, nullptr);
        if (!loadBootstrapJdk(jdk->home, 30U * 60U * 1000U))
            return 1;
        AdmAppProject project(services);
        project.setFullPath((root / "big.cpj").string());
        project.addSourceRoot((root / "src").string());
        project.applySourcePaths();
        project.listRootFolders();
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(600, 400));
        frame->Show();
        pump();

        Fill best;
        best.toFilledMs = 1e30;
        for (int run = 0; run < 3; ++run) {
            const Fill fill = openEditor(*frame, project, prompter);
            std::cout << "run " << run << ": filled in " << fill.toFilledMs << " ms, longest UI stall "
                      << fill.longestStallMs << " ms (creation " << fill.creationMs << " ms), "
                      << fill.entries << " entries\n";
            if (fill.toFilledMs < best.toFilledMs)
                best = fill;
        }

        // The peer: the project parsed as its background parse does it, then the database asked.
        const auto parseStart = Clock::now();
        if (project.createThreadForParsingChildFiles(true))
            project.getParseThreads().waitUntilDone();
        const double parseMs = millisecondsSince(parseStart);
        std::size_t found = 0;
        double peer = 1e30;
        for (int run = 0; run < 3; ++run)
            peer = std::min(peer, findMainMethodsMs(project, found));

        std::cout << "project: " << kFolders * kFilesPerFolder << " files in " << kFolders << " folders, "
                  << kFolders << " with a main method\n"
                  << "editor to main-class list filled: " << best.toFilledMs << " ms (" << best.entries - 1
                  << " classes and <default>)\n"
                  << "longest UI-thread stall meanwhile: " << best.longestStallMs
                  << " ms (the editor's creation " << best.creationMs << " ms; goal 50)\n"
                  << "findMainMethods on the parsed project (under the write lock): " << peer << " ms ("
                  << found << " of the project's classes; the parse before it took " << parseMs << " ms)\n"
                  << "fill / findMainMethods " << best.toFilledMs / peer
                  << "; longest stall / findMainMethods " << best.longestStallMs / peer << '\n';
        frame->Destroy();
        pump();
        std::error_code error;
        fs::remove_all(root, error);
    }
    wxEntryCleanup();
    return 0;
}
