/*
 * Gives every options page its caption, size and restore button.
 */
#include "dialogs/wx/DlgOptionsBase.h"

namespace talvor {

DlgOptionsBase::DlgOptionsBase(wxWindow* parent, const std::string& name)
    : DlgWizardPane(parent), name_(name) {
    setCaption(wxString::FromUTF8(name));
    setHelpTopic("OptionsSettings.html");
    setClientSizeDlu(300, 162);
    restore_ = new wxButton(this, kRestoreButton, "Restore to default");
    placeControlDlu(restore_, 216, 145, 80, 14, 12);
    restore_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { restoreDefaults(); });
}

// Reading the controls first keeps unsaved edits in any field that the record's own
// restoreDefaults leaves alone.
void DlgOptionsBase::restoreDefaults() {
    readControls();
    values().restoreDefaults();
    showValues();
    onRestored();
}

} // namespace talvor
