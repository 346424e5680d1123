/*
 * Erases one entry path from a symbol's set, then takes the symbol out of the table if that set is
 * empty.
 */
#include "classpath/SystemSymbol.h"

#include "symbols/SymbolsTable.h"

namespace talvor {

SystemSymbol::SystemSymbol() = default;

SystemSymbol::~SystemSymbol() = default;

void SystemSymbol::removeLocation(SymbolsTable& table, const String& entryPath) {
    locations.erase(entryPath.value());
    if (locations.empty())
        table.removeSymbol(SymbolRef(this));
}

} // namespace talvor
