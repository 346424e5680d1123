#pragma once

#include "editors/wx/DocumentChildFrame.h"
#include "shell/wx/BrowserDocTemplate.h"
#include "ui/wx/LinkHtmlWindow.h"

#include <wx/aui/aui.h>

#include <functional>
#include <string>

// The start page's window among the editor tabs: the generated page in an HTML view whose
// "talvorp://" links run their commands instead of navigating, clicked or from the keyboard (Tab
// and Enter); dragging over it selects nothing.
// Its right-click menu offers only Refresh.
namespace talvor {

class StartPageFrame : public DocumentChildFrame {
public:
    using CommandRunner = BrowserDocTemplate::CommandRunner;
    using Generator = BrowserDocTemplate::Generator;

    StartPageFrame(wxDocument* document, wxView* view, wxAuiMDIParentFrame* parent, Generator generate,
                   CommandRunner run);

    const std::string& path() const { return path_; }
    LinkHtmlWindow& html() { return *html_; }
    // Shows the page written at `path`.
    void showPage(const std::string& path);
    // Regenerates and shows the page again.
    void refreshPage();
    // What a click on a link does (the view's link handler calls it).
    void linkClicked(const std::string& address);

private:
    std::string path_;
    Generator generate_;
    CommandRunner run_;
    LinkHtmlWindow* html_ = nullptr;
};

} // namespace talvor
