#pragma once

#include <string>

// The leaves of the symbol database's lock order, checked as the program runs (see
// docs/DEVELOPING.md, "Lock order"). A thread takes a leaf mutex last: a leaf guards a few fields,
// and while one is held nothing else is locked, waited for or freed that could lock again. Debug builds stop
// at the first breach, naming both sides; other builds log it to standard error and go on.
namespace talvor::platform {

class LockOrder {
public:
    // The calling thread is about to take the leaf `name`: it must hold no other leaf.
    static void enterLeaf(const char* name);
    static void leaveLeaf();
    // The calling thread is about to wait, pump or free what may lock (`doing` says which): it must
    // hold no leaf.
    static void requireNoLeaf(const char* doing);
    // The leaf the calling thread holds, or null.
    static const char* heldLeaf();
    // Reports a breach of the order.
    static void breach(const std::string& what);
};

} // namespace talvor::platform
