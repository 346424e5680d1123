/*
 * Expands, collapses and sorts parts of a tree control. A released keypad key starts
 * expandSubtree() at the first visible root, while sortChildrenBy() lends its comparison to
 * OnCompareItems() for the length of one sort.
 */
#include "panes/wx/PackageManagerTreeCtrl.h"

#include "platform/wx/ContextMenuKey.h"
#include "ui/wx/TreeExpanderImages.h"

#include <wx/utils.h>

namespace talvor {

PackageManagerTreeCtrl::PackageManagerTreeCtrl(wxWindow* parent, wxWindowID id, long style)
    : wxTreeCtrl(parent, id, wxDefaultPosition, wxDefaultSize, style) {
    if (style & wxTR_HAS_BUTTONS)
        TreeExpanderImages::apply(*this);
    Bind(wxEVT_KEY_UP, &PackageManagerTreeCtrl::onKeyUp, this);
    ContextMenuKey::watchTree(*this);
}

void PackageManagerTreeCtrl::expandSubtree(const wxTreeItemId& item, bool expand) {
    // In an empty tree onKeyUp() finds no valid item, and its call ends here.
    if (!item.IsOk())
        return;
    wxTreeItemIdValue cookie;
    // A child without children of its own is passed over, as it has nothing to open or close.
    for (wxTreeItemId child = GetFirstChild(item, cookie); child.IsOk(); child = GetNextChild(item, cookie))
        if (ItemHasChildren(child))
            expandSubtree(child, expand);
    if (!ItemHasChildren(item))
        return;
    if (expand)
        Expand(item);
    else
        Collapse(item);
}

void PackageManagerTreeCtrl::onKeyUp(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool numLock = numLock_ ? numLock_() : wxGetKeyState(WXK_NUMLOCK);
    if ((key == WXK_NUMPAD_MULTIPLY || key == WXK_NUMPAD_SUBTRACT) && numLock) {
        wxTreeItemId first = GetRootItem();
        // A hidden root cannot itself be expanded or collapsed, so its first child is taken; later
        // top-level items keep their state.
        if (first.IsOk() && HasFlag(wxTR_HIDE_ROOT)) {
            wxTreeItemIdValue cookie;
            first = GetFirstChild(first, cookie);
        }
        expandSubtree(first, key == WXK_NUMPAD_MULTIPLY);
        return;
    }
    event.Skip();
}

void PackageManagerTreeCtrl::sortChildrenBy(
    const wxTreeItemId& item, const std::function<int(std::uintptr_t, std::uintptr_t)>& compare) {
    compare_ = compare;
    SortChildren(item);
    // Cleared so that a later plain SortChildren() uses the control's own order again.
    compare_ = nullptr;
}

int PackageManagerTreeCtrl::OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second) {
    if (compare_)
        return compare_(reinterpret_cast<std::uintptr_t>(first.GetID()),
                        reinterpret_cast<std::uintptr_t>(second.GetID()));
    return wxTreeCtrl::OnCompareItems(first, second);
}

} // namespace talvor
