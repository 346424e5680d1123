/*
 * Shows a web page in a document window and keeps the address box, the tab and the busy report in
 * step with it. A path enters through navigate, which starts a load; the engine answers through
 * the listener's callbacks, which set the busy state and, once a page has loaded, update address
 * and titles. Without an engine web_ stays null and noEngine_ holds a message in the page's place,
 * so code that touches the page tests web_ first.
 */
#include "shell/wx/CBrowserFrm.h"

#include "core/FileUtils.h"
#include "core/LogLine.h"
#include "core/Logger.h"
#include "core/ResourceStrings.h"
#include "resources/StringTable.h"
#include "shell/wx/WebEngine.h"
#include "ui/CommandIds.h"
#include "ui/wx/AccessibleParts.h"
#include "ui/wx/ToolBarKeys.h"

#include <wx/artprov.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>

namespace talvor {

namespace {

const char* const kBlank = "about:blank";

} // namespace

CBrowserFrm::CBrowserFrm(wxDocument* document, wxView* view, wxAuiMDIParentFrame* parent,
                         std::function<void(bool)> busy)
    : DocumentChildFrame(document, view, parent, document->GetUserReadableName()),
      reportBusy_(std::move(busy)) {
    toolbar_ = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_HORZ_LAYOUT);
    AccessibleParts::nameToolBar(*toolbar_, "Browser");
    ToolBarKeys::watch(*toolbar_);
    toolbar_->AddTool(windowIdOfCommand(kRefresh),
                      wxString::FromUTF8(loadResourceString(resources::IDS_REFRESH_33426)),
                      wxArtProvider::GetBitmapBundle(wxART_REFRESH, wxART_TOOLBAR),
                      wxString::FromUTF8(loadResourceString(resources::IDS_REFRESH_33426)));
    toolbar_->AddTool(windowIdOfCommand(kStop),
                      wxString::FromUTF8(loadResourceString(resources::IDS_STOP_LOADING)),
                      wxArtProvider::GetBitmapBundle(wxART_STOP, wxART_TOOLBAR),
                      wxString::FromUTF8(loadResourceString(resources::IDS_STOP_LOADING)));
    toolbar_->AddLabel(wxID_ANY, wxString::FromUTF8(loadResourceString(resources::IDS_ADDRESS)));
    address_ = new wxTextCtrl(toolbar_, windowIdOfCommand(kAddress), wxEmptyString, wxDefaultPosition,
                              wxSize(500, -1), wxTE_READONLY);
    toolbar_->AddControl(address_);
    toolbar_->Realize();

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(toolbar_, 0, wxEXPAND);
    WebPage::Listener listener;
    listener.navigating = [this] { setBusy(true); };
    listener.loaded = [this](const wxString& url) { onLoaded(url); };
    // The document carries the page's own title; the tab keeps the file's name.
    listener.titleChanged = [this](const wxString& title) {
        if (GetDocument() != nullptr && !title.empty())
            GetDocument()->SetTitle(title);
    };
    // A failure is logged and ends the busy state, or Stop would stay enabled for a load that is
    // over. It does not call pageShown, so address and tab keep their values.
    listener.failed = [this](const wxString& url, const wxString& message) {
        TLOG_WARNING(logcat::GuiConsistency, "page " << url.utf8_string() << ": " << message.utf8_string());
        setBusy(false);
    };
    web_ = WebEngine::createPage(this, kBlank, listener);
    if (web_ != nullptr) {
        column->Add(web_->window(), 1, wxEXPAND);
        // The engine's own menu never shows; a right click offers Refresh alone.
        web_->window()->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
            std::unique_ptr<wxMenu> menu = contextMenu();
            // From the keyboard (no position) at the page's corner: which of its parts has the keys
            // only the engine knows.
            if (event.GetPosition() == wxDefaultPosition)
                PopupMenu(menu.get(), ScreenToClient(web_->window()->GetScreenPosition()));
            else
                PopupMenu(menu.get(), ScreenToClient(event.GetPosition()));
        });
    } else {
        TLOG_WARNING(logcat::GuiConsistency, "no web engine: pages open with a message in their place");
        noEngine_ = new wxStaticText(this, wxID_ANY, wxEmptyString);
        column->Add(noEngine_, 1, wxEXPAND | wxALL, 12);
    }
    SetSizer(column);
    // The hook sees a key before the focused child does. Skip passes on what handleKey did not
    // take; without it no typing would reach the page.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (!handleKey(*this, event.GetKeyCode(), event.GetModifiers()))
            event.Skip();
    });
    // Bound on the frame by id, so the toolbar button and the context menu's entry, which share
    // the id, both end here.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { refreshPage(); }, windowIdOfCommand(kRefresh));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { stop(); }, windowIdOfCommand(kStop));
    // The page's own buttons: Refresh while there is an engine, Stop while a page loads.
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(web_ != nullptr); },
        windowIdOfCommand(kRefresh));
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(busy_); }, windowIdOfCommand(kStop));
    Layout();
}

CBrowserFrm::~CBrowserFrm() {
    // The bar must not stay up for a page whose window is gone.
    if (busy_ && reportBusy_)
        reportBusy_(false);
}

// Static and working on the given window alone, so a window that is no CBrowserFrm can use it too.
// The modifiers must be exactly none: Shift+F1 is not taken either.
bool CBrowserFrm::handleKey(wxWindow& window, int keyCode, int modifiers) {
    if (keyCode != WXK_F1 || modifiers != wxMOD_NONE)
        return false; // Ctrl+F1 is the main frame's JDK Reference
    // A help request from the window: it rises through the parents to the main frame's help.
    wxHelpEvent help(wxEVT_HELP, window.GetId(), wxDefaultPosition, wxHelpEvent::Origin_Keyboard);
    help.SetEventObject(&window);
    // The result is ignored: F1 counts as taken even when no parent answers the help request.
    window.ProcessWindowEvent(help);
    return true;
}

// Made anew for each call and owned by the caller; PopupMenu does not take it over.
std::unique_ptr<wxMenu> CBrowserFrm::contextMenu() const {
    auto menu = std::make_unique<wxMenu>();
    menu->Append(windowIdOfCommand(kRefresh),
                 wxString::FromUTF8(loadResourceString(resources::IDS_REFRESH_33426)));
    return menu;
}

void CBrowserFrm::setToolbarShown(bool shown) {
    toolbar_->Show(shown);
    Layout();
}

// Reports changes only: two navigation starts followed by one end give one true and one false.
void CBrowserFrm::setBusy(bool busy) {
    if (busy == busy_)
        return;
    busy_ = busy;
    if (reportBusy_)
        reportBusy_(busy);
}

void CBrowserFrm::navigate(const std::string& path) {
    // Kept before the load starts, because onLoaded names the tab from it when the engine reports
    // back.
    path_ = path;
    if (web_ == nullptr) {
        noEngine_->SetLabel(wxString::FromUTF8(formatResourceString(resources::IDS_NO_WEB_ENGINE, {path})));
        pageShown(wxString::FromUTF8(path), path);
        return;
    }
    // The blank page's own arrival is ignored in onLoaded, so the address and the tab are set
    // here, at once, to the path that was asked for.
    if (isFileMissingOrEmpty(path)) {
        web_->load(kBlank);
        pageShown(wxString::FromUTF8(path), path);
        return;
    }
    // The engine wants an address, not a path: the file name becomes a file URL, with a space
    // written as %20.
    web_->load(wxFileName::FileNameToURL(wxFileName(wxString::FromUTF8(path))));
}

void CBrowserFrm::refreshPage() {
    if (web_ != nullptr)
        web_->reload();
}

void CBrowserFrm::stop() {
    if (web_ != nullptr)
        web_->stop();
    // Cleared here as well, so the busy state ends even if the engine reports nothing after a
    // stop. A later report of the end changes nothing, as setBusy drops equal states.
    setBusy(false);
}

// The tab's name comes from path_, the last path given to navigate, while the box shows the
// address that really loaded.
void CBrowserFrm::onLoaded(const wxString& url) {
    setBusy(false);
    if (url != kBlank)
        pageShown(url, path_);
}

void CBrowserFrm::pageShown(const wxString& url, const std::string& path) {
    // ChangeValue, unlike SetValue, sends no text event.
    address_->ChangeValue(url);
    if (GetDocument() != nullptr && web_ != nullptr && !web_->title().empty())
        GetDocument()->SetTitle(web_->title());
    // Only the last part of the path names the tab: docs/api/index.html gives index.html.
    SetTitle(wxString::FromUTF8(std::filesystem::path(path).filename().string()));
}

} // namespace talvor
