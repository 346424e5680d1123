#pragma once

#include <functional>

class wxAuiNotebook;
class wxPoint;

// A notebook's tab strip with the keyboard in it: Left and Right bring the tab before or after the
// one in front forward (the keys stay on the strip, as on a native notebook's tabs), and the Menu
// key or Shift+F10 opens the menu a right click on the front tab opens, when the notebook has one.
// Tab goes from the strip into the page in front and Shift+Tab from the page back to the strip.
// The watch lives as long as the notebook. UI thread only.
namespace talvor {

class TabStripKeys {
public:
    // Opens the tab menu of the notebook's page `page` at `screenPoint`, below the strip.
    using OpenMenu = std::function<void(int page, const wxPoint& screenPoint)>;
    static void watch(wxAuiNotebook& notebook, OpenMenu menu = {});
};

} // namespace talvor
