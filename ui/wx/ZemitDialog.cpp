#include "ui/wx/ZemitDialog.h"

#include "ui/wx/HelpOpener.h"

#include <wx/button.h>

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

void ZemitDialog::onCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_F1 && event.GetModifiers() == wxMOD_NONE) {
        showHelp();
        return;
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
