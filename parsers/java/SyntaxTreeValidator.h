#pragma once

#include "symbols/ModelNode.h"

#include <string>

namespace talvor {

// Checks the raw links of a syntax tree against its child and sibling links: every node's parent
// is the node whose child list holds it, every previous sibling is the node before it, and no
// node is reached twice.
class SyntaxTreeValidator {
public:
    // The first broken link found, or an empty text for a sound tree.
    static std::string check(NodeRef first);
};

} // namespace talvor
