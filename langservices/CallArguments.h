#pragma once

#include "langservices/GenericType.h"

#include <vector>

namespace talvor {

class ModelNode;

// The arguments of a call as the syntax tree holds them (METHOD_CALL: the callee, then an ELIST of
// EXPR nodes), which a generic method's type is inferred from.
class CallArguments {
public:
    // The expression of each argument, in order; empty when the call has no argument list.
    static std::vector<ModelNode*> expressionsOf(const ModelNode* call);
    // Whether the node is a literal (a number, a character, true, false or null).
    static bool isLiteral(const ModelNode* expression);
    // The type of a literal: int for 1, boolean for true; unknown for null and other nodes.
    static GenericType literalType(const ModelNode* expression);
};

} // namespace talvor
