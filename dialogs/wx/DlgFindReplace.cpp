/*
 * Builds the text-search page and turns its buttons into calls on the search engine. The option
 * record shared with the dialog carries the state between actions: writeControls() copies it into
 * the controls, an action first calls readControls() to copy them back, and a search needs
 * prepareSearch() before the engine is asked to do anything. The "Look in:" list holds its scope
 * values as item data and is rebuilt when the page shows or the list takes the focus, so a scope
 * has to be selected again after each rebuild.
 */
#include "dialogs/wx/DlgFindReplace.h"

#include "core/ResourceStrings.h"
#include "dialogs/SearchDialogRules.h"
#include "dialogs/wx/DlgFindBase.h"
#include "platform/wx/AccessibleName.h"

#include "editors/search/SearchView.h"
#include "editors/search/ViewSearch.h"
#include "project/model/UserPrompter.h"
#include "resources/StringTable.h"
#include "ui/wx/ResourceText.h"
#include <wx/notebook.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <utility>

namespace talvor {

namespace {

// These double as window ids: button() looks a button up by them and updateButtons() loops over
// them. Cancel has the standard id and stays outside, so updateButtons() never disables it.
enum ButtonId { kFindNext = 1113, kMarkAll = 1103, kReplace = 1114, kReplaceAll = 1115, kFindAll = 1125 };

// Presets for a list that stays editable. An entry may hold several patterns split by semicolons,
// without a closing one: readControls() adds that.
const char* const kFileTypes[] = {"*.*",   "*.html;*.htm;*.dhtml",    "*.java", "*.jsp", "*.xml",
                                  "*.txt", "*.java;*.jsp;*.xml;*.txt"};

// Gives the string table id of a scope's label. 0 means there is none, as for Selection, and
// fillLookIn() then uses its own literal.
unsigned scopeText(SearchScope scope) {
    switch (scope) {
    case SearchScope::Workspace:
        return resources::IDS_CURRENT_WORKSPACE;
    case SearchScope::Project:
        return resources::IDS_CURRENT_PROJECT;
    case SearchScope::Method:
        return resources::IDS_CURRENT_METHOD;
    case SearchScope::OpenDocuments:
        return resources::IDS_OPENED_DOCUMENTS;
    case SearchScope::Document:
        return resources::IDS_CURRENT_DOCUMENT;
    case SearchScope::Selection:
        break;
    }
    return 0;
}

// "%s" replaced in order by the texts, which are never read as a format.
std::string fillPlaceholders(std::string message, const std::vector<std::string>& values) {
    // The search goes on behind each inserted text, so a "%s" typed by the user stays as it is.
    // With "%s by %s" and the values "a%s" and "b", the first step gives "a%s by %s" and at = 3;
    // the next hit is at 7 and the result is "a%s by b". Values without a placeholder are dropped.
    std::size_t at = 0;
    for (const std::string& value : values) {
        at = message.find("%s", at);
        if (at == std::string::npos)
            break;
        message.replace(at, 2, value);
        at += value.size();
    }
    return message;
}

} // namespace

// The page is a child of the dialog's notebook, which must exist before this runs. The options are
// held by reference and have to outlive the page.
DlgFindReplace::DlgFindReplace(DlgFindBase& dialog, FindOptions& options, TargetProvider& targets,
                               UserPrompter& prompter, SearchResultsModel& results,
                               platform::UiPoster* poster)
    : wxPanel(&dialog.notebook()), dialog_(dialog), options_(options),
      engine_(targets, prompter, results, poster), prompter_(prompter) {
    // Each label is made just before its field: the toolkit ties a label to the control made after it.
    auto* findLabel = new wxStaticText(this, wxID_ANY, "Find what:");
    find_ = new wxComboBox(this, 1334, wxEmptyString, wxDefaultPosition, wxSize(260, -1));
    auto* replaceLabel = new wxStaticText(this, wxID_ANY, "Replace with:");
    replace_ = new wxTextCtrl(this, 1117);
    wholeWord_ = new wxCheckBox(this, 1118, "Match whole word only");
    matchCase_ = new wxCheckBox(this, 1119, "Match case");
    regex_ = new wxCheckBox(this, 1069, "Regular expression");
    wrap_ = new wxCheckBox(this, 1123, "Wrap at the end of file");
    backward_ = new wxCheckBox(this, 1126, "Search Backward");
    auto* lookInLabel = new wxStaticText(this, wxID_ANY, "Look in:");
    lookIn_ = new wxChoice(this, 1124);
    auto* typesLabel = new wxStaticText(this, wxID_ANY, "File Types");
    fileTypes_ = new wxComboBox(this, 1127);
    for (const char* types : kFileTypes)
        fileTypes_->Append(types);

    auto* fields = new wxFlexGridSizer(2, 4, 6);
    fields->AddGrowableCol(1);
    // Each field read by its label, the editable lists' text fields too.
    for (const auto& [label, field] : {std::pair<wxStaticText*, wxWindow*>{findLabel, find_},
                                       {replaceLabel, replace_},
                                       {lookInLabel, lookIn_},
                                       {typesLabel, fileTypes_}}) {
        fields->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        fields->Add(field, 1, wxEXPAND);
        // The name is the label without its colon: "Look in:" gives "Look in". "File Types" has
        // none, and EndsWith() then leaves the string alone.
        wxString name(label->GetLabel());
        name.EndsWith(":", &name);
        AccessibleName::set(*field, name);
    }
    auto* switches = new wxBoxSizer(wxVERTICAL);
    for (wxCheckBox* box : {wholeWord_, matchCase_, regex_, wrap_, backward_})
        switches->Add(box, 0, wxBOTTOM, 2);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(fields, 0, wxEXPAND | wxBOTTOM, 6);
    left->Add(switches);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, const char*> labels[] = {{kFindNext, "Find Next"}, {kMarkAll, "Mark All"},
                                                  {kReplace, "Replace"},    {kReplaceAll, "Replace All"},
                                                  {kFindAll, "Find All"},   {wxID_CANCEL, "Cancel"}};
    // The buttons have to exist before writeControls() below, because that ends in
    // updateButtons(), which dereferences what button() finds.
    for (const auto& [id, label] : labels)
        buttons->Add(new wxButton(this, id, label), 0, wxEXPAND | wxBOTTOM, 3);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(left, 1, wxEXPAND | wxALL, 6);
    row->Add(buttons, 0, wxALL, 6);
    SetSizerAndFit(row);

    // The list needs its items before writeControls() can select a scope in it. shown() refills it
    // later for the document then active.
    fillLookIn(false);
    // The options come in with the text the first Find took from the selection: shown, not reset.
    writeControls();

    // Bound after the first writeControls(), so filling the page runs none of these handlers.
    // Later calls of SetValue() do raise this event; the handler leaves the options alone, so a
    // half-filled page can't overwrite them.
    find_->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        event.Skip();
        updateButtons();
    });
    // The rule works on the record, not on the boxes: they are read first so that no edit is lost,
    // then written back to show what the rule left.
    regex_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        readControls();
        SearchDialogRules::applyRegularExpression(options_);
        writeControls();
    });
    // The scope is read into the record first, since the test below goes by the record and not by
    // the list.
    lookIn_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        readControls();
        fileTypes_->Enable(SearchDialogRules::fileTypesEnabled(options_.scope));
    });
    lookIn_->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        lookInFocused();
    });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { findNext(); }, kFindNext);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { markAll(); }, kMarkAll);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { replace(); }, kReplace);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { replaceAll(); }, kReplaceAll);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { findAll(); }, kFindAll);
    // The event is not skipped, so it ends here and the dialog's default handling of wxID_CANCEL
    // doesn't run.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { cancel(); }, wxID_CANCEL);
    // Enter anywhere on the page is Find Next, even with the button disabled.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // The hook sees a key before the focused control does. Other keys must be skipped, or
        // nothing could be typed on the page.
        if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER)
            findNext();
        else
            event.Skip();
    });
}

// The result is dereferenced unchecked, so the id must be one the constructor gave to a button.
wxButton& DlgFindReplace::button(int id) {
    return *static_cast<wxButton*>(FindWindow(id));
}

// Clearing the list drops its selection, so the caller must select a scope afterwards.
void DlgFindReplace::fillLookIn(bool javaDocument) {
    lookIn_->Clear();
    for (const SearchScope scope : SearchDialogRules::lookInScopes(javaDocument)) {
        // The scope travels in the item's data pointer as a plain integer, not an address: nothing
        // needs freeing, and the order of the items can change without breaking the code that
        // reads it back.
        const unsigned id = scopeText(scope);
        lookIn_->Append(id != 0 ? resourceText(id) : wxString("Current Selection"),
                        reinterpret_cast<void*>(static_cast<std::intptr_t>(scope)));
    }
}

// Compares the items' data, not their labels. The fallback calls itself once at most: if the
// project is missing too, the selection stays as it was.
void DlgFindReplace::selectScope(SearchScope scope) {
    for (unsigned i = 0; i < lookIn_->GetCount(); ++i)
        if (static_cast<SearchScope>(reinterpret_cast<std::intptr_t>(lookIn_->GetClientData(i))) == scope) {
            lookIn_->SetSelection(static_cast<int>(i));
            return;
        }
    // A scope the list lacks now ("Current Method" of a Java document): the project instead.
    if (scope != SearchScope::Project)
        selectScope(SearchScope::Project);
}

// Overwrites whatever the controls hold, so edits not yet taken by readControls() are lost.
void DlgFindReplace::writeControls() {
    find_->SetValue(wxString::FromUTF8(options_.findText));
    replace_->ChangeValue(wxString::FromUTF8(options_.replaceText));
    wholeWord_->SetValue(options_.wholeWord);
    wholeWord_->Enable(SearchDialogRules::wholeWordEnabled(options_));
    matchCase_->SetValue(options_.matchCase);
    regex_->SetValue(options_.regularExpression);
    wrap_->SetValue(options_.wrapAround);
    backward_->SetValue(options_.searchBackward);
    selectScope(options_.scope);
    // The record keeps a closing semicolon that the field doesn't show: "*.java;" appears as
    // "*.java".
    std::string types = options_.fileTypes;
    if (!types.empty() && types.back() == ';')
        types.pop_back();
    fileTypes_->SetValue(wxString::FromUTF8(types));
    fileTypes_->Enable(SearchDialogRules::fileTypesEnabled(options_.scope));
    updateButtons();
}

// Disabled controls are read as well, since they still hold their values.
void DlgFindReplace::readControls() {
    options_.findText = find_->GetValue().utf8_string();
    options_.replaceText = replace_->GetValue().utf8_string();
    options_.wholeWord = wholeWord_->GetValue();
    options_.matchCase = matchCase_->GetValue();
    options_.regularExpression = regex_->GetValue();
    options_.wrapAround = wrap_->GetValue();
    options_.searchBackward = backward_->GetValue();
    // With nothing selected, the earlier scope stays.
    if (const int selected = lookIn_->GetSelection(); selected != wxNOT_FOUND)
        options_.scope = static_cast<SearchScope>(
            reinterpret_cast<std::intptr_t>(lookIn_->GetClientData(static_cast<unsigned>(selected))));
    options_.fileTypes = fileTypes_->GetValue().utf8_string();
    // An empty field is stored as ";" and comes back empty through writeControls().
    if (options_.fileTypes.empty() || options_.fileTypes.back() != ';')
        options_.fileTypes += ';';
}

// Goes by the field, not the record, which lags behind while the user types.
void DlgFindReplace::updateButtons() {
    const bool enabled = SearchDialogRules::actionsEnabled(find_->GetValue().utf8_string());
    for (const int id : {kFindNext, kMarkAll, kReplace, kReplaceAll, kFindAll})
        button(id).Enable(enabled);
}

// The refill would lose the selection, so the controls are saved in the record first and restored
// from it after.
void DlgFindReplace::lookInFocused() {
    readControls();
    const bool java = dialog_.host().javaDocumentActive && dialog_.host().javaDocumentActive();
    fillLookIn(java);
    writeControls();
}

// The order counts: the list is refilled, the fields are restored from the record, and only then
// may the active view's selection override the scope.
void DlgFindReplace::shown() {
    // The list follows the active document each time the page shows ("Current Method" in Java); a
    // later change of document refills it when the list takes the focus.
    fillLookIn(dialog_.host().javaDocumentActive && dialog_.host().javaDocumentActive());
    writeControls();
    // Enter in any field is Find Next: the button shows it.
    dialog_.setDefaultButton(&button(kFindNext));
    find_->SetFocus();
    engine_.resetPosition();
    // The host's callbacks may be unset, hence the test before the call. With a view, the lines
    // its selection starts and ends on decide the scope, in place of the one chosen last.
    if (SearchView* view = dialog_.host().activeView ? dialog_.host().activeView() : nullptr) {
        const TextModel& text = view->text();
        options_.scope = SearchDialogRules::scopeForSelection(text.lineFromPosition(view->selectionStart()),
                                                              text.lineFromPosition(view->selectionEnd()));
        selectScope(options_.scope == SearchScope::Selection ? SearchScope::Selection : SearchScope::Project);
        fileTypes_->Enable(SearchDialogRules::fileTypesEnabled(options_.scope));
    }
    updateButtons();
}

// Takes the text from the record, so readControls() must have run.
void DlgFindReplace::addFindHistory() {
    history_.add(options_.findText);
    if (options_.findText.empty())
        return;
    // Clear() empties the text field along with the list, so the text is put back at the end.
    find_->Clear();
    for (const std::string& entry : history_.entries())
        find_->Append(wxString::FromUTF8(entry));
    find_->SetValue(wxString::FromUTF8(options_.findText));
}

// The busy cursor lasts until the method returns.
void DlgFindReplace::findNext() {
    readControls();
    wxBusyCursor wait;
    engine_.prepareSearch(options_);
    engine_.findNext();
    if (dialog_.host().addEditorFindHistory)
        dialog_.host().addEditorFindHistory(options_.findText);
    dialog_.moveAwayFromSelection();
    addFindHistory();
    // The engine gave the keys to the editor it selected the match in: they come back to the dialog,
    // in front for the next Enter, once the history is refilled (emptying the list disables the
    // buttons a moment, and a disabled button that had the keys leaves them nowhere).
    dialog_.Raise();
    button(kFindNext).SetFocus();
}

// Marks in the active view alone, whatever the scope. The marker takes its options from the
// engine, so prepareSearch() has to come first.
void DlgFindReplace::markAll() {
    readControls();
    wxBusyCursor wait;
    engine_.prepareSearch(options_);
    if (SearchView* view = dialog_.host().activeView ? dialog_.host().activeView() : nullptr) {
        ViewSearch marks(nullptr, {});
        marks.markAllOccurrences(*view, engine_.findOptions());
    }
    addFindHistory();
}

// A selection that matches the search text is replaced in place; with no selection, a search does
// the next replacement.
void DlgFindReplace::replace() {
    readControls();
    wxBusyCursor wait;
    SearchView* view = dialog_.host().activeView ? dialog_.host().activeView() : nullptr;
    if (view == nullptr)
        return;
    const int start = view->selectionStart();
    const int end = view->selectionEnd();
    const std::string selected(view->text().characters().substr(static_cast<std::size_t>(start),
                                                                static_cast<std::size_t>(end - start)));
    // With the Selection scope the selected text is the area to search, not the match to replace.
    if (!selected.empty() && options_.scope != SearchScope::Selection) {
        if (!SearchDialogRules::selectionMatches(selected, options_)) {
            prompter_.inform(loadResourceString(resources::IDS_THE_SELECTED_TEXT_IS_NOT),
                             PromptIcon::Information);
            return;
        }
        if (view->readOnly())
            return;
        TextModel& text = view->text();
        // One undo step covers both edits. Replacing 10 to 13 with "hello" deletes 3 characters,
        // inserts 5 at 10 and then selects 10 to 15.
        text.beginUndoGroup();
        text.deleteRange(start, end - start);
        text.insertText(start, options_.replaceText);
        text.endUndoGroup();
        view->setSelection(start, start + static_cast<int>(options_.replaceText.size()));
        return;
    }
    engine_.prepareSearch(options_);
    ViewSearch search(nullptr, {});
    // Measured before the edit, so that the engine learns how far the text shifted: "cat" replaced
    // by "horse" gives 2, the reverse -2.
    const int before = view->text().length();
    if (search.replaceNext(*view, engine_.findOptions()))
        engine_.rangeChangedBy(*view, view->text().length() - before);
    else
        engine_.findNext();
    dialog_.moveAwayFromSelection();
    addFindHistory();
}

// Any answer but Yes stops before the text is changed; the options just read stay in the record.
void DlgFindReplace::replaceAll() {
    readControls();
    wxBusyCursor wait;
    engine_.prepareSearch(options_);
    if (SearchDialogRules::replaceAllAsks(options_.scope)) {
        const std::string question =
            fillPlaceholders(loadResourceString(resources::IDS_WARNING_REPLACE_ALL_ON_ALL),
                             {options_.findText, options_.replaceText});
        if (prompter_.ask(question, PromptButtons::YesNo, PromptIcon::Exclamation) != PromptAnswer::Yes)
            return;
    }
    engine_.replaceAll();
    dialog_.moveAwayFromSelection();
    addFindHistory();
}

// The results are brought up before the search starts. With a poster the search runs on a worker
// and may outlast the dialog's hiding.
void DlgFindReplace::findAll() {
    readControls();
    wxBusyCursor wait;
    engine_.prepareSearch(options_);
    if (dialog_.host().showResults)
        dialog_.host().showResults();
    engine_.findInFiles();
    addFindHistory();
    cancel();
}

// Resets the engine before hiding, so the next search doesn't go on from this one's position.
void DlgFindReplace::cancel() {
    engine_.resetPosition();
    dialog_.cancel();
}

} // namespace talvor
