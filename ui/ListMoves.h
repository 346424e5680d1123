#pragma once

#include <string>
#include <vector>

// The path list's moves on its items and selection (-1: none), kept apart from the widget so that
// the list box and tests share them.
namespace talvor {

// With a selected item at p >= 1: it moves to p - 1 and stays selected. False when nothing moved.
bool moveSelectionUp(std::vector<std::string>& items, int& selected);
// With a selected item at p < count - 1: it moves to p + 1 and stays selected.
bool moveSelectionDown(std::vector<std::string>& items, int& selected);
// Deletes the selected item; the item now at its place is selected, or the last one when it was the
// last; an emptied list keeps no selection.
bool deleteSelection(std::vector<std::string>& items, int& selected);

} // namespace talvor
