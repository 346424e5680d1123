#pragma once

#include "project/build/ToolRunner.h"
#include "project/output/OutputSink.h"

#include <functional>

// The frame's part of a tool's end, on the UI thread: the build's and Ant's own end lines first,
// then the workspace's queue. A run that ends with nothing queued after it returns the frame to its
// normal layout and says so in the run pane; a stopped tool gets its terminated line. While the frame
// closes, or with no workspace, the pane is only shown.
namespace talvor {

class AdmWorkspace;
class AntBuild;
class ProjectBuilder;

class ProcessEndRouter : public ToolEndListener {
public:
    struct Frame {
        std::function<bool()> closing;
        std::function<AdmWorkspace*()> workspace;
        std::function<void()> restoreNormalLayout;
        // Every end, first (the status bar's text), unless the frame closes.
        std::function<void(const ToolEnd&)> reported;
    };

    // `ant` may be null when the program has no Ant.
    ProcessEndRouter(OutputSink& panes, ProjectBuilder& builder, AntBuild* ant, Frame frame);

    // The frame that hears of the ends; until one is set every end only shows its pane.
    void setFrame(Frame frame) { frame_ = std::move(frame); }
    void toolEnded(const ToolEnd& end) override;

private:
    void buildEnded(const ToolEnd& end, AdmWorkspace& workspace);
    void runEnded(const ToolEnd& end, AdmWorkspace& workspace);

    OutputSink& panes_;
    ProjectBuilder& builder_;
    AntBuild* ant_;
    Frame frame_;
};

} // namespace talvor
