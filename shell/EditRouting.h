#pragma once

#include "shell/EditTarget.h"
#include "shell/TreeClipboardTarget.h"

// Copy, Cut, Paste, Delete and Select All go to the window with the keyboard focus: an editor view,
// any other text box (an output pane, a tree's label editor, the find box, a dialog's field) or the
// project tree; with the focus anywhere else they are disabled.
namespace talvor {

enum class EditFocusKind { Editor, ProjectTree, TextBox, None };

struct EditFocus {
    EditFocusKind kind = EditFocusKind::None;
    // The focused editor view or text box (kind Editor or TextBox).
    EditTarget* text = nullptr;
    // The project tree (kind ProjectTree).
    TreeClipboardTarget* tree = nullptr;
    // The active window's editor view, which Select All in the tree selects; may be null.
    EditTarget* activeView = nullptr;
};

class EditRouting {
public:
    static bool isEnabled(const EditFocus& focus, EditCommand command);
    // Runs the command where the focus is; false when nothing took it.
    static bool run(const EditFocus& focus, EditCommand command);
};

} // namespace talvor
