/*
 * Fills the lists of a statement scope, creating each array on its first add, while readers of a
 * null list share one empty array.
 */
#include "symbols/StatementScopeTables.h"

namespace talvor {

StatementScopeTables::StatementScopeTables() = default;

// Leaves classTable and anonymousClasses_ alone, so an anonymous class needs addAnonymousClass as
// well.
void StatementScopeTables::addClass(const ArrayBase::Element& cls) {
    append(classes_, cls);
}

void StatementScopeTables::addVariable(const ArrayBase::Element& variable) {
    append(variables_, variable);
}

void StatementScopeTables::addAnonymousClass(const ArrayBase::Element& cls) {
    append(anonymousClasses_, cls);
}

const ArrayBase& StatementScopeTables::orEmpty(const ArrayBase& list) {
    static const ArrayBase empty = ArrayBase::withSize(0);
    return list.isNull() ? empty : list;
}

void StatementScopeTables::append(ArrayBase& list, const ArrayBase::Element& element) {
    if (list.isNull())
        list = ArrayBase::withSize(0);
    list.add(element);
}

} // namespace talvor
