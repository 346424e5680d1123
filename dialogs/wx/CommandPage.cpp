/*
 * Builds a page with a read-only command field and a check box, and turns Escape into a click on
 * the surrounding dialog's Cancel button. The page does not change the field's read-only state
 * itself; a click on the box only runs the callback given to the constructor.
 */
#include "dialogs/wx/CommandPage.h"

#include "core/ResourceStrings.h"
#include "platform/wx/AccessibleName.h"
#include "resources/StringTable.h"

namespace talvor {

CommandPage::CommandPage(wxWindow* parent, int editId, int boxId, const std::string& helpTopic,
                         std::function<void()> onCustomEdit)
    : DlgWizardPane(parent) {
    setCaption(wxString::FromUTF8(loadResourceString(resources::IDS_COMMAND)));
    setHelpTopic(helpTopic);
    setClientSizeDlu(300, 200);
    edit_ = new wxTextCtrl(this, editId, wxString(), wxDefaultPosition, wxDefaultSize,
                           wxTE_MULTILINE | wxTE_READONLY);
    // Read by the page it shows: the command the profile runs.
    AccessibleName::set(*edit_, caption());
    box_ = new wxCheckBox(this, boxId, "Custom Edit");
    placeControlDlu(edit_, 4, 4, 292, 174, kKeepLeft | kKeepTop | kMoveRight | kMoveBottom);
    placeControlDlu(box_, 4, 182, 80, 14, kKeepLeft | kMoveBottom);
    // The callback is called without a test, so it must not be empty.
    box_->Bind(wxEVT_CHECKBOX, [onCustomEdit = std::move(onCustomEdit)](wxCommandEvent&) { onCustomEdit(); });
    // This event climbs from the focused control to its parents before the control handles the
    // key, so Escape is caught even inside the text field.
    Bind(wxEVT_CHAR_HOOK, &CommandPage::onCharHook, this);
}

void CommandPage::onCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_ESCAPE || event.HasAnyModifiers()) {
        event.Skip();
        return;
    }
    // The page has nothing of its own to cancel: the editor's Cancel runs, with its own rules.
    wxWindow* editor = wxGetTopLevelParent(this);
    wxWindow* cancel = editor != nullptr ? editor->FindWindow(wxID_CANCEL) : nullptr;
    if (cancel == nullptr) {
        event.Skip();
        return;
    }
    // Sent to the button itself; as a command event it also climbs to the dialog, so a handler
    // bound at either place can run.
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(cancel);
    cancel->ProcessWindowEvent(click);
}

} // namespace talvor
