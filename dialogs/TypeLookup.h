#pragma once

#include "core/RefCount.h"
#include "symbols/ClassInfo.h"

#include <string>

namespace talvor {

// Where the class wizard finds the types it names: the project's package index in the program, the
// classes of an archive in the tools and tests. Called with the symbol database's write lock held.
class TypeLookup {
public:
    virtual ~TypeLookup() = default;
    // The loaded class of a dotted name, or empty when the type is unknown.
    virtual antlr_improved::RefCount<ClassInfo> findClass(const std::string& qualifiedName) = 0;
    // Why the class of a dotted name that findClass did not give could not be read (its class file,
    // or its whole package, failed to load); empty when it was read or is simply unknown.
    virtual std::string whyUnread(const std::string& qualifiedName) {
        (void)qualifiedName;
        return {};
    }
};

} // namespace talvor
