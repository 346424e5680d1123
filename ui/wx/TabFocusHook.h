#pragma once

#include <functional>

class wxWindow;

// Tab and Shift+Tab at a window that takes the focus itself: the toolkit moves the keys into such a
// window, never on into its children, so a window whose children are stops of their own (a tool
// bar's controls) decides each move here, before the toolkit does. The hook lives as long as the
// window. UI thread only.
namespace talvor {

class TabFocusHook {
public:
    enum class Move {
        Toolkit, // the toolkit moves the keys as it would without the hook
        Done,    // the handler moved the keys itself
        Beyond,  // the keys leave the window for the stop after (or before) it, as if it had none inside
    };
    static void watch(wxWindow& window, std::function<Move(bool forward)> onTab);
};

} // namespace talvor
