#pragma once

// Runs a developer tool as a user runs it and keeps what it printed.

#include "platform/Process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toolstest {

struct ToolRun {
    platform::Process::ExitStatus status;
    std::string output;
    std::string errors;
};

inline ToolRun runTool(std::vector<std::string> argv) {
    platform::Process process;
    ToolRun run;
    platform::Process::Options options;
    options.argv = std::move(argv);
    if (!process.start(options)) {
        ADD_FAILURE() << process.errorText();
        return run;
    }
    // A tool that waits on a pipe would time out here instead of hanging the test.
    const auto read = process.readToEnd(run.output, run.errors, 60000, 1 << 20);
    EXPECT_EQ(read, platform::Process::ReadResult::Finished) << options.argv[0];
    if (read != platform::Process::ReadResult::Finished)
        process.stop();
    process.wait(10000);
    run.status = process.exitStatus();
    return run;
}

} // namespace toolstest
