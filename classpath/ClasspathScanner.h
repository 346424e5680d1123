#pragma once

#include "classpath/ClasspathEntries.h"
#include "core/String.h"
#include "symbols/SymbolsTable.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace talvor {

class JarReader;
class PackageInfo;
class PackageManager;
namespace platform {
class SingleLock;
}

// Reads the entry names of a package index's class-path entries (folders and archives) into its
// packages: which packages each entry holds and which class files each package has there. Classes
// themselves are read later, by the loader. Callers hold the serialize lock; each step takes the
// write lock and lets other threads in now and then.
class ClasspathScanner {
public:
    explicit ClasspathScanner(PackageManager& manager) : manager_(manager) {}
    ClasspathScanner(const ClasspathScanner&) = delete;
    ClasspathScanner& operator=(const ClasspathScanner&) = delete;

    // Scans each entry of the list again into `table`; `mode` is a ClasspathOrder::ListMode (source
    // roots list folders only).
    void scanPaths(const PathList& list, SymbolsTable& table, int mode);
    // The entries left the class path: their class files leave the packages.
    void dropRemovedEntries(const PathList& removed);

private:
    using FolderIdentity = std::pair<std::uint64_t, std::uint64_t>;

    void scanEntry(const std::u16string& entry, SymbolsTable& table, int mode);
    void scanJar(JarReader& reader, SymbolsTable& table, SymbolsTable& fresh,
                 platform::SingleLock& writeLock);
    // One walk of the open archive's entries; false when the archive turned out to change under it.
    bool walkJar(JarReader& reader, SymbolsTable& table, SymbolsTable& fresh,
                 platform::SingleLock& writeLock);
    // True when the folder itself holds class files. `visited` holds the (device, inode) of the
    // folders of the walk, so links never lead in circles.
    bool scanDirectory(const String& entryPath, const std::string& folder, SymbolsTable& table,
                       SymbolsTable& fresh, PackageInfo* current, std::vector<FolderIdentity>& visited);

    PackageManager& manager_;
    // The packages each entry held at its last scan.
    std::map<std::u16string, SymbolsTable> entryPackages_;
};

} // namespace talvor
