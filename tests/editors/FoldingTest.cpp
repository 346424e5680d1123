#include "editors/language/FoldByKind.h"
#include "editors/language/FoldChangeMemory.h"
#include "editors/language/FoldPlaceholderHit.h"

#include "editing/FoldCaretRules.h"
#include "editing/FoldKind.h"
#include "editing/JavaStylingSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace talvor {

using testsupport::StyledJava;

namespace {

const char* const kProperties = "fold=1,fold.comment=1,fold.import=1,fold.innerclass=1,fold.method=1";

const char* const kJava = "import a.A;\n"        // 0
                          "import b.B;\n"        // 1
                          "/**\n"                // 2
                          " * Doc.\n"            // 3
                          " */\n"                // 4
                          "class C {\n"          // 5
                          "    /* block\n"       // 6
                          "       comment */\n"  // 7
                          "    void f() {\n"     // 8
                          "        if (x) {\n"   // 9
                          "            y();\n"   // 10
                          "        }\n"          // 11
                          "    }\n"              // 12
                          "    class Inner {\n"  // 13
                          "        /**\n"        // 14
                          "         */\n"        // 15
                          "        void g() {\n" // 16
                          "        }\n"          // 17
                          "    }\n"              // 18
                          "}\n";                 // 19

struct Collapsed : FoldState {
    std::set<int> lines;
    bool expanded(int line) const override { return lines.count(line) == 0; }
};

class FoldingTest : public testing::Test {
protected:
    FoldingTest() : java(kJava, kProperties) { java.styleAll(); }
    int at(const char* what, int line = 0) const {
        return static_cast<int>(
            java.model.characters().find(what, static_cast<std::size_t>(java.model.lineStart(line))));
    }
    StyledJava java;
    Collapsed state;
};

// Headers of the fixture: 0 imports, 2 and 14 documentation comments, 5 the class, 6 a block comment,
// 8 and 16 methods, 9 a plain block, 13 an inner class.
TEST_F(FoldingTest, FoldByKindChoosesHeadersByMask) {
    struct Case {
        const char* name;
        std::set<int> collapsed;
        bool collapse;
        int mask;
        bool recursive;
        std::vector<int> toggled;
    } cases[] = {
        {"collapse documentation comments", {}, true, FoldByKind::kDocComments, false, {2, 14}},
        {"not into a collapsed inner class", {13}, true, FoldByKind::kDocComments, false, {2}},
        {"recursive goes into it", {13}, true, FoldByKind::kDocComments, true, {2, 14}},
        {"comments of both kinds, one collapsed already",
         {2},
         true,
         FoldByKind::kComments | FoldByKind::kDocComments,
         false,
         {6, 14}},
        {"expand them again", {2, 14}, false, FoldByKind::kDocComments, false, {2, 14}},
        {"inner classes: only a nested class", {}, true, FoldByKind::kInnerClasses, false, {13}},
        {"methods", {}, true, FoldByKind::kMethods, false, {8, 16}},
        {"plain blocks, not inside a chosen method",
         {},
         true,
         FoldByKind::kBlocks | FoldByKind::kMethods,
         false,
         {8, 16}},
        {"plain blocks alone", {}, true, FoldByKind::kBlocks, false, {9}},
        {"imports", {}, true, FoldByKind::kImports, false, {0}},
        {"mask 0", {}, true, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.lines = c.collapsed;
        EXPECT_EQ(FoldByKind::headersToToggle(java.model, java.folds, state, c.collapse, c.mask, c.recursive),
                  c.toggled);
    }
}

// Deleting the "{" of a collapsed method: the method's header is gone, so what it hid is shown, 50 ms
// after the last level change; changes left longer than 500 ms after the last edit are dropped.
TEST_F(FoldingTest, FoldChangeMemoryShowsWhatAVanishedHeaderHid) {
    const int brace = at("{", 8);
    java.model.deleteRange(brace, 1);
    StyledJava after(std::string(java.model.characters()), kProperties);
    after.styleAll();
    FoldChangeMemory memory;
    // The control reports each line's change as its folder reaches it: later lines keep their old levels.
    for (int line = 0; line < java.model.lineCount(); ++line) {
        const int before = java.model.foldLevel(line) & 0xFFFF;
        const int now = after.model.foldLevel(line) & 0xFFFF;
        if (before != now)
            memory.record(java.model, line, now, before, 1000);
    }
    ASSERT_FALSE(memory.empty());
    EXPECT_TRUE(memory.takeDue(1040, 1000, after.model).empty()) << "not yet 50 ms after the last change";
    const auto actions = memory.takeDue(1060, 1000, after.model);
    ASSERT_FALSE(actions.empty());
    EXPECT_EQ(actions.front(), (FoldChangeMemory::Action{FoldChangeMemory::Action::ShowBlock, 8, 12}));
    for (std::size_t i = 1; i < actions.size(); ++i)
        EXPECT_EQ(actions[i].kind, FoldChangeMemory::Action::RevealLine) << actions[i].line;
    EXPECT_TRUE(memory.empty());

    memory.record(java.model, 8, 0x2401, 0x401, 2000);
    EXPECT_TRUE(memory.takeDue(2501, 2000, after.model).empty());
    EXPECT_TRUE(memory.empty()) << "dropped 500 ms after the last edit";

    // A line changed and changed back keeps its first level: nothing to do.
    memory.record(java.model, 3, 0x402, 0x401, 3000);
    memory.record(java.model, 3, 0x401, 0x402, 3010);
    EXPECT_TRUE(memory.takeDue(3100, 3010, after.model).empty());
    EXPECT_TRUE(memory.empty());

    // A change made in steps, as Replace All rewrites lines 3 to 6: four new lines put in behind
    // line 6 (the later lines four down), the text styled; then the old lines taken out (the later
    // lines four up), styled again. Lines 9 and 10 end with the levels they began with: nothing to
    // do there; line 6's change went with the lines taken out; line 2 changed.
    memory.record(java.model, 9, 0x403, 0x401, 4000);
    memory.linesMoved(6, 4);
    memory.record(java.model, 13, 0x404, 0x403, 4001);
    memory.record(java.model, 14, 0x2404, 0x2402, 4001);
    memory.record(java.model, 6, 0x402, 0x401, 4001);
    memory.linesMoved(2, -4);
    memory.record(java.model, 9, 0x401, 0x404, 4002);
    memory.record(java.model, 10, 0x2402, 0x2404, 4002);
    memory.record(java.model, 2, 0x402, 0x401, 4002);
    const auto stepped = memory.takeDue(4100, 4002, after.model);
    ASSERT_EQ(stepped.size(), 1u);
    EXPECT_EQ(stepped.front().kind, FoldChangeMemory::Action::RevealLine);
    EXPECT_EQ(stepped.front().line, 2);

    // A line the styling has not reached again keeps its change until it has.
    memory.record(java.model, 2, 0x402, 0x401, 5000);
    memory.record(java.model, 9, 0x403, 0x401, 5000);
    after.model.markStyledTo(after.model.lineStart(5));
    const auto styledPart = memory.takeDue(5100, 5000, after.model);
    ASSERT_EQ(styledPart.size(), 1u);
    EXPECT_EQ(styledPart.front().line, 2);
    EXPECT_FALSE(memory.empty());
    memory.record(java.model, 9, 0x401, 0x403, 5110);
    after.model.markStyledTo(after.model.length());
    EXPECT_TRUE(memory.takeDue(5200, 5000, after.model).empty()) << "styled again as it was";
    EXPECT_TRUE(memory.empty());
}

TEST_F(FoldingTest, PlaceholderHitsPreviewsAndExpandAndSelect) {
    state.lines = {0, 6, 8};
    const int commentStart = at("/* block");
    const int commentEnd = at("*/", 7) + 1;
    const auto hit = FoldPlaceholderHit::foldedBlockAt(java.model, java.folds, state, commentStart);
    ASSERT_TRUE(hit);
    EXPECT_EQ(*hit, (FoldPlaceholderHit::Block{6, commentStart, commentEnd}));
    EXPECT_TRUE(FoldPlaceholderHit::foldedBlockAt(java.model, java.folds, state, commentEnd + 1));
    EXPECT_TRUE(FoldPlaceholderHit::foldedBlockAt(java.model, java.folds, state, at("comment", 7)))
        << "a hidden line counts as its parent";
    EXPECT_FALSE(FoldPlaceholderHit::foldedBlockAt(java.model, java.folds, state, commentStart - 1))
        << "in the header's indentation, before the block";
    EXPECT_FALSE(FoldPlaceholderHit::foldedBlockAt(java.model, java.folds, state, at("class C")))
        << "an expanded header";

    int tip = -1;
    EXPECT_EQ(FoldPlaceholderHit::javaPreviewAt(java.model, java.folds, state, commentStart + 3, tip),
              "    /* block\n       comment */");
    EXPECT_EQ(tip, commentStart);
    EXPECT_FALSE(FoldPlaceholderHit::javaPreviewAt(java.model, java.folds, state, at("{", 8), tip))
        << "a method shows no preview";

    const auto selected =
        FoldPlaceholderHit::expandAndSelectAt(java.model, java.folds, state, java.model.lineEnd(8));
    ASSERT_TRUE(selected);
    EXPECT_EQ(*selected, (FoldPlaceholderHit::Block{8, at("void f"), java.model.lineEnd(12)}));
    EXPECT_FALSE(
        FoldPlaceholderHit::expandAndSelectAt(java.model, java.folds, state, java.model.lineStart(8)));

    EXPECT_EQ(FoldPlaceholderHit::markupPreviewAt(java.model, java.folds, state, 3, tip),
              "import a.A;\nimport b.B;");
    EXPECT_EQ(tip, 0);
    EXPECT_FALSE(FoldPlaceholderHit::markupPreviewAt(java.model, java.folds, state, commentStart, tip))
        << "a comment is no plain block";
}

} // namespace

} // namespace talvor
