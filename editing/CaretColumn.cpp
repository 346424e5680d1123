#include "editing/CaretColumn.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace talvor {

namespace {

// The bytes of the character at `p`: a whole UTF-8 sequence, else the byte alone.
int characterBytes(std::string_view text, std::size_t p) {
    const auto lead = static_cast<unsigned char>(text[p]);
    const std::size_t length = lead < 0xC2 ? 1 : lead <= 0xDF ? 2 : lead <= 0xEF ? 3 : lead <= 0xF4 ? 4 : 1;
    if (length == 1 || p + length > text.size())
        return 1;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[p + k]) & 0xC0) != 0x80)
            return 1;
    return static_cast<int>(length);
}

} // namespace

int CaretColumn::column(const TextModel& model, int position) {
    position = std::clamp(position, 0, model.length());
    const int start = model.lineStart(model.lineFromPosition(position));
    const int tab = std::max(1, model.tabWidth());
    if (start != lineStart_ || tab != tabWidth_) {
        places_.clear();
        places_[start] = 0;
        lineStart_ = start;
        tabWidth_ = tab;
    }
    // From the nearest place at or before `position`; the line's start is always one.
    auto from = std::prev(places_.upper_bound(position));
    int p = from->first;
    int col = from->second;
    int last = p;
    // The bytes read: up to `position`, and a character's tail past it.
    const std::string_view text = model.span(p, position + 3);
    const int base = p;
    while (p < position) {
        if (text[static_cast<std::size_t>(p - base)] == '\t') {
            col = (col / tab + 1) * tab;
            ++p;
        } else {
            ++col;
            p += characterBytes(text, static_cast<std::size_t>(p - base));
        }
        if (p - last >= kStride && p < position) {
            places_.emplace(p, col);
            last = p;
        }
    }
    stepped_ = p - base;
    // Only a character start is a place to go on from.
    if (p == position)
        places_[p] = col;
    return col;
}

void CaretColumn::textChanged(const TextChange& change) {
    // The text before a change stays, and so do the places there; a change before the line moves it.
    if (change.position < lineStart_) {
        places_.clear();
        lineStart_ = -1;
        return;
    }
    // The line's start stays one (column 0), whatever comes after it.
    places_.erase(places_.lower_bound(std::max(change.position, lineStart_ + 1)), places_.end());
}

} // namespace talvor
