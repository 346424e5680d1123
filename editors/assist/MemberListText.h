#pragma once

#include <string>
#include <string_view>

namespace talvor {

// The member-list text as the control is given it. The engine marks each entry's image by the type
// separator and one digit at the entry's end ("size()  -  int?4"); an entry's own text may hold the
// same character ("runClasses(java.lang.Class<?>[] classes)"), and the control cuts an entry at
// its first one. The image marks go to a character that no entry holds.
class MemberListText {
public:
    // A control character, never in a Java name or type.
    static constexpr char kImageMark = '\x1e';

    // `text`'s entries (separated by `separator`) with the type separator before each trailing image
    // digit replaced by `mark`; every other character as it was.
    static std::string withImageMark(std::string_view text, char separator, char typeSeparator,
                                     char mark = kImageMark);
};

} // namespace talvor
