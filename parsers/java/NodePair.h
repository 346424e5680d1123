#pragma once

// The tree a rule is building, as the generated parser keeps it: its root and the child after
// which the next one is appended.

#include "symbols/ModelNode.h"

namespace talvor {

class NodePair {
public:
    // Moves `child` to the last of its siblings.
    void advanceChildToEnd() {
        if (ModelNode* c = child.get()) {
            while (ModelNode* next = c->nextSibling())
                c = next;
            child = c;
        }
    }

    NodeRef root;
    NodeRef child;
};

} // namespace talvor
