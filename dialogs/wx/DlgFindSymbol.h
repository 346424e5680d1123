#pragma once

#include "dialogs/FindHistory.h"
#include "editors/search/SearchUtil.h"
#include "editors/search/SymbolSearchOptions.h"

#include <wx/panel.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;

// The "Find Symbol" page of the Search dialog: the packages, classes, methods and fields of the
// active project whose names match, listed in the search results pane.
namespace talvor {

class DlgFindBase;

class DlgFindSymbol : public wxPanel {
public:
    DlgFindSymbol(DlgFindBase& dialog, SymbolSearchOptions& options, TargetProvider& targets,
                  UserPrompter& prompter, SearchResultsModel& results, platform::UiPoster* poster);

    void writeControls();
    void readControls();
    void shown();
    void updateButtons();
    void findAll();

    wxComboBox& nameCombo() { return *name_; }
    wxCheckBox& wholeWord() { return *wholeWord_; }
    wxCheckBox& prefix() { return *prefix_; }
    wxButton& findAllButton() { return *findAll_; }
    const FindHistory& history() const { return history_; }

private:
    DlgFindBase& dialog_;
    SymbolSearchOptions& options_;
    SearchUtil engine_;
    FindHistory history_;
    wxComboBox* name_ = nullptr;
    wxCheckBox* wholeWord_ = nullptr;
    wxCheckBox* matchCase_ = nullptr;
    wxCheckBox* prefix_ = nullptr;
    wxCheckBox* kinds_[4] = {};
    wxChoice* lookIn_ = nullptr;
    wxButton* findAll_ = nullptr;
};

} // namespace talvor
