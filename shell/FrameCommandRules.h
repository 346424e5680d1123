#pragma once

#include "ui/CommandState.h"
#include "ui/UiState.h"

#include <functional>
#include <vector>

// When the main frame's File, Build and Run commands are enabled and what their menu texts say, as
// read from the UI state. The handlers live with the frame; these rules need no window.
namespace talvor {

class FrameCommandRules {
public:
    // The commands that have a rule here.
    static const std::vector<unsigned>& commands();
    static bool has(unsigned id);
    // The state of a command of commands(); disabled for any other.
    static CommandState state(unsigned id, const UiState& ui);
    // The registry's update of a command: its rule here.
    static std::function<CommandState(const UiState&)> update(unsigned id);
    // The update of a command whose dialog does not exist yet: shown, disabled.
    static CommandState disabled(const UiState& ui);

    // Save (32973), Save As (32986) and Close (33183): the tree's selection decides while the tree
    // has the focus, else the active document.
    static CommandState save(const UiState& ui);
    static CommandState saveAs(const UiState& ui);
    static CommandState close(const UiState& ui);
    // Execute (33078) and the Run button (33028).
    static CommandState execute(const UiState& ui);
    static CommandState compileFile(const UiState& ui);
};

} // namespace talvor
