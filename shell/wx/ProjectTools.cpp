#include "shell/wx/ProjectTools.h"

#include "project/model/ProjectServices.h"
#include "project/workspace/AdmWorkspace.h"

namespace talvor {

ProjectTools::ProjectTools(ProjectServices& services, UserPrompter& prompter, platform::UiPoster& ui,
                           std::function<AdmWorkspace*()> workspace)
    : services_(services), workspace_(std::move(workspace)), host_(nullptr), runner_(output_, ui),
      builder_(runner_, output_, prompter), actions_(builder_) {
    output_.target = &host_;
    runner_.setEndListener(this);
    services_.tools = &runner_;
    services_.output = &output_;
    services_.taskActions = &actions_;
}

ProjectTools::~ProjectTools() {
    runner_.setEndListener(nullptr);
    services_.tools = nullptr;
    services_.output = nullptr;
    services_.taskActions = nullptr;
}

void ProjectTools::setOutput(OutputSink* output) {
    output_.target = output != nullptr ? output : &host_;
}

void ProjectTools::toolEnded(const ToolEnd& end) {
    if (end.pane == OutputPane::Build) {
        builder_.buildEnded(end);
    }
    if (AdmWorkspace* open = workspace_()) {
        open->onProcessEnded(end);
    }
}

} // namespace talvor
