/*
 * Makes the window of a page's document and passes paths and refreshes on to it. OnCreate has to
 * succeed first: until then frame_ is null, and openPage and refreshPage do nothing.
 */
#include "shell/wx/CBrowserView.h"

#include "shell/wx/BrowserDocTemplate.h"
#include "shell/wx/CBrowserFrm.h"

#include <wx/app.h>

namespace talvor {

wxIMPLEMENT_DYNAMIC_CLASS(CBrowserView, wxView);

BrowserDocTemplate* CBrowserView::pageTemplate() const {
    return GetDocument() != nullptr ? dynamic_cast<BrowserDocTemplate*>(GetDocument()->GetDocumentTemplate())
                                    : nullptr;
}

bool CBrowserView::OnCreate(wxDocument* doc, long flags) {
    if (!wxView::OnCreate(doc, flags))
        return false;
    // The page opens as a child of the top window, so creation fails when that is no AUI MDI
    // parent.
    auto* parent = wxDynamicCast(wxTheApp->GetTopWindow(), wxAuiMDIParentFrame);
    if (parent == nullptr)
        return false;
    BrowserDocTemplate* owner = pageTemplate();
    // Without a BrowserDocTemplate the busy callback is empty, which CBrowserFrm tests before
    // calling it.
    frame_ = new CBrowserFrm(doc, this, parent, owner != nullptr ? owner->busy : nullptr);
    if (owner != nullptr && owner->toolbarShown)
        frame_->setToolbarShown(owner->toolbarShown());
    SetFrame(frame_);
    frame_->Show(true);
    return true;
}

void CBrowserView::openPage(const std::string& path) {
    if (frame_ != nullptr)
        frame_->navigate(path);
}

void CBrowserView::refreshPage() {
    if (frame_ != nullptr)
        frame_->refreshPage();
}

} // namespace talvor
