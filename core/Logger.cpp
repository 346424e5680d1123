/*
 * Runs the process-wide log: a threshold decides whether a statement runs, and a sink decides
 * where its line goes. logBeginLine takes the line lock and writes the head, the caller adds the
 * message, and logEndLine finishes the line and releases the lock, so the two must be called in
 * pairs on one thread. Information goes straight to the file stream, while alerts gather in a
 * buffer that is then copied to the file and the error stream. Starting and stopping take the same
 * lock.
 */
#include "core/Logger.h"

#include "platform/SystemError.h"
#include "platform/UserFolders.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>

namespace talvor {

LogSink logFileSink;
LogSink logInfoSink;
LogSink logAlertSink;

namespace {

// Owns the streams the sinks point to, so the sinks must be cleared before it is destroyed.
struct LoggerState {
    std::ofstream logFileStream;
    std::ostringstream logBufferStream;
};

// Statements before the start and after the stop find the threshold out of reach.
constexpr std::int32_t kLoggerStopped = INT_MAX;
// Atomic because statements read it without the line lock.
std::atomic<std::int32_t> logThreshold{kLoggerStopped};

// Never destroyed: a thread may still log while static objects are torn down at exit.
std::recursive_mutex& logLineLock() {
    // Recursive because building a message may itself log on the same thread, which would deadlock
    // with a plain mutex.
    static std::recursive_mutex* const lock = new std::recursive_mutex;
    return *lock;
}

// Guarded by logLineLock.
std::unique_ptr<LoggerState>& loggerState() {
    static std::unique_ptr<LoggerState> state;
    return state;
}

// What a line is written to while the logger is stopped: it has no buffer, so it drops everything.
std::ostream& discardStream() {
    static std::ostream* const stream = new std::ostream(nullptr);
    return *stream;
}

void setSink(LogSink& sink, std::ostream* stream) {
    sink.stream = stream;
    sink.showTime = stream != &std::cerr;
}

void stopLocked() {
    setSink(logFileSink, nullptr);
    setSink(logInfoSink, nullptr);
    setSink(logAlertSink, nullptr);
    loggerState().reset();
}

} // namespace

std::filesystem::path defaultLogFilePath() {
    return platform::UserFolders::state() / "talvor.log";
}

bool initLogger(const std::filesystem::path& logFile) {
    std::lock_guard<std::recursive_mutex> held(logLineLock());
    stopLocked();
    std::filesystem::path path = logFile;
    if (path.empty()) {
        path = defaultLogFilePath();
        platform::UserFolders::create(path.parent_path());
    }
    auto state = std::make_unique<LoggerState>();
    // Opening a stream need not set errno, so it is cleared first; otherwise an older, unrelated
    // error could be reported as the cause.
    errno = 0;
    state->logFileStream.open(path, std::ios::out | std::ios::trunc);
    const bool opened = state->logFileStream.is_open();
    if (!opened) {
        // Said once here, so that a log that stays empty is not a mystery; the program runs on.
        const int cause = errno;
        std::cerr << "Cannot open the log file \"" << path.string() << "\""
                  << (cause != 0 ? ": " + platform::getSystemErrorText(cause) : std::string()) << std::endl;
    }
    // Set even when the file didn't open: writes to the failed stream do nothing, and alerts still
    // reach the error stream.
    setSink(logFileSink, &state->logFileStream);
    setSink(logInfoSink, &state->logFileStream);
    setSink(logAlertSink, &state->logBufferStream);
    // Moving the pointer leaves the LoggerState where it is, so the addresses just given to the
    // sinks stay valid.
    loggerState() = std::move(state);
    // Comes last, so that a first start lets statements through only once sinks and streams are
    // ready.
    logThreshold.store(kLogThreshold);
    return opened;
}

void shutdownLogger() {
    std::lock_guard<std::recursive_mutex> held(logLineLock());
    // Turns new statements away before the streams go; one that had already passed the check meets
    // a null sink in logBeginLine.
    logThreshold.store(kLoggerStopped);
    stopLocked();
}

bool logStatementEnabled(const LogCategory& category, int verbosity) {
    return logThreshold.load(std::memory_order_relaxed) <= verbosity && category.enabled;
}

LogSink& logSinkFor(int verbosity) {
    return verbosity >= kVerbosityWarning ? logAlertSink : logInfoSink;
}

int logLevelFor(int verbosity) {
    if (verbosity >= kVerbosityError)
        return kLogError;
    return verbosity == kVerbosityWarning ? kLogWarning : kLogInformation;
}

// A warning at 09:05:07.003 from thread 42 in SaveFile starts "09:05:07.003 042| *** SaveFile:
// WARNING: ".
std::string logLineHead(const platform::LocalTimeOfDay* time, std::uint64_t threadId,
                        std::string_view category, int level) {
    std::string head;
    if (time != nullptr) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d ", time->hour, time->minute, time->second,
                      time->millisecond);
        head += text;
    }
    // Puts one zero in front and does not pad to a width: 7 gives "07", 42 gives "042".
    if (threadId < 1000)
        head += '0';
    head += std::to_string(threadId);
    head += "| ";
    if (level >= kLogError && level <= kLogInformation)
        head += "*** ";
    if (!category.empty()) {
        head += category;
        head += ": ";
    }
    if (level == kLogError)
        head += "ERROR: ";
    else if (level == kLogWarning)
        head += "WARNING: ";
    return head;
}

std::ostream& logBeginLine(const LogCategory& category, LogSink& sink, int level) {
    // Stays locked on return, even when the line is discarded; logEndLine releases it. The sink's
    // stream is read only after this, since a stop may have cleared it meanwhile.
    logLineLock().lock();
    if (sink.stream == nullptr)
        return discardStream();
    // A statement that switched to hex (or set a width) must not leak that into the next line.
    std::ostream& stream = *sink.stream;
    stream.flags(std::ios_base::skipws | std::ios_base::dec);
    stream.precision(6);
    stream.width(0);
    stream.fill(' ');
    platform::LocalTimeOfDay now{};
    if (sink.showTime)
        now = platform::localTimeOfDay();
    stream << logLineHead(sink.showTime ? &now : nullptr, platform::currentThreadId(), category.name, level);
    return stream;
}

void logEndLine(std::ostream& stream) {
    std::unique_ptr<LoggerState>& state = loggerState();
    // The stream's address tells which kind of line is ending, so the caller must pass back the
    // very stream logBeginLine returned.
    if (state && &stream == &state->logBufferStream) {
        const std::string line = state->logBufferStream.str();
        if (logFileSink.stream != nullptr)
            *logFileSink.stream << line << '\n' << std::flush;
        std::cerr << line << '\n' << std::flush;
        state->logBufferStream.str(std::string());
        // str() empties the text but keeps error bits; left set by a failed insertion, they would
        // silence later alerts.
        state->logBufferStream.clear();
    } else if (&stream != &discardStream()) {
        stream << '\n' << std::flush;
    }
    logLineLock().unlock();
}

} // namespace talvor
