#pragma once

#include "ui/GotoLineRequest.h"
#include "ui/wx/ZemitDialog.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

// "Goto": the line to move the caret to, from 1 to the document's line count. OK with a text that
// is no line of the document says so and keeps the dialog open.
namespace talvor {

class DlgGotoLine : public ZemitDialog {
public:
    // line: the caret's line from 1; lineCount: the document's lines.
    DlgGotoLine(wxWindow* parent, int line, int lineCount);

    // The line chosen (from 1); meaningful after OK.
    int line() const { return line_; }
    wxTextCtrl* lineEdit() const { return edit_; }
    wxStaticText* promptText() const { return prompt_; }

private:
    void onOk(wxCommandEvent& event);

    GotoLineRequest request_;
    int line_;
    wxStaticText* prompt_;
    wxTextCtrl* edit_;
};

} // namespace talvor
