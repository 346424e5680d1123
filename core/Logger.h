#pragma once

#include "core/LogCategory.h"
#include "core/LogSink.h"
#include "platform/Clock.h"

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

// The process-wide log: "talvor.log" in the user's state folder ($XDG_STATE_HOME/talvor, by default
// ~/.local/state/talvor), rewritten at each start. Information lines go to the file only; warnings
// and errors to the file and the standard error stream. Each line is whole and flushed when written.
// Write statements through the macros of core/LogLine.h.
namespace talvor {

enum LogLevel : int { kLogError = 0, kLogWarning = 1, kLogInformation = 2 };

// Verbosities of the statements; a statement runs when the threshold is not above its verbosity.
inline constexpr int kVerbosityInformation = 6;
inline constexpr int kVerbosityWarning = 7;
inline constexpr int kVerbosityError = 8;
inline constexpr int kLogThreshold = 3;

// The sinks; their streams are set only while the logger runs.
extern LogSink logFileSink;  // copies buffered alert lines into the file
extern LogSink logInfoSink;  // information statements: the file
extern LogSink logAlertSink; // warnings and errors: a buffer copied to the file and the error stream

// "talvor.log" in the state folder.
std::filesystem::path defaultLogFilePath();

// Starts the logger on `logFile` (default: defaultLogFilePath(), its folder made when missing),
// truncating it. A file that cannot be opened is reported once on the error stream; the program
// runs on, and warnings and errors still reach the error stream. Answers whether the file opened.
bool initLogger(const std::filesystem::path& logFile = {});
// Stops the logger, closing the file; later statements write nothing.
void shutdownLogger();

// Whether a statement of this category and verbosity writes anything now.
bool logStatementEnabled(const LogCategory& category, int verbosity);
// The sink and level a statement of the verbosity writes with.
LogSink& logSinkFor(int verbosity);
int logLevelFor(int verbosity);

// Takes the line lock (recursive) and writes the line's head; the caller writes the text on the
// returned stream and then calls logEndLine with it. With the logger stopped the stream discards.
std::ostream& logBeginLine(const LogCategory& category, LogSink& sink, int level);
// Ends the line (alert lines are copied to the file and the error stream), flushes, releases the lock.
void logEndLine(std::ostream& stream);

// The head of a line: "HH:MM:SS.mmm " when showing the time, the thread id ("0" before ids below
// 1000), "| ", "*** ", "<category>: " and "ERROR: " or "WARNING: " by level.
std::string logLineHead(const platform::LocalTimeOfDay* time, std::uint64_t threadId,
                        std::string_view category, int level);

} // namespace talvor
