#include "ui/wx/ZemitListCtrl.h"

#include "platform/wx/ContextMenuKey.h"

namespace talvor {

wxWindow* ZemitListCtrl::itemWindow() {
    // The generic list's item window is one of its children; its type is private to wx.
    for (wxWindow* child : GetChildren()) {
        if (static_cast<const void*>(child) == static_cast<const void*>(m_mainWin))
            return child;
    }
    return this;
}

ZemitListCtrl::ZemitListCtrl(wxWindow* parent, wxWindowID id, long style)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, style) {
    // The generic list gets its mouse events in its item window, not in itself.
    wxWindow* items = itemWindow();
    items->Bind(wxEVT_LEFT_DCLICK, &ZemitListCtrl::onDoubleClick, this);
    items->Bind(wxEVT_RIGHT_DOWN, &ZemitListCtrl::onRightDown, this);
    // The Menu key and Shift+F10 tell the owner as a right click below the focused row's label does.
    ContextMenuKey::watch(*this, [this] { onMenuKey(); });
}

void ZemitListCtrl::onMenuKey() {
    long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (row < 0)
        row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // With no row, at the top of the items, below the header.
    wxPoint point = ScreenToClient(itemWindow()->GetScreenPosition());
    wxRect rect;
    if (row >= 0) {
        EnsureVisible(row);
        if (GetItemRect(row, rect, wxLIST_RECT_LABEL))
            point = wxPoint(rect.x + rect.height, rect.GetBottom());
    }
    if (owner_ != nullptr)
        owner_->onListRightClick(0, point.x, point.y);
}

void ZemitListCtrl::onDoubleClick(wxMouseEvent&) {
    if (owner_ != nullptr)
        owner_->onListDoubleClick();
}

void ZemitListCtrl::onRightDown(wxMouseEvent& event) {
    event.Skip(); // the list selects the item under the mouse first
    wxPoint point = ScreenToClient(itemWindow()->ClientToScreen(event.GetPosition()));
    unsigned flags = static_cast<unsigned>(event.GetModifiers());
    CallAfter([this, flags, point] {
        // The dialog may have ended while the call waited: no menu over a window no longer shown.
        if (owner_ != nullptr && IsShownOnScreen())
            owner_->onListRightClick(flags, point.x, point.y);
    });
}

} // namespace talvor
