#pragma once

#include "shell/StartPage.h"
#include "ui/CommandRegistry.h"

#include <string>

// The start page and the web pages in windows of the tabs: View > Start Page, the start page
// written from its template and the recent lists, its commands, and a web page opened or reloaded.
// UI thread only.
namespace talvor {

class BrowserDocTemplate;
class CBrowserFrm;
class CMainFrame;
class DocumentWindows;
struct ShellContext;

class BrowserPages : public CommandArea {
public:
    BrowserPages(CMainFrame& frame, ShellContext& context, DocumentWindows& windows);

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

private:
    // The page template of that id, connected to this frame; null when the manager has none.
    BrowserDocTemplate* pageTemplate(int id);

    CMainFrame& frame_;
    ShellContext& context_;
    DocumentWindows& windows_;
};

} // namespace talvor
