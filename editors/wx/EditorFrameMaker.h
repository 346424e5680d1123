#pragma once

#include <wx/aui/aui.h>
#include <wx/docview.h>

// The MDI parent that makes the child frames of editor views itself (the program's main frame);
// without one a view makes a plain child frame.
namespace talvor {

class EditorFrameMaker {
public:
    virtual ~EditorFrameMaker() = default;
    // A new child frame for the view of the document; it implements EditorFrameHost.
    virtual wxAuiMDIChildFrame* makeEditorFrame(wxDocument* document, wxView* view) = 0;
};

} // namespace talvor
