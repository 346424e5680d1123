#include "editors/language/EnclosingMethod.h"

#include "ParsedAssistDocument.h"

#include "editing/MemoryTextModel.h"

#include <gtest/gtest.h>

#include <string>

namespace talvor {

namespace {

const char* const kSource =
    "import java.util.List;\n"
    "\n"
    "abstract class A<T> {\n"
    "    /** Adds. */\n"
    "    @Deprecated\n"
    "    static int other(int count) { return count + total; }\n"
    "    int f = 1; // a field between\n"
    "    String s = \"} ; {\";\n"
    "    // not the method's\n"
    "    /* {} */ protected <U extends T> List<U> pick(final List<U> all, int... at)\n"
    "            throws java.io.IOException {\n"
    "        int x;\n"
    "        return all;\n"
    "    }\n"
    "    abstract void cut(int[] parts);\n"
    "    A(int count) {\n"
    "        this.f = count;\n"
    "    }\n"
    "    void b() {\n"
    "        Runnable r = new Runnable() {\n"
    "            int g;\n"
    "            public void run() { int z; }\n"
    "        };\n"
    "    }\n"
    "    static int total;\n"
    "    static {\n"
    "        total = other(2);\n"
    "    }\n"
    "    {\n"
    "        f = 3;\n"
    "    }\n"
    "}\n"
    "interface Shape {\n"
    "    double area(double scale);\n"
    "}\n";

// The whole declaration, from the documentation comment (or the first token) to the body's end or
// its ";", wherever the caret stands in it: the signature too.
TEST(EnclosingMethod, TheWholeDeclarationOfTheMethodAroundTheCaretOrNone) {
    MemoryTextModel text(kSource);
    testsupport::ParsedAssistDocument document("/tmp/A.java");
    document.reparse(text, 1, true, nullptr);
    const std::string source = kSource;
    const auto at = [&](const char* what) { return static_cast<int>(source.find(what)); };
    const std::string other =
        "/** Adds. */\n    @Deprecated\n    static int other(int count) { return count + total; }";
    const std::string pick = "protected <U extends T> List<U> pick(final List<U> all, int... at)\n"
                             "            throws java.io.IOException {\n"
                             "        int x;\n"
                             "        return all;\n"
                             "    }";
    const struct {
        const char* name;
        int caret;
        std::string range; // the text of the range; empty: none
    } cases[] = {
        {"in a body", at("count + total"), other},
        {"on the method's name", at("other(") + 2, other},
        {"on a parameter", at("int count)") + 5, other},
        {"in its documentation comment", at("Adds"), other},
        {"on its annotation", at("@Deprecated") + 1, other},
        {"before its first modifier", at("static int other"), other},
        {"on a generic method's type parameter, past a comment that is no documentation",
         at("<U extends") + 1, pick},
        {"in a throws clause", at("IOException"), pick},
        {"in that body", at("int x"), pick},
        {"on a method's name, initializer blocks after it", at("b()"),
         "void b() {\n"
         "        Runnable r = new Runnable() {\n"
         "            int g;\n"
         "            public void run() { int z; }\n"
         "        };\n"
         "    }"},
        {"in a static initializer", at("total = other"), "{\n        total = other(2);\n    }"},
        {"in an instance initializer", at("f = 3"), "{\n        f = 3;\n    }"},
        {"in an abstract method", at("parts"), "abstract void cut(int[] parts);"},
        {"in a constructor's parameters", at("A(int count") + 4,
         "A(int count) {\n        this.f = count;\n    }"},
        {"in an interface's method", at("scale"), "double area(double scale);"},
        {"in an anonymous class's method", at("int z"), "public void run() { int z; }"},
        {"between the members", at("int f"), ""},
        {"in a string holding braces between members", at("} ; {"), ""},
        {"in a line comment before a method", at("not the method's"), ""},
        {"in an anonymous class's body outside its methods", at("int g"), ""},
        {"in the class header", at("class A") + 7, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::pair<int, int>> range =
            EnclosingMethod::rangeAt(document.file(), text, c.caret);
        if (c.range.empty()) {
            EXPECT_FALSE(range) << text.textRange(range->first, range->second);
            continue;
        }
        ASSERT_TRUE(range);
        EXPECT_EQ(text.textRange(range->first, range->second), c.range);
    }
}

} // namespace

} // namespace talvor
