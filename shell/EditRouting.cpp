/*
 * Sends an edit command to whatever has the focus: a text target, or the project tree with its own
 * clipboard operations. run() first asks isEnabled(), which also proves that the pointer for the
 * focus kind is not null.
 */
#include "shell/EditRouting.h"

namespace talvor {

bool EditRouting::isEnabled(const EditFocus& focus, EditCommand command) {
    switch (focus.kind) {
    case EditFocusKind::Editor:
    case EditFocusKind::TextBox:
        return focus.text != nullptr && focus.text->canEdit(command);
    case EditFocusKind::ProjectTree:
        if (focus.tree == nullptr)
            return false;
        // Answered without asking the tree, because run() passes this command on to the active
        // editor.
        if (command == EditCommand::SelectAll)
            return true;
        return focus.tree->canEdit(command);
    case EditFocusKind::None:
        break;
    }
    return false;
}

bool EditRouting::run(const EditFocus& focus, EditCommand command) {
    if (!isEnabled(focus, command))
        return false;
    // Past the check above, a focus other than the tree can only be an editor or text box with a
    // target.
    if (focus.kind != EditFocusKind::ProjectTree) {
        focus.text->runEdit(command);
        return true;
    }
    TreeClipboardTarget& tree = *focus.tree;
    switch (command) {
    case EditCommand::Copy:
        tree.copyToClipboard();
        // A plain copy ends an earlier cut, so its flag must not stay set.
        tree.clearCutFlag();
        return true;
    case EditCommand::Paste:
        tree.pasteFromClipboard();
        return true;
    case EditCommand::Cut:
        tree.cutSelection();
        return true;
    case EditCommand::Delete:
        tree.deleteSelection();
        return true;
    case EditCommand::SelectAll:
        // The tree has no text: Select All selects the active editor's text, if any.
        if (focus.activeView == nullptr)
            return false;
        focus.activeView->runEdit(EditCommand::SelectAll);
        return true;
    }
    return false;
}

} // namespace talvor
