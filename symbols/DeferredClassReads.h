#pragma once

#include "core/RefCount.h"

#include <vector>

namespace talvor {

class LSymbol;

// While one is in place on a thread, a class whose class file is not read yet is not read on that
// thread when a lookup meets it: its stub is noted here and the lookup goes on without the class.
// The caller then lets go of the database write lock, reads the noted classes (each read takes the
// lock for itself) and evaluates again. So a request never holds the lock across class reads it
// could have done before taking it. Nests: the previous one returns when this one goes.
class DeferredClassReads {
public:
    DeferredClassReads();
    DeferredClassReads(const DeferredClassReads&) = delete;
    DeferredClassReads& operator=(const DeferredClassReads&) = delete;
    ~DeferredClassReads();

    // The one in place on this thread, or null.
    static DeferredClassReads* current();

    // Notes a stub whose getRealSymbol reads its class (each stub once); `keeper` (the stub's entry,
    // which the stub does not count) is held until then.
    void defer(const antlr_improved::RefCount<LSymbol>& stub,
               const antlr_improved::RefCount<LSymbol>& keeper = antlr_improved::RefCount<LSymbol>());
    bool empty() const { return pending_.empty(); }
    // Reads the noted classes with this deferral out of place, then forgets them. Call without
    // holding the write lock.
    void readDeferred();

private:
    struct Pending {
        antlr_improved::RefCount<LSymbol> stub;
        antlr_improved::RefCount<LSymbol> keeper;
    };
    std::vector<Pending> pending_;
    DeferredClassReads* previous_;
};

} // namespace talvor
