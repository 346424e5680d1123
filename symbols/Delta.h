#pragma once

#include "core/Object.h"
#include "core/RefCount.h"
#include "symbols/LSymbol.h"

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

namespace talvor {

// One batch of changes to the symbol model: the symbols added, removed and changed, and the
// statement blocks detached from their methods during the batch.
class Delta : public Object {
public:
    using SymbolRef = antlr_improved::RefCount<LSymbol>;

    struct AddressLess {
        bool operator()(const SymbolRef& a, const SymbolRef& b) const {
            return std::less<const LSymbol*>()(a.get(), b.get());
        }
    };
    using SymbolSet = std::set<SymbolRef, AddressLess>;

    // Stamped with the global slot's generation.
    Delta();
    ~Delta() override;

    // A new Delta holding the same references.
    antlr_improved::RefCount<Object> clone() const override;
    // Folds the later change set into this earlier one. The references it lets go of are moved to
    // `dropped`, for the caller to free once it has let go of its own lock.
    void mergeFrom(const Delta& later, std::vector<SymbolRef>& dropped);
    bool isEmpty() const { return added.empty() && removed.empty() && changed.empty(); }

    SymbolSet added;
    SymbolSet removed;
    SymbolSet changed;
    // Bodies of methods that were replaced: kept alive until the views have let go of them.
    std::vector<antlr_improved::RefCount<Object>> detachedBlocks;
    // The slot's generation when the batch began: a set from an older generation may point into
    // symbols that have been freed since, and is never applied.
    std::uint64_t generation = 0;
};

} // namespace talvor
