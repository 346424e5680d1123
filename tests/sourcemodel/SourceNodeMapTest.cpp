// The per-line node maps of a source file and the position queries over them.

#include "parsers/java/TAdvNode.h"
#include "parsers/java/TNode.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SyntaxTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace talvor {

namespace {

// The tree is static, so all nodes made here share it and it stays for the whole process. The end
// position is used only for a ranged node; for a plain one, endLine and endColumn are ignored.
NodeRef node(int type, const char* text, int line, int column, bool ranged = false, int endLine = 0,
             int endColumn = 0) {
    static const SyntaxTree::Ref tree = SyntaxTree::create();
    TNode* tnode = ranged ? TAdvNode::make(*tree) : TNode::make(*tree);
    const NodeRef made = tnode;
    tnode->initialize(type, text);
    tnode->setLine(line);
    tnode->setColumn(column);
    if (ranged) {
        tnode->setStart(line, column);
        tnode->setEnd(endLine, endColumn);
    }
    return made;
}

// Files the node under the end position it reports itself, so a test sets a node's place once,
// when making it.
void file(SourceFileInfo& source, const NodeRef& n) {
    const auto* tnode = TNode::from(n);
    source.fileNode(n, tnode->getEndLine(), tnode->getEndColumn());
}

// A name matches from its first column to the place just after it: "name" at column 10 fills 10 to
// 13, so 14 still finds it and 15 does not. Width is counted in characters: the accented name at
// column 1 has 3, so 4 matches and 5 does not, although its 5 bytes would reach further. The call
// at column 5 is also found from column 4.
TEST(SourceNodeMapTest, NameModeCoversTheTextAndOneColumnBeforeConstructorCalls) {
    SourceFileInfo source;
    const NodeRef ident = node(ModelTokenTypes::IDENT, "name", 3, 10);
    const NodeRef call = node(ModelTokenTypes::CTOR_CALL, "(", 4, 5);
    const NodeRef ignored = node(ModelTokenTypes::DOT, ".", 3, 20);
    const NodeRef wide = node(ModelTokenTypes::IDENT, "\xC3\xA9t\xC3\xA9", 5, 1); // 3 characters, 5 bytes
    for (const NodeRef& n : {ident, call, ignored, wide})
        file(source, n);
    struct Case {
        int line;
        int column;
        // Points at one of the nodes above, or is null where nothing may be found. The check
        // compares identity, so an equal node elsewhere would not pass.
        const NodeRef* found;
    } const cases[] = {
        {3, 10, &ident}, {3, 14, &ident}, {3, 15, nullptr}, {3, 9, nullptr}, {3, 20, nullptr},
        {4, 4, &call},   {4, 3, nullptr}, {5, 4, &wide},    {5, 5, nullptr}, {7, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + ":" + std::to_string(c.column));
        const NodeRef found = source.findNodeAt(c.line, c.column, true);
        if (c.found == nullptr)
            EXPECT_FALSE(found);
        else
            EXPECT_EQ(found.get(), c.found->get());
    }
}

// The call starts at 2:5 and ends at 3:7, and only 3:7 finds it: one column less fails, and so
// does the right column on the start line.
TEST(SourceNodeMapTest, ConstructModeMatchesOnlyTheExactEnd) {
    SourceFileInfo source;
    const NodeRef call = node(ModelTokenTypes::METHOD_CALL, "(", 2, 5, true, 3, 7);
    const NodeRef assign = node(ModelTokenTypes::ASSIGN, "=", 4, 3, true, 4, 9);
    const NodeRef unranged = node(ModelTokenTypes::TYPECAST, "(", 6, 1);
    for (const NodeRef& n : {call, assign, unranged})
        file(source, n);
    EXPECT_EQ(source.findNodeAt(3, 7, false).get(), call.get());
    EXPECT_FALSE(source.findNodeAt(3, 6, false));
    EXPECT_FALSE(source.findNodeAt(2, 7, false)) << "keyed by the end line";
    EXPECT_EQ(source.findNodeAt(4, 9, false).get(), assign.get());
    EXPECT_FALSE(source.findNodeAt(6, 1, false)) << "a cast without a range is not filed";
    source.clearNodeMaps();
    EXPECT_FALSE(source.findNodeAt(3, 7, false));
}

TEST(SourceNodeMapTest, ClearKeepsStampsOnlyWhenAsked) {
    SourceFileInfo source;
    // A finished parse leaves a start tick other than 0, which is what makes the two clear calls
    // below distinguishable.
    ASSERT_TRUE(source.beginParse(0, 0));
    source.endParse();
    source.setPackageName(QualifiedName(String("p.q"), false));
    source.errors.emplace_back(ParseError::makeToken("x", 1, 1), "message");
    // Keeps the start tick and the package name but still resets packageSet and drops the errors.
    // The later call with false takes the tick and the name as well.
    source.clear(true);
    EXPECT_NE(source.lastParseStartTick, 0u);
    EXPECT_FALSE(source.packageName.empty());
    EXPECT_FALSE(source.packageSet);
    EXPECT_TRUE(source.errors.empty());
    source.clear(false);
    EXPECT_EQ(source.lastParseStartTick, 0u);
    EXPECT_EQ(source.lastParseStamp, 0);
    EXPECT_TRUE(source.packageName.empty());
}

TEST(SourceNodeMapTest, SkippedParseReturnsOnlyWhenTheRunningOneHasFinished) {
    SourceFileInfo source;
    ASSERT_TRUE(source.beginParse(0, 0));
    // Read while the first parse is still running, and handed to the second beginParse, which is
    // to be skipped on account of it.
    const std::uint64_t started = source.parseStartTick;
    // The async policy matters: a deferred task would not start until get, and wait_for would
    // report deferred instead of a timeout.
    std::future<bool> skipped = std::async(std::launch::async, [&] { return source.beginParse(0, started); });
    EXPECT_EQ(skipped.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    // Has to come before get, since the second call waits for this parse to end and get would
    // otherwise block for good. The skipped call returned false and needs no endParse of its own,
    // so the count of running parses is back at 0.
    source.endParse();
    EXPECT_FALSE(skipped.get());
    EXPECT_EQ(source.activeParses(), 0);
}

} // namespace

} // namespace talvor
