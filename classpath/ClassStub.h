#pragma once

#include "symbols/LSymbol.h"

namespace talvor {

class ClassFileNameToInfoMap;

// The placeholder of a class whose class file has not been read: registered under the class's simple
// name so that lookups find the class before anybody reads it.
class ClassStub : public LSymbol {
public:
    explicit ClassStub(ClassFileNameToInfoMap* owningEntry);
    ~ClassStub() override;

    unsigned getKind() const override;
    LSymbol* getPackage() const override;
    // The class the stub stands for, reading its class file when needed; empty when there is none.
    SymbolRef getRealSymbol() override;
    SymbolRef getSymbolSeenFrom(const CodeUnit* scope) override;
    bool isPlaceholder() const override;

    ClassFileNameToInfoMap* getEntry() const { return entry; }

    // In the database's stub table.
    bool registered = false;

private:
    ClassFileNameToInfoMap* const entry;
};

} // namespace talvor
