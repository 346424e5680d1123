#pragma once

class wxDC;

// The tag highlight drawn again over the stock painting where a translucent line background (the
// current-line band, a background marker with alpha) went over it: the stock control lays such a
// background over a row's text and indicators alike, which blends the band of the Matching Tags and
// Unmatching Tags styles with it until it hardly shows. There the band takes the style's own
// background again, and the tag's letters its colour.
namespace talvor {

class EditorControl;
struct ControlLooks;

class TagBandPainter {
public:
    TagBandPainter(EditorControl& control, const ControlLooks& looks) : control_(control), looks_(looks) {}

    void paint(wxDC& dc);

private:
    // Whether a translucent background goes over the line's row.
    bool tinted(int line, int caretLine);

    EditorControl& control_;
    const ControlLooks& looks_;
};

} // namespace talvor
