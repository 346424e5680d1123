#pragma once

class wxTopLevelWindow;
class wxWindow;

// GTK gives a window that shows without a focus of its own the first control that takes one; a
// focus moved after the show leaves that control read as focused for a moment by a screen reader.
// Naming the control before the show makes it the first and only focus. UI thread only.
namespace talvor {

class InitialFocus {
public:
    // Before the window's first Show(); `control` is a child of `window`.
    static void set(wxTopLevelWindow& window, wxWindow& control);
};

} // namespace talvor
