#pragma once

#include "ui/CommandRegistry.h"

#include <cstddef>
#include <string>

class wxMenu;

// The main frame's own commands: Open, Open Workspace, Exit, Maximized Edit, Restore Default Layout,
// the bookmark steps of the Search menu and the two recent lists, whose submenus are filled when
// their menu opens.
namespace talvor {

class CMainFrame;
class RecentList;
struct ShellContext;

class MainFrameCommands : public CommandArea {
public:
    MainFrameCommands(CMainFrame& frame, ShellContext& context);

    // A menu opens: a recent list in it shows the list as it is now.
    void menuOpened(wxMenu& menu);

private:
    void fillRecentMenu(wxMenu& menu, int firstId, int lastId, const RecentList& list, int max,
                        const std::string& emptyText);
    void openRecent(RecentList& list, std::size_t index, bool workspace);

    CMainFrame& frame_;
    ShellContext& context_;
};

} // namespace talvor
