#pragma once

#include <wx/string.h>

#include <functional>

class wxWindow;

// A page of the system's web engine inside a window of ours. The engine and its hundred libraries
// live in a module of their own (talvor-web), loaded by WebEngine when the first page opens, so
// that a start without a page never maps them.
namespace talvor {

class WebPage {
public:
    // What the page reports, on the UI thread.
    struct Listener {
        std::function<void()> navigating;
        std::function<void(const wxString& url)> loaded;
        std::function<void(const wxString& title)> titleChanged;
        std::function<void(const wxString& url, const wxString& message)> failed;
    };

    // The module's factory: a page in `parent` showing `url`, null when the engine does not start.
    using Factory = WebPage* (*)(wxWindow* parent, const wxString& url, const Listener& listener);
    static constexpr const char* kFactoryName = "talvor_create_web_page";

    virtual ~WebPage() = default;

    // The engine's window, a child of the page's parent; it goes with its parent.
    virtual wxWindow* window() = 0;
    virtual void load(const wxString& url) = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual wxString url() const = 0;
    virtual wxString title() const = 0;
    // Whether the engine's own right-click menu may show (never, for our pages).
    virtual bool contextMenuEnabled() const = 0;
};

} // namespace talvor
