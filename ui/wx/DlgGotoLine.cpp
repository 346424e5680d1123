/*
 * Asks for a line number and leaves the rules to request_, which supplies the prompt, parses the
 * answer and words the message about the range.
 */
#include "ui/wx/DlgGotoLine.h"

#include "ui/wx/CMessageBoxDialog.h"

#include <wx/button.h>

namespace talvor {

// request_ is declared before line_, so it is ready when line_ takes its starting value from it.
DlgGotoLine::DlgGotoLine(wxWindow* parent, int line, int lineCount)
    : ZemitDialog(parent, "Goto", wxDEFAULT_DIALOG_STYLE), request_(line, lineCount), line_(request_.line()) {
    setHelpTopic("CodeEditing.html");
    prompt_ = new wxStaticText(this, 1060, wxString::FromUTF8(request_.prompt()));
    edit_ = new wxTextCtrl(this, 1059, wxString::Format("%d", line_));
    auto* ok = new wxButton(this, wxID_OK);
    auto* cancel = new wxButton(this, wxID_CANCEL);
    setClientSizeDlu(186, 52);
    placeControlDlu(prompt_, 7, 7, 172, 9, 3);
    placeControlDlu(edit_, 7, 18, 172, 12, 3);
    placeControlDlu(ok, 75, 34, 50, 14, 3);
    placeControlDlu(cancel, 129, 34, 50, 14, 3);
    setDefaultButton(ok);
    edit_->SetFocus();
    edit_->SelectAll();
    ok->Bind(wxEVT_BUTTON, &DlgGotoLine::onOk, this);
}

void DlgGotoLine::onOk(wxCommandEvent&) {
    auto chosen = request_.parse(edit_->GetValue().utf8_string());
    // A refused text leaves line_ as it was and selects the text again, so that typing replaces
    // it. The dialog ends just when parse gives a line.
    if (!chosen) {
        CMessageBoxDialog box(this, wxString::FromUTF8(request_.rangeMessage()), {}, PromptIcon::Exclamation,
                              MessageBoxButtons::Ok);
        box.ShowModal();
        edit_->SetFocus();
        edit_->SelectAll();
        return;
    }
    line_ = *chosen;
    endDialog(wxID_OK);
}

} // namespace talvor
