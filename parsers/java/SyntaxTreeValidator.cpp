#include "parsers/java/SyntaxTreeValidator.h"

#include "parsers/java/TNode.h"

#include <set>
#include <utility>
#include <vector>

namespace talvor {

namespace {

std::string describe(const ModelNode* node) {
    return node != nullptr ? TNode::from(node)->toDebugString() : "null";
}

} // namespace

std::string SyntaxTreeValidator::check(NodeRef first) {
    std::set<const ModelNode*> seen;
    // Sibling lists still to check, with the parent they must name; iterative so that deep
    // trees cannot exhaust the stack.
    std::vector<std::pair<NodeRef, const TNode*>> pending{{first, nullptr}};
    while (!pending.empty()) {
        auto [node, parent] = pending.back();
        pending.pop_back();
        const TNode* previous = nullptr;
        for (; node; node = node->getNextSibling()) {
            const TNode* current = TNode::from(node);
            if (current == nullptr)
                return "not a TNode: " + node->getText();
            if (!seen.insert(node.get()).second)
                return "reached twice: " + describe(current);
            // A later sibling finds its parent through the siblings before it, each link of which is
            // checked below: its own parent follows from the first one's, and asking each would walk
            // back along the whole list (a long list of siblings would take quadratic time).
            if (previous == nullptr && current->getParent() != parent)
                return "wrong parent of " + describe(current) + ": " + describe(current->getParent()) +
                       " instead of " + describe(parent);
            if (current->getPreviousSibling() != previous)
                return "wrong previous sibling of " + describe(current) + ": " +
                       describe(current->getPreviousSibling()) + " instead of " + describe(previous);
            if (node->getFirstChild())
                pending.emplace_back(node->getFirstChild(), current);
            previous = current;
        }
    }
    return {};
}

} // namespace talvor
