#pragma once

class wxAuiToolBar;

// A tool bar with the keyboard in it, as a native one: Left and Right (Up and Down on an upright bar)
// go to the enabled tool before or after, drawn as under the pointer, Space and Enter press it, and
// Tab goes on out of the bar. Tools listening hear which tool the keys are on. The watch lives as long
// as the bar. UI thread only.
namespace talvor {

class ToolBarKeys {
public:
    static void watch(wxAuiToolBar& bar);
};

} // namespace talvor
