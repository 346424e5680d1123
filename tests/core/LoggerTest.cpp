/*
 * Checks the text that logging produces: first the line head alone, as a pure function of time,
 * thread number, category and level, then whole lines written through the TLOG macros. The
 * LoggerTest cases log, read back what reached the log file and the error stream, and compare
 * either complete lines or only their bodies, since time and thread number change from run to run.
 * The logger is shared by the whole program, so the cases that stop or restart it depend on the
 * order of those calls.
 */
#include "core/LogLine.h"

#include "LoggerFixture.h"

#include "platform/Clock.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

namespace {

using namespace talvor;

// With no time, an empty category and level -1, only the thread number and its "| " remain, so the
// padding can be tested alone.
std::string headOf(std::uint64_t threadId) {
    return logLineHead(nullptr, threadId, "", -1);
}

TEST(LogLineHeadTest, FieldsArePaddedAsTheFormatSays) {
    struct Case {
        platform::LocalTimeOfDay time;
        std::uint64_t threadId;
        const char* category;
        int level;
        const char* expected;
    };
    // A thread number below 1000 gets one leading zero, not a fixed width: 7 gives "07", 123 gives
    // "0123" and 1000 stays "1000". An empty category drops its ": " too, and level 3 has no "***
    // ".
    const std::vector<Case> cases{
        {{9, 5, 3, 7}, 1234, "ThreadSync", kLogInformation, "09:05:03.007 1234| *** ThreadSync: "},
        {{23, 59, 59, 999}, 7, "LoadClasses", kLogWarning, "23:59:59.999 07| *** LoadClasses: WARNING: "},
        {{0, 0, 0, 0}, 123, "ClassFileReader", kLogError, "00:00:00.000 0123| *** ClassFileReader: ERROR: "},
        {{12, 30, 1, 42}, 999, "", kLogInformation, "12:30:01.042 0999| *** "},
        {{1, 2, 3, 100}, 1000, "SaveFile", 3, "01:02:03.100 1000| SaveFile: "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(logLineHead(&c.time, c.threadId, c.category, c.level), c.expected);

    EXPECT_EQ(headOf(0), "00| ");
    EXPECT_EQ(headOf(999), "0999| ");
    EXPECT_EQ(headOf(1000), "1000| ");
    EXPECT_EQ(headOf(4194304), "4194304| ");
}

class LoggerTest : public LoggerFixture {};

TEST_F(LoggerTest, WarningsFromTwoThreadsStayWholeInTheFileAndOnTheErrorStream) {
    constexpr int kLinesPerThread = 200;
    const std::string payload(300, 'x');
    // Each writer fills only its own slot, and the slots are read after both joins, so they need
    // no lock.
    std::uint64_t ids[2] = {};
    auto writer = [&](int which) {
        ids[which] = platform::currentThreadId();
        for (int i = 0; i < kLinesPerThread; ++i)
            TLOG_WARNING(logcat::LoadClasses, "writer " << which << " line " << i << ' ' << payload);
    };
    std::thread first(writer, 0);
    std::thread second(writer, 1);
    first.join();
    second.join();

    const std::string prefix = "*** LoadClasses: WARNING: writer ";
    for (const std::vector<std::string>& lines : {fileLines(), errorLines()}) {
        ASSERT_EQ(lines.size(), 2u * kLinesPerThread);
        // The counters restart for each output, because the file and the error stream must both
        // hold all 400 lines.
        int next[2] = {0, 0};
        for (const std::string& text : lines) {
            std::optional<ParsedLogLine> line = ParsedLogLine::parse(text);
            ASSERT_TRUE(line) << text.substr(0, 120);
            EXPECT_LT(line->hour, 24);
            EXPECT_LT(line->minute, 60);
            // 60 is allowed because a clock may show a leap second.
            EXPECT_LT(line->second, 61);
            ASSERT_EQ(line->rest.rfind(prefix, 0), 0u) << text.substr(0, 120);
            // The prefix check above must come first, as it proves that this index lies within the
            // text. If nothing follows the prefix, the terminating NUL is read and the next
            // assertion fails.
            const int which = line->rest[prefix.size()] - '0';
            ASSERT_TRUE(which == 0 || which == 1) << text.substr(0, 120);
            EXPECT_EQ(line->threadId + "| ", headOf(ids[which]));
            // Each thread's lines whole and in the order it wrote them.
            EXPECT_EQ(line->rest, prefix + std::to_string(which) + " line " + std::to_string(next[which]++) +
                                      ' ' + payload);
        }
    }
}

TEST_F(LoggerTest, InformationGoesToTheFileOnlyWarningsAndErrorsAlsoToTheErrorStream) {
    TLOG_INFO(logcat::ThreadSync, "stopThreading() wait");
    TLOG_WARNING(logcat::LoadClasses, "archive " << 3 << " unreadable");
    TLOG_ERROR(logcat::ClassFileReader, "bad magic " << std::hex << 0xCAFE);
    // Numbers are decimal again in the next line.
    TLOG_WARNING(logcat::ClassFileReader, "offset " << 255);

    const std::vector<std::string> file = fileLines();
    const std::vector<std::string> expected{
        "*** ThreadSync: stopThreading() wait", "*** LoadClasses: WARNING: archive 3 unreadable",
        "*** ClassFileReader: ERROR: bad magic cafe", "*** ClassFileReader: WARNING: offset 255"};
    EXPECT_EQ(bodiesOf(file), expected);

    const std::vector<std::string> errors = errorLines();
    // Stops the test on a wrong count, since begin() + 1 below is not valid for an empty vector.
    ASSERT_EQ(file.size(), 4u);
    // Whole lines are compared here, heads included, so a warning must carry the same time and
    // thread number in both places.
    EXPECT_EQ(errors, std::vector<std::string>(file.begin() + 1, file.end()));
}

TEST_F(LoggerTest, OnlyCodeUnitsIntegrityIsSilent) {
    for (LogCategory* category : logcat::all())
        TLOG_WARNING(*category, "hello");

    std::vector<std::string> expected;
    for (LogCategory* category : logcat::all()) {
        if (category->name != "CodeUnitsIntegrity")
            expected.push_back("*** " + category->name + ": WARNING: hello");
    }
    // A fixed number beside the computed list: adding or removing a category means changing it
    // here.
    EXPECT_EQ(expected.size(), 29u);
    EXPECT_EQ(bodiesOf(fileLines()), expected);
    EXPECT_EQ(bodiesOf(errorLines()), expected);
}

TEST_F(LoggerTest, ANewStartRewritesTheFileAndAStoppedLoggerWritesNothing) {
    TLOG_INFO(logcat::Unspecified, "first run");
    shutdownLogger();
    TLOG_WARNING(logcat::Unspecified, "after the stop");
    EXPECT_EQ(bodiesOf(fileLines()), std::vector<std::string>{"*** Unspecified: first run"});

    ASSERT_TRUE(initLogger(logFile()));
    TLOG_INFO(logcat::Unspecified, "second run");
    EXPECT_EQ(bodiesOf(fileLines()), std::vector<std::string>{"*** Unspecified: second run"});
    // The warning sent while the logger was stopped must not reach the error stream either.
    EXPECT_TRUE(errorLines().empty());
}

struct Exploding {};
// Writes part of its text before throwing, so the logger is left with a line already begun.
std::ostream& operator<<(std::ostream& out, const Exploding&) {
    out << "half";
    throw std::runtime_error("cannot print");
}

TEST_F(LoggerTest, AMessageThatThrowsStillEndsItsLine) {
    EXPECT_THROW(TLOG_WARNING(logcat::SaveFile, "value " << Exploding()), std::runtime_error);
    // Another thread can still log: the line lock was released.
    std::thread([] { TLOG_INFO(logcat::SaveFile, "after"); }).join();

    const std::vector<std::string> expected{"*** SaveFile: WARNING: value half", "*** SaveFile: after"};
    EXPECT_EQ(bodiesOf(fileLines()), expected);
}

TEST_F(LoggerTest, AnUnopenableFileIsReportedOnceAndTheProgramRunsOn) {
    shutdownLogger();
    const std::filesystem::path unopenable = folder.path() / "missing/folder/talvor.log";
    EXPECT_FALSE(initLogger(unopenable));
    TLOG_INFO(logcat::LoadFile, "lost");
    TLOG_WARNING(logcat::LoadFile, "still seen");

    const std::vector<std::string> errors = errorLines();
    // One report of the failed open and one warning; the information message appears nowhere, as
    // it goes to the file only.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind("Cannot open the log file \"" + unopenable.string() + "\"", 0), 0u)
        << errors[0];
    EXPECT_EQ(bodiesOf({errors[1]}), std::vector<std::string>{"*** LoadFile: WARNING: still seen"});
}

TEST(LoggerDefaultPathTest, LogLivesInTheStateFolder) {
    testsupport::TemporaryFolder state;
    testsupport::ScopedEnvironment environment;
    environment.set("XDG_STATE_HOME", state.path().string());
    EXPECT_EQ(defaultLogFilePath(), state.path() / "talvor" / "talvor.log");

    testsupport::StderrCapture errors;
    // Without an argument the default path is used, and its "talvor" folder does not exist yet in
    // the new state folder.
    ASSERT_TRUE(initLogger());
    TLOG_INFO(logcat::ProjectManager, "opened");
    shutdownLogger();
    EXPECT_TRUE(std::filesystem::is_regular_file(state.path() / "talvor" / "talvor.log"));
    EXPECT_GT(std::filesystem::file_size(state.path() / "talvor" / "talvor.log"), 0u);
}

} // namespace

} // namespace talvor
