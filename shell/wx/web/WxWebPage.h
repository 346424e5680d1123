#pragma once

#include "shell/wx/WebPage.h"

class wxWebView;
class wxWebViewEvent;

// A page over wxWebView: with EngineMenu, the only code of the program that touches the web engine.
namespace talvor {

class WxWebPage final : public WebPage {
public:
    // Null when no engine is available or it would not start.
    static WxWebPage* create(wxWindow* parent, const wxString& url, const Listener& listener);
    ~WxWebPage() override;

    wxWindow* window() override;
    void load(const wxString& url) override;
    void reload() override;
    void stop() override;
    wxString url() const override;
    wxString title() const override;
    bool contextMenuEnabled() const override;

private:
    WxWebPage(wxWebView* web, const Listener& listener);

    wxWebView* web_;
    Listener listener_;
    // The engine's menu is refused by our handler of its signal, which asks for the page's menu.
    bool engineMenuRefused_ = false;
};

} // namespace talvor
