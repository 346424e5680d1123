#pragma once

#include <vector>

// The widths of the status bar's fixed fields at a bar width. The message field, first, takes what
// they leave, and keeps at least its minimum: a bar narrower than the fields' wanted widths first
// takes room from the fields that may give some (down to their least widths, in proportion to what
// each may give), and past that shrinks every field in proportion to its least width.
namespace talvor {

class StatusFieldWidths {
public:
    struct Field {
        int wanted = 0;
        int least = 0; // at most wanted
    };

    static std::vector<int> fit(const std::vector<Field>& fields, int barWidth, int messageMinimum);
};

} // namespace talvor
