#include "editing/LongLines.h"

#include <algorithm>

namespace talvor {

namespace {

// The first character start at or after `position` (a UTF-8 continuation byte is no start).
int characterStart(const TextModel& model, int position, int to) {
    while (position < to && (static_cast<unsigned char>(model.charAt(position)) & 0xC0) == 0x80)
        ++position;
    return position;
}

} // namespace

std::pair<int, int> longLineWindow(const TextModel& model, int from, int to, int focus) {
    if (to - from <= kLongLineWindowBytes)
        return {from, to};
    int start = from;
    if (focus >= from && focus <= to)
        start = std::clamp(focus - kLongLineWindowBytes / 2, from, to - kLongLineWindowBytes);
    start = characterStart(model, start, to);
    const int end = characterStart(model, std::min(to, start + kLongLineWindowBytes), to);
    return {start, end};
}

} // namespace talvor
