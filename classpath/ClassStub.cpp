/*
 * Passes questions about a class's package and the class itself on to the map entry that owns the
 * stub; the entry is used without a null check, so it must live as long as the stub is asked.
 */
#include "classpath/ClassStub.h"

#include "classpath/ClassFileNameToInfoMap.h"
#include "symbols/ClassInfo.h"

namespace talvor {

ClassStub::ClassStub(ClassFileNameToInfoMap* owningEntry) : entry(owningEntry) {}

ClassStub::~ClassStub() = default;

unsigned ClassStub::getKind() const {
    return 4;
}

LSymbol* ClassStub::getPackage() const {
    return entry->getPackage();
}

CodeUnit::SymbolRef ClassStub::getRealSymbol() {
    return SymbolRef(entry->getClassInfo());
}

CodeUnit::SymbolRef ClassStub::getSymbolSeenFrom(const CodeUnit* scope) {
    return SymbolRef(entry->getClassFor(scope));
}

bool ClassStub::isPlaceholder() const {
    return true;
}

} // namespace talvor
