#pragma once

// A syntax-tree node with the extent the editors need (blocks, calls, casts, object creation,
// switch, assignments, markup tags): where its first and its last token begin. The extent is
// ModelNode's ranged form; this class makes such nodes and tells them apart.

#include "parsers/java/TNode.h"

namespace talvor {

class TAdvNode : public TNode {
public:
    // A new ranged node in `tree`.
    static TAdvNode* make(SyntaxTree& tree);
    // The node when it is a ranged one, else null.
    static TAdvNode* from(NodeRef node) {
        return node && node->isRanged() ? static_cast<TAdvNode*>(node.get()) : nullptr;
    }

protected:
    explicit TAdvNode(Form form) : TNode(form) {}
};

} // namespace talvor
