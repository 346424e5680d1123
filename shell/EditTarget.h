#pragma once

// The Edit menu's commands.
namespace talvor {

enum class EditCommand { Copy, Cut, Paste, Delete, SelectAll };

// A text window the Edit commands reach directly: an editor view or an output pane's text.
class EditTarget {
public:
    virtual ~EditTarget() = default;
    virtual void runEdit(EditCommand command) = 0;
    // The window's own rule for enabling the command.
    virtual bool canEdit(EditCommand command) const = 0;
};

} // namespace talvor
