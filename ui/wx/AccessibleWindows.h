#pragma once

class wxWindow;

// What assistive tools read of the windows the toolkit leaves mute on GTK: the editor control's text
// with its caret and selection, the page tabs wxAUI draws itself (document tabs, docked pane groups)
// and the other self-drawn parts (AccessibleParts), the links of an HTML page among them. wx has no
// accessibility on GTK; native widgets (menus, buttons, lists, trees, text controls) are already on
// the accessibility tree, these are not. UI thread only.
namespace talvor {

class AccessibleWindows {
public:
    // Once the toolkit runs and a first window exists: from then on every editor control and every
    // AUI tab strip answers with its own thin ATK object. Safe to call again.
    static void install();
    // The part with the keyboard focus inside a self-drawn window changed (a page's focused link):
    // tools listening hear that it has the focus now.
    static void focusMoved(wxWindow* window);
    // A self-drawn window's parts were replaced (a page's links after a new page): tools listening
    // hear the parts they were told of removed, those gone defunct, and the window's parts now added.
    static void partsChanged(wxWindow* window);
    // Checks of a self-drawn window's parts were set or cleared (a tree item's box, a check tool):
    // tools listening hear each part whose check changed since they were last told.
    static void checksChanged(wxWindow* window);
};

} // namespace talvor
