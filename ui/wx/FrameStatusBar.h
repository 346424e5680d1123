#pragma once

#include <wx/statusbr.h>

namespace talvor {

// The frame's status bar. The stock bar repaints the whole window at once on every text change (so
// that a text set before a long step shows before it); before the bar's first paint that draws the
// window before it is laid out and exposed, and draws it again when the expose comes. Until then a
// change waits for the first paint. UI thread only.
class FrameStatusBar : public wxStatusBar {
public:
    FrameStatusBar(wxWindow* parent, wxWindowID id, long style, const wxString& name);

    // Whether the bar has painted once; from then on a change repaints at once again.
    bool painted() const { return painted_; }

protected:
    void DoUpdateStatusText(int number) override;

private:
    bool painted_ = false;
};

} // namespace talvor
