#pragma once

#include "core/RefCount.h"
#include "symbols/CodeUnitBase.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace talvor {

class CommonInfo;
class SymbolsTable;
class VisitedUnits;

// A unit that holds declarations: every symbol, and the statement units of method bodies.
// Also the merge protocol by which a re-read scope keeps its symbols' identity.
class CodeUnit : public CodeUnitBase {
public:
    using SymbolRef = antlr_improved::RefCount<LSymbol>;

    // One entry of a lookup-scope list: a unit whose declarations a lookup can see from its start.
    struct LookupScope {
        CodeUnit* scope = nullptr;
        // From 0 in the order of appending: smaller is nearer.
        int order = 0;
        // The chain passed a static unit: instance members found here are not accessible.
        std::uint8_t staticContext = 0;
        // Only types are found through this entry (imports, java.lang).
        std::uint8_t typesOnly = 0;
        // Sorted; when not empty, only these names are found through the entry (a single import).
        std::vector<String> names;
    };
    using LookupScopeList = std::vector<LookupScope>;
    // Method signature texts handed down one member collection.
    using SignatureSet = std::set<std::u16string>;

    // While one lives on a thread, the units that go there are that thread's own fresh reads, never
    // in the model: they go without the write lock. A class-file reader drops the compiler-made
    // members it read; taking the lock for each would queue the readers behind the merges.
    class UnpublishedDrops {
    public:
        UnpublishedDrops();
        UnpublishedDrops(const UnpublishedDrops&) = delete;
        UnpublishedDrops& operator=(const UnpublishedDrops&) = delete;
        ~UnpublishedDrops();
    };

    CodeUnit() = default;
    ~CodeUnit() override = default;

protected:
    void destroyUnreferenced() noexcept override;

public:
    // 1 field or variable, 2 method, 4 type; 16 interface, 32 annotation, 64 enum, 128 type parameter.
    virtual unsigned getKind() const;
    // Whether code directly inside the unit has no instance context.
    virtual bool isStaticScope() const;
    virtual bool isStatic() const;
    // The unit's package belongs to the bootstrap (JDK) classes: the database's own package index.
    virtual bool isBootstrapSymbol() const;
    // This unit as a declaration symbol, or null: a dynamic_cast for every member filed was a
    // noticeable share of reading a JDK.
    virtual const CommonInfo* asCommonInfo() const;
    // The names of the members filed here are the class file's shared texts already.
    virtual bool hasSharedMemberNames() const;
    // Before a re-read: the unit's members become stale.
    virtual void markMembersStale();
    // After a re-read: members still stale are removed and recorded as removed.
    virtual void removeStaleMembers();
    // The member whose extent contains the position, without descending; null here.
    virtual CodeUnit* findInnermostAt(int line, int column, bool withFields);
    // The unit's own table of local declarations: one shared empty table here.
    virtual SymbolsTable& getLocalTable();
    // Statement units of method bodies answer true; the qualifier prefix steps over blocks.
    virtual bool isStatement() const;
    virtual bool isStatementBlock() const;
    // The declaration of `name` among this unit's own, for the kind mask (1 variables, 2 methods,
    // 4 types); `argument` is unused by the model's units (pass 0). A miss answers empty with
    // `allowMiss`, else throws the C text of kLookupMiss. Here: the local table's first entry of
    // the name whose kind is in the mask.
    virtual SymbolRef lookupIdentifierInTheSameScope(const String& name, unsigned kinds, int argument,
                                                     bool allowMiss);
    // Appends this unit (unless visited) and then the units whose declarations it sees, nearest
    // first, each with its order number from `order`. Here: the unit itself, then its owner's,
    // with the static flag set from there on when this unit is static.
    virtual void collectLookupScopes(LookupScopeList& list, int& order, VisitedUnits& visited,
                                     bool staticContext);
    // Adds the unit's members that are visible at (line, column) to `result` (kinds as above;
    // flags 1: static members only); a unit already visited adds nothing. Here: nothing.
    virtual void collectMembers(SymbolsTable& result, SignatureSet& signatures, VisitedUnits& visited,
                                int line, int column, unsigned kinds, int flags, bool ownOnly,
                                int insertMode);

    static constexpr const char* kLookupMiss =
        "lookupIdentifierInTheSameScope() does not protect from infinite loop yet.";

    // "/java/util/Map.java": the package's folders and the SourceFile name of the unit's class;
    // empty without a package, a class or a SourceFile name.
    String getSourceRelativePath() const;

    // Places `symbol` into `table`, one of this scope's tables, merging it into the entry it re-declares.
    // Answers the symbol now in the table.
    LSymbol* addSymbolToTable(SymbolRef symbol, SymbolsTable& table);
    // Merges a freshly read symbol into `slot`; `scope` may be null.
    static LSymbol* mergeSymbol(LSymbol* symbol, SymbolRef* slot, CodeUnit* scope);
    // Every current symbol of the table becomes stale.
    static void markMembersStale(SymbolsTable& table);
    // Removes (and records as removed) every symbol that is not current; appends them to `removed`.
    static void removeStaleMembers(SymbolsTable& table, std::vector<SymbolRef>* removed = nullptr);
    // Reports the second and later declarations of a field or variable's name in `table`.
    static void checkDuplicateInScope(SymbolRef symbol, SymbolsTable& table);
};

} // namespace talvor
