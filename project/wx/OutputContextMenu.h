#pragma once

#include "resources/CommandId.h"

#include <functional>

class wxPoint;
class wxWindow;

// The context menu of the output panes and of the search results (the command table's output
// menu): Clear, the four edit commands and Select All. The pane says which of them it takes now and
// carries out the one chosen. UI thread only.
namespace talvor {

class OutputContextMenu {
public:
    // The commands, by their numbers in the command table.
    enum Command : unsigned {
        kClear = resources::kCmdOutputClear,
        kCopy = resources::kCmdOutputCopy,
        kCut = resources::kCmdOutputCut,
        kPaste = resources::kCmdOutputPaste,
        kDelete = resources::kCmdOutputDelete,
        kSelectAll = resources::kCmdOutputSelectAll,
    };
    struct Target {
        std::function<bool(Command)> enabled;
        std::function<void(Command)> run;
    };

    // Shows the menu at the point of a context-menu event (screen coordinates; the default position
    // for one from the keyboard) and runs the command chosen, if any.
    static void show(wxWindow& window, const wxPoint& screenPoint, const Target& target);
};

} // namespace talvor
