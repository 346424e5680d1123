#include "ui/wx/ZemitListCtrl.h"

#include "platform/wx/ContextMenuKey.h"
#include "ui/IconLayoutKeys.h"

#include <optional>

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
    // The generic list moves Left and Right by a page of its column layout, which in icons is past the
    // last item: the keys go by the items' places instead.
    items->Bind(wxEVT_KEY_DOWN, &ZemitListCtrl::onKeyDown, this);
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

namespace {

std::optional<IconLayoutKeys::Key> layoutKey(int code) {
    switch (code) {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
        return IconLayoutKeys::Key::Left;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
        return IconLayoutKeys::Key::Right;
    case WXK_UP:
    case WXK_NUMPAD_UP:
        return IconLayoutKeys::Key::Up;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        return IconLayoutKeys::Key::Down;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
        return IconLayoutKeys::Key::Home;
    case WXK_END:
    case WXK_NUMPAD_END:
        return IconLayoutKeys::Key::End;
    default:
        return std::nullopt;
    }
}

} // namespace

void ZemitListCtrl::onKeyDown(wxKeyEvent& event) {
    const std::optional<IconLayoutKeys::Key> key = layoutKey(event.GetKeyCode());
    // Rows of a report, and extended selections by Shift or Ctrl, stay the list's own.
    if (!key || InReportView() || event.HasAnyModifiers() || GetItemCount() == 0) {
        event.Skip();
        return;
    }
    std::vector<IconLayoutKeys::Box> boxes;
    for (long row = 0; row < GetItemCount(); ++row) {
        wxRect rect;
        GetItemRect(row, rect, wxLIST_RECT_BOUNDS);
        boxes.push_back({rect.x, rect.y, rect.width, rect.height});
    }
    long current = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (current < 0)
        current = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    const int target = IconLayoutKeys::target(boxes, static_cast<int>(current), *key);
    if (target >= 0)
        moveTo(target);
}

void ZemitListCtrl::moveTo(long row) {
    const bool single = HasFlag(wxLC_SINGLE_SEL);
    for (long other = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); other >= 0;
         other = GetNextItem(other, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        if (other != row || !single)
            SetItemState(other, 0, wxLIST_STATE_SELECTED);
    }
    // The list tells the changes of state (focused, selected) as of its own moves.
    SetItemState(row, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED,
                 wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
    EnsureVisible(row);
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
