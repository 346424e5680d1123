#pragma once

#include <wx/window.h>

#include <functional>

namespace talvor {

// The grip in the lower right corner of a completion list's window: dragged, it resizes the window
// and says each new size. A child of that window, gone with it.
class CompletionListGrip : public wxWindow {
public:
    CompletionListGrip(wxWindow* list, std::function<void(const wxSize&)> resized);

    // Into its corner, above the list's own controls.
    void place();

private:
    void onPaint(wxPaintEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);

    std::function<void(const wxSize&)> resized_;
    wxPoint start_;
    wxSize startSize_;
    bool dragging_ = false;
};

} // namespace talvor
