/*
 * Collects a new project's name, folder and web folder. Typing a name rewrites the folder below
 * defaultFolder_ and refreshes the red problem line; the first change notice from the folder edit
 * ends that following for as long as the page lives. The getters read the controls at each call,
 * so there is no second copy of the texts to keep in step.
 */
#include "dialogs/wx/DlgProjectBasics.h"

#include "core/ResourceStrings.h"
#include "dialogs/JavaNames.h"

namespace talvor {

DlgProjectBasics::DlgProjectBasics(wxWindow* parent, std::string defaultFolder)
    : DlgWizardPane(parent), defaultFolder_(std::move(defaultFolder)) {
    setCaption(wxString::FromUTF8(loadResourceString(33641)));
    setDescription("Name the project and choose its folder.");
    setHelpTopic("CreateProjectGen.html");
    auto* nameLabel = new wxStaticText(this, wxID_ANY, "Project name");
    auto* folderLabel = new wxStaticText(this, wxID_ANY, "Project folder");
    name_ = new wxTextCtrl(this, 1041);
    folder_ = new wxTextCtrl(this, 1042);
    webLabel_ = new wxStaticText(this, 1398, "Web");
    web_ = new wxTextCtrl(this, 1394, "web");
    problem_ = new wxStaticText(this, wxID_ANY, wxString());
    problem_->SetForegroundColour(wxColour(180, 0, 0));
    setClientSizeDlu(300, 136);
    placeControlDlu(nameLabel, 4, 6, 70, 10, 3);
    placeControlDlu(name_, 76, 4, 220, 12, 7);
    placeControlDlu(folderLabel, 4, 22, 70, 10, 3);
    placeControlDlu(folder_, 76, 20, 220, 12, 7);
    placeControlDlu(webLabel_, 4, 38, 70, 10, 3);
    placeControlDlu(web_, 76, 36, 220, 12, 7);
    placeControlDlu(problem_, 4, 56, 292, 24, 7);
    // The problem line is refreshed on a change of the name, so a new page shows no complaint
    // although problem() already reports the empty name.
    name_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        // ChangeValue sends no text event. SetValue would run the folder's handler below, set
        // folderEdited_ and end the following after the first letter. With "/work" as the default
        // folder, " Shop " gives "/work/Shop".
        if (!folderEdited_)
            folder_->ChangeValue(wxString::FromUTF8(defaultFolder_ + "/" + name()));
        problem_->SetLabel(wxString::FromUTF8(problem()));
    });
    folder_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { folderEdited_ = true; });
    showWebControls(false);
}

std::string DlgProjectBasics::name() const {
    std::string text = name_->GetValue().utf8_string();
    // Trims blanks and tabs at both ends: in "  My App " first is 2 and the last kept character is
    // at 7, so 7 - 2 + 1 = 6 characters remain, "My App". A text of blanks alone gives an empty
    // name.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string DlgProjectBasics::folder() const {
    return folder_->GetValue().utf8_string();
}

std::string DlgProjectBasics::webFolder() const {
    return web_->GetValue().utf8_string();
}

// The web edit keeps its text while hidden, so webFolder() returns "web" even then; the caller has
// to know whether it applies.
void DlgProjectBasics::showWebControls(bool shown) {
    webLabel_->Show(shown);
    web_->Show(shown);
    web_->Enable(shown);
}

std::string DlgProjectBasics::problem() const {
    const std::string chosen = name();
    // Tested before the extension is added, since ".cpj" alone would no longer look empty.
    if (chosen.empty())
        return loadResourceString(33476);
    // The check covers the whole file name: for "Shop" it is given "Shop.cpj".
    if (!JavaNames::isSafeFileName(chosen + ".cpj"))
        return "\"" + chosen + "\" cannot be a file name.";
    return {};
}

} // namespace talvor
