/*
 * Fills two child slots in order of arrival and collects them in that order, skipping empty ones.
 */
#include "symbols/Degree2JavaStatement.h"

namespace talvor {

Degree2JavaStatement::Degree2JavaStatement() : JavaStatement(true) {}

Degree2JavaStatement::~Degree2JavaStatement() {
    disown(firstChild.get());
    disown(secondChild.get());
}

void Degree2JavaStatement::addChild(const StatementRef& nested) {
    if (!nested)
        return;
    if (!firstChild) {
        firstChild = nested;
    } else {
        // With A and B held, adding C lets go of B and keeps A; adding B again just relinks it.
        if (secondChild && secondChild != nested)
            letGo(*secondChild);
        secondChild = nested;
    }
    linkChild(*nested);
}

void Degree2JavaStatement::collectChildren(std::vector<JavaStatement*>& children) const {
    if (firstChild)
        children.push_back(firstChild.get());
    if (secondChild)
        children.push_back(secondChild.get());
}

} // namespace talvor
