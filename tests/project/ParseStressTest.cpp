// Four projects of JDK sources (java.base's java.util, 354 files each) parse in the background
// while files and folders are added, renamed and deleted under them and the real folder watcher
// brings their trees in step on the UI thread (this test's thread). Two projects then parse to idle
// and must hold a current model for every file; the other two are released mid-walk. Run under
// AddressSanitizer and ThreadSanitizer too. No JDK classes are loaded: the sources alone.

#include "classpath/PackageManager.h"
#include "core/ThreadStopSync.h"
#include "platform/PostedCallQueue.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmSource.h"
#include "project/model/ProjectParseThreads.h"
#include "project/workspace/CZemitDirectoryChangeHandler.h"
#include "project/workspace/InotifyFolderWatcher.h"
#include "support/TestJdk.h"
#include "symbols/SourceFileInfo.h"

#include "ProjectTestBed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace talvor {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 30;

void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::set<std::string> filesOnDisk(const std::string& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files.insert(entry.path().string());
    return files;
}

void collectItems(const AdmFolder& folder, std::set<std::string>& files) {
    for (const auto& child : folder.getChildren()) {
        if (const auto* sub = dynamic_cast<const AdmFolder*>(child.get()))
            collectItems(*sub, files);
        else
            files.insert(child->getPath());
    }
}

std::set<std::string> filesInTree(AdmProject& project) {
    std::set<std::string> files;
    collectItems(*project.getSourceRoots().front(), files);
    return files;
}

// One project's share of the changes: the originals it renames and deletes one by one.
struct Churn {
    std::string root;
    std::vector<std::string> originals;
    std::size_t next = 0;

    void round(int round) {
        const std::string util = root + "/java/util";
        writeText(util + "/Added" + std::to_string(round) + ".java",
                  "package java.util;\nclass Added" + std::to_string(round) + " { int n; }\n");
        if (next + 2 <= originals.size()) {
            const std::string renamed = originals[next++];
            fs::rename(renamed, renamed.substr(0, renamed.size() - 5) + "Renamed.java");
            fs::remove(originals[next++]);
        }
        // Folders: one made with files, the one before renamed and written into, the one before that
        // deleted.
        const std::string made = util + "/stress" + std::to_string(round);
        writeText(made + "/inner/One.java", "package java.util.stress;\nclass One {}\n");
        writeText(made + "/Two.java", "package java.util.stress;\nclass Two {}\n");
        if (round >= 1) {
            const std::string moved = util + "/moved" + std::to_string(round - 1);
            fs::rename(util + "/stress" + std::to_string(round - 1), moved);
            // Written at once: its report must come under the new name.
            writeText(moved + "/Three.java", "package java.util.stress;\nclass Three {}\n");
        }
        if (round >= 2)
            fs::remove_all(util + "/moved" + std::to_string(round - 2));
    }
};

TEST(ParseStressTest, FourProjectsParseWhileFilesAreAddedRenamedAndDeleted) {
    TALVOR_REQUIRE_JDK_SOURCES();
    testsupport::ProjectTestBed bed;
    const std::string unpacked = bed.folder("unpacked");
    ASSERT_TRUE(testsupport::unpackJdkSources("java.base/java/util/*", unpacked));

    std::vector<std::unique_ptr<AdmAppProject>> projects;
    std::vector<Churn> churns;
    for (int i = 0; i < 4; ++i) {
        const std::string home = bed.folder("p" + std::to_string(i));
        fs::create_directories(home + "/out");
        fs::copy(unpacked + "/java.base", home + "/src", fs::copy_options::recursive);
        auto project = std::make_unique<AdmAppProject>(bed.services);
        project->setFullPath(home + "/p" + std::to_string(i) + ".cpj");
        project->addSourceRoot(home + "/src");
        project->setOutputPath(home + "/out");
        ASSERT_TRUE(project->listRootFolders());
        project->applySourcePaths();
        project->getPackageManager().getCorePackagesReady().set();
        Churn churn{home + "/src", {}, 0};
        for (const auto& entry : fs::directory_iterator(home + "/src/java/util"))
            if (entry.is_regular_file())
                churn.originals.push_back(entry.path().string());
        // Each project changes different files, so the walks meet the changes at other places.
        std::rotate(churn.originals.begin(), churn.originals.begin() + i * 40, churn.originals.end());
        churns.push_back(std::move(churn));
        projects.push_back(std::move(project));
    }

    CZemitDirectoryChangeHandler handler([&] {
        std::vector<AdmProject*> open;
        for (const auto& project : projects)
            open.push_back(project.get());
        return open;
    });
    platform::PostedCallQueue uiThread;
    InotifyFolderWatcher watcher(uiThread,
                                 [&](const platform::FolderChange& change) { handler.handle(change); });
    for (const auto& project : projects) {
        watcher.watch(project->getSourceRoots().front()->getPath());
        ASSERT_TRUE(project->createThreadForParsingChildFiles());
    }

    for (int round = 0; round < kRounds; ++round) {
        for (Churn& churn : churns)
            churn.round(round);
        uiThread.waitAndRunPending(20);
        if (round % 10 == 9) {
            // A refresh walks again while the first walks may still run.
            for (const auto& project : projects)
                project->createThreadForParsingChildFiles();
        }
    }

    // The trees catch up with the disk once the watcher's reports are in.
    auto inStep = [&] {
        for (const auto& project : projects)
            if (filesInTree(*project) != filesOnDisk(project->getSourceRoots().front()->getPath()))
                return false;
        return true;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!inStep() && std::chrono::steady_clock::now() < end)
        uiThread.waitAndRunPending(100);
    for (const auto& project : projects) {
        EXPECT_EQ(filesInTree(*project), filesOnDisk(project->getSourceRoots().front()->getPath()))
            << project->getName();
        // Every model has followed its file through the renames of the folders above it (a model
        // left on an old path may still pass for current: a move keeps the file's time and size).
        std::string staleBinding;
        for (const auto& target : ProjectParseThreads::snapshot(project->getRootFolders(), nullptr)) {
            const std::string modelPath = target.model->getPath().toStdString();
            if (modelPath != target.path)
                staleBinding += target.path + " (model " + modelPath + ")\n";
        }
        EXPECT_EQ(staleBinding, "") << project->getName();
    }

    // Two are released mid-walk: their workers are joined and none stays counted.
    for (std::size_t i = 2; i < projects.size(); ++i) {
        EXPECT_TRUE(projects[i]->getParseThreads().release(600000)) << projects[i]->getName();
        EXPECT_EQ(projects[i]->getParseThreads().workerCount(), 0u);
        EXPECT_TRUE(projects[i]->getStopSync().stopThreading(0)) << "no worker counted";
    }
    // The other two parse to idle, then walk once more as a refresh does (a file written after its
    // addition was parsed waits for a walk): every file's model is then current.
    for (std::size_t i = 0; i < 2; ++i) {
        ProjectParseThreads& threads = projects[i]->getParseThreads();
        threads.waitUntilDone();
        ASSERT_TRUE(projects[i]->createThreadForParsingChildFiles());
        threads.waitUntilDone();
        std::string outdated;
        const auto targets = ProjectParseThreads::snapshot(projects[i]->getRootFolders(), nullptr);
        for (const auto& target : targets) {
            if (ProjectParseThreads::isOutdated(target))
                outdated += target.path + " (model " + target.model->getPath().toStdString() + ")\n";
        }
        EXPECT_GT(targets.size(), 300u);
        EXPECT_EQ(outdated, "") << projects[i]->getName();
        EXPECT_GE(threads.counts().parsed, 300u);
    }
    watcher.unwatchAll();
}

} // namespace
} // namespace talvor
