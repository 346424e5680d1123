/*
 * Checks how a file's indentation kind is told from its lines, and how that kind combines with the
 * setting for tabs.
 */
#include "editors/FileIndentation.h"

#include <gtest/gtest.h>

namespace talvor {

namespace {

using Kind = FileIndentation::Kind;

// A tie, one line with a tab against one with blanks, gives Unsaid. In the documentation comment
// two lines start with a blank and only one line of code with a tab, so counting them would give
// Blanks.
TEST(FileIndentation, TheKindMostIndentedLinesUseDecides) {
    const struct {
        const char* name;
        const char* text;
        Kind kind;
    } cases[] = {
        {"blanks", "class A {\n    int x;\n    int y;\n}\n", Kind::Blanks},
        {"tabs, CR LF", "class A {\r\n\tint x;\r\n\tint y;\r\n}\r\n", Kind::Tabs},
        {"nothing indented", "a\nb\n", Kind::Unsaid},
        {"as many of each", "a\n\tb\n  c\n", Kind::Unsaid},
        {"blank lines say nothing", "a\n    \n\t\n\tb\n", Kind::Tabs},
        // A tab-indented file's documentation comments at the margin start with a blank.
        {"comment continuation lines say nothing", "/**\n * doc\n */\nclass A {\n\tint x;\n}\n", Kind::Tabs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileIndentation::of(c.text), c.kind);
    }
}

// Tabs need the setting and a file not indented with blanks; Unsaid does not overrule the setting.
TEST(FileIndentation, BlanksChosenInTheSettingsHoldAndABlankFileKeepsBlanks) {
    EXPECT_FALSE(FileIndentation::useTabs(false, Kind::Tabs));
    EXPECT_FALSE(FileIndentation::useTabs(true, Kind::Blanks));
    EXPECT_TRUE(FileIndentation::useTabs(true, Kind::Tabs));
    EXPECT_TRUE(FileIndentation::useTabs(true, Kind::Unsaid));
}

} // namespace

} // namespace talvor
