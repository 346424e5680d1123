/*
 * Tests where AdjacentMethod::target sends the caret for the next or previous method, on one small
 * class parsed once for all cases. Carets and expected targets are written as pieces of the source
 * and turned into positions by searching for them, so no case holds a number.
 */
#include "editors/language/AdjacentMethod.h"

#include "ParsedAssistDocument.h"

#include "editing/MemoryTextModel.h"

#include <gtest/gtest.h>

#include <string>

namespace talvor {

namespace {

// The cases search for pieces that include line breaks and indentation, and the first match
// counts. A second "{}" before b, or other blanks after a brace, would change what they mean.
const char* const kSource = "class A {\n"       // 0
                            "    void a() {\n"  // 1
                            "        int x;\n"  // 2
                            "    }\n"           // 3
                            "    int f;\n"      // 4
                            "    void b() {}\n" // 5
                            "    void c() {\n"  // 6
                            "        int y;\n"  // 7
                            "    }\n"           // 8
                            "}\n";

TEST(AdjacentMethod, NextAndPreviousFromMethodsAndTheClassBody) {
    MemoryTextModel text(kSource);
    testsupport::ParsedAssistDocument document("/tmp/A.java");
    document.reparse(text, 1, true, nullptr);
    const auto at = [&](const char* what) { return static_cast<int>(text.characters().find(what)); };
    struct Case {
        const char* name;
        const char* caretAt;
        bool next;
        const char* expectedAt; // nullptr: the caret stays; a method is reached at its extent (its body)
    } cases[] = {
        {"from a method's body to the next method", "int x", true, "{}"},
        {"previous from the first method: its own start", "int x", false, "{\n        int x"},
        {"next from the last method: its own start", "int y", true, "{\n        int y"},
        {"previous from the last method", "int y", false, "{}"},
        {"from the class body: the next after the caret", "int f", true, "{}"},
        {"from the class body: the previous before the caret", "int f", false, "{\n        int x"},
        {"previous from where Next Method left the caret", "{\n        int y", false, "{}"},
        {"outside every class", "}\n", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "}\n" first occurs at the end of a's body, so a search would put the caret there; this
        // case takes the end of the text instead, after the class.
        const int caret = c.caretAt == std::string("}\n") ? text.length() : at(c.caretAt);
        const int target = AdjacentMethod::target(document.file(), text, caret, c.next);
        // -1 means there is no method to go to.
        if (c.expectedAt == nullptr)
            EXPECT_EQ(target, -1);
        else
            EXPECT_EQ(target, at(c.expectedAt)) << text.textRange(target, target + 6);
    }
}

} // namespace

} // namespace talvor
