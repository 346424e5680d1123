#pragma once

#include <set>
#include <string>
#include <string_view>

// What the frame knows about the program when the menus and toolbars are brought up to date: the
// update predicates read it. An area with facts of its own either reads them from its own object or
// publishes them here by name.
namespace talvor {

struct UiState {
    bool workspaceOpen = false;
    bool workspaceModified = false;
    bool projectActive = false;   // the workspace has an active project
    bool projectReadOnly = false; // the active project is read-only
    bool documentActive = false;  // an editor document is the active one
    bool documentModified = false;
    bool building = false;                    // the build pane's process runs
    bool running = false;                     // a run profile's process runs
    bool antRunning = false;                  // the Ant pane's process runs
    std::set<std::string, std::less<>> flags; // further facts, by name

    // Where the keyboard focus is, for the commands that act on the project tree's selection.
    enum class Focus { Other, ProjectTree };
    Focus focus = Focus::Other;
    // The project tree's selected item.
    struct TreeItem {
        enum class Kind { None, Workspace, Project, Folder, File, Other };
        Kind kind = Kind::None;
        std::string fileName; // its file's name; empty when it has none
        bool modified = false;
        bool hasOpenDocument = false; // a file item shown in an editor
    };
    TreeItem treeSelection;
    // The active document of the editor area.
    struct ActiveDocument {
        enum class Kind { None, Editor, Browser };
        Kind kind = Kind::None;
        std::string title;
        bool hasPath = false;
        bool isJava = false;
        bool hasJavaSourceItem = false; // linked to a workspace file item of kind Java source
        bool looseFile = false;         // a file that no project holds
    };
    ActiveDocument document;
    bool workspaceHasProjects = false;
    bool projectsModified = false;    // one of the workspace's projects is modified
    bool anyDocumentModified = false; // one of the open editor documents is modified
    bool debugging = false;           // the active project's debugger runs
    bool projectIsWeb = false;        // the active project is a web project
    bool projectIsApplication = false;
    bool webLaunching = false; // the active web project still starts its previous run
    bool projectHasRunProfile = false;
    bool projectBusy = false;      // the active project's busy flag
    bool backupRunning = false;    // the last build's backup copy is being made
    bool backupHasClasses = false; // the active project's backup folder holds a class file

    bool has(std::string_view flag) const { return flags.find(flag) != flags.end(); }
};

} // namespace talvor
