#pragma once

class wxTreeCtrl;

// Page Down and Page Up in every tree of the program, as a native tree takes them: the keyboard's row
// moves a page of rows down or up among the rows shown (open branches), is chosen alone and scrolled
// into view; at the last or first row the keys stop there. The generic tree control ignores them.
// Installed once for the program. UI thread only.
namespace talvor {

class TreePageKeys {
public:
    static void install();
    // Moves the keyboard's row of `tree` a page down or up; false when the tree has no row.
    static bool page(wxTreeCtrl& tree, bool down);
};

} // namespace talvor
