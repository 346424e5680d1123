/*
 * Looks up the AUI MDI frame above a window and focuses its active child, or tabs forward from the
 * window when there is none.
 */
#include "ui/wx/DocumentFocus.h"

#include <wx/aui/aui.h>
#include <wx/window.h>

namespace talvor {

bool DocumentFocus::giveBack(wxWindow& from) {
    auto* frame = dynamic_cast<wxAuiMDIParentFrame*>(wxGetTopLevelParent(&from));
    if (frame == nullptr)
        return false;
    if (wxAuiMDIChildFrame* child = frame->GetActiveChild())
        child->SetFocus();
    else
        from.Navigate(wxNavigationKeyEvent::IsForward);
    return true;
}

} // namespace talvor
