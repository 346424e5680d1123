#pragma once

#include "project/model/AdmBase.h"

// What a drag over the project tree would do: which item receives the files, move or copy, and
// when the tree scrolls under the cursor. Kept apart from the drop target so that it is tested
// without a display.
namespace talvor {

enum class DropEffect { None, Copy, Move };

struct DragOverRules {
    // Within this many pixels of an edge the tree scrolls one line per drag-over report.
    static constexpr int kScrollZone = 10;

    struct Scroll {
        int lines = 0;   // -1 up, +1 down
        int columns = 0; // -1 left, +1 right
    };

    // The effect over the item under the cursor (nullptr: none there). Only folders receive files.
    // A drag from the tree itself moves and copies with Ctrl; files from outside are copied and
    // moved with Shift, unless the source offers only one of the two.
    static DropEffect effectOver(const AdmBase* target, bool fromOwnTree, bool ctrl, bool shift);
    // The offer of the source decides when it allows only one action (a read-only source offers
    // copy alone); sourceAllowsMove false turns a move into a copy.
    static DropEffect followSource(DropEffect wanted, bool sourceAllowsMove);

    // The scroll for a cursor at (x, y) in a client area of width by height, from its top left.
    static Scroll autoScroll(int x, int y, int width, int height);
};

} // namespace talvor
