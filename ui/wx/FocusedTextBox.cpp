#include "ui/wx/FocusedTextBox.h"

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

bool FocusedTextBox::otherThan(const wxWindow* own) {
    const wxWindow* box = get();
    return box != nullptr && box != own;
}

} // namespace talvor
