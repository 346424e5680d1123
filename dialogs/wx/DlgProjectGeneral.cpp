/*
 * Edits a project's name, path, output folder and web folder, with ProjectGeneralTexts holding the
 * strings and deciding which of them follow another. Typing goes from an edit into texts_; when
 * that reports a change to the followers, the page writes them back into their edits. The setters
 * go the other way: they write an edit, then read the edits into texts_. The getters return
 * texts_, so whoever writes an edit silently must call readControls() before relying on them.
 */
#include "dialogs/wx/DlgProjectGeneral.h"

#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "resources/StringTable.h"
#include "ui/wx/ResourceText.h"

#include <wx/dirdlg.h>

namespace talvor {

// Any type from 0 up counts as an existing project: 0 passes true, -1 passes false. The web row
// depends on the exact value 2.
DlgProjectGeneral::DlgProjectGeneral(wxWindow* parent, const std::string& defaultFolder, int projectType)
    : DlgWizardPane(parent), texts_(defaultFolder, projectType >= 0) {
    setCaption(getTitle());
    setDescription(resourceText(resources::IDS_TO_SPECIFY_BASIC_INFORMATION_OF));
    setHelpTopic("ProjectProp.html");
    setClientSizeDlu(300, 200);
    placeControlDlu(new wxStaticText(this, 1014, "Name"), 4, 8, 50, 10, kKeepLeft | kKeepTop);
    name_ = new wxTextCtrl(this, 1010);
    placeControlDlu(name_, 56, 6, 240, 13, kKeepLeft | kKeepTop | kMoveRight);
    placeControlDlu(new wxStaticText(this, 1013, "Path"), 4, 28, 50, 10, kKeepLeft | kKeepTop);
    path_ = new wxTextCtrl(this, 1012);
    placeControlDlu(path_, 56, 26, 220, 13, kKeepLeft | kKeepTop | kMoveRight);
    auto* pathBrowse = new wxButton(this, 1011, "...");
    placeControlDlu(pathBrowse, 280, 26, 16, 13, kKeepTop | kMoveRight);
    placeControlDlu(new wxStaticText(this, 205, "Output Path"), 4, 48, 50, 10, kKeepLeft | kKeepTop);
    // The user may put the classes anywhere; the follow rule stops once they type here.
    output_ = new wxTextCtrl(this, 200);
    placeControlDlu(output_, 56, 46, 220, 13, kKeepLeft | kKeepTop | kMoveRight);
    auto* outputBrowse = new wxButton(this, 203, "...");
    placeControlDlu(outputBrowse, 280, 46, 16, 13, kKeepTop | kMoveRight);
    webLabel_ = new wxStaticText(this, 1398, "Web");
    placeControlDlu(webLabel_, 4, 68, 50, 10, kKeepLeft | kKeepTop);
    web_ = new wxTextCtrl(this, 1394);
    placeControlDlu(web_, 56, 66, 220, 13, kKeepLeft | kKeepTop | kMoveRight);
    webBrowse_ = new wxButton(this, 331, "...");
    placeControlDlu(webBrowse_, 280, 66, 16, 13, kKeepTop | kMoveRight);
    // Without automatic resizing the label keeps the place the layout gave it when its text
    // changes.
    problem_ =
        new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    problem_->SetForegroundColour(wxColour(180, 0, 0));
    placeControlDlu(problem_, 4, 86, 292, 22, kKeepLeft | kKeepTop | kMoveRight);
    showWebControls(projectType == 2);

    // The edits start from texts_, so both sides agree before the first keystroke. The handlers
    // are bound after this.
    name_->ChangeValue(wxString::FromUTF8(texts_.name()));
    path_->ChangeValue(wxString::FromUTF8(texts_.path()));
    writeFollowers();
    path_->SetToolTip(path_->GetValue());
    output_->SetToolTip(output_->GetValue());

    // ChangeValue writes without a change notice, so only the user's typing arrives here.
    name_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        // True means the path was changed by the name; the output and web folders hang on the
        // path, so they are written as well.
        if (texts_.nameChanged(name_->GetValue().utf8_string())) {
            path_->ChangeValue(wxString::FromUTF8(texts_.path()));
            writeFollowers();
        }
    });
    // Followers are rewritten only if texts_ says so, but the tooltip changes with every edit, as
    // it shows the whole path.
    path_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (texts_.pathChanged(path_->GetValue().utf8_string()))
            writeFollowers();
        path_->SetToolTip(path_->GetValue());
    });
    // Typing here goes into texts_ and alters no other edit.
    output_->Bind(wxEVT_TEXT,
                  [this](wxCommandEvent&) { texts_.outputChanged(output_->GetValue().utf8_string()); });
    web_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { texts_.webChanged(web_->GetValue().utf8_string()); });
    pathBrowse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { browse(path_); });
    outputBrowse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { browse(output_); });
    webBrowse_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { browse(web_); });
}

wxString DlgProjectGeneral::getTitle() {
    return resourceText(resources::IDS_GENERAL);
}

// Takes both values from texts_, which must be up to date before the call. Writing with SetValue
// would send these texts to outputChanged() and webChanged() as if the user had typed them.
void DlgProjectGeneral::writeFollowers() {
    output_->ChangeValue(wxString::FromUTF8(texts_.output()));
    web_->ChangeValue(wxString::FromUTF8(texts_.web()));
    output_->SetToolTip(output_->GetValue());
}

// The name's handler does not run for ChangeValue, so the path does not follow a name set this
// way; it keeps what its edit holds. The other single setters work alike.
void DlgProjectGeneral::setProjectName(const std::string& name) {
    name_->ChangeValue(wxString::FromUTF8(name));
    readControls();
}

void DlgProjectGeneral::setProjectPath(const std::string& path) {
    path_->ChangeValue(wxString::FromUTF8(path));
    readControls();
}

void DlgProjectGeneral::setOutputPath(const std::string& path) {
    output_->ChangeValue(wxString::FromUTF8(path));
    readControls();
}

void DlgProjectGeneral::setWebPath(const std::string& path) {
    web_->ChangeValue(wxString::FromUTF8(path));
    readControls();
}

// texts_ is set first because writeFollowers() reads the output and web folders from it; in the
// other order it would write the old ones.
void DlgProjectGeneral::setAll(const std::string& name, const std::string& path, const std::string& output,
                               const std::string& web) {
    texts_.setAll(name, path, output, web);
    name_->ChangeValue(wxString::FromUTF8(name));
    path_->ChangeValue(wxString::FromUTF8(path));
    writeFollowers();
    path_->SetToolTip(path_->GetValue());
}

// Takes the edits as they stand, all four at once, so after a single setter the other three are
// read again too.
void DlgProjectGeneral::readControls() {
    texts_.readTexts(name_->GetValue().utf8_string(), path_->GetValue().utf8_string(),
                     output_->GetValue().utf8_string(), web_->GetValue().utf8_string());
}

// Changes visibility alone: the web edit keeps its text, and getWebPath() still returns it while
// the row is hidden.
void DlgProjectGeneral::showWebControls(bool show) {
    webLabel_->Show(show);
    web_->Show(show);
    webBrowse_->Show(show);
}

// The selection is made after the focus is given, so the next key replaces the path. The last call
// brings the end of a long path into view.
void DlgProjectGeneral::focusPath() {
    path_->SetFocus();
    path_->SelectAll();
    path_->ShowPosition(path_->GetLastPosition());
}

void DlgProjectGeneral::setProblem(const std::string& text) {
    const wxString label = wxString::FromUTF8(text);
    if (problem_->GetLabel() == label)
        return;
    // Wrap breaks the label's current text, so the text is set first. The width comes from the
    // recorded layout place; without a record the text stays unwrapped.
    problem_->SetLabel(label);
    // Broken into the lines its place holds.
    if (const UiRect* place = anchorLayout().recordOf(problem_))
        problem_->Wrap(place->width());
}

// Shared by the three browse buttons; edit is the control that gives the start folder and receives
// the chosen one.
void DlgProjectGeneral::browse(wxTextCtrl* edit) {
    readControls();
    const std::string start = getNearestExistingFolder(edit->GetValue().utf8_string());
    // The button for a new folder lets the user create a project or output folder that does not
    // exist yet.
    wxDirDialog dialog(this, resourceText(resources::IDS_SELECT_THE_FOLDER), wxString::FromUTF8(start),
                       wxDD_DEFAULT_STYLE | wxDD_NEW_DIR_BUTTON);
    // Cancel leaves the edit and its followers as they were.
    if (dialog.ShowModal() != wxID_OK)
        return;
    // SetValue notifies, so the path's followers follow and a browsed output or web stops following.
    edit->SetValue(dialog.GetPath());
}

} // namespace talvor
