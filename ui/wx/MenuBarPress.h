#pragma once

#include <functional>

class wxMenuBar;

// A press on the frame's menu bar, told before the bar opens a menu: the toolkit's menu bar gives the
// program no mouse events of its own. The handler answers whether the press ends there (no menu
// opens). It lives as long as the bar. UI thread only.
namespace talvor {

class MenuBarPress {
public:
    static void watch(wxMenuBar& bar, std::function<bool()> onPress);
};

} // namespace talvor
