/*
 * Opening a page only records the path, unmodified, and hands it to the first view; without a
 * CBrowserView the open fails.
 */
#include "shell/wx/CBrowserDoc.h"

#include "shell/wx/CBrowserView.h"

namespace talvor {

wxIMPLEMENT_DYNAMIC_CLASS(CBrowserDoc, wxDocument);

bool CBrowserDoc::OnOpenDocument(const wxString& path) {
    SetFilename(path, true);
    Modify(false);
    auto* view = dynamic_cast<CBrowserView*>(GetFirstView());
    if (view == nullptr)
        return false;
    view->openPage(path.utf8_string());
    return true;
}

} // namespace talvor
