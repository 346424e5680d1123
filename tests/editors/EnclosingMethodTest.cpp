/*
 * Checks which piece of Java source EnclosingMethod::rangeAt returns for a caret position. Both
 * tests work alike: a Java text goes into a MemoryTextModel, a ParsedAssistDocument parses that
 * model, and a table of carets is run against the one parse. Carets are found by searching the
 * same text for a snippet; the returned range is turned back into text and compared with the
 * expected declaration, an empty one standing for no range. Each Java source therefore belongs to
 * its table: an edit to it can change what a snippet finds or what text is expected.
 */
#include "editors/language/EnclosingMethod.h"

#include "ParsedAssistDocument.h"

#include "editing/MemoryTextModel.h"

#include <gtest/gtest.h>

#include <string>

namespace talvor {

namespace {

// Holds braces and semicolons that end nothing, in the string of s and in the comment before pick,
// where counting characters alone would go wrong. b() wraps an anonymous class, so a caret can lie
// in two methods at once, and the initializer blocks stand behind b(), where they must not stretch
// its range.
const char* const kMethodsSource =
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
    MemoryTextModel text(kMethodsSource);
    testsupport::ParsedAssistDocument document("/tmp/A.java");
    document.reparse(text, 1, true, nullptr);
    const std::string source = kMethodsSource;
    // Gives the offset of the first occurrence, so the first hit has to be the wanted one: "int
    // count)" also stands in the constructor of A, but other comes first. A snippet that is not
    // found gives npos, which turns into a negative caret.
    const auto at = [&](const char* what) { return static_cast<int>(source.find(what)); };
    // The four blanks before the comment are outside the range, while the indentation of the later
    // lines is inside, since the range is one unbroken piece of the source.
    const std::string other =
        "/** Adds. */\n    @Deprecated\n    static int other(int count) { return count + total; }";
    // Starts at protected: the block comment on the same line and the line comment above are no
    // documentation comments, so they stay outside.
    const std::string pick = "protected <U extends T> List<U> pick(final List<U> all, int... at)\n"
                             "            throws java.io.IOException {\n"
                             "        int x;\n"
                             "        return all;\n"
                             "    }";
    // Where methods nest, the innermost class body decides. At "int z" the caret is in run() and
    // in b(), and run() is expected; "int g" is within b() too, yet none is expected, as the caret
    // stands directly in the anonymous class's body. Initializers have a range as methods do, and
    // that of the static one starts at its brace, not at the word static.
    const struct {
        const char* name;
        // Some carets are moved on from the snippet's start: "class A" begins at offset 33, and
        // adding its 7 characters puts the caret at 40, between the name and the "<".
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
    // A failed EXPECT lets the loop go on to the next case, and the trace puts the case's name
    // into the failure message, as the failing line is the same for all cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::pair<int, int>> range =
            EnclosingMethod::rangeAt(document.file(), text, c.caret);
        if (c.range.empty()) {
            // The message is evaluated only when the expectation fails, which means that range
            // holds a value, so it can be dereferenced to show the unwanted text.
            EXPECT_FALSE(range) << text.textRange(range->first, range->second);
            continue;
        }
        // Leaves the whole test when there is no range, so the line below does not dereference an
        // empty optional; the remaining cases are then not run.
        ASSERT_TRUE(range);
        // Comparing texts instead of offsets checks both ends at once, and a range that is off by
        // one shows up as a missing or extra character.
        EXPECT_EQ(text.textRange(range->first, range->second), c.range);
    }
}

// Gathers shapes where a declaration's start or end is easily misjudged: braces in an annotation's
// arguments, a "}" in an element's default value, [] between the parameters and the body, type
// parameters before a constructor's name. apply is declared three times, to tell neighbouring
// methods of one name apart.
const char* const kNested = "import java.util.*;\n"
                            "\n"
                            "public class Outer<K, V extends List<K>> {\n"
                            "    @SuppressWarnings({\"unchecked\", \"rawtypes\"})\n"
                            "    int[][] grid(String[]... rows)[] { return null; }\n"
                            "    enum Op {\n"
                            "        PLUS(1) {\n"
                            "            int apply(int a) { return a + 1; }\n"
                            "        },\n"
                            "        MINUS(2) {\n"
                            "            int apply(int a) {\n"
                            "                return a - 1;\n"
                            "            }\n"
                            "        };\n"
                            "        private final int weight;\n"
                            "        Op(int weight) { this.weight = weight; }\n"
                            "        abstract int apply(int a);\n"
                            "    }\n"
                            "    static class Inner<T> implements Comparable<Inner<T>> {\n"
                            "        <U> Inner(U first, T... rest) {\n"
                            "            class Local {\n"
                            "                void local(int b) { int c = b; }\n"
                            "            }\n"
                            "        }\n"
                            "        public int compareTo(Inner<T> other) { return 0; }\n"
                            "    }\n"
                            "    interface Visitor<R> {\n"
                            "        R visit(Map<String, List<R>> map);\n"
                            "    }\n"
                            "    @interface Tag {\n"
                            "        String value() default \"}\";\n"
                            "    }\n"
                            "    Map<K, V> after() {\n"
                            "        return new HashMap<K, V>() {\n"
                            "            public V get(Object key) { return null; }\n"
                            "        };\n"
                            "    }\n"
                            "}\n";

// Methods of every kind of class body: enum constants' bodies and an enum's constructor, a generic
// constructor of a nested class with a local class in it, an interface and an annotation type nested
// in a class, a method returning an array with dimensions after its parameters, an anonymous class
// in a return; the caret on the name, in the signature and in the body.
TEST(EnclosingMethod, EveryKindOfClassBodyAndDeclaration) {
    MemoryTextModel text(kNested);
    testsupport::ParsedAssistDocument document("/tmp/Outer.java");
    document.reparse(text, 1, true, nullptr);
    const std::string source = kNested;
    // Repeated names need a longer snippet: "apply(int a) {" with a line break after it is first
    // found in MINUS, because in PLUS a blank follows the brace, and "apply(int a);" fits the
    // abstract method alone.
    const auto at = [&](const char* what) { return static_cast<int>(source.find(what)); };
    // A caret in a local or anonymous class takes that class's method: "int c = b" gives local and
    // not the constructor around it, "Object key" gives get and not after(). "MINUS(2)" and the
    // header of Inner lie within Outer but in no method, so none is expected there.
    const struct {
        const char* name;
        int caret;
        const char* range; // the text the range holds; empty: none
    } cases[] = {
        {"an array of arrays returned, dimensions after the parameters", at("rows)"),
         "@SuppressWarnings({\"unchecked\", \"rawtypes\"})\n"
         "    int[][] grid(String[]... rows)[] { return null; }"},
        {"on the annotation's braces", at("\"rawtypes\""),
         "@SuppressWarnings({\"unchecked\", \"rawtypes\"})\n"
         "    int[][] grid(String[]... rows)[] { return null; }"},
        {"an enum constant's method on one line", at("a + 1"), "int apply(int a) { return a + 1; }"},
        {"an enum constant's method over lines", at("a - 1"),
         "int apply(int a) {\n                return a - 1;\n            }"},
        {"on the name of an enum constant's method", at("apply(int a) {\n") + 1,
         "int apply(int a) {\n                return a - 1;\n            }"},
        {"an enum's constructor", at("this.weight"), "Op(int weight) { this.weight = weight; }"},
        {"an enum's abstract method", at("apply(int a);") + 2, "abstract int apply(int a);"},
        {"a generic constructor of a nested class", at("T... rest"),
         "<U> Inner(U first, T... rest) {\n"
         "            class Local {\n"
         "                void local(int b) { int c = b; }\n"
         "            }\n"
         "        }"},
        {"a local class's method", at("int c = b"), "void local(int b) { int c = b; }"},
        {"a nested generic class's method", at("return 0"),
         "public int compareTo(Inner<T> other) { return 0; }"},
        {"a nested interface's generic method", at("List<R>> map"), "R visit(Map<String, List<R>> map);"},
        {"an annotation type's element, a brace in its default", at("value()"),
         "String value() default \"}\";"},
        {"a method after an annotation type", at("after()"),
         "Map<K, V> after() {\n"
         "        return new HashMap<K, V>() {\n"
         "            public V get(Object key) { return null; }\n"
         "        };\n"
         "    }"},
        {"an anonymous class's method in a return", at("Object key"),
         "public V get(Object key) { return null; }"},
        {"between an enum's constants", at("MINUS(2)"), ""},
        {"in a nested class's header", at("implements"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::pair<int, int>> range =
            EnclosingMethod::rangeAt(document.file(), text, c.caret);
        // The expected text is a plain pointer in this table, so it is wrapped in a string to ask
        // whether it is empty.
        if (std::string(c.range).empty()) {
            EXPECT_FALSE(range) << text.textRange(range->first, range->second);
            continue;
        }
        ASSERT_TRUE(range);
        EXPECT_EQ(text.textRange(range->first, range->second), c.range);
    }
}

} // namespace

} // namespace talvor
