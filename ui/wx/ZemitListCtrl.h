#pragma once

#include "ui/wx/ZemitEventContainer.h"

#include <wx/listctrl.h>

// A report list that hands double-clicks and right-clicks to its owning dialog. The list's own
// double-click processing does not run; its right-click selection runs before the owner hears. The
// Menu key and Shift+F10 are a right click below the focused row (at the list's top, with none).
// Laid out as icons, the arrow keys, Home and End follow the items as they are drawn, and each move
// is told as the list's own moves are (focused, selected).
namespace talvor {

class ZemitListCtrl : public wxListCtrl {
public:
    ZemitListCtrl(wxWindow* parent, wxWindowID id, long style = wxLC_REPORT | wxLC_SINGLE_SEL);

    // nullptr: no callbacks. Not owned.
    void setOwner(ZemitEventContainer* owner) { owner_ = owner; }

    // The window that shows the items (and gets their mouse events).
    wxWindow* itemWindow();

private:
    void onDoubleClick(wxMouseEvent& event);
    void onRightDown(wxMouseEvent& event);
    void onMenuKey();
    void onKeyDown(wxKeyEvent& event);
    // Makes `row` the one focused and selected item.
    void moveTo(long row);

    ZemitEventContainer* owner_ = nullptr;
};

} // namespace talvor
