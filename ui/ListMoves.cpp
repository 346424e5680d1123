/*
 * Edits a list of strings in place and keeps the caller's selected index in step with it. Each
 * function returns false and changes neither when the index is out of range or the item has
 * nowhere to go.
 */
#include "ui/ListMoves.h"

#include <utility>

namespace talvor {

namespace {

bool selectedIn(const std::vector<std::string>& items, int selected) {
    return selected >= 0 && selected < static_cast<int>(items.size());
}

} // namespace

bool moveSelectionUp(std::vector<std::string>& items, int& selected) {
    if (!selectedIn(items, selected) || selected < 1)
        return false;
    std::swap(items[selected - 1], items[selected]);
    --selected;
    return true;
}

bool moveSelectionDown(std::vector<std::string>& items, int& selected) {
    if (!selectedIn(items, selected) || selected >= static_cast<int>(items.size()) - 1)
        return false;
    std::swap(items[selected], items[selected + 1]);
    ++selected;
    return true;
}

bool deleteSelection(std::vector<std::string>& items, int& selected) {
    if (!selectedIn(items, selected))
        return false;
    // With three items and index 2 selected, the index equals the new size 2 after the erase and
    // drops to 1; a lower index stays and now names the item that followed.
    items.erase(items.begin() + selected);
    if (items.empty())
        selected = -1;
    else if (selected >= static_cast<int>(items.size()))
        selected = static_cast<int>(items.size()) - 1;
    return true;
}

} // namespace talvor
