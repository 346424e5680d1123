#include "dialogs/wx/OptionsNumberEdit.h"

#include "dialogs/ClampedNumber.h"
#include "ui/wx/NativeMinimum.h"
#include <algorithm>

namespace talvor {

OptionsNumberEdit::OptionsNumberEdit(DlgWizardPane* page, int editId, int spinId, int low, int high)
    : page_(page), edit_(new wxTextCtrl(page, editId, wxString())),
      spin_(
          new wxSpinButton(page, spinId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS)) {
    spin_->SetRange(low, high);
    // One Tab stop: the arrows step the number from the edit, and the spin is named by its label.
    spin_->DisableFocusFromKeyboard();
    edit_->Bind(wxEVT_KEY_DOWN, [this, low, high](wxKeyEvent& event) {
        const int code = event.GetKeyCode();
        if ((code != WXK_UP && code != WXK_DOWN) || event.HasAnyModifiers()) {
            event.Skip();
            return;
        }
        const int now =
            ClampedNumber::parse(edit_->GetValue().utf8_string(), low, high).value_or(spin_->GetValue());
        const int next = std::clamp(now + (code == WXK_UP ? 1 : -1), low, high);
        spin_->SetValue(next);
        edit_->SetValue(std::to_string(next));
        edit_->SetInsertionPointEnd();
    });
    spin_->Bind(wxEVT_SPIN,
                [this](wxSpinEvent& event) { edit_->SetValue(std::to_string(event.GetPosition())); });
    edit_->Bind(wxEVT_TEXT, [this, low, high](wxCommandEvent& event) {
        if (auto value = ClampedNumber::parse(edit_->GetValue().utf8_string(), low, high))
            spin_->SetValue(*value);
        event.Skip();
    });
}

void OptionsNumberEdit::place(int left, int top, int width, int height) {
    // GTK draws the spin's two buttons side by side: it needs room of its own beside the edit.
    page_->placeControlDlu(edit_, left, top, width, height, 3);
    page_->placeControlDlu(spin_, left + width + 2, top, kSpinWidth, height, 3);
    // The theme's spin keeps an entry beside its buttons, and is taller than a dialog line; given less
    // room than it needs, GTK warns at every measure. It gets what it asks for, centred on the edit.
    const wxRect placed = spin_->GetRect();
    const wxSize wanted = NativeMinimum::of(*spin_);
    if (placed.width < wanted.x || placed.height < wanted.y) {
        const int height = std::max(placed.height, wanted.y);
        page_->placeControl(spin_, placed.x, placed.y - (height - placed.height) / 2,
                            std::max(placed.width, wanted.x), height, 3);
    }
}

void OptionsNumberEdit::setText(const std::string& text) {
    edit_->ChangeValue(wxString::FromUTF8(text));
    if (auto value = ClampedNumber::parse(text, spin_->GetMin(), spin_->GetMax()))
        spin_->SetValue(*value);
}

std::string OptionsNumberEdit::text() const {
    return edit_->GetValue().utf8_string();
}

} // namespace talvor
