#pragma once

#include "project/build/ToolRunner.h"
#include "project/workspace/AdmWorkspace.h"

#include <string_view>
#include <vector>

namespace talvor {

namespace testsupport {

// Starts nothing: records the commands and ends them when the test says.
class FakeToolRunner : public talvor::ToolRunner {
public:
    bool start(talvor::OutputPane pane, const talvor::CommandSpec& command) override {
        if (running_[static_cast<int>(pane)])
            return false;
        running_[static_cast<int>(pane)] = true;
        started.push_back(command);
        return true;
    }
    bool isRunning(talvor::OutputPane pane) const override { return running_[static_cast<int>(pane)]; }
    void stop(talvor::OutputPane pane) override { running_[static_cast<int>(pane)] = false; }
    bool writeInput(talvor::OutputPane, std::string_view) override { return false; }
    void setEndListener(talvor::ToolEndListener*) override {}
    // The pane's tool ends with the status; answers the end as the runner reports it.
    talvor::ToolEnd finish(talvor::OutputPane pane, int exitCode, bool wroteToStderr = false) {
        running_[static_cast<int>(pane)] = false;
        talvor::ToolEnd ended;
        ended.pane = pane;
        ended.exitCode = exitCode;
        ended.wroteToStderr = wroteToStderr;
        return ended;
    }
    // The same, and the workspace hears of it.
    void end(talvor::AdmWorkspace& workspace, talvor::OutputPane pane, int exitCode,
             bool wroteToStderr = false) {
        workspace.onProcessEnded(finish(pane, exitCode, wroteToStderr));
    }
    std::vector<talvor::CommandSpec> started;

private:
    bool running_[5] = {};
};

} // namespace testsupport

} // namespace talvor
