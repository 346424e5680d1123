/*
 * Turns an item count into a list height: 25 items of 16 pixels with edge 1 give 10 * 16 + 2 =
 * 162.
 */
#include "ui/ComboDropDown.h"

#include <algorithm>

namespace talvor {

int comboDropRows(int itemCount) {
    return std::clamp(itemCount, 0, kComboMaxRows);
}

int comboDropHeight(int itemCount, int itemHeight, int edge) {
    return comboDropRows(itemCount) * itemHeight + 2 * edge;
}

} // namespace talvor
