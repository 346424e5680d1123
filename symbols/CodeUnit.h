#pragma once

#include "core/RefCount.h"
#include "symbols/CodeUnitBase.h"

#include <vector>

class SymbolsTable;

// A unit that holds declarations: every symbol, and the statement units of method bodies.
// Also the merge protocol by which a re-read scope keeps its symbols' identity.
class CodeUnit : public CodeUnitBase {
public:
    using SymbolRef = antlr_improved::RefCount<LSymbol>;

    CodeUnit() = default;
    ~CodeUnit() override = default;

    // 1 field or variable, 2 method, 4 type; 16 interface, 32 annotation, 64 enum, 128 type parameter.
    virtual unsigned getKind() const;
    // Whether code directly inside the unit has no instance context.
    virtual bool isStaticScope() const;
    virtual bool isStatic() const;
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
