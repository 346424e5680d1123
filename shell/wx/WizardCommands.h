#pragma once

#include "ui/CommandRegistry.h"

#include <string>

// The main frame's code-generating wizards: File > New > Project, New Class and New Interface (the
// frame's commands and the package pane's), and New Package for the project manager's command.
namespace talvor {

class AdmFolder;
class AdmProject;
class CMainFrame;
class PanPackageFrame;
struct ShellContext;

class WizardCommands : public CommandArea {
public:
    WizardCommands(CMainFrame& frame, ShellContext& context);

    // The package pane's New Class and New Interface run this wizard; told when the pane is made.
    void attachPackagePane(PanPackageFrame& pane);

    // The folder New Class writes into: the project tree's selected folder in a source root, else
    // the active project's first source root; nullptr when there is none.
    AdmFolder* newTypeTarget() const;
    // Runs the class or interface wizard on the folder; the written file opens. True when a file
    // was written.
    bool runNewClassDialog(bool isInterface, AdmFolder& target);
    // Runs New Package on the project (it needs a source folder); the project's item and the source
    // folder's item open in the project tree. True when the package was made.
    bool runNewPackageDialog(AdmProject& project);
    // The new-project wizard: the new project joins the open workspace with `addToWorkspace` (and one
    // open), else it replaces the open workspace. True when it was made.
    bool runNewProjectDialog(bool addToWorkspace);
    // Where the wizards read their templates (tests point it elsewhere).
    void setTemplateFolder(std::string folder) { templateFolder_ = std::move(folder); }

private:
    CMainFrame& frame_;
    ShellContext& context_;
    std::string templateFolder_;
};

} // namespace talvor
