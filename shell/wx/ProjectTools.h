#pragma once

#include "project/build/AntBuild.h"
#include "project/build/ProcessToolRunner.h"
#include "project/build/ProjectBuilder.h"
#include "project/build/ProjectTaskActions.h"
#include "project/build/ToolRunner.h"
#include "project/output/OutputTabHost.h"
#include "project/workspace/CZemitDirectoryChangeHandler.h"
#include "project/workspace/InotifyFolderWatcher.h"
#include "shell/ProcessEndRouter.h"

#include <functional>

namespace talvor::platform {
class UiPoster;
}

// The program's tools: the output panes' models, the process runner that writes into them, the
// project builder, Ant and the workspace queue's actions over them, and the watcher of the project
// folders. A tool's end goes through the end router (build or Ant first, then the workspace's queue).
// Hands itself to the project services while it lives.
namespace talvor {

class AdmWorkspace;
class UserPrompter;
struct ProjectServices;

class ProjectTools {
public:
    // `output`: where the tools write (the outputs pane over host(), or host() itself).
    ProjectTools(ProjectServices& services, UserPrompter& prompter, platform::UiPoster& ui,
                 std::function<AdmWorkspace*()> workspace);
    ~ProjectTools();

    OutputTabHost& host() { return host_; }
    // The sink the tools write to; host() until the outputs pane takes it over.
    void setOutput(OutputSink* output);
    OutputSink& output() { return output_; }
    ProjectBuilder& builder() { return builder_; }
    AntBuild& ant() { return ant_; }
    ProcessToolRunner& runner() { return runner_; }
    ProcessEndRouter& ends() { return ends_; }
    // Told of every tool about to start, after its pane (the status bar's text).
    void setToolStarting(std::function<void(OutputPane)> starting) { output_.starting = std::move(starting); }
    InotifyFolderWatcher& watcher() { return watcher_; }
    CZemitDirectoryChangeHandler& folderChanges() { return folderChanges_; }
    // Reports the filter answers true for never reach the model (our own saves); null passes all.
    void setChangeFilter(std::function<bool(const platform::FolderChange&)> drop) { drop_ = std::move(drop); }
    // Watches the source roots of the workspace's projects (none without one) in place of what was.
    void watchWorkspace(AdmWorkspace* workspace);

private:
    // Forwards to the current output, so the runner and builder keep one sink for their lives.
    struct Output : OutputSink {
        OutputSink* target = nullptr;
        std::function<void(OutputPane)> starting;
        void append(OutputPane p, std::string_view t, TextKind k) override { target->append(p, t, k); }
        void clear(OutputPane p) override { target->clear(p); }
        void show(OutputPane p) override { target->show(p); }
        void toolStarting(OutputPane p) override {
            target->toolStarting(p);
            if (starting)
                starting(p);
        }
        void appendToolOutput(OutputPane p, std::string_view t, TextKind k) override {
            target->appendToolOutput(p, t, k);
        }
        void toolOutputEnded(OutputPane p) override { target->toolOutputEnded(p); }
        std::string lastErrorLine(OutputPane p) const override { return target->lastErrorLine(p); }
    };

    ProjectServices& services_;
    std::function<AdmWorkspace*()> workspace_;
    OutputTabHost host_;
    Output output_;
    ProcessToolRunner runner_;
    ProjectBuilder builder_;
    AntBuild ant_;
    ProjectTaskActions actions_;
    ProcessEndRouter ends_;
    CZemitDirectoryChangeHandler folderChanges_;
    std::function<bool(const platform::FolderChange&)> drop_;
    InotifyFolderWatcher watcher_;
};

} // namespace talvor
