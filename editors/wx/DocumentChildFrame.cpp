#include "editors/wx/DocumentChildFrame.h"

namespace talvor {

DocumentChildFrame::DocumentChildFrame(wxDocument* document, wxView* view, wxAuiMDIParentFrame* parent,
                                       const wxString& title) {
    // Made here, not by the base's constructor: a tab opened while the main frame is already on
    // screen is realized inside Create, and only once this object is complete does that reach the
    // override below.
    Create(document, view, parent, wxID_ANY, title);
    // A holder of the document's windows: Tab passes into them, never stopping on the frame itself.
    SetCanFocus(false);
}

#ifdef __WXGTK__
void DocumentChildFrame::GTKHandleRealized() {
    // Not the top-level step: it sets window-manager decorations and asks the widget for a resize
    // grip, which only a GtkWindow has.
    wxWindow::GTKHandleRealized();
}
#endif

} // namespace talvor
