#include "editors/wx/DocumentChildFrame.h"

namespace talvor {

DocumentChildFrame::DocumentChildFrame(wxDocument* document, wxView* view, wxAuiMDIParentFrame* parent,
                                       const wxString& title)
    : wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame>(document, view, parent, wxID_ANY, title) {}

#ifdef __WXGTK__
void DocumentChildFrame::GTKHandleRealized() {
    // Not the top-level step: it sets window-manager decorations and asks the widget for a resize
    // grip, which only a GtkWindow has.
    wxWindow::GTKHandleRealized();
}
#endif

} // namespace talvor
