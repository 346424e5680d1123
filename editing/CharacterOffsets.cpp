/*
 * Converts between byte positions and character offsets by counting from the nearest remembered
 * place, or from the text's start when that is as near. Conversions store their result in one of a
 * few slots, and edits shift or clear the slots behind them. A deletion needs two calls,
 * beforeDelete while the text is still there and deleted afterwards, because the characters can't
 * be counted once they are gone.
 */
#include "editing/CharacterOffsets.h"

#include <cstdlib>

namespace talvor {

int CharacterOffsets::nearest(int position, int offset) const {
    int best = -1;
    // The start's own distance is the one to beat, so an empty slot at {0, 0} only ties with it
    // and is not chosen.
    int distance = position >= 0 ? position : offset;
    for (int i = 0; i < kPlaces; ++i) {
        const Place& place = places_[i];
        const int d = position >= 0 ? std::abs(position - place.position) : std::abs(offset - place.offset);
        if (d < distance) {
            best = i;
            distance = d;
        }
    }
    return best;
}

void CharacterOffsets::remember(int from, int position, int offset) {
    int slot = from;
    if (slot < 0 || std::abs(position - places_[slot].position) > kNear) {
        // Unused slots have a stamp of 0 and are filled first; after that the place stored longest
        // ago gives way.
        slot = 0;
        for (int i = 1; i < kPlaces; ++i) {
            if (places_[i].used < places_[slot].used)
                slot = i;
        }
    }
    places_[slot] = {position, offset, ++clock_};
}

int CharacterOffsets::offsetOf(int position, const Count& count) {
    counted_ = 0;
    if (position <= 0)
        return 0;
    const int from = nearest(position, -1);
    const Place start = from >= 0 ? places_[from] : Place{};
    int offset = start.offset;
    // The count callback takes its bounds in ascending order, so a place after the position is
    // counted back from and subtracted.
    if (position >= start.position)
        offset += count(start.position, position);
    else
        offset -= count(position, start.position);
    counted_ = std::abs(position - start.position);
    remember(from, position, offset);
    return offset;
}

int CharacterOffsets::positionOf(int offset, int length, const Advance& advance) {
    counted_ = 0;
    if (offset < 0)
        return length;
    // Answered here so that a 0 from the advance callback below can only mean past the end.
    if (offset == 0)
        return 0;
    const int from = nearest(-1, offset);
    const Place start = from >= 0 ? places_[from] : Place{};
    const int position = advance(start.position, offset - start.offset);
    // Past the end the control answers 0.
    if (position == 0) {
        counted_ = length - start.position;
        return length;
    }
    counted_ = std::abs(position - start.position);
    remember(from, position, offset);
    return position;
}

void CharacterOffsets::inserted(int position, int bytes, const Count& count) {
    deletedCharacters_ = -1;
    counted_ = 0;
    if (bytes <= 0)
        return;
    int characters = -1;
    for (Place& place : places_) {
        // An insertion right at a place leaves it alone, as the text before it is unchanged.
        if (position >= place.position)
            continue;
        if (characters < 0) {
            // Counted once, and only if some place moves: 6 bytes holding 3 characters put in at
            // 40 turn {100, 90} into {106, 93}.
            characters = count(position, position + bytes);
            counted_ = bytes;
        }
        place.position += bytes;
        place.offset += characters;
    }
}

void CharacterOffsets::beforeDelete(int position, int bytes, const Count& count) {
    counted_ = 0;
    deletedCharacters_ = -1;
    for (const Place& place : places_) {
        if (position + bytes <= place.position && bytes > 0) {
            counted_ = bytes;
            deletedCharacters_ = count(position, position + bytes);
            return;
        }
    }
}

void CharacterOffsets::deleted(int position, int bytes) {
    counted_ = 0;
    for (Place& place : places_) {
        if (position >= place.position || bytes <= 0)
            continue;
        // Deleting 10 bytes at 40 moves a place at 50 to 40, while one at 45 lay inside and is
        // cleared. Without an announced count no place can be shifted, so those behind are cleared
        // too.
        if (position + bytes <= place.position && deletedCharacters_ >= 0) {
            place.position -= bytes;
            place.offset -= deletedCharacters_;
        } else {
            place = {};
        }
    }
    deletedCharacters_ = -1;
}

void CharacterOffsets::forget() {
    for (Place& place : places_)
        place = {};
    deletedCharacters_ = -1;
}

} // namespace talvor
