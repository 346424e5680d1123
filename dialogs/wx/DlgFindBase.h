#pragma once

#include "dialogs/wx/FindDialogHost.h"
#include "editors/search/FindOptions.h"
#include "editors/search/SymbolSearchOptions.h"
#include "ui/wx/ZemitDialog.h"

class wxBookCtrlEvent;

namespace talvor::platform {
class UiPoster;
}
class wxNotebook;

// The Search dialog: one modeless window the main frame makes on the first Find or Replace and then
// shows again; Cancel only hides it. Its two tabs, "Find Text" and "Find Symbol", edit the frame's
// option records, and a change of tab hands the search text to the other tab.
namespace talvor {

class DlgFindReplace;
class DlgFindSymbol;
class SearchResultsModel;
class TargetProvider;
class UserPrompter;

class DlgFindBase : public ZemitDialog {
public:
    // With a poster, Find All runs on the search worker; without, on the calling thread.
    DlgFindBase(wxWindow* parent, FindOptions& findOptions, SymbolSearchOptions& symbolOptions,
                TargetProvider& targets, UserPrompter& prompter, SearchResultsModel& results,
                platform::UiPoster* poster, FindDialogHost host);
    ~DlgFindBase() override;

    // Centres the dialog on its owner and shows it with the page of the tab `page` ready (a negative
    // index: the selected tab).
    void present(int page = -1);
    // Shows the page of the tab (a negative index: the selected tab).
    void showPage(int index);
    int selectedPage() const;
    // Hides the dialog; it and its options stay for the next use.
    void cancel();
    // Moves the dialog sideways when it covers the active view's selection.
    void moveAwayFromSelection();

    DlgFindReplace& findPage() { return *findPage_; }
    DlgFindSymbol& symbolPage() { return *symbolPage_; }
    wxNotebook& notebook() { return *notebook_; }
    const FindDialogHost& host() const { return host_; }

private:
    void onPageChanging(wxBookCtrlEvent& event);
    void onPageChanged(wxBookCtrlEvent& event);
    void onClose(wxCloseEvent& event);

    FindOptions& findOptions_;
    SymbolSearchOptions& symbolOptions_;
    FindDialogHost host_;
    wxNotebook* notebook_ = nullptr;
    DlgFindReplace* findPage_ = nullptr;
    DlgFindSymbol* symbolPage_ = nullptr;
};

} // namespace talvor
