/*
 * Builds a ranged node in place in the storage a tree hands out for that form.
 */
#include "parsers/java/TAdvNode.h"

#include <new>

namespace talvor {

static_assert(sizeof(TAdvNode) == sizeof(ModelNode), "the extent is trailing storage of ModelNode");

TAdvNode* TAdvNode::make(SyntaxTree& tree) {
    return new (allocate(tree, Form::ranged)) TAdvNode(Form::ranged);
}

} // namespace talvor
