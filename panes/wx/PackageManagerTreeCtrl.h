#pragma once

#include <wx/treectrl.h>

#include <cstdint>
#include <functional>

// The tree of the class view, package view, Ant view and tag view: keypad * with Num Lock expands
// the first root and everything below it, keypad - collapses it (on the key's release; the key
// press keeps the control's own behaviour).
namespace talvor {

class PackageManagerTreeCtrl : public wxTreeCtrl {
public:
    PackageManagerTreeCtrl(wxWindow* parent, wxWindowID id,
                           long style = wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT);

    // Children first, then the item itself, when it has children.
    void expandSubtree(const wxTreeItemId& item, bool expand);
    // Orders the item's children with the comparison (node ids are the items' ids).
    void sortChildrenBy(const wxTreeItemId& item,
                        const std::function<int(std::uintptr_t, std::uintptr_t)>& compare);
    // Whether Num Lock is on; the system's state unless a test answers it.
    void setNumLockQuery(std::function<bool()> query) { numLock_ = std::move(query); }

protected:
    int OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second) override;

private:
    void onKeyUp(wxKeyEvent& event);

    std::function<int(std::uintptr_t, std::uintptr_t)> compare_;
    std::function<bool()> numLock_;
};

} // namespace talvor
