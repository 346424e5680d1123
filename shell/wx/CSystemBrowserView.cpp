/*
 * Shows the generated start page in a tab of the main window: OnCreate builds the page's window,
 * and openPage and refreshPage hand their work to it, or do nothing while there is none.
 */
#include "shell/wx/CSystemBrowserView.h"

#include "shell/wx/BrowserDocTemplate.h"
#include "shell/wx/StartPageFrame.h"

#include <wx/app.h>

namespace talvor {

wxIMPLEMENT_DYNAMIC_CLASS(CSystemBrowserView, CBrowserView);

bool CSystemBrowserView::OnCreate(wxDocument* doc, long flags) {
    if (!wxView::OnCreate(doc, flags))
        return false;
    // Creation fails unless the top window is the tabbed parent frame and a page template supplies
    // the two callbacks.
    auto* parent = wxDynamicCast(wxTheApp->GetTopWindow(), wxAuiMDIParentFrame);
    BrowserDocTemplate* owner = pageTemplate();
    if (parent == nullptr || owner == nullptr)
        return false;
    frame_ = new StartPageFrame(doc, this, parent, owner->generate, owner->run);
    SetFrame(frame_);
    frame_->Show(true);
    return true;
}

void CSystemBrowserView::openPage(const std::string& path) {
    if (frame_ == nullptr)
        return;
    frame_->showPage(path);
    // The page's file name says nothing to the user.
    if (GetDocument()->GetUserReadableName() == "start.htm")
        GetDocument()->SetTitle("Start Page");
    frame_->SetTitle("Start Page");
}

void CSystemBrowserView::refreshPage() {
    if (frame_ != nullptr)
        frame_->refreshPage();
}

} // namespace talvor
