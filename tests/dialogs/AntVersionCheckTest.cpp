/*
 * Runs the ant version check against small shell scripts that stand in for ant and log how they
 * were started. A check begun with start() reports through a callback that arrives by way of a
 * PostedCallQueue, so a test has to run that queue before it can see a result; run() returns its
 * result directly. The stub must exist before the check starts, because it is found through the
 * PATH it sets.
 */
#include "dialogs/AntVersionCheck.h"
#include "platform/PostedCallQueue.h"
#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace talvor {
namespace {

using testsupport::readFileBytes;
using testsupport::TemporaryFolder;

// An "ant" on PATH that logs its arguments and working folder, then runs `rest`.
struct StubAnt {
    // The logging comes before `rest`, so the log is written even when `rest` exits or replaces
    // the shell. The output of ls -A adds lines only if the working folder holds something.
    explicit StubAnt(const std::string& rest) {
        const std::string script = "#!/bin/sh\necho \"args $*\" >> '" + log() +
                                   "'\necho \"pwd $(pwd)\" >> '" + log() + "'\nls -A >> '" + log() + "'\n" +
                                   rest + "\n";
        const std::string path = folder.write("bin/ant", script);
        // Without the execute permission the script could not be started as a program.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        // The stub's folder comes first so that it wins over an installed ant; the system folders
        // stay because the scripts call ls and sleep.
        environment.set("PATH", (folder.path() / "bin").string() + ":/usr/bin:/bin");
    }
    std::string log() const { return folder / "log.txt"; }

    // Members are destroyed in reverse order, so the environment goes before the folder its PATH
    // points into.
    TemporaryFolder folder;
    testsupport::ScopedEnvironment environment;
};

AntSettings defaultAnt(const TemporaryFolder& programFolder) {
    AntSettings settings;
    settings.programFolder = programFolder.path().string(); // holds no ant/bin/ant: PATH's is used
    return settings;
}

// The callback fills `got` while the queue runs, which is why it is taken by reference. After 300
// rounds without a result the empty optional is returned, and the caller's assertion fails instead
// of hanging.
std::optional<AntVersionCheck::Result> waitForResult(platform::PostedCallQueue& ui,
                                                     std::optional<AntVersionCheck::Result>& got) {
    for (int i = 0; i < 300 && !got; ++i)
        ui.waitAndRunPending(100);
    return got;
}

TEST(AntVersionCheckTest, LabelsForAnAntThatAnswersAndOneThatDoesNot) {
    struct Case {
        const char* script;
        std::string label;
        std::string tooltip;
    };
    const Case cases[] = {
        {"echo 'Apache Ant(TM) version 1.10.13 compiled on January 4 2023'",
         "Ant version: Apache Ant(TM) version 1.10.13 compiled on January 4 2023",
         "Apache Ant(TM) version 1.10.13 compiled on January 4 2023"},
        {"exit 1", "Invalid ant home path.", ""},
    };
    for (const Case& c : cases) {
        // A new stub for each case starts with an empty log, which the exact comparison below
        // relies on.
        StubAnt ant(c.script);
        platform::PostedCallQueue ui;
        AntVersionCheck check(ui);
        std::optional<AntVersionCheck::Result> got;
        check.start(defaultAnt(ant.folder), [&got](const AntVersionCheck::Result& r) { got = r; });
        ASSERT_TRUE(waitForResult(ui, got)) << c.script;
        EXPECT_EQ(got->label(), c.label);
        EXPECT_EQ(got->tooltip(), c.tooltip);
        EXPECT_EQ(got->argv, (std::vector<std::string>{"ant", "-version"}));
        // Run in an empty folder of its own, removed afterwards.
        const std::string log = readFileBytes(ant.log());
        // Equality also proves the folder was empty: a single file in it would add a third line
        // from ls -A.
        EXPECT_EQ(log, "args -version\npwd " + got->workingFolder + "\n") << log;
        EXPECT_NE(got->workingFolder, ant.folder.path().string());
        EXPECT_FALSE(std::filesystem::exists(got->workingFolder));
    }
}

TEST(AntVersionCheckTest, AUserHomeRunsItsOwnLauncherWithoutAShell) {
    TemporaryFolder home;
    const std::string log = home / "log.txt";
    const std::string launcher =
        home.write("bin/ant", "#!/bin/sh\necho \"args $*\" > '" + log + "'\necho 1.9\n");
    std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
    AntSettings settings;
    settings.useDefaultAnt = false;
    settings.antHome = home.path().string();
    const AntVersionCheck::Result result = AntVersionCheck::run(AntVersionCheck::commandFor(settings), 10000);
    EXPECT_EQ(result.argv, (std::vector<std::string>{home.path().string() + "/bin/ant", "-version"}));
    // The script echoes "1.9" with a newline, so the output is expected with its line end trimmed.
    EXPECT_EQ(result.output, "1.9");
    EXPECT_EQ(readFileBytes(log), "args -version\n");

    // A home holding a shell's special characters is one path, never a command line.
    settings.antHome = home.path().string() + "/x; touch " + (home / "hacked");
    const AntVersionCheck::Result odd = AntVersionCheck::run(AntVersionCheck::commandFor(settings), 10000);
    EXPECT_EQ(odd.label(), "Invalid ant home path.");
    // A shell would have split the path at the semicolon and run touch, creating this file.
    EXPECT_FALSE(std::filesystem::exists(home / "hacked"));
}

TEST(AntVersionCheckTest, AHangingAntEndsAtTheTimeoutWithoutHoldingTheCaller) {
    // With exec, sleep takes the place of the shell, so the process started is the one that hangs
    // and no child outlives it.
    StubAnt ant("exec sleep 60");
    platform::PostedCallQueue ui;
    AntVersionCheck check(ui, 500);
    std::optional<AntVersionCheck::Result> got;
    check.start(defaultAnt(ant.folder), [&got](const AntVersionCheck::Result& r) { got = r; });
    // start() came back while the launcher still runs: the caller's loop keeps going.
    EXPECT_TRUE(check.running());
    EXPECT_EQ(ui.runPending(), 0u);
    ASSERT_TRUE(waitForResult(ui, got));
    EXPECT_TRUE(got->timedOut);
    // The limit of 500 ms is shown in whole seconds, rounded up to 1 and not down to 0.
    EXPECT_EQ(got->label(), "No answer from ant within 1 s.");
}

TEST(AntVersionCheckTest, StaleAndOrphanedResultsAreDropped) {
    // The pause keeps one run going while the next start() is made.
    StubAnt ant("sleep 0.3; echo 1.10");
    platform::PostedCallQueue ui;
    std::vector<std::string> delivered;
    {
        AntVersionCheck check(ui);
        check.start(defaultAnt(ant.folder),
                    [&](const AntVersionCheck::Result& r) { delivered.push_back("first " + r.output); });
        // Starting again replaces the run under way: only the latest callback may be called, and
        // the prefixes tell which one was.
        check.start(defaultAnt(ant.folder),
                    [&](const AntVersionCheck::Result& r) { delivered.push_back("second " + r.output); });
        for (int i = 0; i < 300 && delivered.empty(); ++i)
            ui.waitAndRunPending(100);
        EXPECT_EQ(delivered, (std::vector<std::string>{"second 1.10"}));

        // The page goes while a check runs: its result never arrives.
        check.start(defaultAnt(ant.folder),
                    [&](const AntVersionCheck::Result& r) { delivered.push_back("third " + r.output); });
    }
    // This wait is longer than the stub's 0.3 s pause, so a third result would have time to arrive
    // and raise the count to 2. The queue and `delivered` live outside the block because they must
    // outlast the check.
    ui.waitAndRunPending(500);
    EXPECT_EQ(delivered.size(), 1u);
}

} // namespace
} // namespace talvor
