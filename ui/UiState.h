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

    bool has(std::string_view flag) const { return flags.find(flag) != flags.end(); }
};

} // namespace talvor
