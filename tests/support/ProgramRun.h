#pragma once

// Runs a program as a user runs it (an argument vector, no shell) and keeps what it printed.

#include "platform/Process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {

namespace testsupport {

struct ProgramRun {
    platform::Process::ExitStatus status;
    std::string output;
    std::string errors;
    bool succeeded() const { return status.succeeded(); }
};

// A program that cannot start, or is still running after timeoutMs, is a test failure; the child is
// always reaped.
inline ProgramRun runProgram(std::vector<std::string> argv, int timeoutMs = 60000) {
    platform::Process process;
    ProgramRun run;
    platform::Process::Options options;
    options.argv = std::move(argv);
    if (!process.start(options)) {
        ADD_FAILURE() << options.argv[0] << ": " << process.errorText();
        return run;
    }
    // A program that waits on a pipe would time out here instead of hanging the test.
    const auto read = process.readToEnd(run.output, run.errors, timeoutMs, 1 << 20);
    EXPECT_EQ(read, platform::Process::ReadResult::Finished) << options.argv[0];
    if (read != platform::Process::ReadResult::Finished)
        process.stop();
    process.wait(10000);
    run.status = process.exitStatus();
    return run;
}

} // namespace testsupport

} // namespace talvor
