#pragma once

#include "core/ArrayBase.h"
#include "symbols/SymbolsTable.h"

namespace talvor {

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
    const ArrayBase& classes() const { return orEmpty(classes_); }
    // The local variables in declaration order (positions ascending).
    const ArrayBase& variables() const { return orEmpty(variables_); }
    // The anonymous classes only.
    const ArrayBase& anonymousClasses() const { return orEmpty(anonymousClasses_); }

    void addClass(const ArrayBase::Element& cls);
    void addVariable(const ArrayBase::Element& variable);
    void addAnonymousClass(const ArrayBase::Element& cls);

private:
    // One empty array for every list never added to. Only read: it is never copied, so its
    // reference count is never touched from several threads.
    static const ArrayBase& orEmpty(const ArrayBase& list);
    static void append(ArrayBase& list, const ArrayBase::Element& element);

    // Null until their first entry: most scopes declare nothing, and three empty arrays cost six
    // allocations per scope.
    ArrayBase classes_;
    ArrayBase variables_;
    ArrayBase anonymousClasses_;
};

} // namespace talvor
