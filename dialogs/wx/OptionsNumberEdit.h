#pragma once

#include "ui/wx/DlgWizardPane.h"

#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <string>

// A number edit of the Options pages with its spin buddy: the text stays as typed (the save checks
// and clamps it); the arrows step the number inside the range.
namespace talvor {

class OptionsNumberEdit {
public:
    static constexpr int kSpinWidth = 36;

    OptionsNumberEdit(DlgWizardPane* page, int editId, int spinId, int low, int high);

    // Places the edit (width in dialog units) and the spin at its right.
    void place(int left, int top, int width, int height);
    void setText(const std::string& text);
    std::string text() const;
    wxTextCtrl* edit() const { return edit_; }
    wxSpinButton* spin() const { return spin_; }

private:
    DlgWizardPane* page_;
    wxTextCtrl* edit_;
    wxSpinButton* spin_;
};

} // namespace talvor
