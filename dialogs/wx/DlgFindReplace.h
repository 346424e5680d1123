#pragma once

#include "dialogs/FindHistory.h"
#include "editors/search/FindOptions.h"
#include "editors/search/SearchUtil.h"

#include <wx/panel.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxTextCtrl;

// The "Find Text" page of the Search dialog: find, mark, replace and find in files over a chosen
// scope, on the frame's find options, with its own search engine and history of texts.
namespace talvor {

class DlgFindBase;

class DlgFindReplace : public wxPanel {
public:
    DlgFindReplace(DlgFindBase& dialog, FindOptions& options, TargetProvider& targets, UserPrompter& prompter,
                   SearchResultsModel& results, platform::UiPoster* poster);

    // Options into the controls, and back.
    void writeControls();
    void readControls();
    // The page is shown: scope from the active view's selection, buttons enabled by the text.
    void shown();
    void updateButtons();
    // The "Look in:" list took the focus: "Current Method" only for a Java document.
    void lookInFocused();

    void findNext();
    void markAll();
    void replace();
    void replaceAll();
    void findAll();
    void cancel();

    wxComboBox& findCombo() { return *find_; }
    wxTextCtrl& replaceText() { return *replace_; }
    wxChoice& lookIn() { return *lookIn_; }
    wxComboBox& fileTypes() { return *fileTypes_; }
    wxCheckBox& wholeWord() { return *wholeWord_; }
    wxCheckBox& regularExpression() { return *regex_; }
    wxButton& button(int id);
    const FindHistory& history() const { return history_; }
    SearchUtil& engine() { return engine_; }

private:
    void addFindHistory();
    void fillLookIn(bool javaDocument);
    void selectScope(SearchScope scope);

    DlgFindBase& dialog_;
    FindOptions& options_;
    SearchUtil engine_;
    UserPrompter& prompter_;
    FindHistory history_;
    wxComboBox* find_ = nullptr;
    wxTextCtrl* replace_ = nullptr;
    wxCheckBox* wholeWord_ = nullptr;
    wxCheckBox* matchCase_ = nullptr;
    wxCheckBox* regex_ = nullptr;
    wxCheckBox* wrap_ = nullptr;
    wxCheckBox* backward_ = nullptr;
    wxChoice* lookIn_ = nullptr;
    wxComboBox* fileTypes_ = nullptr;
};

} // namespace talvor
