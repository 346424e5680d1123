#pragma once

// No scroll indicators on a scrolled window that is not on screen. The toolkit's overlay scroll
// indicators exist only while their scrolled window is realized, yet a scroll of a window never
// shown or being torn down (a pane's tree following the editor behind another tab, a pane made
// and selected into before it shows) starts their fade anyway, and the toolkit complains on the
// error stream for each step. The guard keeps overlay scrolling off for every scrolled window the
// program makes while it is not realized and turns it on once it is, so what shows on screen is
// unchanged. UI thread only.
namespace talvor {

class ScrollIndicatorGuard {
public:
    // Once for the program, before the first window: watches every window made from then on.
    static void install();
    // The data key that marks a scrolled window the guard turned off and turns on again at its
    // realize; a window that wants fixed bars for good clears it.
    static constexpr const char* kHeldKey = "talvor-overlay-held";
};

} // namespace talvor
