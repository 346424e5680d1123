#pragma once

#include "shell/StartPage.h"

#include <wx/aui/aui.h>

#include <functional>
#include <string>

class wxHtmlWindow;

// The start page's window among the editor tabs: the generated page in an HTML view whose
// "talvorp://" links run their commands instead of navigating; dragging over it selects nothing.
// Its right-click menu offers only Refresh.
namespace talvor {

class StartPageFrame : public wxAuiMDIChildFrame {
public:
    using CommandRunner = std::function<void(const StartPageCommand&)>;
    // Regenerates the page into its file; false when it could not be written.
    using Generator = std::function<bool(const std::string& path)>;

    StartPageFrame(wxAuiMDIParentFrame* parent, std::string path, Generator generate, CommandRunner run);

    const std::string& path() const { return path_; }
    wxHtmlWindow& html() { return *html_; }
    // Regenerates and shows the page again.
    void refreshPage();
    // What a click on a link does (the view's link handler calls it).
    void linkClicked(const std::string& address);

private:
    std::string path_;
    Generator generate_;
    CommandRunner run_;
    wxHtmlWindow* html_ = nullptr;
};

} // namespace talvor
