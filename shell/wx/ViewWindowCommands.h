#pragma once

#include "editors/search/FindOptions.h"
#include "editors/search/SymbolSearchOptions.h"
#include "shell/EditRouting.h"
#include "shell/NavigationHistory.h"
#include "shell/ProgressTenths.h"
#include "shell/StartPage.h"
#include "shell/wx/EditorTargetProvider.h"
#include "shell/wx/ShellContext.h"
#include "ui/CommandRegistry.h"

#include <wx/docview.h>

#include <memory>

#include <vector>

class wxAuiMDIChildFrame;
class wxAuiNotebook;
class wxTextEntryBase;
class wxAuiNotebookEvent;
class wxMenu;
class wxCloseEvent;
class wxMenuEvent;
class wxHelpEvent;

// The main frame's view, edit, window and help commands: the pane toggles, the five view flags
// applied to every open editor, Edit commands sent where the keyboard focus is, the Window menu's
// document slots, the tab menu, the status-bar progress in tenths, the navigation history behind
// Back and Forward, and the editor child frames it makes. UI thread only.
namespace talvor {

class BrowserDocTemplate;
class CBrowserFrm;
class CChildFrame;
class DlgFindBase;
class SearchResultsView;
class CMainFrame;
class GenericEditorView;
class PanProjectManager;

class ViewWindowCommands : public CommandArea {
public:
    // The search results pane comes from the frame, which makes it when first asked; it may be null
    // (then Find All and Find Symbol have nowhere to list).
    ViewWindowCommands(CMainFrame& frame, ShellContext& context, PanProjectManager* projectManager);
    ~ViewWindowCommands() override;

    NavigationHistory& history() { return history_; }
    // A search result's double click opens its place; told when the results pane is made.
    void attachSearchResults(SearchResultsView& results);
    CChildFrame* makeChildFrame(wxDocument* document, wxView* view);

    // Every editor child frame, in the order of the tabs.
    std::vector<CChildFrame*> childFrames() const;
    // Every window of the tabs (editors, the start page, web pages), in their order.
    std::vector<wxAuiMDIChildFrame*> windows() const;
    // The Window menu's slot of that index: its window comes to the front.
    void activateWindow(std::size_t index);
    // The view of the selected tab; nullptr when none is an editor.
    GenericEditorView* activeView() const;
    void applyChildFrameToolbarSetting();
    // Each tab's tooltip: its document's path; a memory document's, where its text was read from.
    void refreshTabTips();
    void applyViewFlags();
    // Tools > Options: the dialog, modal; the open windows follow what OK or Apply saved.
    void showOptions();
    // The windows after an Options save, by its OptionsChange bits.
    void applyOptions(unsigned changes);
    // The status bar's progress (a gauge over the field), message ids as the status bar shows them.
    void showProgress(long long done, long long total, int messageId);
    // Where the Edit commands go now.
    EditFocus editFocus();
    // The text of the output pane (a tab of Outputs, or the search results) that has the keyboard
    // focus; null when none has.
    wxTextEntryBase* getFocusedOutputEdit() const;
    // The tab the tab menu was opened on (its entries act on it).
    void setClickedTab(int page) { clickedTab_ = page; }
    // Find and Replace: the Search dialog, made on first use, with the active view's selection as
    // the search text when it is one line shorter than 256 characters. Replace opens it on the Find
    // Text page, the one with the replacement; Find on the page last used.
    void find(bool replace = false);
    DlgFindBase* findDialog() const { return findDialog_; }
    FindOptions& findOptions() { return findOptions_; }
    EditorTargetProvider& targets() { return *targets_; }
    // View > Start Page: the open start page comes to the front, else it is written afresh from
    // the template and the recent lists and opened. False when the page could not be written.
    bool showStartPage();
    // Writes the start page; false (and said in the status bar) without a template or on a failed write.
    bool generateStartPage(const std::string& path);
    void runStartPageCommand(const StartPageCommand& command);
    // A web page in a window of its own (the one already showing the file reloads); null when it
    // could not be opened.
    CBrowserFrm* openInBrowser(const std::string& path);
    static std::string startPagePath();
    // The start page and the web pages close (they have nothing to ask about): the frame closes
    // them once its questions were answered, so that no child frame is left when it goes.
    void closePages();
    // The Window menu's slots as the menu opens.
    void fillWindowMenu(wxMenu& menu);
    // The same for the menu bar's Window menu, before it opens: it does not grow while opening.
    void refreshWindowMenu();

private:
    // The page template of that id, connected to this frame; null when the manager has none.
    BrowserDocTemplate* pageTemplate(int id);

    class EditorTarget;
    class TextBoxTarget;
    class TreeTarget;

    void addCommands();
    void togglePane(int paneId);
    void toggleFlag(bool& flag);
    void closeTabs(bool keepClicked);
    void onTabRightUp(wxAuiNotebookEvent& event);
    void onPageChanged(wxAuiNotebookEvent& event);
    void onHelp(wxHelpEvent& event);
    void onMenuOpen(wxMenuEvent& event);
    void onWindowSlot(wxCommandEvent& event);
    wxAuiNotebook* tabs() const;

    CMainFrame& frame_;
    ShellContext& context_;
    PanProjectManager* projectManager_;
    FindOptions findOptions_;
    SymbolSearchOptions symbolOptions_;
    std::unique_ptr<EditorTargetProvider> targets_;
    DlgFindBase* findDialog_ = nullptr;
    NavigationHistory history_;
    ProgressTenths progress_;
    int clickedTab_ = -1;
    std::unique_ptr<EditorTarget> editorTarget_;
    std::unique_ptr<TextBoxTarget> textBoxTarget_;
    std::unique_ptr<TreeTarget> treeTarget_;
};

} // namespace talvor
