#pragma once

#include "ui/CommandRegistry.h"

class wxAuiNotebookEvent;

// The editor tabs: the tab menu (by a right click, or the menu key on the strip) and its commands on
// the tab it was opened on (Close, Close All, Close All But This, Save, Select in the project
// tree), a click on a tab putting the keys into its text, and each tab's tooltip. UI thread only.
namespace talvor {

class CMainFrame;
class DocumentWindows;
class EditorDoc;
class AdmFile;
class PanProjectManager;
struct ShellContext;

class TabCommands : public CommandArea {
public:
    TabCommands(CMainFrame& frame, ShellContext& context, PanProjectManager* projectManager,
                DocumentWindows& windows);
    ~TabCommands() override;

    // Each tab's tooltip: its document's path; a memory document's, where its text was read from.
    void refreshTabTips();
    // The tab the tab menu was opened on (its entries act on it).
    void setClickedTab(int page) { clickedTab_ = page; }

private:
    void closeTabs(bool keepClicked);
    // The editor document of the clicked tab, and its project item; null when there is none.
    EditorDoc* clickedDoc() const;
    AdmFile* clickedItem() const;
    void onTabRightUp(wxAuiNotebookEvent& event);
    void onPageChanged(wxAuiNotebookEvent& event);

    CMainFrame& frame_;
    ShellContext& context_;
    PanProjectManager* projectManager_;
    DocumentWindows& windows_;
    int clickedTab_ = -1;
};

} // namespace talvor
