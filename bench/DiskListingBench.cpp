// What opening a workspace costs in listing its folders: 10 projects of 2,000 Java files each (20
// package folders of 100 files) and one folder of 20,000 files, listed into the project model (the
// ordered folder items, with the packages registered in each project's package index), beside a bare
// readdir walk of the same trees and GNU find over them, in the same run; best of three, with the peak
// resident memory of the process.
//
// usage: bench-disk-listing [FOLDER]   (default: a temporary folder, removed afterwards)

#include "bench/QuietPrompter.h"
#include "core/ProcessHelpers.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmSource.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/settings/ProfileRegistry.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace talvor {

namespace fs = std::filesystem;

namespace {

// The project trees together hold 10 * 20 * 100 = 20,000 files, as many as the flat folder, so the
// two results differ by folder layout and not by file count.
constexpr int kProjects = 10;
constexpr int kFoldersPerProject = 20;
constexpr int kFilesPerFolder = 100;
constexpr int kFlatFiles = 20000;
constexpr int kRounds = 3;

double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the work kRounds times and keeps the shortest time. The work must therefore be repeatable:
// counters it fills are reset inside it, or they would add up to three times the real number.
double best(const std::function<void()>& work) {
    double fastest = 1e9;
    for (int round = 0; round < kRounds; ++round)
        fastest = std::min(fastest, seconds(work));
    return fastest;
}

// On Linux ru_maxrss is in kilobytes and is a high-water mark that never falls, so the difference
// of two readings shows only growth beyond the earlier peak.
long peakResidentKb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void makeTrees(const fs::path& root) {
    for (int p = 0; p < kProjects; ++p) {
        for (int f = 0; f < kFoldersPerProject; ++f) {
            const fs::path folder =
                root / ("p" + std::to_string(p)) / "src" / "com" / ("pkg" + std::to_string(f));
            fs::create_directories(folder);
            for (int i = 0; i < kFilesPerFolder; ++i)
                std::ofstream(folder / ("Class" + std::to_string(i) + ".java")) << "class C {}\n";
        }
    }
    // Made after the project trees are written, because main takes the presence of this folder as
    // the sign that the trees exist. A folder kept from an earlier run is not rebuilt when the
    // constants above change.
    const fs::path flat = root / "flat";
    fs::create_directories(flat);
    for (int i = 0; i < kFlatFiles; ++i)
        std::ofstream(flat / ("File" + std::to_string(i) + ".java")) << "class C {}\n";
}

// The peer: every entry of the tree read with readdir, folders entered by the entry's type.
std::size_t readdirWalk(const std::string& folder) {
    std::size_t entries = 0;
    // A folder that cannot be opened counts as empty, and the walk goes on with its siblings.
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Entering "." would recurse into the same folder without end, and ".." would climb out of
        // the tree.
        if (name == "." || name == "..")
            continue;
        ++entries;
        // The type comes with the entry, so no stat call is needed; a symbolic link is DT_LNK and
        // is counted but not followed. For one project this gives 1 (com) + 20 + 2,000 = 2,021
        // entries.
        if (entry->d_type == DT_DIR)
            entries += readdirWalk(folder + "/" + name);
    }
    ::closedir(dir);
    return entries;
}

std::size_t itemCount(const AdmFolder& folder) {
    // The folder itself is not counted, only what is below it, as in readdirWalk; a subfolder is
    // counted once, as a child of its parent.
    std::size_t count = folder.getChildren().size();
    for (const auto& child : folder.getChildren())
        if (const auto* sub = dynamic_cast<const AdmFolder*>(child.get()))
            count += itemCount(*sub);
    return count;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    // The process id keeps simultaneous runs apart. A folder given as argument is filled on its
    // first use and left in place at the end.
    const bool temporary = argc < 2;
    const fs::path root =
        temporary ? fs::temp_directory_path() / ("talvor-bench-listing-" + std::to_string(::getpid()))
                  : fs::path(argv[1]);
    if (!fs::exists(root / "flat"))
        makeTrees(root);
    // Locals are destroyed in reverse order, so the projects declared further down go before the
    // services they were given.
    ProfileRegistry profiles;
    bench::QuietPrompter prompter;
    ProjectServices services(profiles, prompter);

    // Each round opens the projects anew, as opening the workspace does.
    std::vector<std::unique_ptr<AdmAppProject>> projects;
    // Clearing first keeps two generations of projects from being alive together, which would
    // raise the peak. From the second round on, the timing includes destroying the previous
    // round's projects.
    const auto openProjects = [&] {
        projects.clear();
        for (int p = 0; p < kProjects; ++p) {
            auto project = std::make_unique<AdmAppProject>(services);
            project->setFullPath((root / ("p" + std::to_string(p)) / "demo.cpj").string());
            project->addSourceRoot((root / ("p" + std::to_string(p)) / "src").string());
            projects.push_back(std::move(project));
        }
    };
    // Read after the trees are written, so the memory used for that is not charged to the listing.
    const long residentBefore = peakResidentKb();
    std::size_t items = 0;
    const double model = best([&] {
        openProjects();
        items = 0;
        for (const auto& project : projects) {
            project->listRootFolders();
            // Each project was given exactly one source root, hence front(). The counting walk is
            // part of the measured time.
            items += itemCount(*project->getSourceRoots().front());
        }
    });
    const long residentAfter = peakResidentKb();
    std::size_t entries = 0;
    const double bare = best([&] {
        entries = 0;
        for (int p = 0; p < kProjects; ++p)
            entries += readdirWalk((root / ("p" + std::to_string(p)) / "src").string());
    });
    std::vector<std::string> findArgv{"find"};
    for (int p = 0; p < kProjects; ++p)
        findArgv.push_back((root / ("p" + std::to_string(p)) / "src").string());
    // The paths must precede the expression. With -fprint find writes the names to /dev/null
    // itself, leaving no listing on its standard output to be captured.
    findArgv.insert(findArgv.end(), {"-fprint", "/dev/null"});
    // Includes starting the process, which the other two figures do not have.
    const double find = best([&] { runProcessCaptureOutput(findArgv, 600000); });

    AdmAppProject flatProject(services);
    flatProject.setFullPath((root / "flat.cpj").string());
    flatProject.addSourceRoot((root / "flat").string());
    std::size_t flatItems = 0;
    // The project is built once, outside the timing, and each round lists it again, unlike the ten
    // projects above, which are rebuilt every round.
    const double flatModel = best([&] {
        flatProject.listRootFolders();
        flatItems = itemCount(*flatProject.getSourceRoots().front());
    });
    const double flatBare = best([&] { readdirWalk((root / "flat").string()); });
    const double flatFind = best([&] {
        runProcessCaptureOutput({"find", (root / "flat").string(), "-fprint", "/dev/null"}, 600000);
    });

    // Times are held in seconds and printed in milliseconds: 0.12 s against 0.04 s prints 120 ms,
    // 40 ms and a ratio of 3. Megabytes are whole-number divisions, so growth below 1,024 KB
    // prints as 0.
    std::cout << "10 projects: " << items << " items (" << entries << " entries)\n"
              << "  model " << model * 1000 << " ms, readdir " << bare * 1000 << " ms, find " << find * 1000
              << " ms; model/readdir " << model / bare << ", model/find " << model / find << '\n'
              << "  peak resident " << residentAfter / 1024 << " MB ("
              << (residentAfter - residentBefore) / 1024 << " MB while listing)\n"
              << "one folder: " << flatItems << " items\n"
              << "  model " << flatModel * 1000 << " ms, readdir " << flatBare * 1000 << " ms, find "
              << flatFind * 1000 << " ms; model/readdir " << flatModel / flatBare << ", model/find "
              << flatModel / flatFind << '\n'
              << "peak resident " << peakResidentKb() / 1024 << " MB\n";
    projects.clear();
    if (temporary) {
        // The error_code overload reports a failed removal here instead of throwing, so a leftover
        // folder does not change the exit status.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    return 0;
}
