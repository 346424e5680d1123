/*
 * Picks the item a key leads to, by geometry first and list order second. One pass over the boxes
 * keeps the candidate whose centre is nearest along the key's axis, with the sideways offset
 * breaking ties; when no box qualifies, the index moves by one.
 */
#include "ui/IconLayoutKeys.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace talvor {

namespace {

// The spans are half-open: boxes that only touch, 0 to 10 and 10 to 20, do not overlap.
bool overlap(int from, int length, int otherFrom, int otherLength) {
    return from < otherFrom + otherLength && otherFrom < from + length;
}

} // namespace

int IconLayoutKeys::target(const std::vector<Box>& boxes, int current, Key key) {
    const int count = static_cast<int>(boxes.size());
    if (count == 0)
        return -1;
    if (key == Key::Home)
        return 0;
    if (key == Key::End)
        return count - 1;
    // Tested before current indexes boxes; an index past the end leads to the first item, as -1
    // does.
    if (current < 0 || current >= count)
        return 0;
    const Box& at = boxes[static_cast<std::size_t>(current)];
    const bool across = key == Key::Left || key == Key::Right;
    const bool forward = key == Key::Right || key == Key::Down;
    // Doubled centres: no rounding.
    const int atX = 2 * at.x + at.width;
    const int atY = 2 * at.y + at.height;
    int best = -1;
    long bestDistance = std::numeric_limits<long>::max();
    long bestSkew = std::numeric_limits<long>::max();
    for (int i = 0; i < count; ++i) {
        if (i == current)
            continue;
        const Box& box = boxes[static_cast<std::size_t>(i)];
        const int x = 2 * box.x + box.width;
        const int y = 2 * box.y + box.height;
        // On the same row (column), and beyond the current item in the key's direction.
        if (across ? !overlap(at.y, at.height, box.y, box.height)
                   : !overlap(at.x, at.width, box.x, box.width))
            continue;
        const long along = across ? x - atX : y - atY;
        // A centre level with the current one along the axis counts as neither forward nor
        // backward.
        if (forward ? along <= 0 : along >= 0)
            continue;
        const long distance = std::labs(along);
        const long skew = std::labs(across ? y - atY : x - atX);
        // Both comparisons are strict, so on a full tie the lower index stays. For Right from a 10
        // by 10 box at (0, 0), equal boxes at (20, 0) and (20, 5) both have distance 40; skew 0
        // beats skew 10.
        if (distance < bestDistance || (distance == bestDistance && skew < bestSkew)) {
            best = i;
            bestDistance = distance;
            bestSkew = skew;
        }
    }
    if (best >= 0)
        return best;
    // At either end of the list the clamp returns current itself, so the key stays put.
    return std::clamp(current + (forward ? 1 : -1), 0, count - 1);
}

} // namespace talvor
