/*
 * Registers two document templates that share one document class and differ in id and view class,
 * and opens pages through them. A caller gets a template from find and passes a path to its
 * openPage, which creates the document with its view and then loads the file.
 */
#include "shell/wx/BrowserDocTemplate.h"

#include "shell/wx/CBrowserDoc.h"
#include "shell/wx/CBrowserView.h"
#include "shell/wx/CSystemBrowserView.h"

namespace talvor {

BrowserDocTemplate::BrowserDocTemplate(wxDocManager* manager, int id, const wxString& description,
                                       const wxString& typeName, wxClassInfo* viewClassInfo)
    : wxDocTemplate(manager, description, wxEmptyString, wxEmptyString, wxEmptyString, typeName, typeName,
                    wxCLASSINFO(CBrowserDoc), viewClassInfo, wxTEMPLATE_INVISIBLE),
      id_(id) {}

bool BrowserDocTemplate::FileMatchesTemplate(const wxString&) {
    return false;
}

wxDocument* BrowserDocTemplate::openPage(const std::string& path) {
    wxDocument* document = CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT);
    if (document == nullptr)
        return nullptr;
    if (!document->OnOpenDocument(wxString::FromUTF8(path))) {
        // In wxWidgets the document goes with its last view, so a page that failed to load leaves
        // no window behind, and the pointer must not be used after this.
        document->DeleteAllViews();
        return nullptr;
    }
    return document;
}

BrowserDocTemplate* BrowserDocTemplate::find(wxDocManager& manager, int id) {
    for (wxObject* item : manager.GetTemplates())
        if (auto* page = dynamic_cast<BrowserDocTemplate*>(item); page != nullptr && page->id() == id)
            return page;
    return nullptr;
}

void BrowserDocTemplate::addTemplates(wxDocManager& manager) {
    // The wxDocTemplate constructor adds the object to the manager, so the result of new need not
    // be kept.
    new BrowserDocTemplate(&manager, kBrowserPage, "Browser Page", "Browser.Document",
                           wxCLASSINFO(CBrowserView));
    new BrowserDocTemplate(&manager, kStartPage, "Start Page", "StartPage.Document",
                           wxCLASSINFO(CSystemBrowserView));
}

} // namespace talvor
