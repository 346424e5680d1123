/*
 * Runs XmlReindent::apply over a table of small XML texts, each on a fresh model, and checks the
 * text, the returned caret and the undo. The caret mark is cut out before the call and put back at
 * the returned offset, so one string comparison covers both text and caret.
 */
#include "editors/language/XmlReindent.h"

#include "editing/MemoryTextModel.h"

#include <gtest/gtest.h>

#include <string>

namespace talvor {

namespace {

// '|' marks the caret before and after.
TEST(XmlReindent, LinesTakeThePreviousIndentationAndTheCaretKeepsItsCharacter) {
    struct Case {
        const char* name;
        const char* before;
        int first;
        int last;
        bool useTabs;
        const char* after;
    } cases[] = {
        {"caret in the middle of the text", "  <a>\n<b|c/>\n", 1, 1, false, "  <a>\n  <b|c/>\n"},
        {"deeper line comes back", "<a>\n      <b/>|\n", 1, 1, false, "<a>\n<b/>|\n"},
        {"caret inside the old indentation", "    <a>\n |       <b/>\n", 1, 1, false, "    <a>\n    |<b/>\n"},
        {"new empty line after Enter", "\t<a>\n|\n", 1, 1, true, "\t<a>\n\t|\n"},
        {"tabs written as blanks", "\t<a>\n<b>|\n", 1, 1, false, "\t<a>\n        <b>|\n"},
        {"a range: the caret at the last line's indentation", "  <a>\n<b/>\n    <c|/>\n", 1, 2, false,
         "  <a>\n  <b/>\n  |<c/>\n"},
        {"the first line gets no indentation", "   <a|/>\n", 0, 0, false, "<a|/>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.before;
        // The mark's offset is the caret's offset once the mark is gone: 5 in the last case, where
        // 2 is expected back.
        const int caret = static_cast<int>(text.find('|'));
        text.erase(static_cast<std::size_t>(caret), 1);
        MemoryTextModel model(text);
        const int after = XmlReindent::apply(model, c.first, c.last, caret, c.useTabs);
        std::string shown(model.characters());
        shown.insert(static_cast<std::size_t>(after), "|");
        EXPECT_EQ(shown, c.after);
        model.undo();
        EXPECT_EQ(model.characters(), text) << "one undo step";
    }
}

} // namespace

} // namespace talvor
