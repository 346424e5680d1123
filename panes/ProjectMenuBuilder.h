#pragma once

#include "panes/OutlineCommands.h"
#include "project/model/AdmBase.h"

#include <cstddef>
#include <string>
#include <vector>

// The project tree's context menus without widgets: the commands of the tree, what kind of
// selection a right click happened on, and the menu each kind gets.
namespace talvor {

// The project tree's commands (their ids are the command table's).
enum ProjectCommand : unsigned {
    kCmdRemoveProject = 32782,
    kCmdCompileFile = 32774,
    kCmdNewFolder = 32776,
    kCmdExclude = 32778,
    kCmdHideExternalFiles = 32786,
    kCmdProperties = 32791,
    kCmdSetAsActive = 32797,
    kCmdSaveProject = 32845,
    kCmdSaveProjectAs = 32846,
    kCmdCompileProject = 32848,
    kCmdExcludeClasspath = 32872,
    kCmdCloseWorkspace = 32873,
    kCmdSaveWorkspaceAs = 32934,
    kCmdSaveWorkspace = 32935,
    kCmdAddNewProject = 32936,
    kCmdAddExistingProject = 32937,
    kCmdCopy = 33003,
    kCmdPaste = 33004,
    kCmdDelete = 33005,
    kCmdCut = 33014,
    kCmdRefreshWorkspace = 33023,
    kCmdNewFile = 33036,
    kCmdNewClass = 33037,
    kCmdNewInterface = 33038,
    kCmdRename = 33039,
    kCmdImportFolder = 33057,
    kCmdImportFiles = 33059,
    kCmdCreatePackage = 33214,
    kCmdRun = 33215,
    kCmdOpenAndShowOutline = 33336,
    kCmdLocateInPackageView = 33337,
    kCmdOpenInBrowser = 33347,
    kCmdGenerateHtmlFile = 33349,
    kCmdRunDefaultTarget = 34012,
    kCmdViewDynamicPage = 34015,
    kCmdGenerateAntScript = 1336,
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
