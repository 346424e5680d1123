/*
 * Tells on-demand imports from single ones and duplicates a clause part by part.
 */
#include "symbols/ImportDeclaration.h"

namespace talvor {

bool ImportDeclaration::isOnDemand() const {
    // The empty check comes first because back() needs at least one part.
    return !nameParts.empty() && nameParts.back().value() == u"*";
}

ImportDeclaration::Ref ImportDeclaration::copy() const {
    Ref result(new ImportDeclaration());
    for (const String& part : nameParts)
        result->addNamePart(part);
    result->staticImport = staticImport;
    result->line = line;
    result->column = column;
    return result;
}

} // namespace talvor
