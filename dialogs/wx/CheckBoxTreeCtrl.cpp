/*
 * Gives a package tree check boxes by way of item state images. A click on the box and the Space
 * key both end in toggleItem, which asks the owner's callback for the new state, shows it and
 * announces the change to accessibility. What a toggle means is decided by the callback, not here.
 */
#include "dialogs/wx/CheckBoxTreeCtrl.h"

#include "dialogs/InterfaceTreeModel.h"
#include "dialogs/wx/WizardPictures.h"
#include "ui/wx/AccessibleParts.h"
#include "ui/wx/AccessibleWindows.h"

namespace talvor {

CheckBoxTreeCtrl::CheckBoxTreeCtrl(wxWindow* parent, wxWindowID id, Toggle toggle)
    : PackageManagerTreeCtrl(parent, id,
                             wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE),
      toggle_(std::move(toggle)) {
    AssignStateImageList(makeCheckStateImages());
    AccessibleParts::markChecks(*this, InterfaceTreeModel::kChecked, InterfaceTreeModel::kUnchecked);
    Bind(wxEVT_LEFT_DOWN, &CheckBoxTreeCtrl::onLeftDown, this);
    Bind(wxEVT_TREE_KEY_DOWN, &CheckBoxTreeCtrl::onKeyDown, this);
}

void CheckBoxTreeCtrl::toggleItem(const wxTreeItemId& item) {
    // The item is invalid when Space is pressed with nothing focused, and calling an empty
    // std::function would throw.
    if (!item.IsOk() || !toggle_)
        return;
    if (const int state = toggle_(item); state != 0) {
        SetItemState(item, state);
        AccessibleWindows::checksChanged(this);
    }
}

void CheckBoxTreeCtrl::onLeftDown(wxMouseEvent& event) {
    int flags = 0;
    const wxTreeItemId item = HitTest(event.GetPosition(), flags);
    if (item.IsOk() && (flags & wxTREE_HITTEST_ONITEMSTATEICON) != 0) {
        toggleItem(item);
        // Without Skip the press ends here; clicks elsewhere on the item go on to the tree's own
        // handling.
        return;
    }
    event.Skip();
}

void CheckBoxTreeCtrl::onKeyDown(wxTreeEvent& event) {
    if (event.GetKeyCode() == WXK_SPACE) {
        toggleItem(GetFocusedItem());
        return;
    }
    event.Skip();
}

} // namespace talvor
