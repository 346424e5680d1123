/*
 * Turns the menu key and Shift+F10 into the events a right click raises, so one menu handler
 * serves mouse and keyboard. The general watch() tests and consumes the key; the other two
 * functions pass it a callback that builds the event.
 */
#include "platform/wx/ContextMenuKey.h"

#include <wx/event.h>
#include <wx/treectrl.h>
#include <wx/window.h>

namespace talvor {

bool ContextMenuKey::isMenuKey(const wxKeyEvent& key) {
    const int code = key.GetKeyCode();
    return ((code == WXK_MENU || code == WXK_WINDOWS_MENU) && key.GetModifiers() == wxMOD_NONE) ||
           (code == WXK_F10 && key.GetModifiers() == wxMOD_SHIFT);
}

void ContextMenuKey::watch(wxWindow& window, std::function<void()> open) {
    window.Bind(wxEVT_KEY_DOWN, [open = std::move(open)](wxKeyEvent& event) {
        if (!isMenuKey(event)) {
            event.Skip();
            return;
        }
        open();
    });
}

void ContextMenuKey::watch(wxWindow& window) {
    watch(window, [&window] {
        wxContextMenuEvent request(wxEVT_CONTEXT_MENU, window.GetId(), wxDefaultPosition);
        request.SetEventObject(&window);
        window.GetEventHandler()->ProcessEvent(request);
    });
}

void ContextMenuKey::watchTree(wxTreeCtrl& tree) {
    watch(tree, [&tree] {
        wxTreeItemId item = tree.GetFocusedItem();
        if (!item.IsOk())
            item = tree.GetSelection();
        if (!item.IsOk())
            return;
        // Scrolled into view first, because a row outside the visible area may have no rectangle
        // to place the menu by.
        tree.EnsureVisible(item);
        wxTreeEvent request(wxEVT_TREE_ITEM_MENU, &tree, item);
        wxRect row;
        // Places the menu at the label's lower edge, one row height in: x 40 and height 20 give
        // 60.
        if (tree.GetBoundingRect(item, row, true))
            request.SetPoint(wxPoint(row.x + row.height, row.GetBottom()));
        tree.GetEventHandler()->ProcessEvent(request);
    });
}

} // namespace talvor
