#pragma once

#include "project/build/ProcessToolRunner.h"
#include "project/build/ProjectBuilder.h"
#include "project/build/ProjectTaskActions.h"
#include "project/build/ToolRunner.h"
#include "project/output/OutputTabHost.h"

#include <functional>

namespace platform {
class UiPoster;
}

// The program's tools: the output panes' models, the process runner that writes into them, the
// project builder and the workspace queue's actions over it. A tool's end reaches the builder (a
// build's end) and then the workspace's queue. Hands itself to the project services while it lives.
namespace talvor {

class AdmWorkspace;
class UserPrompter;
struct ProjectServices;

class ProjectTools : public ToolEndListener {
public:
    // `output`: where the tools write (the outputs pane over host(), or host() itself).
    ProjectTools(ProjectServices& services, UserPrompter& prompter, platform::UiPoster& ui,
                 std::function<AdmWorkspace*()> workspace);
    ~ProjectTools() override;

    OutputTabHost& host() { return host_; }
    // The sink the tools write to; host() until the outputs pane takes it over.
    void setOutput(OutputSink* output);
    ProjectBuilder& builder() { return builder_; }
    ProcessToolRunner& runner() { return runner_; }

    void toolEnded(const ToolEnd& end) override;

private:
    // Forwards to the current output, so the runner and builder keep one sink for their lives.
    struct Output : OutputSink {
        OutputSink* target = nullptr;
        void append(OutputPane p, std::string_view t, TextKind k) override { target->append(p, t, k); }
        void clear(OutputPane p) override { target->clear(p); }
        void show(OutputPane p) override { target->show(p); }
        void toolStarting(OutputPane p) override { target->toolStarting(p); }
        void appendToolOutput(OutputPane p, std::string_view t, TextKind k) override {
            target->appendToolOutput(p, t, k);
        }
        void toolOutputEnded(OutputPane p) override { target->toolOutputEnded(p); }
    };

    ProjectServices& services_;
    std::function<AdmWorkspace*()> workspace_;
    OutputTabHost host_;
    Output output_;
    ProcessToolRunner runner_;
    ProjectBuilder builder_;
    ProjectTaskActions actions_;
};

} // namespace talvor
