#pragma once

#include <functional>

namespace talvor {

// Character offsets from the text's start (as accessibility tools count) and byte positions (as the
// editing control counts), converted by counting from the nearest of a few places converted before
// (a reader asks for the caret's place, the changed text's and the text's length in turn): a caret moving or
// typing megabytes into a line counts the characters it passed, where counting from the text's
// start read the whole text before the caret at each key. Told of every change, so the places it
// counts from stay true; a deletion across a place forgets it.
class CharacterOffsets {
public:
    // The characters in [from, to) of the text as it is now (from <= to).
    using Count = std::function<int(int from, int to)>;
    // The position `characters` characters on from `from` (back when negative); 0 past either end.
    using Advance = std::function<int(int from, int characters)>;

    int offsetOf(int position, const Count& count);
    // The position at `offset`, or `length` past the text's end.
    int positionOf(int offset, int length, const Advance& advance);

    // After `bytes` were inserted at `position`; `count` reads the text with them.
    void inserted(int position, int bytes, const Count& count);
    // Before `bytes` at `position` are deleted; `count` reads the text still holding them.
    void beforeDelete(int position, int bytes, const Count& count);
    // After they were.
    void deleted(int position, int bytes);
    void forget();

    // The bytes the last conversion or change counted over: what it cost.
    int lastCounted() const { return counted_; }

private:
    struct Place {
        int position = 0;
        int offset = 0;
        unsigned used = 0; // when it was last counted from
    };
    static constexpr int kPlaces = 4;
    // A place this near the one it was counted from takes that one's slot: a caret moves on.
    static constexpr int kNear = 4096;

    // The index of the known place nearest to `position` (by bytes) or to `offset` (by characters);
    // -1 for the text's start.
    int nearest(int position, int offset) const;
    void remember(int from, int position, int offset);

    Place places_[kPlaces]; // places whose offsets are known; {0, 0} when none
    unsigned clock_ = 0;
    int deletedCharacters_ = -1; // of the deletion announced before it happens
    int counted_ = 0;
};

} // namespace talvor
