#include "ui/wx/TreePageKeys.h"

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/treectrl.h>

#include <algorithm>

namespace talvor {

namespace {

bool hiddenRoot(const wxTreeCtrl& tree, const wxTreeItemId& item) {
    return tree.HasFlag(wxTR_HIDE_ROOT) && item == tree.GetRootItem();
}

// The row shown after `item`: its first child when open, else the next sibling of it or of the
// nearest parent that has one.
wxTreeItemId rowAfter(const wxTreeCtrl& tree, const wxTreeItemId& item) {
    if (tree.IsExpanded(item) || hiddenRoot(tree, item)) {
        wxTreeItemIdValue cookie;
        if (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk())
            return child;
    }
    for (wxTreeItemId at = item; at.IsOk(); at = tree.GetItemParent(at)) {
        if (wxTreeItemId next = tree.GetNextSibling(at); next.IsOk())
            return next;
    }
    return {};
}

// The row shown before `item`: the last open descendant of its previous sibling, else its parent.
wxTreeItemId rowBefore(const wxTreeCtrl& tree, const wxTreeItemId& item) {
    wxTreeItemId at = tree.GetPrevSibling(item);
    if (!at.IsOk()) {
        const wxTreeItemId parent = tree.GetItemParent(item);
        return parent.IsOk() && !hiddenRoot(tree, parent) ? parent : wxTreeItemId();
    }
    while (tree.IsExpanded(at) && tree.GetChildrenCount(at, false) > 0)
        at = tree.GetLastChild(at);
    return at;
}

wxTreeItemId firstRow(const wxTreeCtrl& tree) {
    const wxTreeItemId root = tree.GetRootItem();
    if (!root.IsOk() || !tree.HasFlag(wxTR_HIDE_ROOT))
        return root;
    wxTreeItemIdValue cookie;
    return tree.GetFirstChild(root, cookie);
}

// The rows one page holds: those the tree shows at once, less the one kept in view.
int rowsPerPage(const wxTreeCtrl& tree, const wxTreeItemId& item) {
    wxRect rect;
    int height = tree.GetCharHeight() + 4;
    if (tree.GetBoundingRect(item, rect) && rect.height > 0)
        height = rect.height;
    return std::max(1, tree.GetClientSize().y / height - 1);
}

class PageKeyFilter : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_KEY_DOWN)
            return Event_Skip;
        auto* tree = dynamic_cast<wxTreeCtrl*>(event.GetEventObject());
        const auto& key = static_cast<wxKeyEvent&>(event);
        if (tree == nullptr || key.GetModifiers() != wxMOD_NONE)
            return Event_Skip;
        const int code = key.GetKeyCode();
        const bool down = code == WXK_PAGEDOWN || code == WXK_NUMPAD_PAGEDOWN;
        const bool up = code == WXK_PAGEUP || code == WXK_NUMPAD_PAGEUP;
        if (!down && !up)
            return Event_Skip;
        return TreePageKeys::page(*tree, down) ? Event_Processed : Event_Skip;
    }
};

} // namespace

bool TreePageKeys::page(wxTreeCtrl& tree, bool down) {
    wxTreeItemId from = tree.GetFocusedItem();
    if (!from.IsOk() || hiddenRoot(tree, from))
        from = firstRow(tree);
    if (!from.IsOk())
        return false;
    wxTreeItemId to = from;
    for (int step = rowsPerPage(tree, from); step > 0; --step) {
        const wxTreeItemId next = down ? rowAfter(tree, to) : rowBefore(tree, to);
        if (!next.IsOk())
            break;
        to = next;
    }
    if (tree.HasFlag(wxTR_MULTIPLE))
        tree.UnselectAll();
    tree.SelectItem(to);
    tree.SetFocusedItem(to);
    tree.EnsureVisible(to);
    return true;
}

void TreePageKeys::install() {
    static PageKeyFilter* filter = nullptr; // lives as long as the program
    if (filter != nullptr)
        return;
    filter = new PageKeyFilter;
    wxEvtHandler::AddFilter(filter);
}

} // namespace talvor
