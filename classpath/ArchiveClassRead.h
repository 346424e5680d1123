#pragma once

#include "classpath/JarReader.h"
#include "classpath/ParsedClassFile.h"
#include "core/String.h"
#include "symbols/SymbolsTable.h"

#include <cstddef>
#include <string>

namespace talvor {

class ClassFileNameToInfoMap;

// One class entry of an archive load: found under the write lock, read without it, merged under it.
struct ArchiveClassRead {
    std::size_t archive = 0;        // its archive's place in the load's list of archives
    SymbolsTable::SymbolRef symbol; // keeps the entry alive while no lock is held
    ClassFileNameToInfoMap* entry = nullptr;
    String fileName;
    std::string entryName; // fileName as the archive stores it
    JarPosition place;
    bool placed = false; // the archive holds the entry at `place`
    ParsedClassFile parsed;
    bool read = false;
    // Not read because of its archive, not its class file: the archive was not the version it was
    // placed in (changed), or could not be read (failed). Set before the item counts as read.
    bool archiveChanged = false;
    bool archiveFailed = false;
};

// An archive of a load: the version its entries were placed in, which its readers must read.
struct ArchiveSource {
    String path;
    ArchiveVersion version;
};

} // namespace talvor
