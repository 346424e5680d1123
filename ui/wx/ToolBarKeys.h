#pragma once

class wxAuiToolBar;

// A tool bar with the keyboard in it, as a native one: Left and Right (Up and Down on an upright bar)
// go to the enabled tool before or after, drawn as under the pointer with a ring around it
// (ToolBarArt), Space and Enter press it, and Tab goes on to the bar's controls (the find box), each a
// stop of its own, then out of the bar; Shift+Tab comes back the same way. Tools listening hear which
// tool the keys are on, and a check tool set or cleared by the keys or a click. The watch lives as
// long as the bar. UI thread only.
namespace talvor {

class ToolBarKeys {
public:
    static void watch(wxAuiToolBar& bar);
};

} // namespace talvor
