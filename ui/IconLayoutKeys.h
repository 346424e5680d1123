#pragma once

#include <vector>

// Where an arrow key, Home or End leads in a list laid out as icons, in columns or in rows: to the
// nearest item beside the current one in the key's direction, on its row (Left, Right) or in its
// column (Up, Down); where there is none, one step in the items' order, so that the keys still walk a
// layout of one column or one row. Home and End lead to the first and the last item.
namespace talvor {

class IconLayoutKeys {
public:
    struct Box {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    enum class Key { Left, Right, Up, Down, Home, End };

    // The item `key` leads to from `current` (-1 with none: the first item); -1 in an empty list.
    static int target(const std::vector<Box>& boxes, int current, Key key);
};

} // namespace talvor
