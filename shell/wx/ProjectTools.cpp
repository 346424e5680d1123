/*
 * Wires the output sink, process runner, builder, Ant and folder watcher together and publishes
 * them through the project services. Tools write to one forwarding sink whose target can be
 * switched, while folder changes pass a filter before they reach the change handler. Construction
 * and destruction mirror each other: what one hooks up, the other unhooks.
 */
#include "shell/wx/ProjectTools.h"

#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "project/model/ProjectServices.h"
#include "project/workspace/AdmWorkspace.h"

namespace talvor {

ProjectTools::ProjectTools(ProjectServices& services, UserPrompter& prompter, platform::UiPoster& ui,
                           std::function<AdmWorkspace*()> workspace)
    : services_(services), workspace_(std::move(workspace)), host_(nullptr), runner_(output_, ui),
      builder_(runner_, output_, prompter), ant_(runner_, output_, prompter), actions_(builder_),
      ends_(output_, builder_, &ant_, ProcessEndRouter::Frame{{}, workspace_, {}, {}}),
      folderChanges_([this] {
          // The list is built anew at each call, so it follows whichever workspace is open then.
          std::vector<AdmProject*> projects;
          if (AdmWorkspace* open = workspace_()) {
              for (const auto& project : open->getProjects()) {
                  projects.push_back(project.get());
              }
          }
          return projects;
      }),
      watcher_(ui, [this](const platform::FolderChange& change) {
          if (!drop_ || !drop_(change))
              folderChanges_.handle(change);
      }) {
    // The forwarding sink uses its target without a null check, so it needs one before any tool
    // writes.
    output_.target = &host_;
    // Lines typed into the Run and Ant panes go to their tools.
    host_.setRunner(&runner_);
    runner_.setEndListener(&ends_);
    services_.tools = &runner_;
    services_.output = &output_;
    services_.taskActions = &actions_;
    services_.folderWatcher = &watcher_;
}

// Links to the runner, the listener and the services are cut while the members still exist.
ProjectTools::~ProjectTools() {
    host_.setRunner(nullptr);
    runner_.setEndListener(nullptr);
    watcher_.unwatchAll();
    services_.tools = nullptr;
    services_.output = nullptr;
    services_.taskActions = nullptr;
    services_.folderWatcher = nullptr;
}

// Dropping the old watches first means a null workspace ends with none.
void ProjectTools::watchWorkspace(AdmWorkspace* workspace) {
    watcher_.unwatchAll();
    if (workspace == nullptr) {
        return;
    }
    for (const auto& project : workspace->getProjects()) {
        for (const auto& root : project->getSourceRoots()) {
            watcher_.watch(root->getPath());
        }
    }
}

void ProjectTools::setOutput(OutputSink* output) {
    output_.target = output != nullptr ? output : &host_;
}

} // namespace talvor
