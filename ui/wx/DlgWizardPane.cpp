/*
 * Gives a page its own anchor layout: the place methods record controls in it, and each size event
 * moves them to fit the new client size.
 */
#include "ui/wx/DlgWizardPane.h"

#include "ui/wx/HelpOpener.h"

namespace talvor {

DlgWizardPane::DlgWizardPane(wxWindow* parent) : wxPanel(parent, wxID_ANY), layout_(*this) {
    Bind(wxEVT_SIZE, &DlgWizardPane::onSize, this);
}

void DlgWizardPane::placeControl(wxWindow* control, int left, int top, int width, int height, int flags) {
    layout_.place(control, UiRect::fromSize(left, top, width, height), flags);
}

void DlgWizardPane::placeControlDlu(wxWindow* control, int left, int top, int width, int height, int flags) {
    layout_.placeDlu(control, UiRect::fromSize(left, top, width, height), flags);
}

void DlgWizardPane::setClientSizeDlu(int width, int height) {
    layout_.setClientSizeDlu(width, height);
}

// True whether or not the topic could be opened.
bool DlgWizardPane::showHelp() {
    openHelpTopic(helpTopic_);
    return true;
}

void DlgWizardPane::onSize(wxSizeEvent&) {
    // The event is not skipped, so wxPanel's own size handler does not run and a page with a sizer
    // must be laid out here.
    layout_.resized(GetClientSize());
    // The anchors place the controls: wx's own layout would stretch a lone child over the window.
    if (GetSizer() != nullptr)
        Layout();
}

} // namespace talvor
