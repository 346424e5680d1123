#pragma once

#include "classpath/SystemSymbol.h"
#include "core/RefCount.h"
#include "symbols/QualifiedName.h"
#include "symbols/SymbolsTable.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <string>

namespace talvor {

class ClassFileNameToInfoMap;
class ClassInfo;
class PackageManager;
class SourceFileInfo;

// A Java package of the package index, owned by one PackageManager: where its class files lie (its
// locations, the best of which is `kind` and `path`) and one class-file entry per class-file name.
// Callers hold the symbol database's write lock while they change or walk a package.
class PackageInfo : public SystemSymbol {
public:
    // Where the package's class files are read from.
    enum Kind : int { kNowhere = 0, kFolder = 1, kArchive = 2 };

    explicit PackageInfo(PackageManager* owningManager);
    ~PackageInfo() override;

    LSymbol* getPackage() const override;
    LSymbol* newInstance() const override;
    void removeLocation(SymbolsTable& table, const String& entryPath) override;

    PackageManager* getManager() const { return manager; }
    String getPath() const { return path; }
    int getLocationKind() const { return kind; }
    void setPath(const String& newPath, int newKind);
    void setRootFolder(const String& folder) { rootFolder = folder; }
    const String& getRootFolder() const { return rootFolder; }
    // The package name split at "."; the unnamed package gives one empty part.
    QualifiedName splitName() const;
    // Where the package's files go: the root folder and the package's folders, else the source
    // folder, else "".
    String getFolderPath() const;

    // Offers a location: a package folder (kind 1) or an archive (kind 2); the earlier-ranked wins.
    void addLocation(int locationKind, const String& locationPath);
    // The class-path entry of a location, and the inverse.
    String locationRoot(int locationKind, const String& locationPath) const;
    String locationPath(const String& entryPath, int entryKind) const;
    // The location ranked earliest; among equal ranks the first in set order.
    String bestLocation() const;
    // The locations ranked earliest first.
    std::list<std::u16string> sortedLocations() const;

    // Registers one class file found by a scan; `fileName` is the archive entry's name or the
    // file's full path, both with '/' separators.
    ClassFileNameToInfoMap* addClassFile(const String& location, const String& fileName);
    // The entry of a class-file name, or null.
    ClassFileNameToInfoMap* findEntry(const String& name) const;
    // The class of a class-file name, read from its class file when there is none yet; empty when
    // the package has no such entry.
    antlr_improved::RefCount<ClassInfo> findClass(const String& name);
    // Files a class parsed from source; answers the class the package now holds for it.
    antlr_improved::RefCount<ClassInfo> addSourceClass(const antlr_improved::RefCount<ClassInfo>& cls);
    void removeSourceClass(const antlr_improved::RefCount<ClassInfo>& cls);
    // The class's binary name, computed against the class table when it has none yet.
    String getClassFileName(const antlr_improved::RefCount<ClassInfo>& cls);
    SymbolsTable& getClassTable() { return classTable; }

    // Queues the package for a bulk load when it is not loaded and has a location.
    void ensureLoaded();
    // With types in the kind mask (4): queues the package, wakes the loaders and puts each top-level
    // class (or its stub while unread) into `result` with the insert mode; other masks collect nothing.
    void collectMembers(SymbolsTable& result, SignatureSet& signatures, VisitedUnits& visited, int line,
                        int column, unsigned kindMask, int flags, bool ownOnly, int insertMode) override;
    // The class of that name when the kind mask asks for types and `argument` lacks bit 8; else empty.
    // A miss answers empty whatever `allowMiss` says: it never throws.
    SymbolRef lookupIdentifierInTheSameScope(const String& identifier, unsigned kindMask, int argument,
                                             bool allowMiss) override;
    bool isLoaded() const { return loaded; }
    void setLoaded(bool isLoaded) { loaded = isLoaded; }
    // How often the package was marked unloaded: a load that began before the last time must not
    // mark it loaded (the classes it read meanwhile may be gone).
    std::uint64_t getUnloadCount() const { return unloadCount; }
    // After a build: classes read from class files are dropped, to be read again on next use.
    void markUnloaded();
    void clearClasses();
    void markEntriesUnseen();
    // After a rescan of the entry: entries of it that the scan did not meet move to another
    // location, or go.
    void dropUnseenEntries(const String& entryPath);
    void dropEntriesOfLocation(const String& entryPath);
    // No location, no source file, and not the unnamed package.
    bool isDisposable() const;
    // The source file no longer declares the package; a package left with nothing goes.
    void removeSourceFile(SourceFileInfo* file);

    // Set by the source model from a parsed source file that declares the package.
    String sourceFolder;
    String sourceProjectText;

private:
    void dropEntries(const String& entryPath, bool onlyUnseen);

    PackageManager* const manager;
    SymbolsTable classTable;
    // Set under the write lock; the loaders read it without, to skip what is loaded already.
    std::atomic<bool> loaded{false};
    std::uint64_t unloadCount = 0;
    int kind = kNowhere;
    String path;
    String rootFolder;
};

// The class-path entry that holds a package folder: the path without the package's folders. Only
// lengths count; a path too short for the package gives "".
String stripPackageFolder(const String& path, const PackageInfo& package);
// base + "/" + the package's folders ("a/b" for a.b); the base alone for the unnamed package.
String appendPackageFolder(const String& base, const PackageInfo& package);
// After a scan of `entryPath`: packages of the previous scan that this scan did not find forget the entry.
void dropVanishedPackages(SymbolsTable& packageTable, SymbolsTable& previous, SymbolsTable& current,
                          const String& entryPath);

} // namespace talvor
