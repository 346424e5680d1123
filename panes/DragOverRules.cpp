/*
 * Picks copy, move or no effect from the target and the keys held, lets the source turn a move
 * into a copy, and finds the scroll step near an edge, keeping no state.
 */
#include "panes/DragOverRules.h"

#include "panes/ProjectTreeRules.h"

namespace talvor {

DropEffect DragOverRules::effectOver(const AdmBase* target, bool fromOwnTree, bool ctrl, bool shift) {
    if (!canReceiveFiles(target))
        return DropEffect::None;
    if (fromOwnTree)
        return ctrl ? DropEffect::Copy : DropEffect::Move;
    // A drag from the file manager never takes the originals away unless asked to.
    return shift ? DropEffect::Move : DropEffect::Copy;
}

DropEffect DragOverRules::followSource(DropEffect wanted, bool sourceAllowsMove) {
    return wanted == DropEffect::Move && !sourceAllowsMove ? DropEffect::Copy : wanted;
}

DragOverRules::Scroll DragOverRules::autoScroll(int x, int y, int width, int height) {
    Scroll scroll;
    // The bottom edge wins when the zones overlap: 15 pixels high, y = 7 scrolls down.
    if (y >= height - kScrollZone)
        scroll.lines = 1;
    else if (y <= kScrollZone)
        scroll.lines = -1;
    if (x <= kScrollZone)
        scroll.columns = -1;
    else if (x >= width - kScrollZone)
        scroll.columns = 1;
    return scroll;
}

} // namespace talvor
