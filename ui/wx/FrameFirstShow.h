#pragma once

class wxFrame;

// wx shows a frame for the first time only once the window manager has told it the frame's
// decorations, and until then gives the frame a 2x1 allocation: its menu bar's entries cannot fit
// into that, and GTK reports a critical at every start. A frame realized beforehand, at the size it
// is given, is shown at once and laid out at that size from the start. UI thread only.
namespace talvor {

class FrameFirstShow {
public:
    // Right before the frame's first Show(), once its size is set.
    static void prepare(wxFrame& frame);
};

} // namespace talvor
