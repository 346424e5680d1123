/*
 * Puts the general settings on a page of check boxes, a folder path and two number fields. The
 * page works on values_, a copy taken from the settings: showValues writes it to the controls and
 * readControls brings it back. In between, edits live in the controls alone, so values_ is out of
 * date until readControls has run.
 */
#include "dialogs/wx/DlgOptionsGeneral.h"

#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "resources/StringTable.h"

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/stattext.h>

namespace talvor {

// The two number fields are members built with this page as parent, each with two control ids and
// a range from 0 to kMaxRecent; the other controls are created in the body.
DlgOptionsGeneral::DlgOptionsGeneral(wxWindow* parent, const CGlobalSetting& settings)
    : DlgOptionsBase(parent, loadResourceString(resources::IDS_GENERAL)),
      values_(GeneralOptions::fromSettings(settings)), path_(nullptr), startPage_(nullptr), docking_(nullptr),
      tabClose_(nullptr), silentReload_(nullptr), childToolbar_(nullptr),
      recentFiles_(this, 1167, 1169, 0, GeneralOptions::kMaxRecent),
      recentWorkspaces_(this, 1170, 1174, 0, GeneralOptions::kMaxRecent) {
    setHelpTopic("OptionGeneral.html");
    auto* pathLabel = new wxStaticText(this, 1058, "Default Path");
    path_ = new wxTextCtrl(this, 1008, wxString());
    auto* browse = new wxButton(this, 307, "...");
    startPage_ = new wxCheckBox(this, 257, "Show Start Page");
    docking_ = new wxCheckBox(this, 1217, "Use modified docking style");
    tabClose_ = new wxCheckBox(this, 1218, "Editor tab close buttons");
    silentReload_ = new wxCheckBox(this, 305, "Silently reload external modified files");
    childToolbar_ = new wxCheckBox(this, 1265, "Show Child Frame Toolbar");
    auto* filesLabel = new wxStaticText(this, 1172, "Maximum recent files");
    auto* workspacesLabel = new wxStaticText(this, 1177, "Maximum recent projects");

    placeControlDlu(pathLabel, 4, 6, 60, 10, 3);
    placeControlDlu(path_, 66, 4, 200, 13, 7);
    placeControlDlu(browse, 270, 3, 26, 15, 6);
    placeControlDlu(startPage_, 4, 24, 200, 10, 3);
    placeControlDlu(docking_, 4, 38, 200, 10, 3);
    placeControlDlu(tabClose_, 4, 52, 200, 10, 3);
    placeControlDlu(silentReload_, 4, 66, 200, 10, 3);
    placeControlDlu(childToolbar_, 4, 80, 200, 10, 3);
    placeControlDlu(filesLabel, 4, 98, 100, 10, 3);
    recentFiles_.place(108, 96, 30, 13);
    placeControlDlu(workspacesLabel, 4, 114, 100, 10, 3);
    recentWorkspaces_.place(108, 112, 30, 13);

    // The local button variable hides the method of the same name, hence the explicit this.
    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { this->browse(); });
    showValues();
}

// The dialog starts from an existing folder near the typed path, since the text may name one that
// is not there. Cancelling leaves the path alone; a chosen folder goes only into the text box and
// reaches values_ with the next readControls.
void DlgOptionsGeneral::browse() {
    const std::string start = getNearestExistingFolder(path_->GetValue().utf8_string());
    wxDirDialog dialog(this, wxString::FromUTF8(loadResourceString(resources::IDS_SELECT_THE_FOLDER)),
                       wxString::FromUTF8(start), wxDD_DEFAULT_STYLE | wxDD_NEW_DIR_BUTTON);
    if (dialog.ShowModal() == wxID_OK)
        path_->SetValue(dialog.GetPath());
}

// Each control read here has its counterpart in showValues; a new setting has to be added to both,
// or it is lost on one of the two ways.
void DlgOptionsGeneral::readControls() {
    values_.defaultPath = path_->GetValue().utf8_string();
    values_.showStartUpPage = startPage_->GetValue();
    values_.useZemitDockingStyle = docking_->GetValue();
    values_.enableTabCloseButton = tabClose_->GetValue();
    values_.silentReload = silentReload_->GetValue();
    values_.showChildFrameToolbar = childToolbar_->GetValue();
    // Both counts are passed on as text, just as typed, with no parsing or range check at this
    // point.
    values_.maxRecentFile = recentFiles_.text();
    values_.maxRecentWorkspace = recentWorkspaces_.text();
}

// Overwrites whatever the controls hold, so edits not yet taken by readControls are lost.
void DlgOptionsGeneral::showValues() {
    path_->ChangeValue(wxString::FromUTF8(values_.defaultPath));
    startPage_->SetValue(values_.showStartUpPage);
    docking_->SetValue(values_.useZemitDockingStyle);
    tabClose_->SetValue(values_.enableTabCloseButton);
    silentReload_->SetValue(values_.silentReload);
    childToolbar_->SetValue(values_.showChildFrameToolbar);
    recentFiles_.setText(values_.maxRecentFile);
    recentWorkspaces_.setText(values_.maxRecentWorkspace);
}

} // namespace talvor
