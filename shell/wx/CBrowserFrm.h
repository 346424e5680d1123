#pragma once

#include "editors/wx/DocumentChildFrame.h"
#include "resources/CommandId.h"
#include "shell/wx/WebPage.h"

#include <wx/aui/aui.h>

#include <functional>
#include <memory>
#include <string>

class wxMenu;
class wxStaticText;
class wxTextCtrl;

// The window of a web page: a toolbar with Refresh, Stop and the page's address (shown, not
// editable) over the system's web engine. The engine's own context menu is replaced by one that
// offers only Refresh. Without a web engine the window says so in place of the page.
namespace talvor {

class CBrowserFrm : public DocumentChildFrame {
public:
    static constexpr unsigned kRefresh = resources::kCmdRefreshPage;
    static constexpr unsigned kStop = resources::kCmdStopLoading;
    static constexpr unsigned kAddress = 1348;

    CBrowserFrm(wxDocument* document, wxView* view, wxAuiMDIParentFrame* parent,
                std::function<void(bool)> busy);
    ~CBrowserFrm() override;

    // A missing or empty file shows a blank page whose tab names the file.
    void navigate(const std::string& path);
    void refreshPage();
    void stop();

    // Null when no web engine could be started.
    WebPage* web() const { return web_.get(); }
    wxTextCtrl& address() const { return *address_; }
    wxAuiToolBar& toolbar() const { return *toolbar_; }
    // The window takes the editor windows' toolbar setting when it opens; a later change of the
    // setting reaches the editor windows alone.
    void setToolbarShown(bool shown);
    // Between a navigation's start and its end.
    bool busy() const { return busy_; }
    // The menu a right click shows.
    std::unique_ptr<wxMenu> contextMenu() const;
    // A key pressed anywhere in a page's window (the start page's too): F1 alone asks the main frame
    // for its help, the web engine never sees it. Answers whether the key was taken.
    static bool handleKey(wxWindow& window, int keyCode, int modifiers);

private:
    void setBusy(bool busy);
    // The page at `url` arrived: the address box, the document's title and the tab follow it.
    void pageShown(const wxString& url, const std::string& path);
    void onLoaded(const wxString& url);

    std::function<void(bool)> reportBusy_;
    wxAuiToolBar* toolbar_ = nullptr;
    wxTextCtrl* address_ = nullptr;
    std::unique_ptr<WebPage> web_;
    wxStaticText* noEngine_ = nullptr;
    std::string path_;
    bool busy_ = false;
};

} // namespace talvor
