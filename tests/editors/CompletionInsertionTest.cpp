// Choosing a member-list entry: the text before with "|" at the caret and "^" at the word start,
// the entry and the closing character, the text after with "|" at the new caret; the consumed
// closing character, the next member list, the call tip.

#include "editors/assist/CompletionInsertion.h"
#include "editing/MemoryTextModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {

namespace {

TEST(CompletionInsertionTest, EntriesReplaceTheTypedWord) {
    const struct {
        const char* before;
        const char* entry;
        char closing;
        const char* after;
        bool consumed;
        bool list;
        bool callTip;
        int caretOffset = 0;
        bool callableWithoutArguments = false;
    } cases[] = {
        // A method goes in called; with arguments to type the caret stays inside, a "." is dropped
        // and the call tip opens; without, a "." follows the call and lists what it returns.
        {"x.^toStr|", "toString()", '.', "x.toString().|", true, true, false, 0, true},
        {"x.^subs|", "substring()", '.', "x.substring(|)", true, false, true, -1},
        // Only a variable-arity parameter: a "." calls it with no arguments; the other keys leave
        // the caret inside for any. A fixed parameter before it must be given.
        {"c.^getC|", "getConstructor()", '.', "c.getConstructor().|", true, true, false, -1, true},
        {"c.^getConstructor|", "getConstructor()", '.', "c.getConstructor().|", true, true, false, -1, true},
        {"c.^getC|", "getConstructor()", 0, "c.getConstructor(|)", false, false, true, -1, true},
        {"c.^getC|", "getConstructor()", '(', "c.getConstructor|", false, false, false, -1, true},
        {"S.^form|", "format()", '.', "S.format(|)", true, false, true, -1},
        {"x.^subs|", "substring()", 0, "x.substring(|)", false, false, true, -1},
        {"x.^si|;", "size()", 0, "x.size()|;", false, false, false},
        {"x.^co|;", "count", 0, "x.count|;", false, false, false},
        {"x.^|", "self", '.', "x.self.|", true, true, false},
        // A package closed with ".": up to the entry's first "." after what was typed.
        {"import ^ja|", "java.util", '.', "import java.|", true, true, false},
        {"List<^Str|", "List<String>", '>', "List<List<String>|", true, false, false},
        {"x.^run|", "run", 0, "x.run|", false, false, false},
        {"x.^ov|)", "over", 0, "x.over|)", false, false, true},
        {"x.^run|)", "run", 0, "x.run|)", false, false, true},
        // Another typed character goes in after the entry's name: the name alone, the character
        // typed by the control afterwards (not consumed), whatever the kind of entry.
        {"x.^everyItem|", "everyItem()", '(', "x.everyItem|", false, false, false, -1},
        {"x.^comp|", "compute()", '(', "x.compute|", false, false, false, -1},
        {"x.^toStr|", "toString()", '(', "x.toString|", false, false, false},
        {"x.^ar|", "array", '[', "x.array|", false, false, false},
        {"^Str|", "String", ' ', "String|", false, false, false},
        {"List<^Str|", "String", '>', "List<String|", false, false, false},
        {"f(x.^val|)", "value()", '(', "f(x.value|)", false, false, false},
        {"f(x.^value|)", "value()", '(', "f(x.value|)", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        std::string source = c.before;
        const int wordStart = static_cast<int>(source.find('^'));
        source.erase(static_cast<std::size_t>(wordStart), 1);
        const int caret = static_cast<int>(source.find('|'));
        source.erase(static_cast<std::size_t>(caret), 1);
        MemoryTextModel text(source);
        const CompletionInsertion::Edit edit = CompletionInsertion::choose(
            text, caret, wordStart,
            CodeCompletionSuggestion{"", c.entry, c.caretOffset, c.callableWithoutArguments}, c.closing);
        CompletionInsertion::apply(text, edit);
        std::string after(text.characters());
        after.insert(static_cast<std::size_t>(edit.caret), "|");
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(edit.consumed, c.consumed);
        EXPECT_EQ(edit.requestsList, c.list);
        if (c.list) {
            EXPECT_EQ(edit.listPosition, edit.caret - 1);
        }
        EXPECT_EQ(edit.requestsCallTip, c.callTip);
    }
}

} // namespace

} // namespace talvor
