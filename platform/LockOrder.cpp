/*
 * Remembers for each thread the name of the leaf it holds, and reports a second leaf or a
 * forbidden step meanwhile. enterLeaf and leaveLeaf enclose the hold; requireNoLeaf just checks.
 */
#include "platform/LockOrder.h"

#include <cstdio>
#include <cstdlib>

namespace talvor::platform {

namespace {

// One slot is enough, as a thread may hold one leaf at most.
thread_local const char* heldLeafName = nullptr;

} // namespace

void LockOrder::enterLeaf(const char* name) {
    if (heldLeafName != nullptr)
        breach(std::string(name) + " taken while " + heldLeafName + " is held");
    heldLeafName = name;
}

void LockOrder::leaveLeaf() {
    heldLeafName = nullptr;
}

void LockOrder::requireNoLeaf(const char* doing) {
    if (heldLeafName != nullptr)
        breach(std::string(doing) + " while " + heldLeafName + " is held");
}

const char* LockOrder::heldLeaf() {
    return heldLeafName;
}

void LockOrder::breach(const std::string& what) {
    std::fprintf(stderr, "talvor: lock order broken: %s\n", what.c_str());
    std::fflush(stderr);
#ifndef NDEBUG
    std::abort();
#endif
}

} // namespace talvor::platform
