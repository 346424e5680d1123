#pragma once

#include <functional>

class wxAuiNotebook;
class wxWindow;

// A click on a notebook's tab leaves the keyboard focus on its tab strip, where typed keys go nowhere.
// Once a press and its release were both on a tab of the notebook's strips, the page in front takes
// the focus. Only such a click moves it: pages the program brings to the front, and clicks into a
// page, leave the focus where they put it. The watch lives as long as the notebook. UI thread only.
namespace talvor {

class TabClickFocus {
public:
    // Gives the page the keys; by default the page's own SetFocus.
    using Focuser = std::function<void(wxWindow& page)>;
    static void watch(wxAuiNotebook& notebook, Focuser focus = {});
};

} // namespace talvor
