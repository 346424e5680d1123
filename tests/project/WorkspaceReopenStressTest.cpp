// A workspace of two projects is closed and opened again, over and over, while its projects parse
// in the background, their class paths change and the UI thread (this test's thread) takes the
// symbol changes on its timer, as the window does. Every round lets go of change sets whose
// classes carry initializer bodies. Run under AddressSanitizer and ThreadSanitizer too; a deadlock
// ends the test program with a failure instead of waiting for the CTest time-out.

#include "classpath/PackageManager.h"
#include "project/model/AdmProject.h"
#include "project/model/ProjectParseThreads.h"
#include "project/workspace/AdmWorkspace.h"
#include "symbols/DeltaQueue.h"
#include "symbols/DeltaSlot.h"
#include "symbols/SymbolsLockState.h"

#include "FakeDocumentHost.h"
#include "ProjectTestBed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace talvor {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 12;
constexpr int kFilesPerProject = 150;

void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A class with static and instance initializers, a nested class and method bodies: what a re-parse
// or a freed class detaches.
std::string javaSource(const std::string& package, int index, int version) {
    const std::string name = "C" + std::to_string(index);
    return "package " + package +
           ";\n"
           "public class " +
           name +
           " {\n"
           "    static int shared;\n"
           "    static { shared = " +
           std::to_string(version) +
           "; }\n"
           "    int count;\n"
           "    { count = shared + 1; }\n"
           "    static class Inner { static { shared++; } int twice(int n) { return n * 2; } }\n"
           "    int next(int step) { int sum = count; for (int i = 0; i < step; i++) { sum += i; } return "
           "sum; }\n"
           "    String text() { return \"" +
           name + "\" + next(" + std::to_string(version) +
           "); }\n"
           "}\n";
}

// Ends the program with a failure when the test is still running after `limit`: a thread stuck on
// a lock cannot be freed, and the test would otherwise wait for the CTest time-out.
class Watchdog {
public:
    explicit Watchdog(std::chrono::minutes limit)
        : thread_([this, limit] {
              std::unique_lock<std::mutex> held(mutex_);
              if (!ended_.wait_for(held, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "the workspaces still open and close after %d minutes: deadlocked\n",
                               static_cast<int>(limit.count()));
                  std::fflush(stderr);
                  std::_Exit(EXIT_FAILURE);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> held(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread thread_;
};

struct ReopenBed : testsupport::ProjectTestBed {
    ReopenBed() {
        services.documents = &documents;
        makeProject("ws/alpha", "alpha");
        makeProject("beta", "beta");
        folderRoot.write("ws/main.cws", "<project version=\"010100\"><target name=\"workspace\"><projs>"
                                        "<proj>./alpha/alpha.cpj</proj><proj>" +
                                            folder("beta/beta.cpj") +
                                            "</proj></projs><setting><activeproj>beta</activeproj>"
                                            "</setting></target></project>");
    }
    void makeProject(const std::string& home, const std::string& name) {
        fs::create_directories(folder(home + "/output"));
        fs::create_directories(folder(home + "/lib"));
        fs::create_directories(folder(home + "/lib2"));
        folderRoot.write(home + "/" + name + ".cpj",
                         "<project version=\"010100\" projType=\"0\"><target name=\"compile_project\">"
                         "<javac outputpath=\"./output\"><src path=\"./src\" /><classpath path=\"./lib\" />"
                         "</javac></target></project>");
        for (int i = 0; i < kFilesPerProject; ++i)
            writeText(folder(home + "/src/" + name + "/p" + std::to_string(i % 5) + "/C" + std::to_string(i) +
                             ".java"),
                      javaSource(name + ".p" + std::to_string(i % 5), i, 0));
    }
    // Rewrites every third file of each project, so that the next walk parses it again.
    void edit(int version) {
        for (const char* home : {"ws/alpha", "beta"}) {
            const std::string name = fs::path(home).filename().string();
            for (int i = version % 3; i < kFilesPerProject; i += 3)
                writeText(folder(std::string(home) + "/src/" + name + "/p" + std::to_string(i % 5) + "/C" +
                                 std::to_string(i) + ".java"),
                          javaSource(name + ".p" + std::to_string(i % 5), i, version));
        }
    }
    std::unique_ptr<AdmWorkspace> open() {
        auto workspace = std::make_unique<AdmWorkspace>(services);
        workspace->setFullPath(folder("ws/main.cws"));
        EXPECT_TRUE(workspace->load());
        EXPECT_EQ(workspace->getProjects().size(), 2u);
        for (const auto& project : workspace->getProjects()) {
            project->getPackageManager().getCorePackagesReady().set(); // no JDK classes here
            // As the project tree does when it shows the project.
            EXPECT_TRUE(project->listRootFolders());
            project->createThreadForParsingChildFiles();
        }
        return workspace;
    }

    testsupport::FakeDocumentHost documents; // outlives the items that point at it
};

TEST(WorkspaceReopenStressTest, AWorkspaceClosesAndOpensAgainWhileItsProjectsParse) {
    ReopenBed bed;
    Watchdog watchdog(std::chrono::minutes(12));
    DeltaQueue queue;
    ASSERT_TRUE(DeltaSlot::global().addListener(&queue));
    std::size_t taken = 0;
    // The window's timer: takes what the parses changed, every 20 ms, for `span`.
    const auto uiFor = [&](std::chrono::milliseconds span) {
        const auto end = Clock::now() + span;
        do {
            if (queue.pop())
                ++taken;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (Clock::now() < end);
    };

    std::unique_ptr<AdmWorkspace> workspace = bed.open();
    uiFor(std::chrono::milliseconds(300));
    for (int round = 1; round <= kRounds; ++round) {
        if (round % 4 == 2) {
            // A changed class path while the walks run: each project scans and parses again.
            for (const auto& project : workspace->getProjects()) {
                project->addClasspathEntry((fs::path(project->getPath()).parent_path() / "lib2").string());
                project->applyClasspath();
            }
        }
        if (round % 3 == 0)
            bed.edit(round);
        uiFor(std::chrono::milliseconds(round % 4 == 0 ? 0 : 40 * round));
        // Closed, then opened again (from the Start Page, or handed over by a second start).
        workspace.reset();
        EXPECT_FALSE(SymbolsLockState::global().serializeSemaphore.held.load())
            << "round " << round << ": a closed workspace's batch still runs";
        workspace = bed.open();
    }

    // The last one parses to the end: every file has a current model.
    for (const auto& project : workspace->getProjects()) {
        ProjectParseThreads& threads = project->getParseThreads();
        threads.waitUntilDone();
        std::size_t outdated = 0;
        const auto targets = ProjectParseThreads::snapshot(project->getRootFolders(), nullptr);
        for (const auto& target : targets)
            outdated += ProjectParseThreads::isOutdated(target) ? 1 : 0;
        EXPECT_EQ(targets.size(), static_cast<std::size_t>(kFilesPerProject)) << project->getName();
        EXPECT_EQ(outdated, 0u) << project->getName();
    }
    uiFor(std::chrono::milliseconds(100));
    EXPECT_GT(taken, 0u) << "the window saw the parses' changes";
    workspace.reset();
    EXPECT_TRUE(DeltaSlot::global().removeListener(&queue));
    queue.clear();
}

} // namespace
} // namespace talvor
