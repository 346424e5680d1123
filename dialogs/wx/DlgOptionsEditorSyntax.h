#pragma once

#include "dialogs/SyntaxOptions.h"
#include "dialogs/wx/DlgOptionsBase.h"
#include "dialogs/wx/OptionsNumberEdit.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

// The Syntax page: the colours and flags of each text style of each document type, one face and
// size for all of them, and a sample in the chosen look. Edits stay in the page's working copy.
namespace talvor {

class DlgOptionsEditorSyntax : public DlgOptionsBase {
public:
    DlgOptionsEditorSyntax(wxWindow* parent, const CGlobalSetting& settings);

    OptionsPageValues& values() override { return values_; }
    SyntaxOptions& syntax() { return values_; }
    void readControls() override;
    void showValues() override;

    // The document type and style the controls edit.
    void selectType(int documentTypeId);
    void selectStyle(int index);
    EditorTextStyle* currentStyle();

    wxChoice* languages() const { return languages_; }
    wxListBox* styleList() const { return styles_; }
    wxColourPickerCtrl* forePicker() const { return fore_; }
    wxColourPickerCtrl* backPicker() const { return back_; }
    wxComboBox* faces() const { return faces_; }
    OptionsNumberEdit& size() { return size_; }
    wxStaticText* sample() const { return sample_; }

    // The sample in the current style's look.
    void refreshSample();

private:
    void fillStyles();
    void showStyle();
    void faceAndSizeToAll();

    SyntaxOptions values_;
    int currentType_ = 0;
    int currentStyle_ = -1;
    wxChoice* languages_;
    wxListBox* styles_;
    wxColourPickerCtrl* fore_;
    wxColourPickerCtrl* back_;
    wxCheckBox* bold_;
    wxCheckBox* italic_;
    wxCheckBox* underline_;
    wxComboBox* faces_;
    OptionsNumberEdit size_;
    wxStaticText* sample_;
};

} // namespace talvor
