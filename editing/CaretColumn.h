#pragma once

#include "editing/TextModel.h"

#include <map>

namespace talvor {

// The column of a position as the status bar shows it, counted on from places of the same line
// counted before: the caret moving along a line, or typing and deleting at it, reads at most
// kStride bytes and the characters between, where counting from the line's start took a pass over
// a line of megabytes per key. A tab advances to the next tab stop; a valid UTF-8 character is one
// column, and so is each byte that is no part of one. Listens to the text it counts in.
class CaretColumn : public TextModelListener {
public:
    // The bytes between two places remembered on a line.
    static constexpr int kStride = 4096;

    int column(const TextModel& model, int position);
    // The bytes the last column() call stepped over: what it cost.
    int lastStepped() const { return stepped_; }

    void textChanged(const TextChange& change) override;

private:
    int lineStart_ = -1;        // the line the places lie on
    int tabWidth_ = 0;          // the tab width they were counted with
    std::map<int, int> places_; // character starts of that line, each with its column
    int stepped_ = 0;
};

} // namespace talvor
