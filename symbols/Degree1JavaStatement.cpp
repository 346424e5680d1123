/*
 * Keeps at most one child, which is linked when added and disowned on destruction.
 */
#include "symbols/Degree1JavaStatement.h"

namespace talvor {

Degree1JavaStatement::Degree1JavaStatement() : JavaStatement(true) {}

Degree1JavaStatement::~Degree1JavaStatement() {
    disown(child.get());
}

void Degree1JavaStatement::addChild(const StatementRef& nested) {
    if (!nested)
        return;
    // Adding the child already held skips letGo and just links it again.
    if (child && child != nested)
        letGo(*child);
    child = nested;
    linkChild(*nested);
}

void Degree1JavaStatement::collectChildren(std::vector<JavaStatement*>& children) const {
    if (child)
        children.push_back(child.get());
}

} // namespace talvor
