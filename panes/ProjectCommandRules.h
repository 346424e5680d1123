#pragma once

#include "project/model/AdmBase.h"
#include "ui/CommandState.h"
#include "ui/UiState.h"

#include <vector>

// When the project tree's commands are enabled and what their entries say, from the frame's state
// and the tree's selection.
namespace talvor {

class AdmProject;
class AdmWorkspace;

struct ProjectCommandContext {
    const UiState* ui = nullptr;              // the build and run panes' tools
    const AdmWorkspace* workspace = nullptr;  // the shown workspace
    const AdmProject* caretProject = nullptr; // the project of the caret item
    const AdmBase* caretItem = nullptr;
    std::vector<AdmBase*> selected; // in display order
    bool onDisk = true;             // the caret item is not a missing source root
    bool clipboardHasFiles = false; // the clipboard offers a list of files
};

class ProjectCommandRules {
public:
    // The command's state; a rule that needs a caret project leaves the entry enabled and as it is
    // when there is none.
    static CommandState state(unsigned command, const ProjectCommandContext& context);
};

} // namespace talvor
