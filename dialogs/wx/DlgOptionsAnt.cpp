/*
 * Lets the user choose between the default Ant and a home folder, sets three flags, and shows the
 * version found for that choice. Changes to the radio buttons or the folder lead to checkAntHome,
 * which copies the controls into values_ and starts the check from there. The result goes into a
 * function-level static as well as the label, so a page created later can show it without a new
 * check.
 */
#include "dialogs/wx/DlgOptionsAnt.h"

#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "resources/StringTable.h"

#include <wx/button.h>
#include <wx/dirdlg.h>

namespace talvor {

namespace {

// The last check's label and tooltip in this run of the program.
struct LastCheck {
    wxString label;
    wxString tooltip;
};

// The static lives until the program ends, so the text outlasts the page that produced it.
LastCheck& lastCheck() {
    static LastCheck last;
    return last;
}

} // namespace

DlgOptionsAnt::DlgOptionsAnt(wxWindow* parent, const CGlobalSetting& settings, platform::UiPoster& ui)
    : DlgOptionsBase(parent, "Ant"), values_(AntOptions::fromSettings(settings)),
      check_(std::make_unique<AntVersionCheck>(ui)) {
    setHelpTopic("AntConfigure.html");
    // wxRB_GROUP starts a new radio group, and the next button joins it, so the two exclude each
    // other.
    defaultAnt_ = new wxRadioButton(this, 1338, "Default", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    userAnt_ = new wxRadioButton(this, 1339, "User Specified Home");
    home_ = new wxTextCtrl(this, 1340, wxString());
    browse_ = new wxButton(this, 1344, "...");
    auto* versionCaption = new wxStaticText(this, wxID_ANY, "Ant Version:  ");
    version_ =
        new wxStaticText(this, 1347, lastCheck().label, wxDefaultPosition, wxDefaultSize, wxST_ELLIPSIZE_END);
    version_->SetToolTip(lastCheck().tooltip);
    quiet_ = new wxCheckBox(this, 255, "-quiet, -q");
    verbose_ = new wxCheckBox(this, 1345, "-verbose, -v");
    keepGoing_ = new wxCheckBox(this, 137, "-keep-going, -k");

    placeControlDlu(defaultAnt_, 4, 4, 200, 10, 3);
    placeControlDlu(userAnt_, 4, 18, 200, 10, 3);
    placeControlDlu(home_, 14, 32, 252, 13, 7);
    placeControlDlu(browse_, 270, 31, 26, 15, 6);
    placeControlDlu(versionCaption, 14, 50, 50, 10, 3);
    placeControlDlu(version_, 66, 50, 230, 20, 7);
    placeControlDlu(quiet_, 4, 76, 200, 10, 3);
    placeControlDlu(verbose_, 4, 90, 200, 10, 3);
    placeControlDlu(keepGoing_, 4, 104, 200, 10, 3);

    defaultAnt_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        enableHome();
        checkAntHome();
    });
    userAnt_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        enableHome();
        checkAntHome();
    });
    // The text is remembered when the field gets the focus and compared when it loses it, so
    // passing through without an edit starts no check. Skip lets the control's own focus handling
    // go on.
    home_->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        homeAtFocus_ = home_->GetValue();
        event.Skip();
    });
    home_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        if (home_->GetValue() != homeAtFocus_)
            checkAntHome();
        event.Skip();
    });
    browse_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The typed folder may not exist, so the dialog opens at the nearest one that does.
        const std::string start = getNearestExistingFolder(home_->GetValue().utf8_string());
        wxDirDialog dialog(this, wxString::FromUTF8(loadResourceString(resources::IDS_SELECT_ANT_HOMES)),
                           wxString::FromUTF8(start), wxDD_DEFAULT_STYLE | wxDD_NEW_DIR_BUTTON);
        if (dialog.ShowModal() == wxID_OK)
            home_->ChangeValue(dialog.GetPath());
        checkAntHome();
    });
    // Comes last because it writes to controls that must all exist; it fills them without starting
    // a check.
    showValues();
}

void DlgOptionsAnt::enableHome() {
    home_->Enable(userAnt_->GetValue());
    browse_->Enable(userAnt_->GetValue());
}

// Reads the controls first, so the check uses what is on screen now, even if it has not been
// saved. The callback stores the result before it sets the label and tooltip from the stored copy.
void DlgOptionsAnt::checkAntHome() {
    readControls();
    check_->start(values_.antSettings(), [this](const AntVersionCheck::Result& result) {
        lastCheck() = {wxString::FromUTF8(result.label()), wxString::FromUTF8(result.tooltip())};
        version_->SetLabel(lastCheck().label);
        version_->SetToolTip(lastCheck().tooltip);
    });
}

// Setting radio buttons from code sends no wxEVT_RADIOBUTTON, so the check that a click would
// start has to be started here.
void DlgOptionsAnt::onRestored() {
    enableHome();
    checkAntHome();
}

void DlgOptionsAnt::readControls() {
    values_.useDefaultAnt = defaultAnt_->GetValue();
    values_.antHome = home_->GetValue().utf8_string();
    values_.quiet = quiet_->GetValue();
    values_.verbose = verbose_->GetValue();
    values_.keepgoing = keepGoing_->GetValue();
}

// Both radio buttons are set from the one flag, as opposites. enableHome must come after them,
// because it reads userAnt_.
void DlgOptionsAnt::showValues() {
    defaultAnt_->SetValue(values_.useDefaultAnt);
    userAnt_->SetValue(!values_.useDefaultAnt);
    home_->ChangeValue(wxString::FromUTF8(values_.antHome));
    quiet_->SetValue(values_.quiet);
    verbose_->SetValue(values_.verbose);
    keepGoing_->SetValue(values_.keepgoing);
    enableHome();
}

} // namespace talvor
