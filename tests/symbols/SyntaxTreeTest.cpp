// The arena of a syntax tree: nodes of each form in its pages, destructors of owned texts run when
// the tree goes, and kept nodes keeping their tree.

#include "symbols/SyntaxTree.h"
#include "symbols/KeptNode.h"
#include "symbols/ModelNode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace talvor {

namespace {

// A node of any form, as the parsers' node classes make theirs.
class FormNode : public ModelNode {
public:
    static FormNode* make(SyntaxTree& tree, Form form) { return new (allocate(tree, form)) FormNode(form); }

private:
    explicit FormNode(Form form) : ModelNode(form) {}
};

TEST(SyntaxTreeTest, NodesOfEachFormTakeTheirSizeInAlignedPages) {
    const SyntaxTree::Ref tree = SyntaxTree::create();
    const struct {
        ModelNode::Form form;
        std::size_t bytes;
    } forms[] = {{ModelNode::Form::plain, 24},
                 {ModelNode::Form::ranged, 40},
                 {ModelNode::Form::rangedOwnText, 40 + sizeof(std::string)}};
    std::size_t used = 0;
    for (const auto& f : forms) {
        FormNode* node = FormNode::make(*tree, f.form);
        used += f.bytes;
        EXPECT_EQ(tree->bytesUsed(), used);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(node) % 8, 0u);
        EXPECT_EQ(node->isRanged(), f.form != ModelNode::Form::plain);
        EXPECT_EQ(node->ownsText(), f.form == ModelNode::Form::rangedOwnText);
        EXPECT_EQ(node->getType(), 0);
        EXPECT_EQ(node->getStartLine() + node->getEndColumn(), 0);
        EXPECT_EQ(node->textView(), "");
    }
    // Past a page the arena takes the next; every node, the first and last of each page too, finds
    // its own tree from its address, also while another tree takes pages between them.
    const SyntaxTree::Ref other = SyntaxTree::create();
    std::vector<ModelNode*> many;
    std::vector<ModelNode*> others;
    for (int i = 0; i < 1000; ++i) {
        many.push_back(FormNode::make(*tree, i % 3 == 0 ? ModelNode::Form::ranged : ModelNode::Form::plain));
        others.push_back(FormNode::make(*other, ModelNode::Form::plain));
    }
    EXPECT_GE(tree->bytesReserved(), 7 * SyntaxTree::kPageSize);
    EXPECT_GE(tree->bytesReserved(), tree->bytesUsed());
    for (std::size_t i = 0; i < many.size(); ++i) {
        many[i]->setLine(static_cast<int>(i) + 1);
        ASSERT_EQ(SyntaxTree::of(many[i]), tree.get());
        ASSERT_EQ(SyntaxTree::of(others[i]), other.get());
    }
    for (std::size_t i = 0; i < many.size(); ++i)
        ASSERT_EQ(many[i]->getLine(), static_cast<int>(i) + 1);
    // Links cross pages and trees.
    many.front()->setFirstChild(others.back());
    others.back()->setNextSibling(many.back());
    EXPECT_EQ(many.front()->firstChild(), others.back());
    EXPECT_EQ(many.back()->getParent(), many.front());
    EXPECT_EQ(many.back()->getPreviousSibling(), others.back());
    // A node outside every tree has none.
    const std::string notANode;
    EXPECT_EQ(SyntaxTree::of(&notANode), nullptr);
}

TEST(SyntaxTreeTest, OwnedTextsGoWithTheTreeThatTheLastKeptNodeHolds) {
    std::vector<int> finalized;
    KeptNode kept;
    {
        const SyntaxTree::Ref tree = SyntaxTree::create();
        FormNode* tag = FormNode::make(*tree, ModelNode::Form::rangedOwnText);
        // Longer than any short-string buffer: the leak check sees it freed with the tree.
        tag->setText(std::string(200, 'x'));
        tag->setStart(3, 4);
        tag->setEnd(5, 6);
        FormNode* plain = FormNode::make(*tree, ModelNode::Form::plain);
        plain->setText("interned");
        tag->addChild(plain);
        static std::vector<int>* order = nullptr;
        order = &finalized;
        tree->addFinalizer([](void*) { order->push_back(1); }, nullptr);
        tree->addFinalizer([](void*) { order->push_back(2); }, nullptr);
        kept = KeptNode(plain);
    }
    // The kept node holds the tree: its nodes, texts and links are all still there.
    EXPECT_TRUE(finalized.empty());
    EXPECT_EQ(kept->textView(), "interned");
    ModelNode* tag = kept->getParent();
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->textView(), std::string(200, 'x'));
    EXPECT_EQ(tag->getEndLine(), 5);
    KeptNode second = kept;
    kept.reset();
    EXPECT_TRUE(finalized.empty());
    second.reset();
    // Last registered, first run.
    EXPECT_EQ(finalized, (std::vector<int>{2, 1}));
}

// Only a first child links to its parent; the others reach it through their previous siblings,
// so every re-linking the parsers do must leave each child finding its parent, and the children
// taken away finding none.
TEST(SyntaxTreeTest, ChildrenFindTheirParentThroughEachRelinking) {
    const SyntaxTree::Ref tree = SyntaxTree::create();
    const auto make = [&] { return FormNode::make(*tree, ModelNode::Form::plain); };
    const auto expectChildren = [](ModelNode* parent, const std::vector<ModelNode*>& children) {
        ModelNode* previous = nullptr;
        ModelNode* child = parent->firstChild();
        for (ModelNode* expected : children) {
            ASSERT_EQ(child, expected);
            EXPECT_EQ(child->getParent(), parent);
            EXPECT_EQ(child->getPreviousSibling(), previous);
            previous = child;
            child = child->nextSibling();
        }
        EXPECT_EQ(child, nullptr);
    };
    ModelNode* parent = make();
    std::vector<ModelNode*> children;
    for (int i = 0; i < 2000; ++i) {
        children.push_back(make());
        parent->addChild(children.back());
    }
    expectChildren(parent, children);

    // A node put in front of the first child, then made the first child.
    ModelNode* front = make();
    front->setNextSibling(children.front());
    parent->setFirstChild(front);
    children.insert(children.begin(), front);
    expectChildren(parent, children);

    // The tail cut off at the middle: the cut-off part has no parent and its head no previous.
    ModelNode* middle = children[1000];
    children[999]->setNextSibling(nullptr);
    EXPECT_EQ(middle->getParent(), nullptr);
    EXPECT_EQ(middle->getPreviousSibling(), nullptr);
    EXPECT_EQ(children.back()->getParent(), nullptr);
    children.resize(1000);
    expectChildren(parent, children);

    // The children replaced: the old ones have no parent, the new chain has this one; a node
    // moved under another parent leaves its old chain's tail behind it.
    ModelNode* other = make();
    other->addChild(make());
    other->addChild(make());
    parent->setFirstChild(other->firstChild());
    EXPECT_EQ(children.front()->getParent(), nullptr);
    EXPECT_EQ(children.back()->getParent(), nullptr);
    expectChildren(parent, {other->firstChild(), other->firstChild()->nextSibling()});

    // Model links stay apart from the column beside them, wide or not, and survive relinking.
    alignas(16) static char symbol[16];
    ModelNode* linked = parent->firstChild()->nextSibling();
    for (const int column : {1, 8190, 8191, 20000}) {
        linked->setColumn(column);
        linked->setDeclaringSymbol(reinterpret_cast<LSymbol*>(symbol));
        EXPECT_EQ(linked->getColumn(), column);
        EXPECT_EQ(linked->getDeclaringSymbol(), reinterpret_cast<LSymbol*>(symbol));
        EXPECT_EQ(linked->getStatementUnit(), nullptr);
        linked->setDeclaringSymbol(nullptr);
        EXPECT_EQ(linked->getDeclaringSymbol(), nullptr);
        EXPECT_EQ(linked->getColumn(), column);
    }
    EXPECT_EQ(make()->getDeclaringSymbol(), nullptr);
}

} // namespace

} // namespace talvor
