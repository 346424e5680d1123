#pragma once

#include "dialogs/SyntaxOptions.h"
#include "dialogs/wx/DlgOptionsBase.h"
#include "dialogs/wx/OptionsNumberEdit.h"

#include "ui/wx/CColorStatic.h"
#include "ui/wx/CComboBoxBold.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/listbox.h>

// The Syntax page: the colours and flags of each text style of each document type, one face and
// size for all of them, and a sample in the chosen look. Edits stay in the page's working copy. The
// face list shows the monospaced faces in bold; a typed face is taken only when it is one of them.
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
    CComboBoxBold* faces() const { return faces_; }
    OptionsNumberEdit& size() { return size_; }
    CColorStatic* sample() const { return sample_; }

    // The sample in the current style's look.
    void refreshSample();

private:
    // Scrolls the list to the chosen style.
    void showChosenStyle();
    void fillStyles();
    void showStyle();
    void fillFaces();
    void showFace(const std::string& face);
    // The face the box names when the list has it and it is monospaced or was picked from the
    // list; else the face the styles have (shown again in the box).
    std::string chosenFace();
    void faceToType();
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
    CComboBoxBold* faces_;
    OptionsNumberEdit size_;
    CColorStatic* sample_;
    // The face given to the styles last, and the text last picked from the list.
    std::string appliedFace_;
    wxString picked_;
};

} // namespace talvor
