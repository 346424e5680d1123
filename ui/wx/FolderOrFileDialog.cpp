/*
 * Lets the user pick an existing folder or file from a tree or by typing. The edit box holds the
 * only value that counts: tree selections are copied into it, and OnOK reads it alone. The OK
 * button and activating a file in the tree both end in OnOK.
 */
#include "ui/wx/FolderOrFileDialog.h"

#include "core/ResourceStrings.h"
#include "resources/StringTable.h"
#include "ui/wx/WxUserPrompter.h"

#include <wx/button.h>

#include <filesystem>

namespace talvor {

namespace {

// Sums of anchored sides: 12 is right and bottom, 13 adds left, 15 adds top.
constexpr int kAllSides = 15;
constexpr int kBottomRight = 12;
constexpr int kBottomWide = 13;

} // namespace

FolderOrFileDialog::FolderOrFileDialog(wxWindow* parent, const wxString& title,
                                       const std::string& startFolder, UserPrompter* prompter)
    : ZemitDialog(parent, title), prompter_(prompter) {
    tree_ = new wxGenericDirCtrl(this, wxID_ANY, wxString::FromUTF8(startFolder), wxDefaultPosition,
                                 wxDefaultSize, wxDIRCTRL_SHOW_FILTERS | wxDIRCTRL_3D_INTERNAL,
                                 "Archive Files(*.jar;*.zip)|*.jar;*.zip|All Files(*)|*");
    edit_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(startFolder));
    auto* ok = new wxButton(this, wxID_OK);
    auto* cancel = new wxButton(this, wxID_CANCEL);
    setClientSizeDlu(220, 220);
    placeControlDlu(tree_, 4, 4, 212, 176, kAllSides);
    placeControlDlu(edit_, 4, 184, 212, 12, kBottomWide);
    placeControlDlu(ok, 112, 202, 50, 14, kBottomRight);
    placeControlDlu(cancel, 166, 202, 50, 14, kBottomRight);
    setDefaultButton(ok);
    tree_->Bind(wxEVT_DIRCTRL_SELECTIONCHANGED, [this](wxTreeEvent& event) {
        event.Skip();
        const wxString chosen = tree_->GetPath();
        // A selection without a path must not wipe out what was typed.
        if (!chosen.empty())
            edit_->ChangeValue(chosen);
    });
    tree_->Bind(wxEVT_DIRCTRL_FILEACTIVATED, [this](wxTreeEvent&) {
        edit_->ChangeValue(tree_->GetPath());
        OnOK();
    });
    // The event is not skipped, so the stock OK handling cannot close the dialog when OnOK refuses
    // the path.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); });
    // Once the dialog has its size, the start folder is scrolled into view.
    CallAfter([this] {
        wxTreeCtrl* tree = tree_->GetTreeCtrl();
        if (const wxTreeItemId start = tree->GetSelection(); start.IsOk())
            tree->ScrollTo(start);
    });
}

bool FolderOrFileDialog::OnOK() {
    const std::string chosen = edit_->GetValue().Strip(wxString::both).utf8_string();
    // With an error code exists() does not throw; a path that cannot be examined counts as not
    // found. Outer blanks are stripped first, so " /tmp/a.jar " is checked as "/tmp/a.jar".
    std::error_code error;
    if (chosen.empty() || !std::filesystem::exists(chosen, error)) {
        const std::string message = formatResourceString(resources::IDS_ERROR_1_NOT_FOUND, {chosen});
        if (prompter_ != nullptr)
            prompter_->inform(message, PromptIcon::Error);
        else
            WxUserPrompter(this).inform(message, PromptIcon::Error);
        edit_->SetFocus();
        return false;
    }
    // Set only for an accepted path, and before the dialog ends, so the caller can read it
    // afterwards.
    path_ = chosen;
    endDialog(wxID_OK);
    return true;
}

} // namespace talvor
