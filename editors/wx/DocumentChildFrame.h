#pragma once

#include <wx/aui/aui.h>
#include <wx/docmdi.h>

// The tab of a document in the main frame. wx gives it the class of a top-level frame although it
// is a plain child window; on GTK the top-level realize handler would take the child's widget for
// a GtkWindow (a GObject warning and a GTK critical for every tab), so the child runs the plain
// window's handler, as the MDI base already does for its other top-level steps.
namespace talvor {

class DocumentChildFrame : public wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame> {
public:
    DocumentChildFrame(wxDocument* document, wxView* view, wxAuiMDIParentFrame* parent,
                       const wxString& title);

#ifdef __WXGTK__
    void GTKHandleRealized() override;
#endif
};

} // namespace talvor
