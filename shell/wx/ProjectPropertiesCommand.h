#pragma once

#include "resources/CommandId.h"
#include "ui/CommandRegistry.h"

#include <functional>

// Properties on a project: the project properties dialog for the project tree's selected project
// (else the active one), from the command and from the builder when a project has no JDK profile
// (then on its JDK page).
namespace talvor {

class AdmProject;
class CMainFrame;
class DlgEditProject;
struct ShellContext;

class ProjectPropertiesCommand : public CommandArea {
public:
    static constexpr unsigned kCommandId = resources::kCmdProjectProperties;

    ProjectPropertiesCommand(CMainFrame& frame, ShellContext& context);
    ~ProjectPropertiesCommand() override;

    // Opens the dialog on the page (a template id); true when the project was applied and saved.
    bool editProject(AdmProject& project, int startPage);
    // The project the command is for; nullptr when there is none.
    AdmProject* targetProject() const;

private:
    CMainFrame& frame_;
    ShellContext& context_;
};

} // namespace talvor
