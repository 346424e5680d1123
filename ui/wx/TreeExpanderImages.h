#pragma once

#include <wx/colour.h>

class wxImageList;
class wxTreeCtrl;

// The expand buttons of a tree, drawn here as the theme draws them: the theme's arrow icons are
// vector images, so the stock drawing of the first tree painted loads the vector image module with
// its XML and Unicode libraries on the UI thread, tens of milliseconds before the first idle.
namespace talvor {

class TreeExpanderImages {
public:
    // The button's side: the stock tree draws its buttons in a square of this size.
    static constexpr int kSide = 9;

    // Gives the tree our buttons in its colours, drawn anew when the system colours change.
    static void apply(wxTreeCtrl& tree);

    // The four button images in the tree's order (collapsed, selected, expanded, selected expanded):
    // the theme's arrow, 70% text colour on the background, centred and cut to the square as the
    // theme's 16-pixel icon is.
    static wxImageList* create(const wxColour& text, const wxColour& background);
};

} // namespace talvor
