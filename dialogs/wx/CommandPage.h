#pragma once

#include "ui/wx/DlgWizardPane.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <functional>

// The Command page of the JDK and run profile editors: the command the profile runs (read-only
// while it is the built one) and "Custom Edit", which opens it for the user's own command. Escape
// here, even in the command's own lines, cancels the editor as its Cancel button does.
namespace talvor {

class CommandPage : public DlgWizardPane {
public:
    // onCustomEdit runs after a click toggled the box.
    CommandPage(wxWindow* parent, int editId, int boxId, const std::string& helpTopic,
                std::function<void()> onCustomEdit);

    wxTextCtrl* edit() const { return edit_; }
    wxCheckBox* box() const { return box_; }

private:
    void onCharHook(wxKeyEvent& event);

    wxTextCtrl* edit_;
    wxCheckBox* box_;
};

} // namespace talvor
