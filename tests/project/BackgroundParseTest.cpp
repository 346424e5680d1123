#include "core/KillThreadException.h"
#include "core/ThreadStopSync.h"
#include "project/AdmAppProject.h"
#include "project/AdmFile.h"
#include "project/AdmFolder.h"
#include "project/AdmSource.h"
#include "project/BackgroundParser.h"
#include "project/ProjectParseThreads.h"
#include "symbols/SourceFileInfo.h"

#include "FakeDocumentHost.h"
#include "ProjectTestBed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

using namespace talvor;
using testsupport::FakeDocumentHost;
using testsupport::ProjectTestBed;

namespace {

// Records each parse and marks the model parsed from the file's present state, as a real parse does.
struct RecordingParser : BackgroundParser {
    enum class Mode { Record, BlockUntilStop, BlockUntilOpened };

    void parse(SourceFileInfo& model, const ThreadStopSync& stop) override {
        const std::string path = model.getPath().toStdString();
        {
            std::unique_lock<std::mutex> held(lock);
            parsed.push_back(path);
            entered.notify_all();
            if (mode == Mode::BlockUntilStop) {
                // Polls the stop as the parse drivers do.
                while (!stop.stopRequested())
                    entered.wait_for(held, std::chrono::milliseconds(5));
                throw KillThreadException();
            }
            if (mode == Mode::BlockUntilOpened)
                entered.wait(held, [this] { return opened; });
        }
        if (path.ends_with(throwOn))
            throw std::runtime_error("unreadable");
        const auto written = std::filesystem::last_write_time(path);
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::filesystem::file_time_type::clock::to_sys(written).time_since_epoch())
                                 .count();
        model.recordParsedFile(seconds, static_cast<std::int64_t>(std::filesystem::file_size(path)));
    }
    void waitForParses(std::size_t count) {
        std::unique_lock<std::mutex> held(lock);
        entered.wait(held, [&] { return parsed.size() >= count; });
    }
    void open() {
        std::lock_guard<std::mutex> held(lock);
        opened = true;
        entered.notify_all();
    }
    std::vector<std::string> taken() {
        std::lock_guard<std::mutex> held(lock);
        std::vector<std::string> names;
        for (const std::string& path : parsed)
            names.push_back(std::filesystem::path(path).filename().string());
        parsed.clear();
        return names;
    }

    Mode mode = Mode::Record;
    std::string throwOn = "\n"; // no path ends so
    std::mutex lock;
    std::condition_variable entered;
    std::vector<std::string> parsed;
    bool opened = false;
};

struct ParseProject : ProjectTestBed {
    explicit ParseProject(const std::vector<std::string>& files)
        : project((services.backgroundParser = &parser, services)) {
        project.setFullPath(folder("demo.cpj"));
        for (const std::string& file : files)
            writeFile(file, "class X {}\n");
        project.addSourceRoot(folder("src"));
        project.setOutputPath(folder("out"));
        std::filesystem::create_directories(folder("out"));
        EXPECT_TRUE(project.listRootFolders());
    }
    void writeFile(const std::string& relative, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(folder(relative)).parent_path());
        std::ofstream(folder(relative), std::ios::binary | std::ios::app) << text;
    }
    // Every parse the project's walks made, once they ended.
    std::vector<std::string> walk() {
        EXPECT_TRUE(project.createThreadForParsingChildFiles());
        project.getParseThreads().waitUntilDone();
        return parser.taken();
    }
    RecordingParser parser;
    AdmAppProject project;
};

// Runs the call on another thread; ends the test program with a failure instead of hanging when the
// call never returns (the hung thread could not be joined).
template <typename Call>
void withWatchdog(Call call) {
    std::promise<void> finished;
    std::future<void> result = finished.get_future();
    std::thread runner([&] {
        call();
        finished.set_value();
    });
    if (result.wait_for(std::chrono::minutes(2)) != std::future_status::ready) {
        std::fputs("the call hung\n", stderr);
        std::_Exit(1);
    }
    runner.join();
}

// The stop synchroniser's busy count is 0 when a stop finds no worker.
bool noWorkerCounted(ThreadStopSync& stop) {
    return stop.stopThreading(0);
}

struct FailingStart : ProjectParseThreads {
    using ProjectParseThreads::ProjectParseThreads;
    std::thread startThread(std::function<void()>) override {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
};

} // namespace

TEST(BackgroundParseTest, ParsesEachOutdatedSourceOnceAndThenOnlyTheTouchedOne) {
    ParseProject bed({"src/A.java", "src/p/B.java", "src/p/q/C.java", "src/notes.txt", "out/classes/A.java"});
    std::vector<std::string> cold = bed.walk();
    std::sort(cold.begin(), cold.end());
    EXPECT_EQ(cold, (std::vector<std::string>{"A.java", "B.java", "C.java"}));

    EXPECT_TRUE(bed.walk().empty()) << "nothing changed";

    bed.writeFile("src/p/B.java", "// touched\n");
    EXPECT_EQ(bed.walk(), std::vector<std::string>{"B.java"});
}

TEST(BackgroundParseTest, LeavesFilesOpenInAnEditorToTheirEditor) {
    FakeDocumentHost documents; // outlives the project's items
    ParseProject bed({"src/A.java", "src/B.java"});
    bed.services.documents = &documents;
    auto* open =
        dynamic_cast<AdmFile*>(bed.project.getSourceRoots().front()->findChild(bed.folder("src/A.java")));
    ASSERT_NE(open, nullptr);
    FakeDocumentHost::Document editor;
    editor.path = bed.folder("src/A.java");
    editor.title = "A.java";
    open->setDocument(documents.add(editor));
    EXPECT_EQ(bed.walk(), std::vector<std::string>{"B.java"});
}

TEST(BackgroundParseTest, AThrowingParserIsLoggedPerFileAndTheCountDrops) {
    ParseProject bed({"src/A.java", "src/B.java", "src/C.java"});
    bed.parser.throwOn = "B.java";
    EXPECT_EQ(bed.walk(), (std::vector<std::string>{"A.java", "B.java", "C.java"}));
    EXPECT_EQ(bed.walk(), std::vector<std::string>{"B.java"}) << "a failed file stays outdated";
    EXPECT_TRUE(noWorkerCounted(bed.project.getStopSync()));
}

TEST(BackgroundParseTest, AFailedStartLeavesNoWorkerCounted) {
    ParseProject bed({"src/A.java"});
    ThreadStopSync stop;
    FailingStart threads(stop, &bed.parser, 4);
    EXPECT_FALSE(threads.start(ProjectParseThreads::snapshot(bed.project.getRootFolders(), nullptr)));
    EXPECT_EQ(threads.workerCount(), 0u);
    EXPECT_TRUE(noWorkerCounted(stop));
    EXPECT_TRUE(bed.parser.taken().empty());
}

TEST(BackgroundParseTest, ReleaseStopsABlockedWalkJoinsItAndLeavesOtherProjectsParsing) {
    ParseProject closing({"src/A.java", "src/B.java", "src/C.java"});
    ParseProject other({"src/D.java", "src/E.java"});
    closing.parser.mode = RecordingParser::Mode::BlockUntilStop;
    other.parser.mode = RecordingParser::Mode::BlockUntilOpened;
    ASSERT_TRUE(closing.project.createThreadForParsingChildFiles());
    ASSERT_TRUE(other.project.createThreadForParsingChildFiles());
    closing.parser.waitForParses(1);
    other.parser.waitForParses(1);

    withWatchdog([&] { EXPECT_TRUE(closing.project.getParseThreads().release(600000)); });
    EXPECT_EQ(closing.project.getParseThreads().workerCount(), 0u) << "joined";
    EXPECT_EQ(closing.parser.taken(), std::vector<std::string>{"A.java"}) << "the stop ended the walk";
    EXPECT_FALSE(closing.project.createThreadForParsingChildFiles()) << "no parse after the release";
    EXPECT_TRUE(noWorkerCounted(closing.project.getStopSync()));

    EXPECT_FALSE(other.project.getStopSync().stopRequested());
    other.parser.open();
    other.project.getParseThreads().waitUntilDone();
    EXPECT_EQ(other.parser.taken(), (std::vector<std::string>{"D.java", "E.java"}));
}

TEST(BackgroundParseTest, ASecondReleaseDoesNotWaitAgain) {
    ParseProject bed({"src/A.java"});
    bed.parser.mode = RecordingParser::Mode::BlockUntilOpened; // ignores the stop
    ASSERT_TRUE(bed.project.createThreadForParsingChildFiles());
    bed.parser.waitForParses(1);
    EXPECT_FALSE(bed.project.getParseThreads().release(0)) << "the walk still runs";
    // A second wait would last until the parser is let go, which only happens after it.
    withWatchdog([&] { EXPECT_FALSE(bed.project.getParseThreads().release(600000)); });
    bed.parser.open();
    bed.project.getParseThreads().waitUntilDone();
    EXPECT_TRUE(noWorkerCounted(bed.project.getStopSync()));
}
