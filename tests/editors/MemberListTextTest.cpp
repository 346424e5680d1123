#include "editors/assist/MemberListText.h"

#include <gtest/gtest.h>

namespace talvor {
namespace {

// Only the image mark closing an entry moves to the control's mark; a "?" of the entry's own text
// (a wildcard) stays, as do entries without an image.
TEST(MemberListTextTest, OnlyTheTrailingImageMarksChange) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"size()  -  int?4", "size()  -  int\x1e"
                             "4"},
        {"runClasses(java.lang.Class<?>[] classes)  -  Result?4\ncount?7",
         "runClasses(java.lang.Class<?>[] classes)  -  Result\x1e"
         "4\ncount\x1e"
         "7"},
        {"getClass()  -  java.lang.Class<?>\nutil?8", "getClass()  -  java.lang.Class<?>\nutil\x1e"
                                                      "8"},
        {"of(java.util.Map<K, java.util.List<? super V>> m)?4\n?\n?x\n",
         "of(java.util.Map<K, java.util.List<? super V>> m)\x1e"
         "4\n?\n?x\n"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MemberListText::withImageMark(c.text, '\n', '?'), c.expected);
    }
}

} // namespace
} // namespace talvor
