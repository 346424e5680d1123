#pragma once

class wxPropertyGrid;

// A property grid with the keyboard in it: Home and End go to its first and last row shown, as in a
// list, and the move is told as the grid's own moves are (selected); Tab and Shift+Tab leave it, also
// from a value's field, and Escape gives the keys back to the document. The grid's own arrows stay.
// The watch lives as long as the grid. UI thread only.
namespace talvor {

class PropertyGridKeys {
public:
    static void watch(wxPropertyGrid& grid);
};

} // namespace talvor
