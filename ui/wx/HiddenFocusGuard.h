#pragma once

// Keys never go to a widget that is not on screen. A top-level window can keep as its focus a widget
// that was never made real or was taken off the screen (a pane's content made and focused while its
// page was hidden, a control moved between docks), and the toolkit then hands each key press to it
// and complains. The guard drops such a focus before the window passes the key on, so the key
// reaches the window's accelerators and menus as with no focus at all. UI thread only.
namespace talvor {

class HiddenFocusGuard {
public:
    // Once for the program: watches the key events of every top-level window.
    static void install();
};

} // namespace talvor
