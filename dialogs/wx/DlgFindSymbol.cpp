/*
 * Builds the symbol-search page and runs its one action, Find All, on an engine of its own. The
 * controls and the shared option record are kept in step by writeControls() and readControls(),
 * and the handlers for the text and for the whole-word and prefix boxes update the record at once.
 * A search reads the controls, hands the options to the engine, brings up the results and then
 * hides the dialog.
 */
#include "dialogs/wx/DlgFindSymbol.h"

#include "core/ResourceStrings.h"
#include "dialogs/SearchDialogRules.h"
#include "dialogs/wx/DlgFindBase.h"
#include "platform/wx/AccessibleName.h"
#include "resources/StringTable.h"

#include <wx/notebook.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace talvor {

// The dialog's notebook must exist already, as it is the page's parent. The options are held by
// reference and have to outlive the page.
DlgFindSymbol::DlgFindSymbol(DlgFindBase& dialog, SymbolSearchOptions& options, TargetProvider& targets,
                             UserPrompter& prompter, SearchResultsModel& results, platform::UiPoster* poster)
    : wxPanel(&dialog.notebook()), dialog_(dialog), options_(options),
      engine_(targets, prompter, results, poster) {
    name_ = new wxComboBox(this, 1335, wxEmptyString, wxDefaultPosition, wxSize(260, -1));
    wholeWord_ = new wxCheckBox(this, 320, "Match Whole Word");
    matchCase_ = new wxCheckBox(this, 1327, "Match case");
    prefix_ = new wxCheckBox(this, 263, "Match Prefix");
    // The order is fixed: writeControls() and readControls() pair these indexes with the package,
    // class, method and field options.
    kinds_[0] = new wxCheckBox(this, 1315, "Include Package");
    kinds_[1] = new wxCheckBox(this, 1324, "Include Class");
    kinds_[2] = new wxCheckBox(this, 1316, "Include Method");
    kinds_[3] = new wxCheckBox(this, 1318, "Include Field");
    lookIn_ = new wxChoice(this, 1320);
    // The positions carry meaning: 0 is the workspace and 1 the project, the same numbers the
    // record's scope uses.
    lookIn_->Append(wxString::FromUTF8(loadResourceString(resources::IDS_CURRENT_WORKSPACE)));
    lookIn_->Append(wxString::FromUTF8(loadResourceString(resources::IDS_CURRENT_PROJECT)));
    lookIn_->SetSelection(1);
    // The symbol search always covers the active project.
    lookIn_->Disable();
    findAll_ = new wxButton(this, 1319, "Find All");

    auto* fields = new wxFlexGridSizer(2, 4, 6);
    fields->AddGrowableCol(1);
    fields->Add(new wxStaticText(this, wxID_ANY, "Find what:"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(name_, 1, wxEXPAND);
    fields->Add(new wxStaticText(this, wxID_ANY, "Look in:"), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(lookIn_, 1, wxEXPAND);
    // Read by their labels, as the Find Text page's fields are (the editable list's text field too).
    AccessibleName::set(*name_, "Find what");
    AccessibleName::set(*lookIn_, "Look in");
    auto* switches = new wxGridSizer(2, 2, 8);
    // The grid fills row by row, so the boxes alternate between the match options on the left and
    // the symbol kinds on the right. The spacer takes the left cell of the fourth row, which puts
    // the field box under the other kinds.
    for (wxCheckBox* box : {wholeWord_, kinds_[0], matchCase_, kinds_[1], prefix_, kinds_[2]})
        switches->Add(box);
    switches->AddSpacer(1);
    switches->Add(kinds_[3]);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(fields, 0, wxEXPAND | wxBOTTOM, 6);
    left->Add(switches);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(findAll_, 0, wxEXPAND | wxBOTTOM, 3);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(left, 1, wxEXPAND | wxALL, 6);
    row->Add(buttons, 0, wxALL, 6);
    SetSizerAndFit(row);

    // The page opens matching whole words (and so not prefixes).
    SearchDialogRules::setWholeWord(options_, true);
    writeControls();
    updateButtons();

    name_->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        event.Skip();
        readControls();
        updateButtons();
    });
    // Whole word and prefix depend on each other, so the rule sets both in the record. The other
    // box must be updated before readControls(), or its old value would be copied back over the
    // rule's result. SetValue() on a check box raises no event, so the two handlers don't call
    // each other.
    wholeWord_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        SearchDialogRules::setWholeWord(options_, wholeWord_->GetValue());
        prefix_->SetValue(options_.matchPrefix);
        readControls();
    });
    prefix_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        SearchDialogRules::setPrefix(options_, prefix_->GetValue());
        wholeWord_->SetValue(options_.wholeWord);
        readControls();
    });
    findAll_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { findAll(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { dialog_.cancel(); }, wxID_CANCEL);
    // Enter is caught before the focused control gets it, so it starts the search from any field.
    // Other keys are skipped to reach their control.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)
            findAll();
        else
            event.Skip();
    });
}

// ChangeValue() raises no text event. With SetValue() the handler would run readControls() while
// the boxes still held old values and overwrite the options about to be shown.
void DlgFindSymbol::writeControls() {
    name_->ChangeValue(wxString::FromUTF8(options_.pattern));
    wholeWord_->SetValue(options_.wholeWord);
    matchCase_->SetValue(options_.matchCase);
    prefix_->SetValue(options_.matchPrefix);
    kinds_[0]->SetValue(options_.includePackage);
    kinds_[1]->SetValue(options_.includeClass);
    kinds_[2]->SetValue(options_.includeMethod);
    kinds_[3]->SetValue(options_.includeField);
    lookIn_->SetSelection(options_.scope == 0 ? 0 : 1);
}

// A disabled list still reports its selection, so the scope is read like the rest.
void DlgFindSymbol::readControls() {
    options_.pattern = name_->GetValue().utf8_string();
    options_.wholeWord = wholeWord_->GetValue();
    options_.matchCase = matchCase_->GetValue();
    options_.matchPrefix = prefix_->GetValue();
    options_.includePackage = kinds_[0]->GetValue();
    options_.includeClass = kinds_[1]->GetValue();
    options_.includeMethod = kinds_[2]->GetValue();
    options_.includeField = kinds_[3]->GetValue();
    options_.scope = lookIn_->GetSelection() == 0 ? 0 : 1;
}

// Must be called after writeControls(), which changes the text without an event and so doesn't
// update the button itself.
void DlgFindSymbol::updateButtons() {
    findAll_->Enable(SearchDialogRules::actionsEnabled(name_->GetValue().utf8_string()));
}

void DlgFindSymbol::shown() {
    writeControls();
    updateButtons();
    // Enter in any field is Find All: the button shows it.
    dialog_.setDefaultButton(findAll_);
    name_->SetFocus();
}

// The engine needs the options before findSymbols(), and the results are shown first so that they
// are up when the search starts.
void DlgFindSymbol::findAll() {
    readControls();
    wxBusyCursor wait;
    engine_.setSymbolOptions(options_);
    if (dialog_.host().showResults)
        dialog_.host().showResults();
    engine_.findSymbols();
    history_.add(options_.pattern);
    if (!options_.pattern.empty()) {
        name_->Clear();
        for (const std::string& entry : history_.entries())
            name_->Append(wxString::FromUTF8(entry));
        name_->ChangeValue(wxString::FromUTF8(options_.pattern));
    }
    dialog_.cancel();
}

} // namespace talvor
