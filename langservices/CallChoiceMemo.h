#pragma once

#include "core/RefCount.h"

#include <cstdint>

namespace talvor {

class MethodInfo;
class ModelNode;

// The overload each call chose, kept while one resolution runs. Choosing an overload resolves the
// called name, which evaluates the receiver again; when the receiver is itself a call of an
// overloaded method (sb.append(a).append(b)...), its choice is asked for again, so without the
// memo a chain of n such calls costs 2^n checks. Per thread; the tree must not change while a
// scope is open (callers hold the database write mutex for a whole resolution).
class CallChoiceMemo {
public:
    struct Choice {
        bool fits = false;
        antlr_improved::RefCount<MethodInfo> chosen;
    };

    // Keeps the memo while it lives; the outermost scope clears it when it ends.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // The choice made for `call` in the open scope, or null.
    static const Choice* find(const ModelNode* call);
    // Ignored when no scope is open.
    static void remember(const ModelNode* call, Choice choice);

    // Overload checks made in full on this thread, so that a caller can see the cost is bounded.
    static std::uint64_t checksMade();
    static void countCheck();
};

} // namespace talvor
