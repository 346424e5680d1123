#include "parsers/java/TNode.h"
#include "core/InternedText.h"
#include "parsers/java/TAdvNode.h"
#include "symbols/KeptNode.h"
#include "symbols/ParseError.h"
#include "symbols/SyntaxTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace talvor {

namespace {

// The tree of the nodes the tests make, kept for the process.
SyntaxTree& testTree() {
    static const SyntaxTree::Ref tree = SyntaxTree::create();
    return *tree;
}

NodeRef node(SyntaxTree& tree, int type, const std::string& text, int line = 0, int column = 0) {
    TNode* t = TNode::make(tree);
    t->initialize(type, text);
    t->setLine(line);
    t->setColumn(column);
    return t;
}

NodeRef node(int type, const std::string& text, int line = 0, int column = 0) {
    return node(testTree(), type, text, line, column);
}

TNode* tn(const NodeRef& n) {
    return static_cast<TNode*>(n.get());
}

// Every parent and previous-sibling link agrees with the child and sibling links below `root`.
void expectLinksConsistent(const NodeRef& root) {
    std::vector<NodeRef> stack{root};
    while (!stack.empty()) {
        NodeRef n = stack.back();
        stack.pop_back();
        TNode* previous = nullptr;
        for (NodeRef c = n->getFirstChild(); c; c = c->getNextSibling()) {
            EXPECT_EQ(tn(c)->getParent(), tn(n)) << c->getText();
            EXPECT_EQ(tn(c)->getPreviousSibling(), previous) << c->getText();
            previous = tn(c);
            stack.push_back(c);
        }
    }
}

TEST(TNodeTest, PositionFallsBackToFirstChild) {
    NodeRef block = node(7, "SLIST");
    EXPECT_EQ(tn(block)->getLine(), 0);
    EXPECT_EQ(tn(block)->getColumn(), 0);

    NodeRef list = node(36, "ELIST");
    NodeRef ident = node(66, "x", 4, 9);
    list->addChild(ident);
    list->addChild(node(66, "y", 4, 12));
    block->addChild(list);
    EXPECT_EQ(tn(block)->getLine(), 4);
    EXPECT_EQ(tn(block)->getColumn(), 9);
    EXPECT_EQ(tn(block)->toDebugString(), "[\"SLIST\",<7>,line=4,column=9]");

    // Line and column fall back independently.
    tn(block)->setLine(2);
    EXPECT_EQ(tn(block)->getLine(), 2);
    EXPECT_EQ(tn(block)->getColumn(), 9);

    // Initialised from another node, a node copies the answers of that moment.
    TNode* copy = TNode::make(testTree());
    copy->initialize(list);
    EXPECT_EQ(copy->getType(), 36);
    EXPECT_EQ(tn(copy)->getLine(), 4);
    EXPECT_EQ(tn(copy)->getColumn(), 9);

    antlr::RefToken token(new antlr::CommonToken(69, ";"));
    token->setLine(3);
    token->setColumn(7);
    TNode* fromToken = TNode::make(testTree());
    fromToken->initialize(token);
    EXPECT_EQ(tn(fromToken)->toDebugString(), "[\";\",<69>,line=3,column=7]");
}

TEST(TNodeTest, LinkUpkeep) {
    NodeRef root = node(14, "CLASS_DEF");
    root->addChild(NodeRef()); // null does nothing
    EXPECT_FALSE(root->getFirstChild());

    NodeRef a = node(66, "a");
    NodeRef b = node(66, "b");
    NodeRef c = node(66, "c");
    root->addChild(a);
    root->addChild(b);
    root->addChild(c);
    EXPECT_EQ(tn(c)->getPreviousSibling(), tn(b));
    EXPECT_EQ(tn(c)->getParent(), tn(root));
    expectLinksConsistent(root);

    // A nested list handed over as a whole takes its new parent.
    NodeRef inner = node(20, "PARAMETERS");
    NodeRef p1 = node(21, "p1");
    p1->setNextSibling(node(21, "p2"));
    inner->setFirstChild(p1);
    b->setFirstChild(inner);
    expectLinksConsistent(root);

    // Replacing the first child clears the parent of every node of the old list.
    NodeRef replacement = node(66, "z");
    root->setFirstChild(replacement);
    EXPECT_EQ(tn(a)->getParent(), nullptr);
    EXPECT_EQ(tn(b)->getParent(), nullptr);
    EXPECT_EQ(tn(c)->getParent(), nullptr);
    EXPECT_EQ(tn(replacement)->getParent(), tn(root));
    expectLinksConsistent(root);

    // Cutting a sibling chain leaves the cut-off part without parent or previous sibling.
    a->setNextSibling(NodeRef());
    EXPECT_EQ(tn(b)->getPreviousSibling(), nullptr);
}

// The symbol and statement-unit links share one block of the node's; each keeps its value whatever
// the other does, a node with both included, and a clone starts without either.
TEST(TNodeTest, ModelLinksAreIndependent) {
    // The links are raw and never followed by the node: any aligned addresses serve.
    alignas(16) static char symbols[2][16];
    alignas(16) static char units[2][16];
    auto* s0 = reinterpret_cast<LSymbol*>(symbols[0]);
    auto* s1 = reinterpret_cast<LSymbol*>(symbols[1]);
    auto* u0 = reinterpret_cast<CodeUnit*>(units[0]);
    auto* u1 = reinterpret_cast<CodeUnit*>(units[1]);
    struct Step {
        LSymbol* symbol; // set when not null or when `clearSymbol`
        CodeUnit* unit;
        bool clearSymbol;
        bool clearUnit;
        LSymbol* expectedSymbol;
        CodeUnit* expectedUnit;
    };
    const Step steps[] = {
        {s0, nullptr, false, false, s0, nullptr},
        {nullptr, u0, false, false, s0, u0},
        {s1, nullptr, false, false, s1, u0},
        {nullptr, u1, false, false, s1, u1},
        {nullptr, nullptr, true, false, nullptr, u1},
        {s0, nullptr, false, false, s0, u1},
        {nullptr, nullptr, false, true, s0, nullptr},
        {nullptr, u0, false, false, s0, u0},
        {nullptr, nullptr, true, true, nullptr, nullptr},
    };
    NodeRef n = node(14, "CLASS_DEF");
    TNode* t = tn(n);
    int index = 0;
    for (const Step& step : steps) {
        if (step.symbol != nullptr || step.clearSymbol)
            t->setDeclaringSymbol(step.symbol);
        if (step.unit != nullptr || step.clearUnit)
            t->setStatementUnit(step.unit);
        EXPECT_EQ(t->getDeclaringSymbol(), step.expectedSymbol) << "step " << index;
        EXPECT_EQ(t->getStatementUnit(), step.expectedUnit) << "step " << index;
        ++index;
    }
    t->setDeclaringSymbol(s1);
    t->setStatementUnit(u1);
    NodeRef copy = tn(n)->cloneInto(testTree());
    EXPECT_EQ(tn(copy)->getDeclaringSymbol(), nullptr);
    EXPECT_EQ(tn(copy)->getStatementUnit(), nullptr);
    // The block stays with the node when its links are cleared, and goes with the tree.
    t->setStatementUnit(nullptr);
    EXPECT_EQ(t->getDeclaringSymbol(), s1);
    t->setDeclaringSymbol(nullptr);
}

// The type shares a word with the form and the column, the links sit beside the text's number:
// none of them disturbs the others, with text numbers past 16 bits, types of either sign and
// columns past the node's bits.
TEST(TNodeTest, PackedFieldsKeepTheirValues) {
    std::string wide;
    for (int i = 0; i < 70000; ++i) {
        wide = "packed-" + std::to_string(i);
        InternedText::idOf(wide);
    }
    ASSERT_GT(InternedText::idOf(wide), 65535u);
    alignas(16) static char symbol[16];
    alignas(16) static char unit[16];
    // Columns share their bits with the form: those past them (and negative ones) are kept aside.
    struct Case {
        int type;
        std::string text;
        int column;
    };
    const Case cases[] = {{32767, wide, 4},         {-5, "x", 16383}, {0, "", 1 << 20},
                          {4, wide + "-again", -1}, {9, "y", 16382},  {-32768, "z", 2147483647}};
    for (const Case& c : cases) {
        NodeRef parent = node(14, "CLASS_DEF");
        NodeRef first = node(9, "first");
        NodeRef second = node(c.type, c.text, 3, c.column);
        parent->addChild(first);
        parent->addChild(second);
        TNode* t = tn(second);
        t->setDeclaringSymbol(reinterpret_cast<LSymbol*>(symbol));
        t->setStatementUnit(reinterpret_cast<CodeUnit*>(unit));
        EXPECT_EQ(t->getType(), c.type) << c.text;
        EXPECT_EQ(t->getText(), c.text);
        EXPECT_EQ(t->getParent(), tn(parent)) << c.text;
        EXPECT_EQ(t->getPreviousSibling(), tn(first)) << c.text;
        t->setType(7);
        t->setText(wide);
        EXPECT_EQ(t->getDeclaringSymbol(), reinterpret_cast<LSymbol*>(symbol)) << c.text;
        EXPECT_EQ(t->getStatementUnit(), reinterpret_cast<CodeUnit*>(unit)) << c.text;
        EXPECT_EQ(t->getParent(), tn(parent)) << c.text;
        EXPECT_EQ(t->getPreviousSibling(), tn(first)) << c.text;
        t->setDeclaringSymbol(nullptr);
        t->setStatementUnit(nullptr);
        first->setNextSibling(NodeRef());
        EXPECT_EQ(t->getPreviousSibling(), nullptr) << c.text;
        EXPECT_EQ(t->getParent(), nullptr) << c.text;
        EXPECT_EQ(t->getType(), 7) << c.text;
        EXPECT_EQ(t->getText(), wide) << c.text;
        EXPECT_EQ(t->getLine(), 3);
        EXPECT_EQ(t->getColumn(), c.column) << c.text;
        EXPECT_FALSE(t->isRanged()) << c.text;
        EXPECT_EQ(t->cloneInto(testTree())->getColumn(), c.column) << c.text;
        TNode* ranged = TAdvNode::make(testTree());
        ranged->setColumn(c.column);
        ranged->setStart(1, 2);
        EXPECT_TRUE(ranged->isRanged()) << c.text;
        EXPECT_EQ(ranged->getColumn(), c.column) << c.text;
        EXPECT_EQ(ranged->getStartColumn(), 2) << c.text;
    }
}

TEST(TNodeTest, RangesCloneAndText) {
    NodeRef plain = node(66, "x", 1, 2);
    tn(plain)->setStart(1, 2);
    tn(plain)->setEnd(3, 4);
    EXPECT_EQ(tn(plain)->getStartLine() + tn(plain)->getStartColumn() + tn(plain)->getEndLine() +
                  tn(plain)->getEndColumn(),
              0);

    TAdvNode* adv = TAdvNode::make(testTree());
    adv->initialize(27, "(");
    tn(adv)->setLine(5);
    tn(adv)->setColumn(6);
    tn(adv)->setStart(5, 3);
    tn(adv)->setEnd(7, 1);
    adv->addChild(node(66, "arg", 5, 7));
    NodeRef parent = node(28, "EXPR");
    parent->addChild(adv);
    // A clone must not carry the symbol link; the marker pointer is never followed.
    auto* marker = reinterpret_cast<LSymbol*>(&parent);
    tn(adv)->setDeclaringSymbol(marker);
    ASSERT_EQ(tn(adv)->getDeclaringSymbol(), marker);

    NodeRef copy = adv->cloneInto(testTree());
    auto* c = TAdvNode::from(copy);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(copy->getType(), 27);
    EXPECT_EQ(c->getLine(), 5);
    EXPECT_EQ(c->getColumn(), 6);
    EXPECT_EQ(c->getStartLine(), 5);
    EXPECT_EQ(c->getStartColumn(), 3);
    EXPECT_EQ(c->getEndLine(), 7);
    EXPECT_EQ(c->getEndColumn(), 1);
    EXPECT_FALSE(copy->getFirstChild());
    EXPECT_FALSE(copy->getNextSibling());
    EXPECT_EQ(c->getParent(), nullptr);
    EXPECT_EQ(c->getPreviousSibling(), nullptr);
    EXPECT_EQ(c->getDeclaringSymbol(), nullptr);

    const struct {
        const char* text;
        const char* shown;
    } texts[] = {{"{", "\"{\""}, {")", "\")\""}, {"]", "\"]\""}, {"{{", "{{"}, {"x", "x"}, {"+", "+"}};
    for (const auto& t : texts)
        EXPECT_EQ(node(0, t.text)->toString(), t.shown) << t.text;
}

// Trees of machine-made sources are long and deep; releasing them must not exhaust the stack, and
// a node that someone keeps keeps its whole tree, links and all, until the last holder goes.
TEST(TNodeTest, LongAndDeepTreesAreReleased) {
    constexpr int kCount = 200'000;
    KeptNode keptChild;
    KeptNode keptSibling;
    {
        SyntaxTree::Ref tree = SyntaxTree::create();
        NodeRef list = node(*tree, 30, "ARRAY_INIT");
        NodeRef last = node(*tree, 163, "0");
        list->setFirstChild(last);
        for (int i = 1; i < kCount; ++i) {
            NodeRef next = node(*tree, 163, "1");
            last->setNextSibling(next);
            last = next;
            if (i == kCount / 2)
                keptSibling = KeptNode(next);
        }
        NodeRef deep = node(*tree, 151, "+");
        NodeRef outer = deep;
        for (int i = 0; i < kCount; ++i) {
            NodeRef inner = node(*tree, 151, "+");
            inner->setNextSibling(node(*tree, 66, "a"));
            outer->setFirstChild(inner);
            outer = inner;
            if (i == kCount / 2)
                keptChild = KeptNode(inner);
        }
        list->setNextSibling(deep);
    }
    ASSERT_TRUE(keptChild);
    EXPECT_EQ(keptChild.tree(), keptSibling.tree());
    EXPECT_NE(keptChild->getParent(), nullptr);
    EXPECT_TRUE(keptChild->getFirstChild());
    EXPECT_EQ(keptChild->getNextSibling()->getText(), "a");
    EXPECT_NE(keptSibling->getPreviousSibling(), nullptr);
    ASSERT_NE(keptSibling->getParent(), nullptr);
    EXPECT_EQ(keptSibling->getParent()->getText(), "ARRAY_INIT");
    EXPECT_TRUE(keptSibling->getNextSibling());
    keptChild.reset();
    // The other holder still keeps the tree.
    EXPECT_EQ(keptSibling->getNextSibling()->getText(), "1");
}

#if defined(TALVOR_ADDRESS_SANITIZER)
// The address sanitizer sees a tree's pages freed with the tree: a node read after the last
// holder of its tree let go is reported.
TEST(TNodeDeathTest, ANodeReadAfterItsReleaseIsReported) {
    EXPECT_DEATH(
        {
            TNode* released = nullptr;
            {
                SyntaxTree::Ref tree = SyntaxTree::create();
                KeptNode kept(node(*tree, 5, "gone"));
                released = TNode::from(kept.get());
            }
            std::printf("%d\n", released->getType());
        },
        "use-after-poison");
}
#endif

TEST(TNodeTest, ParseErrorKeepsTokenAndMessage) {
    antlr::RefToken token(new antlr::CommonToken(66, "foo"));
    token->setLine(3);
    token->setColumn(7);
    std::vector<ParseError> errors;
    errors.emplace_back(token, "expecting ';', found 'foo'");
    token = antlr::RefToken();
    ASSERT_TRUE(errors[0].token);
    EXPECT_EQ(errors[0].token->getLine(), 3);
    EXPECT_EQ(errors[0].token->getText(), "foo");
    EXPECT_EQ(errors[0].message, "expecting ';', found 'foo'");
}

} // namespace

} // namespace talvor
