#include "ui/wx/ZemitDialog.h"

#include "ui/wx/HelpOpener.h"

#include <wx/button.h>
#include <wx/combo.h>

namespace talvor {

ZemitDialog::ZemitDialog(wxWindow* parent, const wxString& title, long style)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, style), layout_(*this) {
    Bind(wxEVT_SIZE, &ZemitDialog::onSize, this);
    Bind(wxEVT_CHAR_HOOK, &ZemitDialog::onCharHook, this);
}

void ZemitDialog::placeControl(wxWindow* control, int left, int top, int width, int height, int flags) {
    layout_.place(control, UiRect::fromSize(left, top, width, height), flags);
}

void ZemitDialog::placeControlDlu(wxWindow* control, int left, int top, int width, int height, int flags) {
    layout_.placeDlu(control, UiRect::fromSize(left, top, width, height), flags);
}

void ZemitDialog::setClientSizeDlu(int width, int height) {
    layout_.setClientSizeDlu(width, height);
}

bool ZemitDialog::setDefaultButton(wxWindow* button) {
    auto* pushButton = dynamic_cast<wxButton*>(button);
    if (pushButton == nullptr || wxGetTopLevelParent(pushButton) != this)
        return false;
    pushButton->SetDefault();
    return true;
}

bool ZemitDialog::showHelp() {
    openHelpTopic(helpTopic_);
    return true;
}

void ZemitDialog::onSize(wxSizeEvent&) {
    layout_.resized(GetClientSize());
    // The anchors place the controls: wx's own layout would stretch a lone child over the window.
    if (GetSizer() != nullptr)
        Layout();
}

namespace {

// A drop-down of the dialog whose list is open: the self-drawn ones leave the keys in their box, so
// the dialog hears the keys meant for the list.
wxComboCtrl* openDropDown(wxWindow& window) {
    if (auto* combo = dynamic_cast<wxComboCtrl*>(&window); combo != nullptr && combo->IsPopupShown())
        return combo;
    for (wxWindow* child : window.GetChildren()) {
        if (child->IsTopLevel())
            continue;
        if (wxComboCtrl* found = openDropDown(*child))
            return found;
    }
    return nullptr;
}

} // namespace

void ZemitDialog::onCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_F1 && event.GetModifiers() == wxMOD_NONE) {
        showHelp();
        return;
    }
    // Escape closes the innermost pop-up only: an open list, not the dialog with the edits in it.
    if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE) {
        if (wxComboCtrl* combo = openDropDown(*this)) {
            combo->Dismiss();
            return;
        }
    }
    event.Skip();
}

void ZemitDialog::endDialog(int code) {
    if (IsModal()) {
        EndModal(code);
    } else {
        SetReturnCode(code);
        Hide();
    }
}

} // namespace talvor
