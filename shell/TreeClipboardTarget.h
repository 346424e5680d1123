#pragma once

#include "shell/EditTarget.h"

// The project tree as the Edit commands reach it: its own clipboard of items and the project
// pane's Cut and Delete.
namespace talvor {

class TreeClipboardTarget {
public:
    virtual ~TreeClipboardTarget() = default;
    virtual void copyToClipboard() = 0;
    // A Copy after a Cut is no move any more.
    virtual void clearCutFlag() = 0;
    virtual void pasteFromClipboard() = 0;
    virtual void cutSelection() = 0;
    virtual void deleteSelection() = 0;
    // The project pane's rule for enabling the command.
    virtual bool canEdit(EditCommand command) const = 0;
};

} // namespace talvor
