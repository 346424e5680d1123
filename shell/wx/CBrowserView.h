#pragma once

#include <wx/docview.h>

#include <string>

// The view of a web page: it makes the page's window (a web engine under a toolbar with Refresh,
// Stop and the address) and loads paths into it.
namespace talvor {

class BrowserDocTemplate;
class CBrowserFrm;

class CBrowserView : public wxView {
public:
    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}
    // A missing or empty file shows a blank page labelled with the path.
    virtual void openPage(const std::string& path);
    // Loads the page again, bypassing the cache.
    virtual void refreshPage();

protected:
    BrowserDocTemplate* pageTemplate() const;

private:
    CBrowserFrm* frame_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CBrowserView);
};

} // namespace talvor
