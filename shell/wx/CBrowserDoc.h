#pragma once

#include <wx/docview.h>

// A page shown in a window: the web page or the start page. It holds nothing of its own, is never
// changed and never saved; opening it lets its view load the path.
namespace talvor {

class CBrowserDoc : public wxDocument {
public:
    bool OnOpenDocument(const wxString& path) override;
    bool OnNewDocument() override { return false; }
    bool OnSaveModified() override { return true; }
    bool IsModified() const override { return false; }
    bool Save() override { return true; }

private:
    wxDECLARE_DYNAMIC_CLASS(CBrowserDoc);
};

} // namespace talvor
