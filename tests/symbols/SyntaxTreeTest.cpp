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
    } forms[] = {{ModelNode::Form::plain, 32},
                 {ModelNode::Form::ranged, 48},
                 {ModelNode::Form::rangedOwnText, 48 + sizeof(std::string)}};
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
    EXPECT_GE(tree->bytesReserved(), 10 * SyntaxTree::kPageSize);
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

} // namespace

} // namespace talvor
