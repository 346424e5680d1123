/*
 * Tells which text control has the focus by testing the focused window's type at the moment of the
 * call.
 */
#include "ui/wx/FocusedTextBox.h"

#include <wx/stc/stc.h>
#include <wx/window.h>

#include <wx/textentry.h>

namespace talvor {

wxWindow* FocusedTextBox::get() {
    wxWindow* focused = wxWindow::FindFocus();
    if (focused == nullptr)
        return nullptr;
    // Styled texts are text entries too.
    return dynamic_cast<wxTextEntryBase*>(focused) != nullptr ? focused : nullptr;
}

bool FocusedTextBox::otherThan(wxStyledTextCtrl& own) {
    wxWindow* box = get();
    if (box == nullptr || box == &own)
        return false;
    auto* styled = dynamic_cast<wxStyledTextCtrl*>(box);
    // Split panes are separate controls over one document, so the document pointers decide, not
    // the windows.
    return styled == nullptr || styled->GetDocPointer() != own.GetDocPointer();
}

} // namespace talvor
