#pragma once

#include <vector>

class wxMenuBar;
class wxAuiToolBar;
class wxWindow;

// The main frame's menus and toolbars as tables: command id, label, accelerator. Commands whose
// work is not built yet are in the tables and show disabled. Replaced by the UI foundation's
// command table when it lands.
namespace talvor {

// The toolkit takes window and menu ids below 32767: a command id of the tables becomes its
// window id here (the frame's standard commands become the toolkit's stock ids).
constexpr int windowId(int command) {
    switch (command) {
    case 57601:
        return 5000; // wxID_OPEN
    case 57602:
        return 5001; // wxID_CLOSE
    case 57603:
        return 5003; // wxID_SAVE
    case 57664:
        return 5014; // wxID_ABOUT
    case 57665:
        return 5006; // wxID_EXIT
    default:
        return command >= 32768 ? command - 16384 : command;
    }
}

namespace cmd {
inline constexpr int kFileNewFile = 33247;
inline constexpr int kOpenWorkspace = 33117;
inline constexpr int kCloseWorkspace = 33118;
inline constexpr int kSaveWorkspace = 33119;
inline constexpr int kSaveAll = 33168;
inline constexpr int kRecentWorkspaceFirst = 101;
inline constexpr int kRecentWorkspaceLast = 116;
inline constexpr int kRecentFileFirst = 33123;
inline constexpr int kRecentFileLast = 33138;
inline constexpr int kCompileFile = 32850;
inline constexpr int kBuildProject = 33198;
inline constexpr int kCancelBuild = 33291;
inline constexpr int kRun = 33028;
inline constexpr int kExecuteAnt = 33371;
inline constexpr int kStopAnt = 33367;
inline constexpr int kMaximizedEdit = 33170;
inline constexpr int kRestoreDefaultLayout = 33192;
inline constexpr int kAbout = 57664;
inline constexpr int kOpen = 57601;
inline constexpr int kClose = 57602;
inline constexpr int kSave = 57603;
inline constexpr int kExit = 57665;
} // namespace cmd

class MainMenus {
public:
    // The menu bar: File, Edit, View, Project, Build, Window, Help.
    static wxMenuBar* createMenuBar();
    // Toolbars "File", "Debug" (Run, Execute Ant Script, Stop Ant) and "Build".
    static wxAuiToolBar* createFileToolbar(wxWindow* parent);
    static wxAuiToolBar* createDebugToolbar(wxWindow* parent);
    static wxAuiToolBar* createBuildToolbar(wxWindow* parent);
    // The commands that work now, by window id; every other command of the tables shows disabled.
    static bool isBuilt(int windowIdOfCommand);
};

} // namespace talvor
