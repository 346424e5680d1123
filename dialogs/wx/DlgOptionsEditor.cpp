/*
 * Shows the editor's indentation, folding and highlight colour settings and copies them between
 * the controls and an EditorOptions record. The constructor loads the record from the settings,
 * lays out the controls and fills them through showValues; readControls goes the other way.
 * Nothing here writes to the settings. The five folding boxes are handled by position, so their
 * order must agree in the constructor, readControls and showValues.
 */
#include "dialogs/wx/DlgOptionsEditor.h"

#include "core/ResourceStrings.h"
#include "dialogs/wx/OptionsColour.h"
#include "platform/wx/AccessibleName.h"
#include "resources/StringTable.h"

#include <wx/statbox.h>
#include <wx/stattext.h>

namespace talvor {

DlgOptionsEditor::DlgOptionsEditor(wxWindow* parent, const CGlobalSetting& settings)
    : DlgOptionsBase(parent, loadResourceString(resources::IDS_EDITOR)),
      values_(EditorOptions::fromSettings(settings)),
      tabWidth_(this, 1061, 1179, 0, EditorOptions::kMaxWidth),
      indentWidth_(this, 1062, 1178, 0, EditorOptions::kMaxWidth) {
    setHelpTopic("OptionEditor.html");
    auto* tabLabel = new wxStaticText(this, 1080, "Tab Width");
    auto* indentLabel = new wxStaticText(this, 1081, "Indent Width");
    useSpace_ = new wxCheckBox(this, 1063, "Insert space instead of tab");
    backspaceUnindent_ = new wxCheckBox(this, 1064, "Backspace unindent");
    smartIndent_ = new wxCheckBox(this, 1332, "Smart indent by Tab");
    smartHome_ = new wxCheckBox(this, 1333, "Use smart Home");
    auto* foldGroup = new wxStaticBox(this, 1250, "Folding collapse by default");
    // Ids and labels are paired by index, and the same order is used for the fold fields in
    // readControls and showValues. A new box needs an entry in each of these lists and a higher
    // loop limit.
    const int foldIds[] = {260, 1251, 1252, 1253, 1254};
    const char* foldLabels[] = {"Methods", "Inner Classes", "Imports", "Javadoc Comments", "Comments"};
    for (int i = 0; i < 5; ++i)
        folds_[i] = new wxCheckBox(this, foldIds[i], foldLabels[i]);
    auto* currentLabel = new wxStaticText(this, 1349, "Current line highlight");
    auto* breakpointLabel = new wxStaticText(this, 1351, "Breakpoint highlight");
    currentLine_ = new wxColourPickerCtrl(this, 1350);
    breakpoint_ = new wxColourPickerCtrl(this, 1352);
    // A colour picker has no label text of its own, so it takes the text beside it as its
    // accessible name.
    AccessibleName::set(*currentLine_, currentLabel->GetLabel());
    AccessibleName::set(*breakpoint_, breakpointLabel->GetLabel());

    placeControlDlu(tabLabel, 4, 6, 50, 10, 3);
    tabWidth_.place(56, 4, 24, 13);
    placeControlDlu(indentLabel, 150, 6, 50, 10, 3);
    indentWidth_.place(202, 4, 24, 13);
    placeControlDlu(useSpace_, 4, 22, 140, 10, 3);
    placeControlDlu(backspaceUnindent_, 150, 22, 140, 10, 3);
    placeControlDlu(smartIndent_, 4, 36, 140, 10, 3);
    placeControlDlu(smartHome_, 150, 36, 140, 10, 3);
    placeControlDlu(foldGroup, 4, 50, 292, 42, 7);
    // Three boxes to a row, 94 units apart, with rows 14 apart. For i = 4 the column is 1 and the
    // row is 1, which gives x = 104 and y = 76.
    for (int i = 0; i < 5; ++i)
        placeControlDlu(folds_[i], 10 + (i % 3) * 94, 62 + (i / 3) * 14, 90, 10, 3);
    placeControlDlu(currentLabel, 4, 102, 90, 10, 3);
    placeControlDlu(currentLine_, 96, 99, 50, 14, 3);
    placeControlDlu(breakpointLabel, 4, 120, 90, 10, 3);
    placeControlDlu(breakpoint_, 96, 117, 50, 14, 3);

    useSpace_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { enableIndent(); });
    // Runs after every control has been created, since it writes to all of them.
    showValues();
}

// The indent width can be edited only while spaces replace tabs; the text field and its spin
// button are switched together.
void DlgOptionsEditor::enableIndent() {
    indentWidth_.edit()->Enable(useSpace_->GetValue());
    indentWidth_.spin()->Enable(useSpace_->GetValue());
}

void DlgOptionsEditor::readControls() {
    // The widths are taken over as text, so whatever was typed reaches the record unconverted. The
    // indent width is read even while it is disabled, so its value is not lost.
    values_.tabWidth = tabWidth_.text();
    values_.indentWidth = indentWidth_.text();
    values_.useSpace = useSpace_->GetValue();
    values_.backspaceUnindent = backspaceUnindent_->GetValue();
    values_.smartIndent = smartIndent_->GetValue();
    values_.smartHome = smartHome_->GetValue();
    // Pointers to the fields let one loop store all five boxes; the order follows foldLabels, with
    // Methods first and Comments last.
    bool* folds[] = {&values_.foldMethods, &values_.foldInnerClasses, &values_.foldImports,
                     &values_.foldJavadocs, &values_.foldComments};
    for (int i = 0; i < 5; ++i)
        *folds[i] = folds_[i]->GetValue();
    values_.curlineHighlight = OptionsColour::fromWx(currentLine_->GetColour());
    values_.breakpointHighlight = OptionsColour::fromWx(breakpoint_->GetColour());
}

void DlgOptionsEditor::showValues() {
    tabWidth_.setText(values_.tabWidth);
    indentWidth_.setText(values_.indentWidth);
    useSpace_->SetValue(values_.useSpace);
    backspaceUnindent_->SetValue(values_.backspaceUnindent);
    smartIndent_->SetValue(values_.smartIndent);
    smartHome_->SetValue(values_.smartHome);
    const bool folds[] = {values_.foldMethods, values_.foldInnerClasses, values_.foldImports,
                          values_.foldJavadocs, values_.foldComments};
    for (int i = 0; i < 5; ++i)
        folds_[i]->SetValue(folds[i]);
    currentLine_->SetColour(OptionsColour::toWx(values_.curlineHighlight));
    breakpoint_->SetColour(OptionsColour::toWx(values_.breakpointHighlight));
    // Setting the check box from code sends no wxEVT_CHECKBOX, so the indent field has to be
    // brought into line here.
    enableIndent();
}

} // namespace talvor
