#pragma once

#include "project/model/UserPrompter.h"
#include "ui/MessageBoxCodes.h"

#include <wx/checkbox.h>
#include <wx/dialog.h>

// Every message box of the program: an icon, the text, a button set (Yes, No and "No to all"
// among them) with a default button, and an optional check box. ShowModal answers a
// MessageBoxAnswer; Esc and the close box answer Cancel, else No, else OK.
namespace talvor {

class CMessageBoxDialog : public wxDialog {
public:
    // owner nullptr: defaultOwner(). defaultIndex: the button that Enter presses, from the left.
    CMessageBoxDialog(wxWindow* owner, const wxString& text, const wxString& caption, PromptIcon icon,
                      MessageBoxButtons buttons, int defaultIndex = 0, const wxString& checkBoxLabel = {},
                      bool checked = false);

    bool isChecked() const { return checkBox_ != nullptr && checkBox_->IsChecked(); }
    MessageBoxButtons buttons() const { return buttons_; }
    // The button of the answer; nullptr when the set has none.
    wxWindow* buttonOf(int answer) const;

    // Shown modally; while boxes are refused (the program is ending) it answers at once as Esc does.
    int ShowModal() override;
    // Closes an open box with the answer Esc gives.
    void dismiss();
    // The program is ending without questions: every box answers as Esc does, unseen.
    static void setRefusing(bool refusing);
    static bool refusing();

    // The active top-level window (never the start's splash picture, which goes by itself); else the
    // main window's last modal dialog; else the main window.
    static wxWindow* defaultOwner();
    // The message box shown last and still open (tests answer it); nullptr when none is.
    static CMessageBoxDialog* openBox();

    ~CMessageBoxDialog() override;

private:
    void answer(int code);
    int escapeAnswer() const;
    void onCharHook(wxKeyEvent& event);
    void onClose(wxCloseEvent& event);

    MessageBoxButtons buttons_;
    wxCheckBox* checkBox_ = nullptr;
};

// The button id of an answer (wx's standard ids, so the platform's keys work).
int buttonIdOfAnswer(int answer);

} // namespace talvor
