/*
 * Registers the main frame's commands: handlers run dialogs or call the frame, and update
 * functions work out enabled and checked states from the live workspace, documents and lists. Each
 * recent list owns a run of consecutive ids, and an id's distance from the first is the index of
 * its entry. menuOpened rewrites the list submenus from the current entries, and a chosen entry
 * comes back by its id to openRecent, which may change the list. Since handlers look the entry up
 * only when they run, an id whose entry has gone does nothing.
 */
#include "shell/wx/MainFrameCommands.h"

#include "core/ResourceStrings.h"
#include "editors/OpenDocumentRegistry.h"
#include "panes/wx/PanBookmark.h"
#include "project/settings/CGlobalSetting.h"
#include "project/workspace/AdmWorkspace.h"
#include "resources/CommandId.h"
#include "resources/StringTable.h"
#include "shell/PathOpenRules.h"
#include "shell/RecentList.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/DynamicMenus.h"
#include "shell/wx/FileCommands.h"
#include "shell/wx/ShellContext.h"
#include "ui/CommandIds.h"

#include <wx/filedlg.h>
#include <wx/menu.h>

#include <algorithm>

namespace talvor {

namespace {

// The commands' ids in the table.
namespace cmd {
constexpr unsigned kOpen = resources::kCmdOpen;
constexpr unsigned kOpenWorkspace = resources::kCmdOpenWorkspace;
constexpr unsigned kExit = resources::kCmdExit;
constexpr unsigned kMaximizedEdit = resources::kCmdMaximizedEdit;
constexpr unsigned kRestoreDefaultLayout = resources::kCmdRestoreDefaultLayout;
constexpr unsigned kRecentWorkspaceFirst = resources::kCmdRecentProjectFirst;
// Inclusive: the registration loop, the menu filler and the event test below all count this id as
// part of the list.
constexpr unsigned kRecentWorkspaceLast = 116;
constexpr unsigned kRecentFileFirst = resources::kCmdRecentFileFirst;
constexpr unsigned kRecentFileLast = resources::kCmdRecentFileLast;
constexpr unsigned kNextBookmark = resources::kCmdNextBookmark;
constexpr unsigned kPreviousBookmark = resources::kCmdPreviousBookmark;
constexpr unsigned kRemoveAllBookmarks = resources::kCmdRemoveAllBookmarks;
} // namespace cmd

// Builds a whole state for an update function; commands that are not toggles leave `checked` at
// false.
CommandState enabledWhen(bool enabled, bool checked = false) {
    CommandState state;
    state.enabled = enabled;
    state.checked = checked;
    return state;
}

} // namespace

MainFrameCommands::MainFrameCommands(CMainFrame& frame, ShellContext& context)
    : CommandArea(context.commands), frame_(frame), context_(context) {
    // An empty function object: the commands given it have no state rule of their own.
    const auto always = CommandRegistry::Update{};
    addCommand(
        cmd::kOpen,
        [this] {
            // Titled as the command, without the menu's "...".
            wxString title = wxString::FromUTF8(loadResourceString(resources::IDS_OPEN));
            // EndsWith writes the remaining text back only when the suffix matches, so "Open..."
            // becomes "Open" and a title without the dots stays as it is.
            title.EndsWith("...", &title);
            wxFileDialog dialog(&frame_, title, wxString::FromUTF8(context_.settings.getDefaultFolder()),
                                wxEmptyString,
                                "TALVOR Compatible Files (*.cpj;*.cws;*.java;*.jsp;*.html;*.htm;*.txt;*.xml)|"
                                "*.cpj;*.cws;*.java;*.jsp;*.html;*.htm;*.txt;*.xml|"
                                "TALVOR Documents (*.java;*.jsp;*.txt)|*.java;*.jsp;*.txt|"
                                "TALVOR Project/Workspaces (*.cpj,*.cws)|*.cpj;*.cws|ALL Files (*.*)|*",
                                wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
            if (dialog.ShowModal() == wxID_OK) {
                wxArrayString paths;
                dialog.GetPaths(paths);
                // The dialog allows several files, so each chosen path is opened in turn; projects
                // and workspaces picked here also go through openPath.
                for (const wxString& path : paths) {
                    frame_.openPath(path.utf8_string());
                }
            }
        },
        always);
    addCommand(
        cmd::kOpenWorkspace,
        [this] {
            wxFileDialog dialog(
                &frame_,
                wxString::FromUTF8(loadResourceString(resources::IDS_OPEN_EXISTING_PROJECT_WORKSPACE)),
                wxString::FromUTF8(context_.settings.getDefaultFolder()), wxEmptyString,
                "Text Files (*.cws,*.cpj)|*.cws;*.cpj", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
            if (dialog.ShowModal() == wxID_OK) {
                frame_.openWorkspaceFile(dialog.GetPath().utf8_string());
            }
        },
        always);
    addCommand(
        cmd::kExit, [this] { frame_.Close(); }, always);
    // The handler flips the frame's own flag and the update reads it back for the check mark, so
    // no second copy of the state can drift from it.
    addCommand(
        cmd::kMaximizedEdit, [this] { frame_.setMaximizedEdit(!frame_.isMaximizedEdit()); },
        [this](const UiState&) { return enabledWhen(true, frame_.isMaximizedEdit()); });
    // Passes the id of the layout in use, so it is that layout's default which is applied.
    addCommand(
        cmd::kRestoreDefaultLayout, [this] { frame_.applyDefaultLayout(frame_.layoutId()); }, always);
    // Search > Next, Previous and Remove All Bookmarks, served by the bookmark pane; an unnamed
    // document keeps its bookmarks itself until a save gives it a file, and in it Next and Previous
    // walk those.
    const auto withBookmarks = [this](const UiState&) {
        // Next and Previous look at the workspace's bookmarks and at the active document's own
        // ones only; the null test must come first, as there may be no workspace.
        return enabledWhen((frame_.workspace() != nullptr && !frame_.workspace()->getBookmarks().empty()) ||
                           context_.documents.hasOwnBookmarks(frame_.fileCommands().activeDocument()));
    };
    // Unlike the test above, this asks every open document. The list is kept in a local so that
    // begin and end surely belong to the same vector.
    const auto unnamedBookmarks = [this] {
        OpenDocumentRegistry& documents = context_.documents;
        std::vector<DocumentHost::DocumentId> all = documents.documents();
        return std::any_of(all.begin(), all.end(), [&documents](DocumentHost::DocumentId id) {
            return documents.hasOwnBookmarks(id);
        });
    };
    // Remove All clears the own bookmarks without naming a document, so one unnamed document in
    // the background is enough to enable it.
    const auto removeAll = [this, unnamedBookmarks](const UiState&) {
        return enabledWhen((frame_.workspace() != nullptr && !frame_.workspace()->getBookmarks().empty()) ||
                           unnamedBookmarks());
    };
    addCommand(
        cmd::kNextBookmark,
        [this] {
            // The active document gets the first chance: only when gotoOwnBookmark returns false
            // does the pane step through the workspace's bookmarks. The last argument is the
            // direction, true for next.
            if (!context_.documents.gotoOwnBookmark(frame_.fileCommands().activeDocument(), true))
                frame_.bookmarks()->gotoNextBookmark();
        },
        withBookmarks);
    addCommand(
        cmd::kPreviousBookmark,
        [this] {
            if (!context_.documents.gotoOwnBookmark(frame_.fileCommands().activeDocument(), false))
                frame_.bookmarks()->gotoPreviousBookmark();
        },
        withBookmarks);
    addCommand(
        cmd::kRemoveAllBookmarks,
        [this] {
            // Bookmarks live in two places, the unnamed documents and the pane, so both have to be
            // cleared.
            context_.documents.removeOwnBookmarks();
            frame_.bookmarks()->deleteAllBookmarks();
        },
        removeAll);
    // `id` is captured by value because the loop goes on changing it. The third id gives index 2,
    // and is enabled once the list holds at least 3 entries.
    for (unsigned id = cmd::kRecentWorkspaceFirst; id <= cmd::kRecentWorkspaceLast; ++id) {
        addCommand(
            id, [this, id] { openRecent(context_.recentWorkspaces, id - cmd::kRecentWorkspaceFirst, true); },
            [this, id](const UiState&) {
                return enabledWhen(id - cmd::kRecentWorkspaceFirst <
                                   context_.recentWorkspaces.entries().size());
            });
    }
    // Same scheme as the workspace list, but the last argument, false, makes openRecent treat the
    // entry as a file.
    for (unsigned id = cmd::kRecentFileFirst; id <= cmd::kRecentFileLast; ++id) {
        addCommand(
            id, [this, id] { openRecent(context_.recentFiles, id - cmd::kRecentFileFirst, false); },
            [this, id](const UiState&) {
                return enabledWhen(id - cmd::kRecentFileFirst < context_.recentFiles.entries().size());
            });
    }
    // Items past the table's first of each recent list come to the registry from here.
    frame_.Bind(wxEVT_MENU, [&commands = context_.commands](wxCommandEvent& event) {
        // The handler is bound without an id and so sees the frame's menu events in general. They
        // carry window ids, which must be turned back into command ids before the range tests.
        const unsigned id = commandOfWindowId(event.GetId());
        if ((id > cmd::kRecentWorkspaceFirst && id <= cmd::kRecentWorkspaceLast) ||
            (id > cmd::kRecentFileFirst && id <= cmd::kRecentFileLast)) {
            commands.execute(id);
        } else {
            // Without Skip this handler would swallow every other menu command that reaches it.
            event.Skip();
        }
    });
}

void MainFrameCommands::menuOpened(wxMenu& menu) {
    // FindItem searches submenus too, so this already matches when the parent menu opens, before
    // the user gets to the list itself.
    if (menu.FindItem(windowIdOfCommand(cmd::kRecentWorkspaceFirst)) != nullptr) {
        fillRecentMenu(menu, cmd::kRecentWorkspaceFirst, cmd::kRecentWorkspaceLast, context_.recentWorkspaces,
                       context_.settings.maxRecentWorkspace,
                       loadResourceString(resources::IDS_RECENT_PROJECT));
    }
    if (menu.FindItem(windowIdOfCommand(cmd::kRecentFileFirst)) != nullptr) {
        fillRecentMenu(menu, cmd::kRecentFileFirst, cmd::kRecentFileLast, context_.recentFiles,
                       context_.settings.maxRecentFile, loadResourceString(resources::IDS_RECENT_FILE));
    }
}

// Rebuilds one recent list in place. The first item is relabelled and the others are appended
// after it, so the submenu can be found by its first id the next time a menu opens.
void MainFrameCommands::fillRecentMenu(wxMenu& opened, int firstId, int lastId, const RecentList& list,
                                       int max, const std::string& emptyText) {
    // The list lies in a submenu of the menu that opened: the entries go into the first one's menu.
    wxMenuItem* first = DynamicMenus::clearAfterPlaceholder(opened, firstId, lastId);
    if (first == nullptr) {
        return;
    }
    wxMenu& menu = *first->GetMenu();
    // The smallest of three limits: the entries there are, the setting, and the ids reserved. With
    // 12 entries, a max of 8 and 16 ids, 8 are shown.
    const int count =
        std::min<int>(static_cast<int>(list.entries().size()), std::min(max, lastId - firstId + 1));
    // Only the label changes here; whether the item is enabled follows from the command's update
    // function, which compares its index with the list's size.
    if (count == 0) {
        first->SetItemLabel(wxString::FromUTF8(emptyText));
        return;
    }
    first->SetItemLabel(
        wxString::Format("&1 %s", wxString::FromUTF8(RecentList::menuText(list.entries()[0]))));
    // Starts at 1 because entry 0 took the first item. Entry 1 gets id firstId + 1 and a label
    // starting with "&2", so the numbers shown count from one.
    for (int i = 1; i < count; ++i) {
        menu.Append(
            windowIdOfCommand(firstId + i),
            wxString::Format("&%d %s", i + 1, wxString::FromUTF8(RecentList::menuText(list.entries()[i]))));
    }
}

// Opens one entry. Files and workspaces treat the list differently: a file is taken off before it
// is opened, a workspace only after opening has failed.
void MainFrameCommands::openRecent(RecentList& list, std::size_t index, bool asWorkspace) {
    // The id can be executed whatever the list holds now, so the index is checked again here.
    if (index >= list.entries().size()) {
        return;
    }
    // A copy, not a reference: the entry is removed from the list below while the path is still
    // needed.
    const std::string path = list.entries()[index];
    if (!asWorkspace) {
        // The file leaves the list while it is open; closing its document puts it back on top.
        list.remove(path);
        frame_.openPath(path);
        return;
    }
    // The open workspace closes with its prompts first; a cancel there keeps it.
    if (!frame_.closeWorkspace()) {
        return;
    }
    const bool opened = frame_.openWorkspaceFile(path);
    // A failed workspace leaves the list only when its file is gone. One that exists but could not
    // be opened keeps its entry, so it can be tried again.
    if (!opened &&
        !PathOpenRules::isRegularFile(PathOpenRules::documentPath(path, PathOpenRules::isRegularFile))) {
        list.remove(path);
    }
}

} // namespace talvor
