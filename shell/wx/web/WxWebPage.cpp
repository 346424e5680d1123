#include "shell/wx/web/WxWebPage.h"

#include "shell/wx/web/EngineMenu.h"

#include <wx/webview.h>

#include <type_traits>

namespace talvor {

WxWebPage* WxWebPage::create(wxWindow* parent, const wxString& url, const Listener& listener) {
    if (!wxWebView::IsBackendAvailable(wxWebViewBackendDefault))
        return nullptr;
    wxWebView* web = wxWebView::New(parent, wxID_ANY, url);
    return web != nullptr ? new WxWebPage(web, listener) : nullptr;
}

WxWebPage::WxWebPage(wxWebView* web, const Listener& listener) : web_(web), listener_(listener) {
    // The engine's button press never reaches the window as a context-menu event, and wx's own
    // refusal of the engine's menu ends the signal before any other handler: the menu is refused
    // here, where the request can be handed on.
    web_->EnableContextMenu(true);
    engineMenuRefused_ = EngineMenu::refuse(*web_);
    if (!engineMenuRefused_)
        web_->EnableContextMenu(false);
    web_->Bind(wxEVT_WEBVIEW_NAVIGATING, [this](wxWebViewEvent& event) {
        event.Skip();
        if (listener_.navigating)
            listener_.navigating();
    });
    web_->Bind(wxEVT_WEBVIEW_LOADED, [this](wxWebViewEvent& event) {
        event.Skip();
        if (listener_.loaded)
            listener_.loaded(event.GetURL());
    });
    web_->Bind(wxEVT_WEBVIEW_TITLE_CHANGED, [this](wxWebViewEvent& event) {
        event.Skip();
        if (listener_.titleChanged)
            listener_.titleChanged(event.GetString());
    });
    web_->Bind(wxEVT_WEBVIEW_ERROR, [this](wxWebViewEvent& event) {
        event.Skip();
        if (listener_.failed)
            listener_.failed(event.GetURL(), event.GetString());
    });
}

WxWebPage::~WxWebPage() {
    // The window outlives this page by a moment (it goes with its parent): nothing it hears then
    // may reach the listener.
    web_->SetEvtHandlerEnabled(false);
}

wxWindow* WxWebPage::window() {
    return web_;
}

void WxWebPage::load(const wxString& url) {
    web_->LoadURL(url);
}

void WxWebPage::reload() {
    web_->Reload(wxWEBVIEW_RELOAD_NO_CACHE);
}

void WxWebPage::stop() {
    web_->Stop();
}

wxString WxWebPage::url() const {
    return web_->GetCurrentURL();
}

wxString WxWebPage::title() const {
    return web_->GetCurrentTitle();
}

bool WxWebPage::contextMenuEnabled() const {
    return !engineMenuRefused_ && web_->IsContextMenuEnabled();
}

} // namespace talvor

// What WebEngine looks up after loading the module.
extern "C" __attribute__((visibility("default"))) talvor::WebPage*
talvor_create_web_page(wxWindow* parent, const wxString& url, const talvor::WebPage::Listener& listener) {
    return talvor::WxWebPage::create(parent, url, listener);
}

// The factory's type is the one WebEngine casts to.
static_assert(std::is_same_v<decltype(&talvor_create_web_page), talvor::WebPage::Factory>);
