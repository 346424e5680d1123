#pragma once

#include "panes/OutlineCommands.h"
#include "project/model/AdmBase.h"
#include "resources/CommandId.h"

#include <cstddef>
#include <string>
#include <vector>

// The project tree's context menus without widgets: the commands of the tree, what kind of
// selection a right click happened on, and the menu each kind gets.
namespace talvor {

// The project tree's commands (their ids are the command table's).
enum ProjectCommand : unsigned {
    kCmdRemoveProject = resources::kCmdRemoveProject,
    kCmdCompileFile = resources::kCmdCompileFileInTree,
    kCmdNewFolder = resources::kCmdNewFolder,
    kCmdExclude = resources::kCmdExclude,
    kCmdHideExternalFiles = resources::kCmdHideExternalFiles,
    kCmdProperties = resources::kCmdProjectProperties,
    kCmdSetAsActive = resources::kCmdSetAsActive,
    kCmdSaveProject = resources::kCmdSaveProject,
    kCmdSaveProjectAs = resources::kCmdSaveProjectAs,
    kCmdCompileProject = resources::kCmdCompileProject,
    kCmdExcludeClasspath = resources::kCmdExcludeClasspath,
    kCmdCloseWorkspace = resources::kCmdCloseWorkspace,
    kCmdSaveWorkspaceAs = resources::kCmdSaveWorkspaceAs,
    kCmdSaveWorkspace = resources::kCmdSaveWorkspace,
    kCmdAddNewProject = resources::kCmdAddNewProject,
    kCmdAddExistingProject = resources::kCmdAddExistingProject,
    kCmdCopy = resources::kCmdTreeCopy,
    kCmdPaste = resources::kCmdTreePaste,
    kCmdDelete = resources::kCmdTreeDelete,
    kCmdCut = resources::kCmdTreeCut,
    kCmdRefreshWorkspace = resources::kCmdRefreshWorkspace,
    kCmdNewFile = resources::kCmdNewFileInTree,
    kCmdNewClass = resources::kCmdCreateNewClass,
    kCmdNewInterface = resources::kCmdCreateNewInterface,
    kCmdRename = resources::kCmdRename,
    kCmdImportFolder = resources::kCmdImportFolder,
    kCmdImportFiles = resources::kCmdImportFiles,
    kCmdCreatePackage = resources::kCmdCreatePackage,
    kCmdRun = resources::kCmdRunProject,
    kCmdOpenAndShowOutline = resources::kCmdSwitchToOutline,
    kCmdLocateInPackageView = resources::kCmdSwitchToPackageView,
    kCmdOpenInBrowser = resources::kCmdOpenInBrowser,
    kCmdGenerateHtmlFile = resources::kCmdGenerateHtmlFile,
    kCmdRunDefaultTarget = resources::kCmdRunDefaultTarget,
    kCmdViewDynamicPage = resources::kCmdViewDynamicPage,
    kCmdGenerateAntScript = resources::kCmdGenerateAntScript,
};

// What the menu of a right click depends on: the kind of the first selected item and, for files,
// the selection's size, the external files in it, the first file's name, kind and project.
struct ProjectSelectionFacts {
    enum class Kind {
        None,
        Mixed, // items of different classes: no menu
        Workspace,
        Project,
        SourceFolder,
        OutputFolder,
        WebFolder,
        Folder,
        Classpath,
        ExternalGroup,
        File,
    };
    Kind kind = Kind::None;
    bool projectValid = true;        // a project item: its project file opened
    bool folderInSourceTree = false; // a folder item of kind 1 (below a source root)
    std::size_t count = 0;           // selected items
    bool anyExternal = false;        // a selected file is an external file (kind 1)
    std::string fileName;            // the first selected file's name
    int fileKind = 0;                // its AdmFile kind
    int projectType = -1;            // its project's type; -1 without one

    // The facts of the selected items (in display order), read from the model.
    static ProjectSelectionFacts of(const std::vector<AdmBase*>& selected);
};

class ProjectMenuBuilder {
public:
    using MenuEntry = OutlineCommands::MenuEntry;

    // The entries of the menu for the selection, separators as command 0; none for no item or a
    // mixed selection.
    static std::vector<MenuEntry> buildMenu(const ProjectSelectionFacts& facts);
};

} // namespace talvor
