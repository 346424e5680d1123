/*
 * Builds the frame's menu bar from a static table, and its three toolbars call by call. The tables
 * hold command ids, which go through windowId on their way into wxWidgets, because the toolkit
 * needs smaller ids. isBuilt keeps its own set of working commands in window ids, apart from the
 * menu table, so a command that starts to work must be added there as well. Nothing here disables
 * the other items; that is left to whoever asks isBuilt.
 */
#include "shell/wx/MainMenus.h"

#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/menu.h>

#include <set>

namespace talvor {

namespace {

// Commands of later work carry ids from 40001 until their tables give them theirs.
struct Item {
    int id; // 0: separator; -1, -2: the recent files and recent projects submenus
    const char* label;
    wxItemKind kind = wxITEM_NORMAL;
};

struct Menu {
    const char* title;
    std::vector<Item> items;
};

// Built on the first call and shared afterwards. In a label, & marks the mnemonic key and the text
// after the tab is the accelerator that wxWidgets installs, so changing that text changes the
// shortcut.
const std::vector<Menu>& menuTable() {
    static const std::vector<Menu> menus = {
        {"&File",
         {{cmd::kFileNewFile, "&New File...\tCtrl+N"},
          {40001, "New &Project..."},
          {cmd::kOpen, "&Open...\tCtrl+O"},
          {cmd::kClose, "&Close"},
          {0, ""},
          {cmd::kOpenWorkspace, "Open &Workspace..."},
          {cmd::kSaveWorkspace, "Sa&ve Workspace"},
          {cmd::kCloseWorkspace, "Close Wor&kspace"},
          {0, ""},
          {cmd::kSave, "&Save\tCtrl+S"},
          {40002, "Save &As..."},
          {cmd::kSaveAll, "Save A&ll\tCtrl+Shift+S"},
          {0, ""},
          {-1, "Recent &Files"},
          {-2, "Recent &Projects"},
          {0, ""},
          {cmd::kExit, "E&xit"}}},
        {"&Edit",
         {{wxID_UNDO, "&Undo\tCtrl+Z"},
          {wxID_REDO, "&Redo\tCtrl+Y"},
          {0, ""},
          {wxID_CUT, "Cu&t\tCtrl+X"},
          {wxID_COPY, "&Copy\tCtrl+C"},
          {wxID_PASTE, "&Paste\tCtrl+V"},
          {wxID_SELECTALL, "Select &All\tCtrl+A"},
          {0, ""},
          {40003, "&Find...\tCtrl+F"},
          {40004, "Find in Fi&les..."},
          {40005, "&Go To Line...\tCtrl+G"}}},
        {"&View",
         {{40006, "&Project Manager"},
          {40007, "&Outline"},
          {40008, "Pac&kage View"},
          {40009, "&Properties"},
          {40010, "O&utputs"},
          {0, ""},
          {40011, "Line &Numbers", wxITEM_CHECK}}},
        {"&Project", {{40012, "&Add Files..."}, {40013, "&Set Active Project"}, {40014, "P&roperties..."}}},
        {"&Build",
         {{cmd::kCompileFile, "&Compile File\tCtrl+F7"},
          {cmd::kBuildProject, "&Build Project\tF7"},
          {cmd::kCancelBuild, "Ca&ncel Build"},
          {0, ""},
          {cmd::kRun, "&Run\tCtrl+F5"},
          {cmd::kExecuteAnt, "Execute &Ant Script"},
          {cmd::kStopAnt, "&Stop Ant"}}},
        {"&Window",
         {{cmd::kMaximizedEdit, "&Maximized Edit\tAlt+Enter", wxITEM_CHECK},
          {cmd::kRestoreDefaultLayout, "&Restore Default Layout"}}},
        {"&Help", {{40015, "&Contents\tF1"}, {0, ""}, {cmd::kAbout, "&About TALVOR..."}}},
    };
    return menus;
}

// Makes a submenu with a single disabled placeholder. It carries the list's first id, by which the
// submenu can be found later to be filled. The caller must append the menu to a parent, which then
// owns it.
wxMenu* recentMenu(int first, const char* emptyText) {
    auto* menu = new wxMenu;
    menu->Append(first, emptyText)->Enable(false);
    return menu;
}

// Takes a command id and maps it itself, so callers must not pass a window id. The label serves as
// the tool's text and also as its tool tip.
void addTool(wxAuiToolBar* bar, int id, const char* label, const wxArtID& art) {
    bar->AddTool(windowId(id), label, wxArtProvider::GetBitmap(art, wxART_TOOLBAR, wxSize(16, 16)), label);
}

} // namespace

// Expects an id already mapped by windowId: Open is looked up as 5000, not as 57601.
bool MainMenus::isBuilt(int windowIdOfCommand) {
    const int id = windowIdOfCommand;
    static const std::set<int> built = {windowId(cmd::kOpen),
                                        windowId(cmd::kClose),
                                        windowId(cmd::kOpenWorkspace),
                                        windowId(cmd::kSaveWorkspace),
                                        windowId(cmd::kCloseWorkspace),
                                        windowId(cmd::kSave),
                                        windowId(cmd::kSaveAll),
                                        windowId(cmd::kExit),
                                        windowId(cmd::kMaximizedEdit),
                                        windowId(cmd::kRestoreDefaultLayout),
                                        windowId(cmd::kAbout),
                                        wxID_UNDO,
                                        wxID_REDO,
                                        wxID_CUT,
                                        wxID_COPY,
                                        wxID_PASTE,
                                        wxID_SELECTALL};
    // The workspace ids 101 to 116 are below 32768, where windowId changes nothing, so they are
    // compared as they are. The file ids 33123 to 33138 become 16739 to 16754; the mapping
    // subtracts a constant there, so the range stays unbroken and testing its ends is enough.
    return built.count(id) != 0 || (id >= cmd::kRecentWorkspaceFirst && id <= cmd::kRecentWorkspaceLast) ||
           (id >= windowId(cmd::kRecentFileFirst) && id <= windowId(cmd::kRecentFileLast));
}

// Walks the table once and turns the special ids 0, -1 and -2 into separators and recent lists.
// Each menu belongs to its parent once appended, so the caller only has to give the bar to a
// frame.
wxMenuBar* MainMenus::createMenuBar() {
    auto* bar = new wxMenuBar;
    for (const Menu& m : menuTable()) {
        auto* menu = new wxMenu;
        for (const Item& item : m.items) {
            if (item.id == 0) {
                menu->AppendSeparator();
            } else if (item.id == -1) {
                menu->AppendSubMenu(recentMenu(windowId(cmd::kRecentFileFirst), "Recent File"), item.label);
            } else if (item.id == -2) {
                // No windowId here, unlike for the files above: this id is small enough to map to
                // itself.
                menu->AppendSubMenu(recentMenu(cmd::kRecentWorkspaceFirst, "Recent Project"), item.label);
            } else {
                // Ids from 32768 up are moved down by 16384, so 40001 becomes 23617, while stock
                // ids such as wxID_UNDO pass unchanged. `kind` makes the toggles check items.
                menu->Append(windowId(item.id), item.label, wxEmptyString, item.kind);
            }
        }
        bar->Append(menu, m.title);
    }
    return bar;
}

// The toolbar is created as a child of `parent`, which destroys it; the caller does not delete it.
wxAuiToolBar* MainMenus::createFileToolbar(wxWindow* parent) {
    auto* bar = new wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_DEFAULT_STYLE);
    addTool(bar, cmd::kFileNewFile, "New File", wxART_NEW);
    // Only adds the arrow beside the button. A click on it arrives as a separate drop-down event,
    // and the menu to show has to come from that event's handler.
    bar->SetToolDropDown(windowId(cmd::kFileNewFile), true);
    addTool(bar, cmd::kOpen, "Open", wxART_FILE_OPEN);
    addTool(bar, cmd::kSave, "Save", wxART_FILE_SAVE);
    addTool(bar, cmd::kSaveAll, "Save All", wxART_FILE_SAVE_AS);
    // Realize lays out the tools added so far, so it has to come after the last of them; a tool
    // added later needs another call.
    bar->Realize();
    return bar;
}

wxAuiToolBar* MainMenus::createDebugToolbar(wxWindow* parent) {
    auto* bar = new wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_DEFAULT_STYLE);
    addTool(bar, cmd::kRun, "Run", wxART_GO_FORWARD);
    // Run gets an arrow like New File's, addressed by the mapped id because the bar knows its
    // tools by window id.
    bar->SetToolDropDown(windowId(cmd::kRun), true);
    addTool(bar, cmd::kExecuteAnt, "Execute Ant Script", wxART_EXECUTABLE_FILE);
    addTool(bar, cmd::kStopAnt, "Stop Ant", wxART_CROSS_MARK);
    bar->Realize();
    return bar;
}

wxAuiToolBar* MainMenus::createBuildToolbar(wxWindow* parent) {
    auto* bar = new wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_DEFAULT_STYLE);
    // Has the same picture as Execute Ant Script on the debug bar, so the label and tool tip tell
    // the two apart.
    addTool(bar, cmd::kCompileFile, "Compile File", wxART_EXECUTABLE_FILE);
    addTool(bar, cmd::kBuildProject, "Build Project", wxART_REDO);
    addTool(bar, cmd::kCancelBuild, "Cancel Build", wxART_DELETE);
    bar->Realize();
    return bar;
}

} // namespace talvor
