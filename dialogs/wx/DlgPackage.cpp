/*
 * Asks for a package name and a source folder, and shows the resulting path or the reason why
 * there is none. Each change of name or folder runs onNameOrFolderChanged, which works out the
 * path anew, sets valid_ and passes it to report_ if one is set. This pane creates no folder
 * itself.
 */
#include "dialogs/wx/DlgPackage.h"

#include "core/ResourceStrings.h"
#include "dialogs/NewPackagePath.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "resources/StringTable.h"

namespace talvor {

DlgPackage::DlgPackage(wxWindow* parent, AdmProject& project) : DlgWizardPane(parent), project_(project) {
    setCaption(wxString::FromUTF8(loadResourceString(resources::IDS_CREATE_NEW_PACKAGE)));
    setDescription(wxString::FromUTF8(loadResourceString(resources::IDS_CREATE_A_NEW_JAVA_PACKAGE)));
    setHelpTopic("CreatePackage.html");
    auto* nameLabel = new wxStaticText(this, 1237, "Package Name: ");
    auto* folderLabel = new wxStaticText(this, 1236, "Source Folder:");
    auto* pathLabel = new wxStaticText(this, 309, "Package path:");
    name_ = new wxTextCtrl(this, 1239);
    folders_ = new ZemitComboBox(this, 1238);
    path_ = new wxTextCtrl(this, 270, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    problem_ = new wxStaticText(this, wxID_ANY, wxString());
    problem_->SetForegroundColour(wxColour(180, 0, 0));
    setClientSizeDlu(300, 136);
    placeControlDlu(nameLabel, 4, 4, 76, 14, 3);
    placeControlDlu(folderLabel, 4, 20, 76, 14, 3);
    placeControlDlu(pathLabel, 4, 36, 76, 14, 3);
    placeControlDlu(name_, 80, 4, 214, 14, 7);
    placeControlDlu(folders_, 80, 20, 214, 12, 7);
    placeControlDlu(path_, 80, 36, 214, 12, 7);
    placeControlDlu(problem_, 80, 52, 214, 24, 7);
    // Rows are added in the order of the project's source roots, and selectedRoot relies on this
    // to turn a row number back into a root.
    for (const auto& root : project_.getSourceRoots())
        folders_->Append(wxString::FromUTF8(root->getPath()));
    if (!folders_->IsListEmpty())
        folders_->SetSelection(0);
    name_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { onNameOrFolderChanged(); });
    folders_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { onNameOrFolderChanged(); });
    // ChangeValue sends no text event, so the proposed name is first checked by the direct call at
    // the end of the constructor.
    name_->ChangeValue("newPackage");
    // The proposed name is chosen whole until it is edited, also after a click into it (as after Tab),
    // so that what is typed replaces it rather than adding to it.
    name_->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        // Waits until the text control has dealt with the click, which would otherwise undo the
        // selection by placing the caret.
        name_->CallAfter([this] {
            long from = 0;
            long to = 0;
            name_->GetSelection(&from, &to);
            // Equal ends mean that nothing is selected; a part marked by dragging is left as it
            // is.
            if (from == to && name_->GetValue() == "newPackage")
                name_->SelectAll();
        });
    });
    onNameOrFolderChanged();
}

// Null when no folder is chosen or the row lies beyond the roots, as in a project without any. The
// root still belongs to the project, so the caller must not delete it.
AdmSource* DlgPackage::selectedRoot() const {
    const int row = folders_->GetSelection();
    const auto& roots = project_.getSourceRoots();
    return row >= 0 && static_cast<std::size_t>(row) < roots.size() ? roots[row].get() : nullptr;
}

std::string DlgPackage::packageName() const {
    return name_->GetValue().utf8_string();
}

// An empty error is the only sign of success, so each failing case has to set a text. The missing
// root is tested first because the last branch reads its path.
void DlgPackage::onNameOrFolderChanged() {
    const AdmSource* root = selectedRoot();
    std::filesystem::path folder;
    std::string error;
    const std::string name = packageName();
    // The unnamed package is no folder to create.
    if (root == nullptr)
        error = "Choose a source folder.";
    else if (name.empty() || name == NewPackagePath::defaultPackageText())
        error = loadResourceString(resources::IDS_ERROR_PACKAGE_NAME_NOT_VALID);
    else
        NewPackagePath::folderFor(root->getPath(), name, folder, &error);
    valid_ = error.empty();
    // A path is shown only for a valid name; otherwise the field is cleared, so an old path never
    // stands beside an error.
    path_->ChangeValue(valid_ ? wxString::FromUTF8(folder.string()) : wxString());
    problem_->SetLabel(valid_ ? wxString() : wxString::FromUTF8(error));
    if (report_)
        report_(valid_);
}

} // namespace talvor
