#pragma once

#include "ui/wx/ZemitEventContainer.h"

#include <wx/listctrl.h>

// A report list that hands double-clicks and right-clicks to its owning dialog. The list's own
// double-click processing does not run; its right-click selection runs before the owner hears. The
// keyboard's menu keys count as a right click under the chosen row.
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
    void menuByKeyboard();

    ZemitEventContainer* owner_ = nullptr;
};

} // namespace talvor
