/*
 * Keeps one package's class-file entries in step with the class path and with parsed sources.
 * Scans offer locations and class files, and an offer replaces what is known only when it ranks
 * earlier; when a location goes, its entries move elsewhere or are dropped. Source classes share
 * the same entries, so losing a class file need not remove an entry. Lookups by name go through an
 * entry, while listing the whole package also queues it for the background loaders.
 */
#include "classpath/PackageInfo.h"

#include "symbols/VisitedUnits.h"

#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/ClasspathEntries.h"
#include "classpath/PackageManager.h"
#include "symbols/ClassInfo.h"
#include "symbols/CodeUnit.h"
#include "symbols/DeltaSlot.h"
#include "symbols/VisitedUnits.h"

#include <algorithm>
#include <vector>

namespace talvor {

namespace {

// The package name with its dots turned into '/' ("a/b" for a.b).
std::u16string packageFolders(const PackageInfo& package) {
    std::u16string folders = package.name.value();
    std::replace(folders.begin(), folders.end(), u'.', u'/');
    return folders;
}

} // namespace

PackageInfo::PackageInfo(PackageManager* owningManager) : manager(owningManager) {}

PackageInfo::~PackageInfo() {
    clearClasses();
}

LSymbol* PackageInfo::getPackage() const {
    return const_cast<PackageInfo*>(this);
}

// Only the manager is passed on: the new package has no name, locations or classes yet.
LSymbol* PackageInfo::newInstance() const {
    return new PackageInfo(manager);
}

void PackageInfo::setPath(const String& newPath, int newKind) {
    path = newPath;
    kind = newKind;
}

QualifiedName PackageInfo::splitName() const {
    std::vector<std::u16string> parts;
    const std::u16string& text = name.value();
    std::size_t start = 0;
    while (true) {
        // For a.bc the dot is at 1, which gives "a" and moves `start` to 2; the next search
        // misses, so the rest, "bc", becomes the last part and ends the loop.
        const std::size_t dot = text.find(u'.', start);
        parts.push_back(text.substr(start, dot == std::u16string::npos ? std::u16string::npos : dot - start));
        if (dot == std::u16string::npos)
            break;
        start = dot + 1;
    }
    return QualifiedName(std::move(parts));
}

String PackageInfo::getFolderPath() const {
    if (!rootFolder.isNull())
        return appendPackageFolder(rootFolder, *this);
    if (!sourceFolder.isNull())
        return sourceFolder;
    return makeEmptyString();
}

void PackageInfo::addLocation(int locationKind, const String& newPath) {
    if (kind == kNowhere) {
        setPath(newPath, locationKind);
        return;
    }
    if (locationKind == kind && newPath == path)
        return;
    // Class-path entries are ranked, not package folders, so for a.b the folder /out/a/b is
    // compared as /out, while an archive stands for itself. On equal rank the present location
    // stays. The set `locations` is not changed here.
    if (manager->compareOrder(locationRoot(locationKind, newPath), locationRoot(kind, path)) == 1)
        setPath(newPath, locationKind);
}

String PackageInfo::locationRoot(int locationKind, const String& locationPath) const {
    return locationKind == kArchive ? locationPath : stripPackageFolder(locationPath, *this);
}

String PackageInfo::locationPath(const String& entryPath, int entryKind) const {
    return entryKind == kArchive ? entryPath : appendPackageFolder(entryPath, *this);
}

String PackageInfo::bestLocation() const {
    const std::u16string* best = nullptr;
    for (const std::u16string& location : locations) {
        if (best == nullptr || manager->compareOrder(String(location), String(*best)) == 1)
            best = &location;
    }
    // A null String when there are no locations; removeLocation deals with that case before it
    // asks.
    return best == nullptr ? String() : String(*best);
}

std::list<std::u16string> PackageInfo::sortedLocations() const {
    std::list<std::u16string> sorted(locations.begin(), locations.end());
    sorted.sort([this](const std::u16string& a, const std::u16string& b) {
        // Equal ranks must answer false for a valid ordering; the list sort is stable, so they
        // keep the order of the set.
        return manager->compareOrder(String(a), String(b)) == 1;
    });
    return sorted;
}

void PackageInfo::removeLocation(SymbolsTable& table, const String& entryPath) {
    // Erased first, because isDisposable looks at what is left in `locations`.
    locations.erase(entryPath.value());
    if (isDisposable()) {
        manager->removePackage(PackageManager::PackageRef(this), table);
        return;
    }
    dropEntriesOfLocation(entryPath);
    // A package can outlive its last location, either through its source files or as the unnamed
    // package. With kNowhere, ensureLoaded no longer queues it.
    if (locations.empty()) {
        setPath(NullString, kNowhere);
        return;
    }
    // `locations` holds class-path entries, so the current path is turned back into one before the
    // test. If its entry is still there the path stays; otherwise the best remaining entry is
    // classified and, for a folder, extended by the package's folders.
    if (kind == kNowhere || !locations.contains(locationRoot(kind, path).value())) {
        const String best = bestLocation();
        const int bestKind = classifyClasspathEntry(best.value());
        setPath(locationPath(best, bestKind), bestKind);
    }
}

ClassFileNameToInfoMap* PackageInfo::addClassFile(const String& location, const String& fileName) {
    const String entryName = ClassFileNameToInfoMap::classNameOfFile(fileName, u'/');
    SymbolRef* slot = SymbolsTable::slotFor(this, entryName, classTable, nullptr);
    auto* entry = dynamic_cast<ClassFileNameToInfoMap*>(slot->get());
    if (entry == nullptr) {
        entry = new ClassFileNameToInfoMap(entryName, this);
        *slot = SymbolRef(entry);
        entry->mergeState = LSymbol::Current;
        DeltaSlot::global().recordAdded(entry);
        entry->registerStub();
    } else {
        // Undoes markEntriesUnseen for an entry the scan has met, so that dropUnseenEntries leaves
        // it alone.
        entry->unseen = false;
    }
    // An entry made for a source class has no file name yet and takes the first file offered.
    // After that only an earlier-ranked location takes over, so meeting the same file again does
    // not throw away a class already read.
    if (entry->getFileName().isNull() || manager->compareOrder(location, entry->getLocation()) == 1) {
        entry->setFileName(fileName);
        entry->setLocation(location);
        entry->dropClassFileClass(); // read from the better location on next use
    }
    return entry;
}

antlr_improved::RefCount<ClassInfo> PackageInfo::findClass(const String& className) {
    ClassFileNameToInfoMap* entry = findEntry(className);
    return entry == nullptr ? antlr_improved::RefCount<ClassInfo>() : entry->getClassInfo();
}

antlr_improved::RefCount<ClassInfo>
PackageInfo::addSourceClass(const antlr_improved::RefCount<ClassInfo>& cls) {
    auto* previous = dynamic_cast<PackageInfo*>(cls->package);
    // Taken out of its former package before it is filed here, so that two packages do not hold it
    // at once.
    if (previous != nullptr && previous != this)
        previous->removeSourceClass(cls);
    const String entryName = getClassFileName(cls);
    SymbolRef* slot = SymbolsTable::slotFor(this, entryName, classTable, nullptr);
    auto* entry = dynamic_cast<ClassFileNameToInfoMap*>(slot->get());
    if (entry == nullptr) {
        entry = new ClassFileNameToInfoMap(entryName, this);
        *slot = SymbolRef(entry);
        entry->mergeState = LSymbol::Current;
        SymbolsTable::propagateToChain(classTable, slot);
    }
    // A class without an owner of its own gets the package as stub owner; collectMembers compares
    // that owner to tell top-level classes from nested ones.
    entry->setStubOwner(cls->owner != nullptr ? cls->owner : this);
    return entry->addClass(cls);
}

void PackageInfo::removeSourceClass(const antlr_improved::RefCount<ClassInfo>& cls) {
    // Filing a class stores its binary name, so a class without one was never filed by
    // addSourceClass.
    if (classTable.empty() || cls->getCachedBinaryName().isNull())
        return;
    const SymbolRef found = classTable.find(SymbolsTable::Key{cls->getCachedBinaryName(), this, 1});
    auto* entry = dynamic_cast<ClassFileNameToInfoMap*>(found.get());
    if (entry == nullptr)
        return;
    entry->removeClass(cls);
    // The entry may still stand for a class file or hold another class; it leaves the table only
    // when nothing remains.
    if (entry->isEmpty()) {
        entry->clear();
        classTable.removeSymbol(found);
    }
}

String PackageInfo::getClassFileName(const antlr_improved::RefCount<ClassInfo>& cls) {
    const String cached = cls->getCachedBinaryName();
    if (!cached.isNull())
        return cached;
    const String computed = cls->getBinaryName(&classTable);
    // Stored so that removeSourceClass later finds the entry under the same key, even if the class
    // table has changed since.
    cls->setBinaryName(computed);
    return computed;
}

void PackageInfo::markUnloaded() {
    loaded = false;
    ++unloadCount;
    for (const SymbolRef& symbol : classTable.symbols()) {
        if (auto* entry = dynamic_cast<ClassFileNameToInfoMap*>(symbol.get()))
            entry->dropClassFileClass();
    }
}

// The result is a bare pointer kept alive by the class table, so it is good only until the entry
// is removed.
ClassFileNameToInfoMap* PackageInfo::findEntry(const String& entryName) const {
    const SymbolRef found = classTable.find(SymbolsTable::Key{entryName, this, 1});
    return dynamic_cast<ClassFileNameToInfoMap*>(found.get());
}

void PackageInfo::ensureLoaded() {
    if (!loaded && (kind == kFolder || kind == kArchive))
        manager->queuePackage(PackageManager::PackageRef(this));
}

void PackageInfo::collectMembers(SymbolsTable& result, SignatureSet&, VisitedUnits& visited, int, int,
                                 unsigned kindMask, int, bool, int insertMode) {
    // The visit is recorded even when the mask then excludes types, since enter runs first.
    if (!visited.enter(this) || (kindMask & 4U) == 0)
        return;
    ensureLoaded();
    // The listing does not wait for the load: entries still unread contribute their stub.
    manager->startLoading();
    for (const SymbolRef& symbol : classTable.symbols()) {
        auto* entry = dynamic_cast<ClassFileNameToInfoMap*>(symbol.get());
        if (entry == nullptr)
            continue;
        const SymbolRef shown = entry->getInfo();
        if (shown && shown->owner == this) // nested classes belong to their outer class
            result.insert(shown, insertMode);
    }
}

CodeUnit::SymbolRef PackageInfo::lookupIdentifierInTheSameScope(const String& identifier, unsigned kindMask,
                                                                int argument, bool /*allowMiss*/) {
    // A miss in a package is never an error: the lookup goes on in the next scope.
    SymbolRef found;
    // Bits above the lowest two ask for a class: mask 3 finds nothing, mask 4 looks it up. Mask 8
    // does too, although collectMembers would return nothing for it.
    if ((kindMask & ~3U) != 0 && (argument & 8) == 0)
        found = SymbolRef(findClass(identifier));
    return found;
}

// Entries are cleared before the table lets go of them, because a loader may still hold a
// reference and checks isCleared before it files a class.
void PackageInfo::clearClasses() {
    for (const SymbolRef& symbol : classTable.symbols()) {
        if (auto* entry = dynamic_cast<ClassFileNameToInfoMap*>(symbol.get()))
            entry->clear();
    }
    classTable.clear();
}

// First step of a rescan: addClassFile then unmarks the entries it meets, and dropUnseenEntries
// deals with those still marked.
void PackageInfo::markEntriesUnseen() {
    for (const SymbolRef& symbol : classTable.symbols()) {
        if (auto* entry = dynamic_cast<ClassFileNameToInfoMap*>(symbol.get()))
            entry->unseen = true;
    }
}

void PackageInfo::dropUnseenEntries(const String& entryPath) {
    dropEntries(entryPath, true);
}

void PackageInfo::dropEntriesOfLocation(const String& entryPath) {
    // Entries that move to another location lose the class read from the old one, so the package
    // must be queued again on next use.
    loaded = false;
    ++unloadCount;
    dropEntries(entryPath, false);
}

void PackageInfo::dropEntries(const String& entryPath, bool onlyUnseen) {
    SymbolsTable::Iterator position = classTable.begin();
    while (classTable.hasNext(position)) {
        // This reference keeps the entry alive for the rest of the pass, even after removeLast has
        // taken it out of the table.
        const SymbolRef symbol = SymbolsTable::nextSymbol(position);
        auto* entry = dynamic_cast<ClassFileNameToInfoMap*>(symbol.get());
        if (entry == nullptr || (onlyUnseen && !entry->unseen) || entry->getFileName().isNull() ||
            !(entry->getLocation() == entryPath))
            continue;
        entry->dropClassFileClass();
        // The class-file class is dropped first, so isEmpty sees only what else the entry holds.
        // An entry with no other location but with a source class stays.
        if (!entry->relocate() && entry->isEmpty()) {
            entry->clear();
            classTable.removeLast(position);
        } else if (onlyUnseen) {
            // The mark is cleared on survivors, or a later dropUnseenEntries for their new
            // location would take them for missing.
            entry->unseen = false;
        }
    }
}

bool PackageInfo::isDisposable() const {
    if (!locations.empty() || name.value().empty())
        return false;
    auto& lists = manager->getSourceFileLists();
    const auto found = lists.find(name.value());
    // An empty list counts as none, because removeSourceFile empties a list, or creates an empty
    // one, without erasing it from the map.
    return found == lists.end() || found->second.empty();
}

void PackageInfo::removeSourceFile(SourceFileInfo* file) {
    std::vector<SourceFileInfo*>& files = manager->getSourceFileLists()[name.value()];
    const auto found = std::find(files.begin(), files.end(), file);
    if (found != files.end())
        files.erase(found);
    if (isDisposable())
        manager->removePackage(PackageManager::PackageRef(this), manager->getPackages());
}

String stripPackageFolder(const String& path, const PackageInfo& package) {
    const std::int32_t nameLength = package.name.length();
    if (nameLength == 0)
        return path;
    // Dots and slashes are one character each, so the name's length is also that of its folders.
    // For a.b, /out/a/b has 8 characters and loses 3 + 1, leaving /out; the relative a/b gives "".
    if (path.length() <= nameLength + 1)
        return makeEmptyString();
    return path.substring(0, path.length() - (nameLength + 1));
}

String appendPackageFolder(const String& base, const PackageInfo& package) {
    if (package.name.length() == 0)
        return base;
    const std::u16string folders = packageFolders(package);
    // Without this case an empty base would give the absolute "/a/b" instead of "a/b".
    if (base.length() == 0)
        return String(folders);
    return String(base.value() + u'/' + folders);
}

void dropVanishedPackages(SymbolsTable& packageTable, SymbolsTable& previous, SymbolsTable& current,
                          const String& entryPath) {
    // Marks replace a search per package: all of the previous scan are marked, then those found
    // again are unmarked. With a and b before and b and c now, only a stays marked. This relies on
    // both tables holding the same package objects.
    for (const SymbolsTable::SymbolRef& symbol : previous.symbols()) {
        if (auto* package = dynamic_cast<PackageInfo*>(symbol.get()))
            package->scanMark = true;
    }
    for (const SymbolsTable::SymbolRef& symbol : current.symbols()) {
        if (auto* package = dynamic_cast<PackageInfo*>(symbol.get()))
            package->scanMark = false;
    }
    // `previous` still refers to each package, so its mark can be reset even after removeLocation
    // has taken it out of the package table.
    for (const SymbolsTable::SymbolRef& symbol : previous.symbols()) {
        auto* package = dynamic_cast<PackageInfo*>(symbol.get());
        if (package == nullptr || !package->scanMark)
            continue;
        package->removeLocation(packageTable, entryPath);
        package->scanMark = false;
    }
}

} // namespace talvor
