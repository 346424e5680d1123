/*
 * Answers questions about a unit's surroundings by passing them to its owner, until an override
 * answers or the chain ends in null. The owner pointers must therefore be valid whenever these
 * methods run.
 */
#include "symbols/CodeUnitBase.h"

#include "symbols/CodeUnit.h"
#include "symbols/LSymbol.h"

namespace talvor {

LSymbol* CodeUnitBase::getPackage() const {
    return owner != nullptr ? owner->getPackage() : nullptr;
}

LSymbol* CodeUnitBase::getClass() const {
    return owner != nullptr ? owner->getClass() : nullptr;
}

String CodeUnitBase::getName() const {
    return String();
}

CodeUnit* CodeUnitBase::getParent() const {
    return owner;
}

// For a method of Inner inside Outer it starts at Inner, steps to Outer and stops where no further
// class encloses it. The test against current ends the walk when an owner answers the same class
// again.
LSymbol* CodeUnitBase::getOutermostClass() const {
    LSymbol* current = getClass();
    while (current != nullptr && current->owner != nullptr) {
        LSymbol* outer = current->owner->getClass();
        if (outer == nullptr || outer == current)
            break;
        current = outer;
    }
    return current;
}

CodeUnit* CodeUnitBase::getEnclosingUnit() const {
    if (owner != nullptr && owner->getPackage() == static_cast<CodeUnitBase*>(owner))
        return nullptr;
    return owner;
}

void CodeUnitBase::getExtentEnd(int& line, int& column) const {
    const Extent* extent = getExtent();
    line = extent != nullptr ? extent->endLine : 0;
    column = extent != nullptr ? extent->endColumn : 0;
}

const Extent* CodeUnitBase::getExtent() const {
    return nullptr;
}

SourceFileInfo* CodeUnitBase::getSourceFile() const {
    return owner != nullptr ? owner->getSourceFile() : nullptr;
}

} // namespace talvor
