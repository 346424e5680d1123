#pragma once

#include "dialogs/EditorOptions.h"
#include "dialogs/wx/DlgOptionsBase.h"
#include "dialogs/wx/OptionsNumberEdit.h"

#include <wx/checkbox.h>
#include <wx/clrpicker.h>

// The Editor page: tab and indent widths, tabs or spaces, smart keys, folds collapsed at opening
// and the current-line and breakpoint colours.
namespace talvor {

class DlgOptionsEditor : public DlgOptionsBase {
public:
    DlgOptionsEditor(wxWindow* parent, const CGlobalSetting& settings);

    OptionsPageValues& values() override { return values_; }
    EditorOptions& editor() { return values_; }
    void readControls() override;
    void showValues() override;
    // What the save stored: a number typed beyond its range shows as the range's end.
    void afterSave() override { showValues(); }

    OptionsNumberEdit& tabWidth() { return tabWidth_; }
    OptionsNumberEdit& indentWidth() { return indentWidth_; }
    wxCheckBox* useSpace() const { return useSpace_; }

private:
    void enableIndent();

    EditorOptions values_;
    OptionsNumberEdit tabWidth_;
    OptionsNumberEdit indentWidth_;
    wxCheckBox* useSpace_;
    wxCheckBox* backspaceUnindent_;
    wxCheckBox* smartIndent_;
    wxCheckBox* smartHome_;
    wxCheckBox* folds_[5];
    wxColourPickerCtrl* currentLine_;
    wxColourPickerCtrl* breakpoint_;
};

} // namespace talvor
