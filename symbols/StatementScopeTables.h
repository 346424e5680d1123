#pragma once

#include "core/ArrayBase.h"
#include "symbols/SymbolsTable.h"

// What one statement scope declares directly: its local classes and local variables, by name and
// in the order they were added. Owned by its statement and destroyed with it.
class StatementScopeTables {
public:
    StatementScopeTables();
    StatementScopeTables(const StatementScopeTables&) = delete;
    StatementScopeTables& operator=(const StatementScopeTables&) = delete;
    // Members go in reverse order: the arrays, then the variable table (which leaves the table it
    // is chained to), then the class table.
    ~StatementScopeTables() = default;

    // Named local classes, keyed by (name, statement).
    SymbolsTable classTable;
    // Local variables, keyed by (name, statement); chained to the global table once the statement
    // is part of a body, so every local is also found there.
    SymbolsTable variableTable;
    // Every local class, named and anonymous, in the order added.
    ArrayBase classes;
    // The local variables in declaration order (positions ascending).
    ArrayBase variables;
    // The anonymous classes only.
    ArrayBase anonymousClasses;
};
