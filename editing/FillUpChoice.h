#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talvor {

// Which entry of an open completion list a typed fill-up character commits: the highlighted one,
// whatever the number of entries the typed word begins, as long as the list matched it to that word
// (its text begins with the word, case aside, as the list compares). With nothing typed, or with
// no entry highlighted, none: the list closes and the character is typed.
class FillUpChoice {
public:
    // `entries`: the list's entries as they read (without their image marks); `typed`: the word from
    // the list's start to the caret; `highlighted`: the list's current entry, -1 for none.
    static int entryToCommit(const std::vector<std::string>& entries, std::string_view typed,
                             int highlighted);
};

} // namespace talvor
