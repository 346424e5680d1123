#pragma once

#include "panes/wx/PackageManagerTreeCtrl.h"

#include <functional>

// A package tree whose items may carry a check box: the item's state image, 8 checked and 9
// unchecked. A click on the box (or Space on the selected item) asks the owner for the new state.
namespace talvor {

class CheckBoxTreeCtrl : public PackageManagerTreeCtrl {
public:
    // Answers the item's new state; 0 leaves an item without a box as it is.
    using Toggle = std::function<int(const wxTreeItemId&)>;

    CheckBoxTreeCtrl(wxWindow* parent, wxWindowID id, Toggle toggle);

    // What a click on the item's box does.
    void toggleItem(const wxTreeItemId& item);

private:
    void onLeftDown(wxMouseEvent& event);
    void onKeyDown(wxTreeEvent& event);

    Toggle toggle_;
};

} // namespace talvor
