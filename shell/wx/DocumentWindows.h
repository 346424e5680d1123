#pragma once

#include "project/workspace/DocumentHost.h"
#include "shell/NavigationHistory.h"

#include <cstddef>
#include <vector>

class wxAuiMDIChildFrame;
class wxAuiNotebook;
class wxDocument;
class wxView;

// The windows of the main frame's tabs (editors, the start page, web pages), the editor child
// frames it makes, and the navigation history behind Back and Forward across the editors.
// UI thread only.
namespace talvor {

class AdmFile;
class CChildFrame;
class CMainFrame;
class GenericEditorView;
struct ShellContext;

class DocumentWindows {
public:
    DocumentWindows(CMainFrame& frame, ShellContext& context);
    DocumentWindows(const DocumentWindows&) = delete;
    DocumentWindows& operator=(const DocumentWindows&) = delete;

    NavigationHistory& history() { return history_; }
    CChildFrame* makeChildFrame(wxDocument* document, wxView* view);

    // Every editor child frame, in the order of the tabs.
    std::vector<CChildFrame*> childFrames() const;
    // Every window of the tabs (editors, the start page, web pages), in their order.
    std::vector<wxAuiMDIChildFrame*> windows() const;
    // The window of that index comes to the front, the keys in its text.
    void activateWindow(std::size_t index);
    // The view of the selected tab; nullptr when none is an editor.
    GenericEditorView* activeView() const;
    // The notebook of the tabs; null before the frame made it.
    wxAuiNotebook* notebook() const;
    // The project item an open document shows; null for a loose file or one of no project.
    AdmFile* projectItemOf(DocumentHost::DocumentId document) const;

private:
    CMainFrame& frame_;
    ShellContext& context_;
    NavigationHistory history_;
};

} // namespace talvor
