/*
 * Supplies the behaviour a unit has unless it overrides it, and the merge that lets a re-read
 * scope keep its symbol objects. A re-read marks a table's members stale, files the fresh symbols
 * through addSymbolToTable and then removes what did not come back, so the three steps must run in
 * that order. mergeSymbol updates the object already in the slot and marks it current, which
 * spares it from the removal. Removals, and the additions and changes of published symbols, go to
 * the global DeltaSlot on the way.
 */
#include "symbols/CodeUnit.h"

#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/CommonInfo.h"
#include "symbols/DeltaSlot.h"
#include "symbols/LSymbol.h"
#include "symbols/PackageLayer.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolDiagnostics.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/SymbolsLockState.h"
#include "symbols/SymbolsTable.h"
#include "symbols/VisitedUnits.h"

#include <optional>

namespace talvor {

namespace {

// A count rather than a flag, so that scopes can nest; per thread, so that one reader's scope does
// not let another thread skip the lock.
thread_local int unpublishedDropScopes = 0;

} // namespace

CodeUnit::UnpublishedDrops::UnpublishedDrops() {
    ++unpublishedDropScopes;
}

CodeUnit::UnpublishedDrops::~UnpublishedDrops() {
    --unpublishedDropScopes;
}

void CodeUnit::destroyUnreferenced() noexcept {
    // The last reference may go on any thread (a request's result, a published change set); the
    // destructors free syntax nodes and table entries shared with the model, so under the lock.
    SymbolsLockState* state = SymbolsLockState::globalIfAlive();
    if (state == nullptr || unpublishedDropScopes > 0 || state->writeMutex.isHeldByCurrentThread()) {
        delete this;
        return;
    }
    // Declared outside the try block so that the lock, once taken, is held through the delete and
    // released on return. After the delete only locals may be touched.
    std::optional<platform::SingleLock> writing;
    try {
        writing.emplace(state->writeMutex, true);
    } catch (...) {
        // A lock that failed (shut-down) leaves no other user of the model.
    }
    delete this;
}

unsigned CodeUnit::getKind() const {
    return 0;
}

bool CodeUnit::isStaticScope() const {
    return true;
}

bool CodeUnit::isStatic() const {
    return false;
}

const CommonInfo* CodeUnit::asCommonInfo() const {
    return nullptr;
}

bool CodeUnit::hasSharedMemberNames() const {
    return false;
}

bool CodeUnit::isBootstrapSymbol() const {
    const LSymbol* package = getPackage();
    const PackageLayer* bootstrap = SymbolsDatabase::global().ownPackageLayer();
    return package != nullptr && bootstrap != nullptr && bootstrap->ownsPackage(*package);
}

String CodeUnit::getSourceRelativePath() const {
    const LSymbol* package = getPackage();
    const auto* cls = dynamic_cast<const ClassInfo*>(getClass());
    if (package == nullptr || cls == nullptr)
        return makeEmptyString();
    std::u16string path;
    if (!package->name.isNull() && package->name.length() > 0) {
        const QualifiedName parts(package->name, false);
        for (std::u16string_view part : parts.parts()) {
            path += u'/';
            path += part;
        }
    }
    // Without a file name the answer is empty rather than a bare folder path. In the unnamed
    // package no folder was added, so Map.java gives "/Map.java".
    const String fileName = cls->getSourceFileName();
    if (fileName.isNull() || fileName.length() == 0)
        return makeEmptyString();
    return String(path + u"/" + fileName.value());
}

void CodeUnit::markMembersStale() {}

void CodeUnit::removeStaleMembers() {}

CodeUnit* CodeUnit::findInnermostAt(int, int, bool) {
    return nullptr;
}

SymbolsTable& CodeUnit::getLocalTable() {
    // Shared by every unit without locals; nothing is ever added to it.
    static SymbolsTable noLocals;
    return noLocals;
}

bool CodeUnit::isStatement() const {
    return false;
}

bool CodeUnit::isStatementBlock() const {
    return false;
}

CodeUnit::SymbolRef CodeUnit::lookupIdentifierInTheSameScope(const String& name, unsigned kinds, int,
                                                             bool allowMiss) {
    const SymbolsTable::Range range = getLocalTable().equalRange(name);
    // nextSymbol moves the iterator on, so the loop header has no step. An interface has kind 20
    // (4 + 16): mask 4 finds it, while mask 16 alone finds nothing because of the 7.
    for (SymbolsTable::Iterator it = range.first; !(it == range.last);) {
        const SymbolRef symbol = SymbolsTable::nextSymbol(it);
        if (symbol && (symbol->getKind() & kinds & 7U) != 0)
            return symbol;
    }
    if (!allowMiss)
        throw kLookupMiss;
    return SymbolRef();
}

void CodeUnit::collectLookupScopes(LookupScopeList& list, int& order, VisitedUnits& visited,
                                   bool staticContext) {
    // Stops cycles and keeps a unit reached by two paths at its first, nearer position.
    if (!visited.enter(this))
        return;
    list.push_back(LookupScope{this, order++, static_cast<std::uint8_t>(staticContext), 0, {}});
    // This unit's own entry keeps the flag it was given; being static only affects the units
    // outside it.
    if (owner != nullptr)
        owner->collectLookupScopes(list, order, visited, staticContext || isStatic());
}

void CodeUnit::collectMembers(SymbolsTable&, SignatureSet&, VisitedUnits& visited, int, int, unsigned, int,
                              bool, int) {
    // Entered even though nothing is added, so that the unit counts as visited for the rest of the
    // collection.
    visited.enter(this);
}

LSymbol* CodeUnit::addSymbolToTable(SymbolRef symbol, SymbolsTable& table) {
    // Before the table keeps a copy of the name: then the copy shares the held text too. A class
    // file's names are shared texts already.
    if (!hasSharedMemberNames())
        SymbolsTable::shareHeldName(*symbol);
    SymbolRef* slot = SymbolsTable::slotFor(this, symbol->name, table, symbol->asCommonInfo());
    // mergeSymbol fills an empty slot but never replaces a symbol already there, so a changed
    // pointer means a new entry, the one case the chained tables must hear about.
    const LSymbol* before = slot->get();
    // Must be set before the merge, which reads it to decide whether to record a change.
    if (unpublished)
        symbol->unpublished = true;
    LSymbol* result = mergeSymbol(symbol.get(), slot, this);
    if (result == nullptr)
        return nullptr;
    if (unpublished)
        result->unpublished = true;
    // Set after the merge, because mergeSymbol clears the owner of a fresh symbol and an adopted
    // one is the result itself.
    result->owner = this;
    if (slot->get() != before)
        SymbolsTable::propagateToChain(table, slot);
    // Duplicates are reported in a source file; a class read from a class file has none.
    if (!hasSharedMemberNames() || getSourceFile() != nullptr)
        checkDuplicateInScope(SymbolRef(result), table);
    return result;
}

// A filled slot keeps its object and takes over the fresh data; an empty one gets a new instance,
// or the symbol itself when adoptWhenNew is set. A symbol that is not fresh only fills an empty
// slot as it stands: nothing is copied or recorded.
LSymbol* CodeUnit::mergeSymbol(LSymbol* symbol, SymbolRef* slot, CodeUnit* scope) {
    const bool fresh = symbol->mergeState == LSymbol::New;
    LSymbol* result = slot->get();
    bool created = false;
    bool adopted = false;
    if (result == nullptr) {
        if (fresh && !symbol->adoptWhenNew) {
            result = symbol->newInstance();
        } else {
            result = symbol;
            adopted = fresh;
        }
        created = fresh;
    }
    symbol->adoptWhenNew = false;
    if (scope != nullptr && fresh)
        symbol->owner = nullptr;
    if (!*slot)
        *slot = SymbolRef(result);
    if (!fresh)
        return result;
    if (!symbol->unpublished) {
        DeltaSlot& deltas = DeltaSlot::global();
        // The comparison has to come before copyFrom, which overwrites the old declaration it is
        // compared with.
        if (created)
            deltas.recordAdded(result);
        else if (!symbol->equalsDeclaration(*result))
            deltas.recordChanged(result);
    }
    // An adopted symbol is the result, and copying it onto itself would lose data:
    // CommonInfo::copyFrom ends by dropping the source's declaring node.
    if (!adopted)
        result->copyFrom(*symbol);
    result->mergeState = LSymbol::Current;
    return result;
}

void CodeUnit::markMembersStale(SymbolsTable& table) {
    for (const SymbolRef& symbol : table.symbols()) {
        if (symbol && symbol->mergeState > LSymbol::Stale)
            --symbol->mergeState;
    }
}

void CodeUnit::removeStaleMembers(SymbolsTable& table, std::vector<SymbolRef>* removed) {
    DeltaSlot& deltas = DeltaSlot::global();
    SymbolsTable::Iterator position = table.begin();
    while (table.hasNext(position)) {
        // The counted copy keeps the symbol alive while it is recorded and its entry removed. The
        // iterator has already moved past the entry, hence removeLast.
        const SymbolRef symbol = SymbolsTable::nextSymbol(position);
        if (symbol && symbol->mergeState == LSymbol::Current)
            continue;
        if (symbol) {
            deltas.recordRemoved(symbol.get());
            if (removed != nullptr)
                removed->push_back(symbol);
        }
        table.removeLast(position);
    }
}

void CodeUnit::checkDuplicateInScope(SymbolRef symbol, SymbolsTable& table) {
    if ((symbol->getKind() & symbolkind::kVariable) == 0)
        return;
    const SymbolsTable::Range range = table.equalRange(symbol->name);
    for (SymbolsTable::Iterator it = range.first; !(it == range.last);) {
        // Read before nextSymbol moves on to the next entry. With entries numbered 1, 2 and 3 for
        // one name, 2 and 3 are reported.
        const std::uint32_t number = it.entry().number;
        const SymbolRef entry = SymbolsTable::nextSymbol(it);
        if (number <= 1 || !entry)
            continue;
        SourceFileInfo* file = entry->getSourceFile();
        if (file == nullptr)
            continue;
        const String displayName = entry->getDisplayName();
        const std::string text = utf8OrEmpty(displayName);
        reportDuplicateDeclaration(*entry, *file, "duplicated declaration: " + text);
    }
}

} // namespace talvor
