#pragma once

// What assistive tools read of the windows the toolkit leaves mute on GTK: the editor control's text
// with its caret and selection, and the page tabs wxAUI draws itself (document tabs, docked pane
// groups). wx has no accessibility on GTK; native widgets (menus, buttons, lists, trees, text
// controls) are already on the accessibility tree, these two are not. UI thread only.
namespace talvor {

class AccessibleWindows {
public:
    // Once the toolkit runs and a first window exists: from then on every editor control and every
    // AUI tab strip answers with its own thin ATK object. Safe to call again.
    static void install();
};

} // namespace talvor
