#include "JavaStylingSupport.h"

#include "editing/FoldKind.h"
#include "editing/JavaStyler.h"
#include "editing/LongLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <random>
#include <vector>

namespace talvor {

using testsupport::freshDump;
using testsupport::GoldenCase;
using testsupport::kGoldenCases;
using testsupport::kJavaPropertySets;
using testsupport::readFile;
using testsupport::StyledJava;
using testsupport::toCrlf;

namespace {

const char* const kAllFolds = "fold=1,fold.comment=1,fold.import=1,fold.innerclass=1,fold.method=1";

std::string fixture(const std::string& name) {
    return readFile(std::string(TALVOR_FIXTURES_DIR) + "/editing/" + name);
}

// The style runs of a line as "style:text" pairs, blanks dropped.
std::string runsOf(const StyledJava& java, int line) {
    const TextModel& m = java.model;
    std::string out;
    for (int p = m.lineStart(line); p < m.lineEnd(line);) {
        int q = p + 1;
        while (q < m.lineEnd(line) && m.styleAt(q) == m.styleAt(p))
            ++q;
        std::string text = m.textRange(p, q);
        text.erase(0, text.find_first_not_of(" \t"));
        text.erase(text.find_last_not_of(" \t") + 1);
        if (!text.empty())
            out += (out.empty() ? "" : " ") + std::to_string(m.styleAt(p)) + ":" + text;
        p = q;
    }
    return out;
}

} // namespace

TEST(JavaStylerTest, StylesRunsAsTheCFamilyNumbersThem) {
    const struct {
        const char* name;
        const char* text;
        const char* runs;
    } cases[] = {
        {"keywords, identifiers, operators", "int x = y;", "5:int 11:x 10:= 11:y 10:;"},
        {"numbers end outside the word set", "a = 0x7f + 1.5e3;", "11:a 10:= 4:0x7f 10:+ 4:1.5e3 10:;"},
        {"a dot ends an identifier", "a.b", "11:a 10:. 11:b"},
        {"strings with escapes", "s = \"a\\\"b\";", "11:s 10:= 6:\"a\\\"b\" 10:;"},
        {"a string open at the line end", "s = \"abc\nx", "11:s 10:= 12:\"abc"},
        {"character literal", "c = '\\'';", "11:c 10:= 7:'\\'' 10:;"},
        {"line and doc line comments", "a; // x", "11:a 10:; 2:// x"},
        {"three slashes", "/// d", "15:/// d"},
        {"four slashes are a plain comment", "//// d", "2://// d"},
        {"block comment", "/* c */ a", "1:/* c */ 11:a"},
        {"doc comment with keywords", "/** @param x @bad y */", "3:/** 17:@param 3:x 18:@bad 3:y */"},
        {"annotation is one word", "@Override void f()", "11:@Override 5:void 11:f 10:()"},
        {"dollars join words", "int a$b;", "5:int 11:a$b 10:;"},
        {"regular expression after an operator", "x = /ab/g;", "11:x 10:= 14:/ab/g 10:;"},
        {"no regular expression after ++", "i++ /2", "11:i 10:++ 10:/ 4:2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StyledJava java(c.text, "fold=1");
        java.styler.setKeywords(2, "param");
        java.styleAll();
        EXPECT_EQ(runsOf(java, 0), c.runs);
    }
}

TEST(JavaStylerTest, LineStatesMarkImportsHeadersAndClassNames) {
    StyledJava java("import a.B;\n"
                    "public class Outer {\n"
                    "    Outer() {}\n"
                    "    int plain;\n"
                    "    class Inner\n"
                    "    {\n"
                    "    }\n"
                    "    Inner make;\n"
                    "}\n",
                    kAllFolds);
    java.styleAll();
    const int expected[] = {100, 102, 101, 0, 102, 0, 0, 101, 0};
    for (int line = 0; line < 9; ++line)
        EXPECT_EQ(java.model.lineState(line), expected[line]) << "line " << line;
    // Styling again reads the same class names: nothing depends on what came before.
    const std::string first = java.dump();
    java.styleAll();
    EXPECT_EQ(java.dump(), first);
}

// An import line stays one whatever follows "import"; a method declared without a modifier of list 1
// is a method header by its shape (a type, a name, "("), which no statement has.
TEST(JavaStylerTest, StaticImportsAndMethodsWithoutModifiers) {
    const struct {
        const char* line;
        int state;
    } lines[] = {
        {"import static a.B.c;", 100},
        {"import static a.B.d;", 100},
        {"import a.C;", 100},
        {"class K {", 102},
        {"    int size() {", 101},
        {"    java.util.List<String> all(int n) {", 101},
        {"    String[] names() {", 101},
        {"        int n = count(x);", 0},
        {"        a.b(c);", 0},
        {"        return size();", 0},
        {"        Object o = new Object() {", 0},
        {"        if (n > 0) {", 0},
        {"        if (index < 0 || index > size())", 0},
        {"        boolean b = a > max(c);", 0},
        {"        return x > y(z);", 0},
        {"    <T> T first(List<T> items) {", 101},
        {"}", 0},
    };
    std::string text;
    for (const auto& l : lines)
        text += std::string(l.line) + "\n";
    StyledJava java(text, kAllFolds);
    java.styleAll();
    for (int line = 0; line < static_cast<int>(std::size(lines)); ++line)
        EXPECT_EQ(java.model.lineState(line), lines[line].state) << lines[line].line;
    // The run of imports folds as imports, its first line a static one.
    EXPECT_EQ(java.folds.foldKind(0), FoldKind::kImports);
    EXPECT_EQ(java.folds.foldKind(4), FoldKind::kMethod);
    EXPECT_EQ(java.folds.foldKind(5), FoldKind::kMethod);
}

TEST(JavaStylerTest, FoldsMethodsBlocksCommentsAndImportRuns) {
    StyledJava java("package p;\n"              // 0
                    "\n"                        // 1
                    "import a.A;\n"             // 2
                    "import a.B;\n"             // 3
                    "import a.C;\n"             // 4
                    "/* two\n"                  // 5
                    "   lines */\n"             // 6
                    "class K {\n"               // 7
                    "    public void run() {\n" // 8
                    "        if (a) {\n"        // 9
                    "        } else {\n"        // 10
                    "        }\n"               // 11
                    "    }\n"                   // 12
                    "}",                        // 13, no final line end
                    std::string(kAllFolds) + ",fold.at.else=1");
    java.styleAll();
    const TextModel& m = java.model;
    auto number = [&](int line) { return FoldLevel::number(m.foldLevel(line)); };
    auto header = [&](int line) { return (m.foldLevel(line) & FoldLevel::kHeaderFlag) != 0; };

    // The import run: opened by its first line at "import", closed at the last line's ";".
    EXPECT_TRUE(header(2));
    EXPECT_EQ(java.folds.foldStart(2), m.lineStart(2));
    EXPECT_EQ(java.folds.foldKind(2), FoldKind::kImports);
    EXPECT_EQ(number(3), 1025);
    EXPECT_EQ(number(4), 1025);
    EXPECT_EQ(java.folds.foldEnd(4, 0), m.lineEnd(4) - 1);
    EXPECT_FALSE(header(3));

    EXPECT_TRUE(header(5));
    EXPECT_EQ(java.folds.foldKind(5), FoldKind::kComment);
    EXPECT_EQ(java.folds.foldStart(5), m.lineStart(5));
    EXPECT_EQ(number(6), 1025);

    EXPECT_EQ(java.folds.foldKind(7), FoldKind::kInnerClass);
    EXPECT_EQ(java.model.lineState(8), 101);
    EXPECT_EQ(java.folds.foldKind(8), FoldKind::kMethod);
    EXPECT_EQ(java.folds.foldStart(8), static_cast<int>(m.characters().find('{', m.lineStart(8))));

    // "} else {" with fold.at.else: a header whose fold start is the "{" after the "}".
    EXPECT_TRUE(header(10));
    EXPECT_EQ(java.folds.foldStart(10), m.lineEnd(10) - 1);
    EXPECT_EQ(java.folds.foldEnd(10, 2), static_cast<int>(m.characters().find('}', m.lineStart(10))));

    // The last line, without a line end, is folded too.
    EXPECT_EQ(number(13), 1025);
    EXPECT_EQ(java.folds.foldEnd(13, 0), m.length() - 1);
    EXPECT_EQ(m.foldLevel(13) >> 16, 1024);
}

TEST(JavaStylerTest, SwitchedOffFoldsLeaveLevelsAndKindsAlone) {
    const char* text = "import a.A;\nimport a.B;\n/* c\n */\nclass K {\n}\n";
    StyledJava off(text, "fold=1");
    off.styleAll();
    for (int line = 0; line < 4; ++line) {
        EXPECT_EQ(off.model.foldLevel(line) & 0xFFFF, 0x400) << "line " << line;
        EXPECT_EQ(off.folds.foldKind(line), FoldKind::kBlock) << "line " << line;
    }
    // A single import line opens no run.
    StyledJava single("import a.A;\nclass K {}\n", kAllFolds);
    single.styleAll();
    EXPECT_EQ(single.model.foldLevel(0) & 0xFFFF, 0x400);
    EXPECT_EQ(single.folds.foldKind(0), FoldKind::kBlock);
}

// Far more import lines than fit in the file's first 4000 bytes still make one run: one rise, one
// fall, and the levels after it are back at the base.
TEST(JavaStylerTest, ALongImportRunRisesAndFallsOnce) {
    std::string text = "package p;\n";
    for (int i = 0; i < 300; ++i)
        text += "import some.pkg.Name" + std::to_string(i) + ";\n";
    text += "class K {\n}\n";
    StyledJava java(text, kAllFolds);
    java.styleAll(64);
    const TextModel& m = java.model;
    EXPECT_EQ(FoldLevel::number(m.foldLevel(1)), 1024);
    EXPECT_NE(m.foldLevel(1) & FoldLevel::kHeaderFlag, 0);
    for (int line = 2; line <= 300; ++line)
        ASSERT_EQ(FoldLevel::number(m.foldLevel(line)), 1025) << "line " << line;
    EXPECT_EQ(FoldLevel::number(m.foldLevel(301)), 1024);
    EXPECT_EQ(FoldLevel::number(m.foldLevel(302)), 1025);
}

TEST(JavaStylerTest, SlicedStylingEqualsOnePass) {
    for (const char* name : {"Sample.java", "NoFinalLineEnd.java", "Edits.java"}) {
        for (const std::string& text : {fixture(name), toCrlf(fixture(name))}) {
            for (const char* properties : kJavaPropertySets) {
                SCOPED_TRACE(std::string(name) + " " + properties +
                             (text.find('\r') != std::string::npos ? " crlf" : " lf"));
                const std::string whole = freshDump(text, properties);
                for (int slice : {1, 2, 3, 7}) {
                    StyledJava sliced(text, properties);
                    sliced.styleAll(slice);
                    ASSERT_EQ(sliced.dump(), whole) << "slices of " << slice;
                }
            }
        }
    }
}

// A restyle of some lines (a screen after a keystroke) ends at a line start: the line there, a method
// header below the screen, keeps the level, fold start and kind of the pass that styled it.
TEST(JavaStylerTest, RestylingLinesLeavesTheLineAfterThemAlone) {
    for (const std::string& text : {fixture("Sample.java"), toCrlf(fixture("Sample.java"))}) {
        for (const char* properties : kJavaPropertySets) {
            SCOPED_TRACE(std::string(properties) + (text.find('\r') != std::string::npos ? " crlf" : " lf"));
            StyledJava java(text, properties);
            java.styleAll();
            const std::string whole = java.dump();
            int headers = 0;
            for (int line = 1; line < java.model.lineCount(); ++line) {
                headers += (java.model.foldLevel(line) & FoldLevel::kHeaderFlag) != 0 ? 1 : 0;
                java.styler.style(java.model, java.folds, java.model.lineStart(line - 1),
                                  java.model.lineStart(line));
                ASSERT_EQ(java.dump(), whole) << "line " << line - 1 << " restyled";
            }
            EXPECT_GT(headers, 3);
        }
    }
}

// The dumps of the fixtures as reviewed; a change to them must be deliberate. Regenerate a golden with
//   talvor-jstyle --props <set> FIXTURE > GOLDEN
TEST(JavaStylerTest, FixturesMatchTheirGoldenDumps) {
    for (const GoldenCase& c : kGoldenCases) {
        SCOPED_TRACE(c.golden);
        std::string text = fixture(c.fixture);
        if (c.crlf)
            text = toCrlf(text);
        EXPECT_EQ(freshDump(text, kJavaPropertySets[c.propertySet]), fixture(c.golden));
    }
}

namespace {

// Restyles `java` from the first changed line on, as the control does after an edit, and compares
// with a fresh pass over the same text.
void expectIncrementalEqualsFresh(StyledJava& java, const char* properties, const std::string& what) {
    java.styler.style(java.model, java.folds, java.model.endStyled(), java.model.length());
    ASSERT_EQ(java.dump(), freshDump(java.model.characters(), properties)) << what;
}

} // namespace

TEST(JavaStylerTest, RestylingAfterEditsEqualsAFreshPass) {
    const std::string base = fixture("Edits.java");
    const struct {
        const char* name;
        const char* find; // the edit happens at the first occurrence
        int erase;        // bytes deleted there
        const char* insert;
    } edits[] = {
        {"open a block", "int x", 0, "{ "},
        {"close a block early", "int x", 0, "}\n"},
        {"remove a closing brace", "}\n\n", 1, ""},
        {"open a comment", "void one", 0, "/* "},
        {"close a comment", "void one", 0, "*/"},
        {"add an import line", "class Edits", 0, "import c.D;\n"},
        {"drop the import", "import a.B;\n", 12, ""},
        {"rename the class", "Edits {", 5, "Other"},
        {"declare a class used before", "class Edits", 0, "class x { }\n"},
        {"join two lines", "\n    }\n\n", 1, ""},
        {"open a string", "int x", 0, "\""},
        {"crlf line end", "void two", 0, "\r\n"},
    };
    for (const char* properties : kJavaPropertySets) {
        for (const auto& e : edits) {
            SCOPED_TRACE(std::string(e.name) + " " + properties);
            StyledJava java(base, properties);
            java.styleAll();
            const auto at = static_cast<int>(base.find(e.find));
            ASSERT_GE(at, 0);
            java.model.deleteRange(at, e.erase);
            java.model.insertText(at, e.insert);
            expectIncrementalEqualsFresh(java, properties, e.name);
        }
    }
}

TEST(JavaStylerTest, RestylingAfterSeededRandomEditsEqualsAFreshPass) {
    const char* pieces[] = {
        "{",  "}",   "/*", "*/",     "\n",      "\r\n", "\"", "'", "class N ", "import q.R;\n",
        "//", "/**", "@x", " else ", "public ", "\\\n", ";"};
    std::mt19937 random(1234);
    StyledJava java(fixture("Sample.java"), kJavaPropertySets[2]);
    java.styleAll();
    for (int i = 0; i < 150; ++i) {
        const int at = std::uniform_int_distribution<int>(0, java.model.length())(random);
        if (random() % 4 == 0)
            java.model.deleteRange(at, std::uniform_int_distribution<int>(1, 12)(random));
        else
            java.model.insertText(at, pieces[random() % std::size(pieces)]);
        expectIncrementalEqualsFresh(java, kJavaPropertySets[2], "edit " + std::to_string(i));
        if (testing::Test::HasFatalFailure())
            return;
    }
}

// Word characters typed one piece at a time, in code, comments and strings, around "class" and
// "import" and the names classes declare: the facts the styler keeps without a scan must be those a
// scan finds, so the result equals a fresh pass.
TEST(JavaStylerTest, TypingWordCharactersEqualsAFreshPass) {
    const char* pieces[] = {"a", "s", "cla", "ss", "imp", "ort", "x1", "_", "$", "Foo", " ", "\t", "9"};
    std::mt19937 random(77);
    StyledJava java(fixture("Sample.java"), kJavaPropertySets[1]);
    java.styleAll();
    const std::string_view text = java.model.characters();
    // Aim at the places where a typed word matters most.
    std::vector<int> targets;
    for (const char* near : {"class", "import", "Shapes", "/*", "\"", "//", "Corner"})
        for (std::size_t at = text.find(near); at != std::string_view::npos; at = text.find(near, at + 1))
            targets.push_back(static_cast<int>(at));
    for (int i = 0; i < 400; ++i) {
        int at = std::uniform_int_distribution<int>(0, java.model.length())(random);
        if (random() % 2 == 0) {
            const int target = targets[random() % targets.size()];
            at = std::clamp(target + std::uniform_int_distribution<int>(-2, 7)(random), 0,
                            java.model.length());
        }
        java.model.insertText(at, pieces[random() % std::size(pieces)]);
        expectIncrementalEqualsFresh(java, kJavaPropertySets[1], "edit " + std::to_string(i));
        if (testing::Test::HasFatalFailure())
            return;
    }
}

// The facts kept across a typed word are those a scan of the new text finds, at the edges where a
// word changes them: a comment's or a string's end, a split or joined keyword, a declared name on the
// next line or after a comment.
TEST(JavaStylerTest, FactsKeptAcrossTypedWordsAreThoseOfAScan) {
    const struct {
        const char* name;
        const char* text; // "|" marks where the word is typed
        const char* typed;
    } cases[] = {
        {"inside a block comment", "/* a|b */ class A {}\n", "class B"},
        {"right after a block comment, before a declared name", "class /* c */|Foo {}\n", "X"},
        {"right before a comment", "class Foo|/* c */ {}\n", "Bar"},
        {"inside a string next to its quote", "String s = \"|a\"; class A {}\n", "x"},
        {"splits the keyword", "cla|ss A {}\n", "x"},
        {"joins the keyword", "cla| A {}\nclass B {}\n", "ss"},
        {"the declared name", "class Fo|o {}\n", "x"},
        {"the declared name on the next line", "class\n  Fo|o {}\n", "x"},
        {"forms import", "imp|t q.R;\nclass A {}\n", "or"},
        {"an annotation", "@Fo|o class A {}\n", "x"},
        {"a number before a name", "class |1 Foo {}\n", "x"},
        {"plain code", "class A { int |y; }\n", "x"},
        {"between two strings", "String s = \"a\"|\"b\"; class A {}\n", " class Z "},
        {"between two comments", "/* a */|/* b */ class A {}\n", "class Z "},
        // Blanks in code: the scan's tokens stay unless a blank splits one.
        {"a blank between two words", "class A { int |y; }\n", " "},
        {"a blank splitting the keyword", "cla|ss A {}\n", " "},
        {"a blank splitting class from its name", "class|Foo {}\nclass B {}\n", "\t"},
        {"a blank in a number before class", "int x = 1.|class Foo;\n", " "},
        {"a blank after an annotation's @", "@|interface A {}\nclass B {}\n", " "},
        {"a blank splitting a comment's start", "class A { /|/ class B\n}\n", " "},
        {"a blank splitting a comment's end", "/* a *|/ class B {}\n", " "},
        {"a blank before a quote", "class A { String s = |\"class B\"; }\n", "  "},
        {"a blank before a declared name", "class |Foo {}\n", " "},
        {"a blank at a line's start before import", "class A {}\n|import b.C;\n", "\t "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        const std::size_t at = text.find('|');
        text.erase(at, 1);
        StyledJava java(text, kJavaPropertySets[1]);
        java.styleAll();
        java.model.insertText(static_cast<int>(at), c.typed);
        java.styler.style(java.model, java.folds, java.model.endStyled(), java.model.length());
        const JavaDocumentFacts fresh =
            JavaDocumentFacts::scan(java.model.characters(), WordList(JavaDocumentStyler::javaKeywords(0)));
        EXPECT_EQ(java.styler.facts(java.model), fresh);
    }
}

// A long line is shown plain in a window of its text, the rest of it hidden; it opens and closes no
// block and hands no state to the lines after it, which style as they would after an empty line.
TEST(JavaStylerTest, ALongLineIsShownPlainInAWindowAndLeavesTheLinesAroundItAlone) {
    constexpr int kHidden = 99;
    const std::string head = "import a.B;\nclass Head {\n    void f() {\n";
    const std::string tail = "        int y = 1; /* after */\n    }\n}\nclass Tail { String t = \"t\"; }\n";
    const std::string longLine = "        String s = \"{ /* " + std::string(40000, 'x') + "\"; { /*\n";
    ASSERT_GT(static_cast<int>(longLine.size()), kLongLineBytes);
    // What a line shows, its positions taken from its start.
    const auto summary = [](const StyledJava& java, int line) {
        const TextModel& m = java.model;
        const int start = m.lineStart(line);
        const int foldStart = java.folds.foldStart(line);
        return std::to_string(m.foldLevel(line)) + " " + std::to_string(m.lineState(line)) + " " +
               std::to_string(foldStart < 0 ? -1 : foldStart - start) + " " +
               std::to_string(java.folds.foldKind(line)) + " " + runsOf(java, line);
    };
    for (const char* properties : kJavaPropertySets) {
        SCOPED_TRACE(properties);
        StyledJava with(head + longLine + tail, properties);
        with.styler.setHiddenStyle(kHidden);
        with.styleAll();
        EXPECT_TRUE(with.styler.takeLongLineSeen());
        StyledJava without(head + "\n" + tail, properties);
        without.styleAll();
        const int line = 3;
        for (int other = 0; other < with.model.lineCount(); ++other) {
            if (other != line) {
                EXPECT_EQ(summary(with, other), summary(without, other)) << "line " << other;
            }
        }
        // The line keeps the level the line before passes on, as the empty line does, without its
        // blank flag.
        EXPECT_EQ(with.model.foldLevel(line) & ~FoldLevel::kWhiteFlag,
                  without.model.foldLevel(line) & ~FoldLevel::kWhiteFlag);
        EXPECT_EQ(with.model.lineState(line), 0);
        // Shown from its start, plain; the rest hidden; its line end plain.
        const int from = with.model.lineStart(line);
        const int end = with.model.lineEnd(line);
        for (const auto& [position, style] : {std::pair{from, 0},
                                              {from + kLongLineWindowBytes - 1, 0},
                                              {from + kLongLineWindowBytes, kHidden},
                                              {end - 1, kHidden},
                                              {end, 0}})
            EXPECT_EQ(with.model.styleAt(position), style) << "at " << position - from;
    }
}

// The window follows the focus it is given and the text it shows: typed into before it, the line
// styles as a fresh pass with the same focus does; typed into inside it, its styles hold and the
// typed text shows. Without a hidden style the whole line is shown plain.
TEST(JavaStylerTest, ALongLinesWindowFollowsItsFocusAndTheText) {
    constexpr int kHidden = 99;
    const std::string text = "class A {\n    String s = \"" + std::string(100000, 'x') + "\";\n}\n";
    const int from = static_cast<int>(text.find('\n')) + 1;
    StyledJava java(text, kJavaPropertySets[1]);
    java.styler.setHiddenStyle(kHidden);
    java.styleAll();
    const auto restyle = [&] {
        java.styler.style(java.model, java.folds, java.model.endStyled(), java.model.length());
    };
    const int focus = from + 50000;
    EXPECT_TRUE(java.styler.showsLongLineAround(java.model, from + 10));
    EXPECT_FALSE(java.styler.showsLongLineAround(java.model, focus)) << "shown from its start";
    java.styler.setLongLineFocus(focus);
    EXPECT_TRUE(java.styler.showsLongLineAround(java.model, focus));
    EXPECT_FALSE(java.styler.showsLongLineAround(java.model, from + 10));
    EXPECT_TRUE(java.styler.showsLongLineAround(java.model, 3)) << "a short line is shown whole";

    // Typed before the window: the window stays on its text.
    java.model.insertText(from + 4, "ab");
    restyle();
    StyledJava fresh(java.model.characters(), kJavaPropertySets[1]);
    fresh.styler.setHiddenStyle(kHidden);
    fresh.styler.setLongLineFocus(focus + 2);
    fresh.styleAll();
    EXPECT_EQ(java.dump(), fresh.dump());
    EXPECT_EQ(java.model.styleAt(focus + 2), 0);
    EXPECT_EQ(java.model.styleAt(focus + 2 - kLongLineWindowBytes / 2 - 1), kHidden);
    EXPECT_EQ(java.model.styleAt(from), kHidden);

    // Typed inside it: the typed text shows, the rest holds, the styled text reaches the end.
    const std::string before = java.dump();
    java.model.insertText(focus + 10, "cd");
    restyle();
    EXPECT_EQ(java.model.endStyled(), java.model.length());
    EXPECT_EQ(java.model.styleAt(focus + 10), 0);
    EXPECT_EQ(java.model.styleAt(focus + 11), 0);
    java.model.deleteRange(focus + 10, 2);
    restyle();
    EXPECT_EQ(java.dump(), before);
    // Its styles cleared under it (a cleared document, another styler of the same text): styled anew.
    java.model.fillStyle(0, java.model.length(), 0);
    java.model.markStyledTo(0);
    restyle();
    EXPECT_EQ(java.dump(), before);

    StyledJava whole(text, kJavaPropertySets[1]);
    whole.styleAll();
    for (int position = from; position < whole.model.lineEnd(1); position += 997)
        ASSERT_EQ(whole.model.styleAt(position), 0) << "at " << position;
}

} // namespace talvor
