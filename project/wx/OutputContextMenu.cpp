/*
 * Builds a popup menu from the command table's output rows, asks the target which commands are
 * enabled, and waits for the choice. The command chosen is handed to the target's run function.
 */
#include "project/wx/OutputContextMenu.h"

#include "core/ResourceStrings.h"
#include "resources/CommandTable.h"

#include <wx/menu.h>
#include <wx/window.h>

#include <vector>

namespace talvor {

void OutputContextMenu::show(wxWindow& window, const wxPoint& screenPoint, const Target& target) {
    wxMenu menu;
    std::vector<Command> commands;
    for (const CommandRow* row : childRows(kMenuOutput)) {
        if (row->kind == CommandKind::Separator) {
            menu.AppendSeparator();
            continue;
        }
        const auto command = static_cast<Command>(row->id);
        // The menu's own ids: the choice is read back, not sent through the frame's commands.
        const int id = wxID_HIGHEST + 1 + static_cast<int>(commands.size());
        // Separators take no place in this list, so a command's index always matches its menu id.
        commands.push_back(command);
        menu.Append(id, wxString::FromUTF8(loadResourceString(row->labelId)));
        menu.Enable(id, !target.enabled || target.enabled(command));
    }
    const wxPoint at =
        screenPoint == wxDefaultPosition ? wxDefaultPosition : window.ScreenToClient(screenPoint);
    // The third command has the id wxID_HIGHEST + 3 and gives 2. A dismissed menu answers
    // wxID_NONE, which gives a negative number and runs nothing.
    const int chosen = window.GetPopupMenuSelectionFromUser(menu, at) - wxID_HIGHEST - 1;
    if (chosen >= 0 && chosen < static_cast<int>(commands.size()) && target.run)
        target.run(commands[static_cast<std::size_t>(chosen)]);
}

} // namespace talvor
