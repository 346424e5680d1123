/*
 * Makes syntax nodes in one tree's arena and links them into the shapes the grammar rules ask for.
 * The create() calls pick the node class by token type through a table built at compile time, then
 * fill the node in. The static methods touch links alone: a rule grows its NodePair with
 * addASTChild and makeASTRoot, or builds a finished subtree with make().
 */
#include "parsers/java/JavaParserASTFactory.h"

#include "parsers/java/JavaTokenTypes.hpp"
#include "parsers/java/TAdvNode.h"
#include "parsers/java/TNode.h"

#include <array>

namespace talvor {

namespace {

// Blocks, calls, casts, creations, switches and the two assignments the editors range over.
constexpr int kRangedTypes[] = {
    JavaTokenTypes::OBJBLOCK,       JavaTokenTypes::SLIST,       JavaTokenTypes::LCURLY,
    JavaTokenTypes::LITERAL_switch, JavaTokenTypes::LPAREN,      JavaTokenTypes::TYPECAST,
    JavaTokenTypes::LITERAL_new,    JavaTokenTypes::METHOD_CALL, JavaTokenTypes::ASSIGN,
    JavaTokenTypes::PLUS_ASSIGN,
};

// A listed type of 512 or more would index past the table and stop the compile, since the table is
// a constant expression.
constexpr std::size_t kTypeLimit = 512;

constexpr std::array<bool, kTypeLimit> rangedTable() {
    std::array<bool, kTypeLimit> table{};
    for (int type : kRangedTypes)
        table[static_cast<std::size_t>(type)] = true;
    return table;
}

constexpr std::array<bool, kTypeLimit> kRanged = rangedTable();

} // namespace

// raw_ is read from tree_, so tree_ has to stay declared first.
JavaParserASTFactory::JavaParserASTFactory() : tree_(SyntaxTree::create()), raw_(tree_.get()) {}

bool JavaParserASTFactory::isRangedType(int type) {
    return type >= 0 && static_cast<std::size_t>(type) < kTypeLimit &&
           kRanged[static_cast<std::size_t>(type)];
}

TNode* JavaParserASTFactory::makeNode(int type) {
    if (isRangedType(type))
        return TAdvNode::make(*raw_);
    return TNode::make(*raw_);
}

NodeRef JavaParserASTFactory::create(int type, std::string_view text) {
    TNode* node = makeNode(type);
    node->initialize(type, text);
    return node;
}

NodeRef JavaParserASTFactory::create(const antlr::RefToken& token) {
    return create(TokenHandle(token));
}

NodeRef JavaParserASTFactory::create(TokenHandle token) {
    TNode* node = makeNode(token->getType());
    node->initialize(*token.get());
    return node;
}

NodeRef JavaParserASTFactory::create(NodeRef other) {
    if (!other)
        return NodeRef();
    TNode* node = makeNode(other->getType());
    node->initialize(other);
    return node;
}

NodeRef JavaParserASTFactory::dup(NodeRef node) {
    if (!node)
        return NodeRef();
    return TNode::from(node)->cloneInto(*raw_);
}

void JavaParserASTFactory::addASTChild(NodePair& currentAST, NodeRef child) {
    if (!child)
        return;
    if (!currentAST.root)
        currentAST.root = child;
    else if (!currentAST.child)
        currentAST.root->setFirstChild(child);
    else
        currentAST.child->setNextSibling(child);
    // The child may bring siblings: adding B with sibling C under A moves the current child on to
    // C, so the next node goes after C.
    currentAST.child = child;
    currentAST.advanceChildToEnd();
}

void JavaParserASTFactory::makeASTRoot(NodePair& currentAST, NodeRef root) {
    if (!root)
        return;
    // The current root becomes the new root's last child; the new current child is the last
    // sibling of the old root.
    root->addChild(currentAST.root);
    currentAST.child = currentAST.root;
    currentAST.advanceChildToEnd();
    currentAST.root = root;
}

// Null entries are skipped. For A, B with sibling C, and D, the result is A with children B, C and
// D. When the first entry is null, the first non-null one becomes the root and the rest its
// siblings.
NodeRef JavaParserASTFactory::make(NodeArray* nodes) {
    const NodeArray& array = *nodes;
    NodeRef root;
    if (array.size() > 0) {
        root = array[0];
        NodeRef tail;
        // Children the root had from earlier use are cut off first.
        if (root)
            root->setFirstChild(NodeRef());
        for (int i = 1; i < array.size(); ++i) {
            const NodeRef node = array[i];
            if (!node)
                continue;
            if (!root) {
                root = node;
                tail = node;
            } else if (!tail) {
                root->setFirstChild(node);
                tail = root->getFirstChild();
            } else {
                tail->setNextSibling(node);
                tail = tail->getNextSibling();
            }
            // An entry can be a whole sibling list; linking the next one to its first node would
            // drop the rest.
            while (ModelNode* next = tail->nextSibling())
                tail = next;
        }
    }
    // The array must come from new and must not be used after this call.
    delete nodes;
    return root;
}

} // namespace talvor
