#pragma once

#include <functional>

class wxKeyEvent;
class wxTreeCtrl;
class wxWindow;

// The keys that open the focused object's context menu by keyboard, the Menu key and Shift+F10,
// taken on key-down so the toolkit's own text menu never shows instead. UI thread only.
namespace talvor {

class ContextMenuKey {
public:
    static bool isMenuKey(const wxKeyEvent& key);
    // The keys send the window a context-menu event at no position, as a keyboard's is.
    static void watch(wxWindow& window);
    // The keys send the tree an item-menu event for its focused row, placed at the row, as a right
    // click on it sends.
    static void watchTree(wxTreeCtrl& tree);
    // The keys call `open`.
    static void watch(wxWindow& window, std::function<void()> open);
};

} // namespace talvor
