#pragma once

#include "editors/search/FindOptions.h"
#include "editors/search/SymbolSearchOptions.h"
#include "ui/CommandRegistry.h"

#include <memory>

// Edit > Find and Replace: the Search dialog over the editor views of the tabs, made on first use,
// and the search results pane's report in the status bar and its double click opening the match.
// UI thread only.
namespace talvor {

class CMainFrame;
class DlgFindBase;
class DocumentWindows;
class EditorTargetProvider;
class SearchResultsView;
struct ShellContext;

class FindCommands : public CommandArea {
public:
    FindCommands(CMainFrame& frame, ShellContext& context, DocumentWindows& windows);
    ~FindCommands() override;

    // A search result's double click opens its place; told when the results pane is made.
    void attachSearchResults(SearchResultsView& results);
    // The Search dialog, made on first use (not without the search results pane), with the active
    // view's selection as the search text when it is one line shorter than 256 characters. Replace
    // opens it on the Find Text page, the one with the replacement; Find on the page last used.
    void find(bool replace = false);
    DlgFindBase* findDialog() const { return findDialog_; }
    FindOptions& findOptions() { return findOptions_; }

private:
    CMainFrame& frame_;
    ShellContext& context_;
    DocumentWindows& windows_;
    FindOptions findOptions_;
    SymbolSearchOptions symbolOptions_;
    std::unique_ptr<EditorTargetProvider> targets_;
    DlgFindBase* findDialog_ = nullptr;
};

} // namespace talvor
