/*
 * Integer arithmetic for placing dialog controls: edges shifted by a size change, and dialog units
 * scaled to pixels through mulDiv.
 */
#include "ui/AnchorGeometry.h"

#include <cstdint>

namespace talvor {

UiRect applyAnchors(const UiRect& rect, int flags, int dx, int dy) {
    UiRect moved = rect;
    if (!(flags & kKeepTop))
        moved.top += dy;
    if (flags & kMoveBottom)
        moved.bottom += dy;
    if (!(flags & kKeepLeft))
        moved.left += dx;
    if (flags & kMoveRight)
        moved.right += dx;
    return moved;
}

int mulDiv(int a, int b, int c) {
    if (c == 0)
        return 0;
    // 64 bits hold the product of any two ints, so only the final cast can narrow.
    std::int64_t product = static_cast<std::int64_t>(a) * b;
    bool negative = (product < 0) != (c < 0);
    std::int64_t magnitude = product < 0 ? -product : product;
    std::int64_t divisor = c < 0 ? -static_cast<std::int64_t>(c) : c;
    // Half the divisor is added to the magnitude and the sign put back afterwards: -3 * 6 / 4
    // gives (18 + 2) / 4 = 5, so -5.
    std::int64_t rounded = (magnitude + divisor / 2) / divisor;
    return static_cast<int>(negative ? -rounded : rounded);
}

UiRect dluToPixels(const UiRect& dlu, DluBase base) {
    return {mulDiv(dlu.left, base.x, 4), mulDiv(dlu.top, base.y, 8), mulDiv(dlu.right, base.x, 4),
            mulDiv(dlu.bottom, base.y, 8)};
}

} // namespace talvor
