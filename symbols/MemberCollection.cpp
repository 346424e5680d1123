#include "symbols/MemberCollection.h"

#include "platform/SingleLock.h"
#include "symbols/ClassDef.h"
#include "symbols/CodeUnit.h"
#include "symbols/LSymbol.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolResultSet.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/SymbolsLockState.h"
#include "symbols/VisitedUnits.h"

#include <vector>

namespace talvor {

namespace {

// Mode 1: keyed by name alone, a nearer declaration keeps out a later one it matches.
constexpr int kInsertByName = 1;
// Far deeper than any real nesting; stops a corrupt owner cycle.
constexpr int kMaxOutwardSteps = 512;

// Names of anonymous classes begin with a digit; constructors and initializers are never offered.
void removeUnofferable(SymbolResultSet& result) {
    std::vector<String> anonymous;
    for (const auto& [name, symbol] : result.entriesByName()) {
        const std::u16string& text = name.value();
        if (!text.empty() && text[0] >= u'0' && text[0] <= u'9')
            anonymous.push_back(name);
    }
    for (const String& name : anonymous)
        result.removeByName(name);
    result.removeByName(String("<clinit>"));
    result.removeByName(String("<init>"));
}

} // namespace

void collectVisibleMembers(CodeUnit* symbol, SymbolResultSet& result, int line, int column, unsigned kinds,
                           int flags, bool includeOuter) {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked() || symbol == nullptr)
        return;
    const ClassDef::SupertypeSession supertypes;
    antlr_improved::RefCount<CodeUnit> held(symbol);
    auto* placeholder = dynamic_cast<LSymbol*>(symbol);
    if (placeholder != nullptr && placeholder->isPlaceholder()) {
        held = antlr_improved::RefCount<CodeUnit>(placeholder->getRealSymbol().get());
        if (!held)
            return;
    }
    CodeUnit* target = held.get();
    if ((flags & lookupflag::kOwnClassOnly) != 0) {
        target = held->getClass();
        includeOuter = false;
        if ((flags & lookupflag::kNoTypes) != 0)
            kinds &= ~symbolkind::kTypeBits;
        if (target == nullptr)
            return;
    }
    VisitedUnits visited;
    CodeUnit::SignatureSet signatures;
    target->collectMembers(result, signatures, visited, line, column, kinds, flags, false, kInsertByName);
    if (includeOuter) {
        SymbolsDatabase& database = SymbolsDatabase::global();
        CodeUnit* left = held.get();
        int steps = 0;
        for (CodeUnit* unit = left->owner;
             unit != nullptr && !database.isShutDown() && steps < kMaxOutwardSteps;
             unit = unit->owner, ++steps) {
            // From inside a static method or static nested class only static members further out.
            if (flags == 0 && left->isStatic())
                flags = lookupflag::kStaticOnly;
            unit->collectMembers(result, signatures, visited, line, column, kinds, flags, false,
                                 kInsertByName);
            left = unit;
        }
    }
    removeUnofferable(result);
}

} // namespace talvor
