#include "parsers/java/TNode.h"
#include "core/InternedText.h"
#include "parsers/java/TAdvNode.h"
#include "symbols/ParseError.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

antlr::RefAST node(int type, const std::string& text, int line = 0, int column = 0) {
    antlr::RefAST n = TNode::factory();
    n->initialize(type, text);
    auto* t = static_cast<TNode*>(n.get());
    t->setLine(line);
    t->setColumn(column);
    return n;
}

TNode* tn(const antlr::RefAST& n) {
    return static_cast<TNode*>(n.get());
}

// Every parent and previous-sibling link agrees with the child and sibling links below `root`.
void expectLinksConsistent(const antlr::RefAST& root) {
    std::vector<antlr::RefAST> stack{root};
    while (!stack.empty()) {
        antlr::RefAST n = stack.back();
        stack.pop_back();
        TNode* previous = nullptr;
        for (antlr::RefAST c = n->getFirstChild(); c; c = c->getNextSibling()) {
            EXPECT_EQ(tn(c)->getParent(), tn(n)) << c->getText();
            EXPECT_EQ(tn(c)->getPreviousSibling(), previous) << c->getText();
            previous = tn(c);
            stack.push_back(c);
        }
    }
}

TEST(TNodeTest, PositionFallsBackToFirstChild) {
    antlr::RefAST block = node(7, "SLIST");
    EXPECT_EQ(tn(block)->getLine(), 0);
    EXPECT_EQ(tn(block)->getColumn(), 0);

    antlr::RefAST list = node(36, "ELIST");
    antlr::RefAST ident = node(66, "x", 4, 9);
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
    antlr::RefAST copy = TNode::factory();
    copy->initialize(list);
    EXPECT_EQ(copy->getType(), 36);
    EXPECT_EQ(tn(copy)->getLine(), 4);
    EXPECT_EQ(tn(copy)->getColumn(), 9);

    antlr::RefToken token(new antlr::CommonToken(69, ";"));
    token->setLine(3);
    token->setColumn(7);
    antlr::RefAST fromToken = TNode::factory();
    fromToken->initialize(token);
    EXPECT_EQ(tn(fromToken)->toDebugString(), "[\";\",<69>,line=3,column=7]");
}

TEST(TNodeTest, LinkUpkeep) {
    antlr::RefAST root = node(14, "CLASS_DEF");
    root->addChild(antlr::RefAST()); // null does nothing
    EXPECT_FALSE(root->getFirstChild());

    antlr::RefAST a = node(66, "a");
    antlr::RefAST b = node(66, "b");
    antlr::RefAST c = node(66, "c");
    root->addChild(a);
    root->addChild(b);
    root->addChild(c);
    EXPECT_EQ(tn(c)->getPreviousSibling(), tn(b));
    EXPECT_EQ(tn(c)->getParent(), tn(root));
    expectLinksConsistent(root);

    // A nested list handed over as a whole takes its new parent.
    antlr::RefAST inner = node(20, "PARAMETERS");
    antlr::RefAST p1 = node(21, "p1");
    p1->setNextSibling(node(21, "p2"));
    inner->setFirstChild(p1);
    b->setFirstChild(inner);
    expectLinksConsistent(root);

    // Replacing the first child clears the parent of every node of the old list.
    antlr::RefAST replacement = node(66, "z");
    root->setFirstChild(replacement);
    EXPECT_EQ(tn(a)->getParent(), nullptr);
    EXPECT_EQ(tn(b)->getParent(), nullptr);
    EXPECT_EQ(tn(c)->getParent(), nullptr);
    EXPECT_EQ(tn(replacement)->getParent(), tn(root));
    expectLinksConsistent(root);

    // Cutting a sibling chain leaves the cut-off part without parent or previous sibling.
    a->setNextSibling(antlr::RefAST());
    EXPECT_EQ(tn(b)->getPreviousSibling(), nullptr);
}

// The symbol and statement-unit links share one word in the node; each keeps its value whatever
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
    antlr::RefAST n = node(14, "CLASS_DEF");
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
    antlr::RefAST copy = n->clone();
    EXPECT_EQ(tn(copy)->getDeclaringSymbol(), nullptr);
    EXPECT_EQ(tn(copy)->getStatementUnit(), nullptr);
    // The node goes with both set: the sanitizers see the shared block freed with it.
}

// The links share their words with the type and the text's number: none of them disturbs the
// others, with text numbers past 16 bits and types of either sign.
TEST(TNodeTest, PackedFieldsKeepTheirValues) {
    std::string wide;
    for (int i = 0; i < 70000; ++i) {
        wide = "packed-" + std::to_string(i);
        InternedText::idOf(wide);
    }
    ASSERT_GT(InternedText::idOf(wide), 65535u);
    alignas(16) static char symbol[16];
    alignas(16) static char unit[16];
    struct Case {
        int type;
        std::string text;
    };
    const Case cases[] = {{32767, wide}, {-5, "x"}, {0, ""}, {4, wide + "-again"}};
    for (const Case& c : cases) {
        antlr::RefAST parent = node(14, "CLASS_DEF");
        antlr::RefAST first = node(9, "first");
        antlr::RefAST second = node(c.type, c.text, 3, 4);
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
        first->setNextSibling(antlr::RefAST());
        EXPECT_EQ(t->getPreviousSibling(), nullptr) << c.text;
        EXPECT_EQ(t->getParent(), nullptr) << c.text;
        EXPECT_EQ(t->getType(), 7) << c.text;
        EXPECT_EQ(t->getText(), wide) << c.text;
        EXPECT_EQ(t->getLine(), 3);
        EXPECT_EQ(t->getColumn(), 4);
    }
}

TEST(TNodeTest, RangesCloneAndText) {
    antlr::RefAST plain = node(66, "x", 1, 2);
    tn(plain)->setStart(1, 2);
    tn(plain)->setEnd(3, 4);
    EXPECT_EQ(tn(plain)->getStartLine() + tn(plain)->getStartColumn() + tn(plain)->getEndLine() +
                  tn(plain)->getEndColumn(),
              0);

    antlr::RefAST adv = TAdvNode::factory();
    adv->initialize(27, "(");
    tn(adv)->setLine(5);
    tn(adv)->setColumn(6);
    tn(adv)->setStart(5, 3);
    tn(adv)->setEnd(7, 1);
    adv->addChild(node(66, "arg", 5, 7));
    antlr::RefAST parent = node(28, "EXPR");
    parent->addChild(adv);
    // A clone must not carry the symbol link; the marker pointer is never followed.
    auto* marker = reinterpret_cast<LSymbol*>(&parent);
    tn(adv)->setDeclaringSymbol(marker);
    ASSERT_EQ(tn(adv)->getDeclaringSymbol(), marker);

    antlr::RefAST copy = adv->clone();
    auto* c = dynamic_cast<TAdvNode*>(copy.get());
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
    EXPECT_STREQ(copy->typeName(), "CommonAST");

    const struct {
        const char* text;
        const char* shown;
    } texts[] = {{"{", "\"{\""}, {")", "\")\""}, {"]", "\"]\""}, {"{{", "{{"}, {"x", "x"}, {"+", "+"}};
    for (const auto& t : texts)
        EXPECT_EQ(node(0, t.text)->toString(), t.shown) << t.text;
}

// Trees of machine-made sources are long and deep; releasing them must not exhaust the stack,
// and a subtree that someone still holds survives its tree with no link into the freed nodes.
TEST(TNodeTest, LongAndDeepTreesAreReleased) {
    constexpr int kCount = 200'000;
    antlr::RefAST keptChild;
    antlr::RefAST keptSibling;
    {
        antlr::RefAST list = node(30, "ARRAY_INIT");
        antlr::RefAST last = node(163, "0");
        list->setFirstChild(last);
        for (int i = 1; i < kCount; ++i) {
            antlr::RefAST next = node(163, "1");
            last->setNextSibling(next);
            last = next;
            if (i == kCount / 2)
                keptSibling = next;
        }
        antlr::RefAST deep = node(151, "+");
        antlr::RefAST outer = deep;
        for (int i = 0; i < kCount; ++i) {
            antlr::RefAST inner = node(151, "+");
            inner->setNextSibling(node(66, "a"));
            outer->setFirstChild(inner);
            outer = inner;
            if (i == kCount / 2)
                keptChild = inner;
        }
        list->setNextSibling(deep);
    }
    ASSERT_TRUE(keptChild);
    EXPECT_EQ(tn(keptChild)->getParent(), nullptr);
    EXPECT_TRUE(keptChild->getFirstChild());
    EXPECT_EQ(keptChild->getNextSibling()->getText(), "a");
    EXPECT_EQ(tn(keptSibling)->getPreviousSibling(), nullptr);
    EXPECT_EQ(tn(keptSibling)->getParent(), nullptr);
    EXPECT_TRUE(keptSibling->getNextSibling());
}

#if defined(TALVOR_ADDRESS_SANITIZER)
// In the address-sanitizer build nodes come from the sanitizer's allocator: a node read after its
// release is reported instead of being handed out again.
TEST(TNodeDeathTest, ANodeReadAfterItsReleaseIsReported) {
    EXPECT_DEATH(
        {
            TNode* released = nullptr;
            {
                antlr::RefAST n = node(5, "gone");
                released = tn(n);
            }
            std::printf("%d\n", released->getType());
        },
        "heap-use-after-free");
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
