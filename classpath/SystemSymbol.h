#pragma once

#include "symbols/LSymbol.h"

#include <set>
#include <string>

namespace talvor {

class SymbolsTable;

// A symbol that the class path supplies: it knows the class-path entries it was found in.
class SystemSymbol : public LSymbol {
public:
    SystemSymbol();
    ~SystemSymbol() override;

    // Forgets the entry; a symbol left without any leaves `table`.
    virtual void removeLocation(SymbolsTable& table, const String& entryPath);

    // Set only while a scan compares an entry's old and new package sets.
    bool scanMark = false;
    // Each class-path entry (an archive, or a class-path root folder) the symbol was found in.
    std::set<std::u16string> locations;
};

} // namespace talvor
