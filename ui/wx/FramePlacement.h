#pragma once

#include <wx/gdicmn.h>

class wxTopLevelWindow;

// A top-level window's normal place as it is kept between runs: the top-left corner of the window
// with its frame, and the size of the window inside the frame. The window manager's frame is known
// only once the window is shown, so a size that counted it would come back larger by it at every
// start. UI thread only.
namespace talvor {

class FramePlacement {
public:
    // The window's place now, as restore() takes it.
    static wxRect normalRect(const wxTopLevelWindow& window);
    // Before the window is shown.
    static void restore(wxTopLevelWindow& window, const wxRect& rect);
};

} // namespace talvor
