#include "classpath/PackageManager.h"

#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/ClasspathOwner.h"
#include "classpath/JarAccessMutex.h"
#include "classpath/JarReader.h"
#include "classpath/WriteLockHandOver.h"
#include "core/LogLine.h"
#include "core/TextConversions.h"
#include "platform/SingleLock.h"
#include "symbols/DeltaSlot.h"
#include "symbols/IdentifierLookup.h"
#include "symbols/SymbolsLockState.h"

#include "core/Throwable.h"
#include "symbols/ClassInfo.h"
#include "symbols/SymbolsDatabase.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <map>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace {

using FolderIdentity = std::pair<std::uint64_t, std::uint64_t>;

// Archive scans look whether it is time to let other threads in after this many classes, or this
// many other entries.
constexpr std::uint64_t kYieldEvery = 1024;
// Lookup kinds of a dotted symbol name: fields, methods and types; members of one class only.
constexpr unsigned kFieldsMethodsTypes = 7;
constexpr int kOwnClassMembers = 4;
// Loads and scans let other threads take the write lock at least this often.
constexpr std::chrono::milliseconds kLoadYieldInterval{500};
// Sorts before '$', so every outer class comes before its nested classes.
constexpr char kOuterFirstMark = '\x1f';

SymbolsLockState::WriteMutex& writeMutex() {
    return SymbolsLockState::global().writeMutex;
}

std::int64_t millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

bool folderIdentity(const std::string& folder, FolderIdentity& identity) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return false;
    identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    return true;
}

} // namespace

PackageManager::PackageManager(ClasspathOwner* owner) : PackageManager(owner, false) {
    SymbolsDatabase::global().addPackageManager(this);
}

PackageManager::PackageManager(ClasspathOwner* owner, bool isCoreManager)
    : ownerProject(owner), coreManager(isCoreManager),
      loader([this] { drainPendingPackages(); }, [this] { countWorker(1); }, [this] { countWorker(-1); }) {
    platform::SingleLock writing(writeMutex(), true);
    getUnnamedPackage(packages);
}

PackageManager::~PackageManager() {
    setStopping();
    if (!SymbolsLockState::global().isAborted()) {
        // A scan in progress holds the serialize lock: let it finish first.
        platform::SingleLock serializing(SymbolsLockState::global().serializeSemaphore, true);
    }
    loader.stop();
    if (!coreManager) {
        // Under the write lock: a bootstrap load hands core packages to the registered managers under it.
        platform::SingleLock writing(writeMutex(), true);
        SymbolsDatabase::global().removePackageManager(this);
    }
    clearPackages();
}

PackageManager& PackageManager::core() {
    SymbolsDatabase& database = SymbolsDatabase::global();
    static std::once_flag installed;
    std::call_once(installed, [&database] {
        if (database.ownPackageLayer() == nullptr)
            database.installOwnPackageLayer(std::unique_ptr<PackageLayer>(new PackageManager(nullptr, true)));
    });
    return dynamic_cast<PackageManager&>(*database.ownPackageLayer());
}

PackageManager& PackageManager::shared() {
    static PackageManager manager;
    return manager;
}

SymbolsTable& PackageManager::stubTable() {
    return SymbolsDatabase::global().stubTable();
}

// ---- what the database asks ----

bool PackageManager::ownsPackage(const LSymbol& package) const {
    const auto* info = dynamic_cast<const PackageInfo*>(&package);
    return info != nullptr && info->getManager() == this;
}

CodeUnit::SymbolRef PackageManager::findType(const LSymbol& package, const String& simpleName) {
    auto* info = dynamic_cast<PackageInfo*>(const_cast<LSymbol*>(&package));
    if (info == nullptr || info->getManager() != this)
        return SymbolRef();
    return SymbolRef(info->findClass(simpleName));
}

CodeUnit::SymbolRef PackageManager::makePackage(const String& dottedName) {
    auto* package = new PackageInfo(this);
    package->name = dottedName;
    return SymbolRef(package);
}

void PackageManager::addCorePackages() {
    if (coreManager || corePackagesAdded)
        return;
    // Called by the database under its own locks: the core manager is looked at, never made here.
    const auto* coreIndex = dynamic_cast<const PackageManager*>(SymbolsDatabase::global().ownPackageLayer());
    if (coreIndex == nullptr)
        return;
    packages.insertAll(coreIndex->packages);
    corePackagesAdded = true;
    corePackagesReady.set();
}

void PackageManager::removeCorePackages(const PackageManager& coreIndex) {
    for (const SymbolsTable::SymbolRef& symbol : packages.symbols()) {
        const auto* package = dynamic_cast<const PackageInfo*>(symbol.get());
        if (package != nullptr && package->getManager() == &coreIndex)
            packages.removeSymbol(symbol);
    }
    corePackagesAdded = false;
    corePackagesReady.reset();
}

bool PackageManager::hasCorePackages() {
    return corePackagesAdded;
}

void PackageManager::stop() {
    setStopping();
    loader.requestStop(); // joined by joinWorkers, or when the manager is destroyed
}

void PackageManager::joinWorkers() {
    loader.stop();
}

// ---- packages ----

PackageManager::PackageRef PackageManager::getOrCreatePackage(SymbolsTable& table, const String& name) {
    SymbolsTable::SymbolRef* slot = SymbolsTable::slotFor(nullptr, name, table, nullptr);
    auto* existing = dynamic_cast<PackageInfo*>(slot->get());
    if (*slot && (existing == nullptr || existing->getManager() != this))
        slot->reset(); // a core package of that name gives way to this manager's own
    if (!*slot) {
        auto* package = new PackageInfo(this);
        package->name = name;
        package->mergeState = LSymbol::Current;
        *slot = SymbolsTable::SymbolRef(package);
        DeltaSlot::global().recordAdded(package);
    }
    return PackageRef(*slot);
}

PackageManager::PackageRef PackageManager::getPackage(const String& name) {
    return getOrCreatePackage(packages, name);
}

PackageInfo* PackageManager::getUnnamedPackage(SymbolsTable& table) {
    return getOrCreatePackage(table, makeEmptyString()).get();
}

PackageManager::PackageRef PackageManager::findPackage(const String& name) const {
    return PackageRef(packages.find(SymbolsTable::Key{name, SymbolsTable::ownerSentinel(), 1}));
}

void PackageManager::removePackage(const PackageRef& package, SymbolsTable& secondTable) {
    if (!package)
        return;
    DeltaSlot::global().recordRemoved(package.get());
    package->clearClasses();
    sourceFileLists.erase(package->name.value());
    const SymbolsTable::SymbolRef symbol(package);
    packages.removeSymbol(symbol);
    if (&secondTable != &packages)
        secondTable.removeSymbol(symbol);
}

void PackageManager::clearPackages() {
    platform::SingleLock writing(writeMutex(), true);
    // After shut-down no lock is granted, and every other user of the model has given up its work.
    if (!writing.isLocked() && !SymbolsLockState::global().isAborted())
        return;
    sourceFileLists.clear();
    for (const SymbolsTable::SymbolRef& symbol : packages.symbols()) {
        auto* package = dynamic_cast<PackageInfo*>(symbol.get());
        if (package != nullptr && package->getManager() == this)
            package->clearClasses();
    }
    packages.clear();
}

PackageManager::PackageRef PackageManager::addPackageDirectory(const String& folder, const String& name) {
    PackageRef package = getPackage(name);
    package->locations.insert(folder.value());
    package->setRootFolder(folder);
    package->addLocation(PackageInfo::kFolder, appendPackageFolder(folder, *package));
    return package;
}

CodeUnit::SymbolRef PackageManager::findSymbol(const String& name) {
    platform::SingleLock writing(writeMutex(), true);
    if (!writing.isLocked())
        return SymbolRef();
    const std::int32_t parenthesis = name.indexOf(u'(');
    const String dotted = parenthesis >= 0 ? name.substring(0, parenthesis) : name;
    PackageRef package(packages.findByDottedName(dotted));
    if (!package)
        package = PackageRef(getUnnamedPackage(packages));
    const std::int32_t packageLength = package->name.length();
    if (packageLength == dotted.length())
        return SymbolRef(package);
    const String rest = packageLength == 0 ? dotted : dotted.substring(packageLength + 1);
    const QualifiedName parts(rest, false);
    SymbolRef current;
    for (const std::u16string& part : parts.parts()) {
        const String partName(part);
        if (!current) {
            current = package->lookupIdentifierInTheSameScope(partName, kFieldsMethodsTypes, 0, true);
        } else {
            auto* cls = dynamic_cast<ClassInfo*>(current->getRealSymbol().get());
            if (cls == nullptr)
                return SymbolRef();
            // The class's members with those it inherits; never a name of its outer scopes.
            SymbolRef member =
                lookupIdentifier(kFieldsMethodsTypes, cls, 0, 0, kOwnClassMembers, true, partName);
            auto* classPackage = dynamic_cast<PackageInfo*>(cls->package);
            if (!member && classPackage != nullptr && !cls->binaryName.isNull())
                member = SymbolRef(
                    classPackage->findClass(cls->binaryName + String("$") + partName)); // not read yet
            current = member;
        }
        if (!current)
            return SymbolRef();
    }
    return current;
}

// ---- class-path order ----

void PackageManager::replaceClasspath(const PathList& list) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    classpath = list;
    rebuildEntryOrder();
}

void PackageManager::replaceSourceRoots(const PathList& list) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    sourceRoots = list;
    rebuildEntryOrder();
}

void PackageManager::setOutputDirectory(const String& folder) {
    PathList abandoned;
    {
        std::lock_guard<std::recursive_mutex> guard(mutex);
        const std::u16string previous = outputDirectory;
        outputDirectory = folder.isNull() ? std::u16string() : folder.value();
        rebuildEntryOrder();
        // The classes of an output folder no longer in use would otherwise stay visible.
        if (!previous.empty() && previous != outputDirectory &&
            std::find(classpath.begin(), classpath.end(), previous) == classpath.end())
            abandoned.push_back(previous);
    }
    platform::SingleLock serializing(SymbolsLockState::global().serializeSemaphore, true);
    if (!serializing.isLocked())
        return;
    dropRemovedEntries(abandoned);
    PathList list;
    copyPathList(list, kOutputList);
    scanPaths(list, packages, kOutputList);
}

void PackageManager::copyPathList(PathList& out, int mode) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    switch (mode) {
    case kClasspathList:
        out.insert(out.end(), classpath.begin(), classpath.end());
        break;
    case kSourceRootList:
        out.insert(out.end(), sourceRoots.begin(), sourceRoots.end());
        break;
    case kOutputList:
        out.push_back(outputDirectory);
        break;
    default:
        break;
    }
}

void PackageManager::rebuildEntryOrder() {
    entryOrder.clear();
    std::uint32_t rank = 1;
    for (const std::u16string& path : classpath)
        entryOrder[path] = rank++;
    if (!outputDirectory.empty()) {
        entryOrder[outputDirectory] = rank;
        return;
    }
    for (const std::u16string& path : sourceRoots)
        entryOrder[path] = rank++;
}

int PackageManager::compareOrder(const String& a, const String& b) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    // Rank minus one, so that a path without rank (0) wraps to the largest value.
    const auto position = [this](const String& path) -> std::uint32_t {
        if (path.isNull())
            return 0xFFFFFFFFu;
        const auto found = entryOrder.find(path.value());
        return found == entryOrder.end() ? 0xFFFFFFFFu : found->second - 1;
    };
    const std::uint32_t ra = position(a);
    const std::uint32_t rb = position(b);
    return ra > rb ? -1 : ra < rb ? 1 : 0;
}

// ---- scanning ----

void PackageManager::setClasspath(const PathList& list, int mode) {
    platform::SingleLock serializing(SymbolsLockState::global().serializeSemaphore, true);
    if (serializing.isLocked())
        applyClasspath(list, mode);
}

void PackageManager::applyClasspath(const PathList& list, int mode) {
    if (isStopping())
        return;
    if (mode == kSourceRootList) {
        replaceSourceRoots(list);
        return;
    }
    if (mode != kClasspathList)
        return;
    PathList previous;
    copyPathList(previous, kClasspathList);
    replaceClasspath(list);
    const PathListDiff diff = diffPathLists(previous, list);
    for (const std::u16string& removed : diff.removed)
        archiveReaders.cacheJar(String(removed), false);
    scanPaths(diff.orderKept ? diff.added : list, packages, kClasspathList);
    dropRemovedEntries(diff.removed);
    if ((!diff.added.empty() || !diff.removed.empty()) && ownerProject != nullptr && !isStopping())
        ownerProject->parseProjectFiles();
}

void PackageManager::rescan(int mode) {
    platform::SingleLock serializing(SymbolsLockState::global().serializeSemaphore, true);
    if (!serializing.isLocked())
        return;
    PathList list;
    copyPathList(list, mode);
    scanPaths(list, packages, mode);
}

void PackageManager::scanPaths(const PathList& list, SymbolsTable& table, int mode) {
    TLOG_INFO(talvor::logcat::ScanClassDirectories,
              "Scanning " << String(joinStringList(list, u";")) << " ...");
    for (const std::u16string& entry : list) {
        if (isStopping())
            return;
        scanEntry(entry, table, mode);
    }
}

void PackageManager::scanEntry(const std::u16string& entry, SymbolsTable& table, int mode) {
    const String entryPath(entry);
    SymbolsTable* previous = nullptr;
    {
        platform::SingleLock writing(writeMutex(), true);
        if (writing.isLocked()) {
            previous = &entryPackages.try_emplace(entry).first->second;
            for (const SymbolsTable::SymbolRef& symbol : previous->symbols()) {
                if (isStopping())
                    break;
                if (auto* package = dynamic_cast<PackageInfo*>(symbol.get()))
                    package->markEntriesUnseen();
            }
        }
    }
    if (isStopping())
        return;

    SymbolsTable fresh;
    switch (classifyClasspathEntry(entry)) {
    case kFolderEntry: {
        const std::string folder = cstringToUtf8(entry);
        std::vector<FolderIdentity> visited;
        FolderIdentity root;
        if (folderIdentity(folder, root))
            visited.push_back(root);
        scanDirectory(mode, entryPath, folder, table, fresh, nullptr, visited);
        TLOG_INFO(talvor::logcat::ScanClassDirectories,
                  "Scanned " << fresh.count() << " packages in " << entryPath << ".");
        break;
    }
    case kArchiveEntry:
        if (mode != kSourceRootList) {
            platform::SingleLock writing(writeMutex(), true);
            if (writing.isLocked()) {
                JarReader* reader = acquireJar(entryPath);
                scanJar(*reader, table, fresh, writing);
                releaseJar(reader);
            }
        }
        break;
    default:
        break;
    }
    if (isStopping())
        return;

    platform::SingleLock writing(writeMutex(), true);
    if (!writing.isLocked() || previous == nullptr || isStopping())
        return;
    dropVanishedPackages(table, *previous, fresh, entryPath);
    for (const SymbolsTable::SymbolRef& symbol : previous->symbols()) {
        if (isStopping())
            break;
        auto* package = dynamic_cast<PackageInfo*>(symbol.get());
        if (package != nullptr && !package->getClassTable().empty())
            package->dropUnseenEntries(entryPath);
    }
    previous->clear();
    previous->insertAll(fresh);
}

void PackageManager::scanJar(JarReader& reader, SymbolsTable& table, SymbolsTable& fresh,
                             platform::SingleLock& writeLock) {
    const String archivePath = reader.getPath();
    if (!reader.open()) {
        TLOG_ERROR(talvor::logcat::ScanClassDirectories, "File IO failed.");
        return;
    }
    fresh.clear();
    std::uint64_t classCount = 0;
    std::uint64_t skippedCount = 0;
    const auto start = std::chrono::steady_clock::now();
    // A cached reader records every entry's position during the walk, so later reads seek by name.
    reader.setIndexRecording(reader.isIndexEnabled());
    reader.goToFirstEntry();
    if (!writeLock.isLocked() && !writeLock.lock())
        return;

    // Lets other threads in when it is time: both locks go and come back, and the walk resumes
    // where it was.
    WriteLockHandOver handOver(kLoadYieldInterval);
    const auto yieldLocks = [&]() {
        if (!handOver.due())
            return true;
        const JarPosition position = reader.getPosition();
        JarAccessMutex().unlock();
        const bool relocked = handOver.handOver(writeLock);
        JarAccessMutex().lock();
        return relocked && reader.goToPosition(position);
    };

    while ((reader.getStatus() & JarReader::noCurrentEntry) == 0) {
        const std::string& entryName = reader.getCurrentEntryNameBytes();
        const std::size_t slash = entryName.rfind('/');
        const std::size_t baseLength =
            slash == std::string::npos ? entryName.size() : entryName.size() - slash - 1;
        if (baseLength <= 6 || !entryName.ends_with(".class")) { // ".class" alone names no class
            if (++skippedCount % kYieldEvery == 0 && !yieldLocks())
                break;
        } else {
            if (isStopping())
                break;
            std::string packageName = slash == std::string::npos ? std::string() : entryName.substr(0, slash);
            std::replace(packageName.begin(), packageName.end(), '/', '.');
            const String packageText(packageName);
            PackageRef package = getOrCreatePackage(table, packageText);
            if (!fresh.find(SymbolsTable::Key{packageText, nullptr, 0})) {
                package->locations.insert(archivePath.value());
                package->addLocation(PackageInfo::kArchive, archivePath);
                fresh.add(SymbolsTable::SymbolRef(package));
            }
            package->addClassFile(archivePath, reader.getCurrentEntryName());
            if (++classCount % kYieldEvery == 0 && !yieldLocks())
                break;
        }
        reader.goToNextEntry();
    }
    reader.setIndexRecording(false);
    TLOG_INFO(talvor::logcat::ScanClassDirectories, "Scanned " << fresh.count() << " packages, " << classCount
                                                               << " classes in " << archivePath << ", in "
                                                               << millisecondsSince(start) << "ms.");
}

bool PackageManager::scanDirectory(int mode, const String& entryPath, const std::string& folder,
                                   SymbolsTable& table, SymbolsTable& fresh, PackageInfo* current,
                                   std::vector<FolderIdentity>& visited) {
    std::error_code error;
    std::filesystem::directory_iterator listing(folder, error);
    if (error)
        return false;
    platform::SingleLock writing(writeMutex(), true);
    if (!writing.isLocked())
        return false;
    PackageInfo* const parent = current;
    bool foundClassFiles = false;
    const bool stoppedAtStart = isStopping();
    for (; !stoppedAtStart && listing != std::filesystem::directory_iterator(); listing.increment(error)) {
        const std::filesystem::directory_entry& item = *listing;
        const std::string itemName = item.path().filename().string();
        std::error_code typeError;
        if (item.is_directory(typeError)) {
            const std::string subFolder = folder + "/" + itemName;
            FolderIdentity identity;
            if (!folderIdentity(subFolder, identity) ||
                std::find(visited.begin(), visited.end(), identity) != visited.end())
                continue; // a link back into the walk
            visited.push_back(identity);
            const String packageName =
                parent == nullptr ? String(itemName) : parent->name + String(".") + String(itemName);
            PackageRef package = getOrCreatePackage(table, packageName);
            package->locations.insert(entryPath.value());
            package->addLocation(PackageInfo::kFolder, String(subFolder));
            writing.unlock();
            bool holdsClassFiles = false;
            try {
                holdsClassFiles =
                    scanDirectory(mode, entryPath, subFolder, table, fresh, package.get(), visited);
            } catch (...) {
                writing.lock();
                throw;
            }
            if (!writing.lock() || isStopping())
                break;
            // A folder without class files is no package of this entry (other entries may still hold it).
            if (holdsClassFiles)
                fresh.insert(SymbolsTable::SymbolRef(package), 0);
            else
                package->removeLocation(table, entryPath);
        } else if (itemName.size() > 6 && itemName.ends_with(".class") && item.is_regular_file(typeError)) {
            if (current == nullptr) {
                current = getUnnamedPackage(table);
                current->locations.insert(entryPath.value());
                current->addLocation(PackageInfo::kFolder, entryPath);
                fresh.insert(SymbolsTable::SymbolRef(current), 0);
            }
            current->addClassFile(entryPath, String(folder + "/" + itemName));
            foundClassFiles = true;
        }
        if (error)
            break;
    }
    if (!stoppedAtStart && current != nullptr && writing.isLocked())
        current->setLoaded(true);
    return foundClassFiles;
}

void PackageManager::dropRemovedEntries(const PathList& removed) {
    if (isStopping())
        return;
    for (const std::u16string& path : removed) {
        platform::SingleLock writing(writeMutex(), true);
        if (!writing.isLocked())
            return;
        const auto found = entryPackages.find(path);
        if (found == entryPackages.end())
            continue;
        for (const SymbolsTable::SymbolRef& symbol : found->second.symbols()) {
            if (isStopping())
                break;
            if (auto* package = dynamic_cast<PackageInfo*>(symbol.get()))
                package->removeLocation(packages, String(path));
        }
        found->second.clear();
        entryPackages.erase(found);
    }
}

// ---- loading ----

namespace {

// Reads one class through `read`; a class that fails is logged and skipped, so one bad class file
// never ends a bulk load.
template <class Read>
void readOneClass(ClassFileNameToInfoMap& entry, Read read) {
    try {
        read();
    } catch (Throwable* failure) {
        TLOG_ERROR(talvor::logcat::LoadClasses,
                   "Cannot read class " << entry.getFileName() << ": " << failure->getMessage());
        deleteObject(failure);
    } catch (const char* message) {
        TLOG_ERROR(talvor::logcat::LoadClasses,
                   "Cannot read class " << entry.getFileName() << ": " << message);
    } catch (const std::exception& failure) {
        TLOG_ERROR(talvor::logcat::LoadClasses,
                   "Cannot read class " << entry.getFileName() << ": " << failure.what());
    }
}

std::string packageNamesText(const std::vector<PackageManager::PackageRef>& list) {
    std::string text;
    for (const PackageManager::PackageRef& package : list) {
        if (!text.empty())
            text += ", ";
        text += package->name.toStdString();
    }
    return text;
}

bool isJavaLang(const PackageInfo& package) {
    return package.name.value() == u"java.lang";
}

// The places of the archive entries that the listed packages still have to read from it.
std::unordered_map<std::string, JarPosition>
findEntryPlaces(JarReader& reader, const std::vector<PackageManager::PackageRef>& list) {
    std::unordered_set<std::string> wanted;
    for (const PackageManager::PackageRef& package : list) {
        for (const SymbolsTable::SymbolRef& symbol : package->getClassTable().symbols()) {
            const auto* entry = dynamic_cast<const ClassFileNameToInfoMap*>(symbol.get());
            if (entry != nullptr && !entry->getFileName().isNull() &&
                entry->getLocation() == reader.getPath())
                wanted.insert(entry->getFileName().toStdString());
        }
    }
    std::unordered_map<std::string, JarPosition> places;
    for (reader.goToFirstEntry();
         (reader.getStatus() & JarReader::noCurrentEntry) == 0 && places.size() < wanted.size();
         reader.goToNextEntry()) {
        const std::string& entryName = reader.getCurrentEntryNameBytes();
        if (wanted.contains(entryName))
            places.emplace(entryName, reader.getPosition()); // a repeated name keeps its first place
    }
    return places;
}

bool goToPlace(JarReader& reader, const std::unordered_map<std::string, JarPosition>& places,
               const String& name) {
    const auto place = places.find(name.toStdString());
    return place != places.end() && reader.goToPosition(place->second);
}

} // namespace

bool PackageManager::seekClassEntry(JarReader& reader, const String& name) {
    // A kept reader's index may predate a rebuild of the archive: make sure it led to that very entry.
    return reader.seekEntry(name) && reader.getCurrentEntryNameBytes() == name.toStdString();
}

namespace {} // namespace

void PackageManager::queuePackage(const PackageRef& package) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    pendingPackages.push_back(package);
}

void PackageManager::startLoading() {
    if (!isStopping())
        loader.wake();
    if (!coreManager)
        core().startLoading();
}

void PackageManager::drainPendingPackages() {
    std::vector<PackageRef> list;
    {
        std::lock_guard<std::recursive_mutex> guard(mutex);
        list.swap(pendingPackages);
    }
    if (!list.empty() && !isStopping())
        loadPendingPackages(list);
}

void PackageManager::loadPackageNow(const PackageRef& package) {
    loadPendingPackages({package});
}

std::size_t PackageManager::loadEveryPackage() {
    std::size_t queued = 0;
    {
        platform::SingleLock writing(writeMutex(), true);
        if (!writing.isLocked())
            return 0;
        for (const SymbolsTable::SymbolRef& symbol : packages.symbols()) {
            auto* package = dynamic_cast<PackageInfo*>(symbol.get());
            if (package == nullptr || package->getManager() != this || package->isLoaded() ||
                package->getLocationKind() == PackageInfo::kNowhere)
                continue;
            package->ensureLoaded();
            ++queued;
        }
    }
    startLoading();
    return queued;
}

void PackageManager::loadPendingPackages(const std::vector<PackageRef>& list) {
    std::map<std::u16string, std::vector<PackageRef>> archiveGroups;
    for (const PackageRef& package : list) {
        if (isStopping())
            return;
        if (package->isLoaded())
            continue;
        if (package->getLocationKind() == PackageInfo::kArchive)
            archiveGroups[package->getPath().value()].push_back(package);
        else if (package->getLocationKind() == PackageInfo::kFolder)
            loadDirectoryPackage(package->getPath(), *package);
    }
    if (archiveGroups.empty())
        return;
    platform::SingleLock writing(writeMutex(), true);
    if (!writing.isLocked())
        return;
    // One hand-over for all groups: letting go between two groups and taking the lock again at
    // once would let nobody in, and a load of many archives would hold it throughout.
    WriteLockHandOver handOver(kLoadYieldInterval);
    for (const auto& [archive, group] : archiveGroups) {
        if (isStopping())
            return;
        JarReader* reader = acquireJar(String(archive));
        loadArchivePackages(*reader, group, writing, handOver);
        releaseJar(reader);
        if (!writing.isLocked())
            return; // not granted again: shut-down
    }
}

void PackageManager::loadArchivePackages(JarReader& reader, const std::vector<PackageRef>& list,
                                         platform::SingleLock& writeLock, WriteLockHandOver& handOver) {
    if (list.empty())
        return;
    const std::string names = packageNamesText(list);
    const auto start = std::chrono::steady_clock::now();
    std::int64_t readCount = 0;
    const bool opened = reader.open();
    if (opened && (writeLock.isLocked() || writeLock.lock())) {
        TLOG_INFO(talvor::logcat::LoadClasses, "Loading " << names << " ... (from jar file)");
        // Without a complete entry index one walk of the entry names finds every class to read.
        const bool indexed = reader.isIndexComplete();
        std::unordered_map<std::string, JarPosition> places;
        if (!indexed)
            places = findEntryPlaces(reader, list);
        bool completed = true;
        // Outer classes first, so that every nested class finds its outer class read.
        for (int pass = 1; pass <= 2 && completed; ++pass) {
            for (const PackageRef& package : list) {
                for (const SymbolsTable::SymbolRef& symbol : package->getClassTable().symbols()) {
                    if (isStopping()) {
                        completed = false;
                        break;
                    }
                    auto* entry = dynamic_cast<ClassFileNameToInfoMap*>(symbol.get());
                    if (entry == nullptr || entry->isCleared() ||
                        (entry->name.indexOf(u'$') >= 0) != (pass == 2) || entry->getFileName().isNull() ||
                        !(entry->getLocation() == reader.getPath()) || entry->getClassFor(nullptr))
                        continue;
                    if (!(indexed ? seekClassEntry(reader, entry->getFileName())
                                  : goToPlace(reader, places, entry->getFileName())))
                        continue;
                    readOneClass(*entry, [&] {
                        ClassFileNameToInfoMap::ClassRef loaded;
                        if (reader.readCurrentClass(loaded) && loaded) {
                            ++readCount;
                            entry->adoptLoadedClass(loaded, &reader);
                        }
                    });
                    if (handOver.due()) {
                        JarAccessMutex().unlock();
                        const bool relocked = handOver.handOver(writeLock);
                        JarAccessMutex().lock();
                        if (!relocked) {
                            completed = false;
                            break;
                        }
                    }
                }
                if (!completed)
                    break;
            }
        }
        if (completed) {
            for (const PackageRef& package : list)
                package->setLoaded(true);
            for (const PackageRef& package : list) {
                if (isJavaLang(*package))
                    preloadObjectClass(package.get());
            }
        }
    }
    TLOG_INFO(talvor::logcat::LoadClasses, "Packages " << names << " are loaded (" << readCount << " classes)"
                                                       << " in " << millisecondsSince(start) << "ms.");
}

void PackageManager::loadDirectoryPackage(const String& folder, PackageInfo& package) {
    TLOG_INFO(talvor::logcat::LoadClasses,
              "Loading package " << package.name << " from directory " << folder << " ...");
    const std::string folderText = folder.toStdString();
    std::error_code error;
    std::filesystem::directory_iterator listing(folderText, error);
    if (error)
        return;
    std::vector<std::string> names;
    for (; listing != std::filesystem::directory_iterator(); listing.increment(error)) {
        std::error_code typeError;
        std::string itemName = listing->path().filename().string();
        if (itemName.size() > 6 && itemName.ends_with(".class") && listing->is_regular_file(typeError)) {
            itemName[itemName.size() - 6] = kOuterFirstMark;
            names.push_back(std::move(itemName));
        }
        if (error)
            break;
    }
    if (isStopping())
        return;
    std::sort(names.begin(), names.end());
    platform::SingleLock writing(writeMutex(), true);
    if (!writing.isLocked())
        return;
    WriteLockHandOver handOver(kLoadYieldInterval);
    bool completed = true;
    for (std::string& itemName : names) {
        if (isStopping()) {
            completed = false;
            break;
        }
        itemName[itemName.size() - 6] = '.';
        const String path(folderText + "/" + itemName);
        ClassFileNameToInfoMap* entry = package.findEntry(String(itemName.substr(0, itemName.size() - 6)));
        if (entry == nullptr || entry->isCleared() || entry->getClassFor(nullptr) ||
            entry->getFileName().isNull() || !(entry->getFileName() == path))
            continue;
        readOneClass(*entry, [&] { entry->loadFromClassFile(path); });
        // Other threads get the lock between two class files when it is time.
        if (handOver.due() && !handOver.handOver(writing)) {
            completed = false;
            break;
        }
    }
    if (!completed)
        return;
    if (isJavaLang(package))
        preloadObjectClass(&package);
    package.setLoaded(true);
}

void PackageManager::preloadObjectClass(PackageInfo* package) {
    platform::SingleLock writing(writeMutex(), true);
    if (!writing.isLocked() || package == nullptr)
        return;
    const QualifiedName& object = ClassDef::javaLangObject();
    if (ClassFileNameToInfoMap* entry = package->findEntry(String(object.parts().back()))) {
        ClassFileNameToInfoMap* held = entry;
        readOneClass(*held, [held] { held->getClassInfo(); });
    }
}

bool PackageManager::attachToOuterClass(antlr_improved::RefCount<ClassInfo>& cls, const String& name,
                                        PackageInfo& package, JarReader* reader) {
    const std::int32_t dollar = name.lastIndexOf(u'$');
    if (dollar < 0)
        return true;
    ClassFileNameToInfoMap* outerEntry = package.findEntry(name.substring(0, dollar));
    if (outerEntry == nullptr)
        return false;
    antlr_improved::RefCount<ClassInfo> outer = outerEntry->getClassFor(nullptr);
    if (!outer) {
        const bool keepPlace = reader != nullptr && reader->isOpen();
        const JarPosition place = keepPlace ? reader->getPosition() : JarPosition{};
        outer = outerEntry->getClassInfo();
        if (keepPlace)
            reader->goToPosition(place);
    }
    if (!outer)
        return false;
    cls = outer->addNestedClass(cls);
    return static_cast<bool>(cls);
}

void PackageManager::countWorker(int change) {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    workerCount += change;
}

int PackageManager::getWorkerCount() {
    std::lock_guard<std::recursive_mutex> guard(mutex);
    return workerCount;
}

bool PackageManager::waitForThreads(std::uint32_t timeoutMs) {
    constexpr std::uint32_t kPollMs = 250;
    std::uint32_t waited = 0;
    while (getWorkerCount() != 0) {
        if (waited >= timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        waited += kPollMs;
    }
    return true;
}

// ---- archive readers ----

bool PackageManager::cacheJar(const String& path, bool keep) {
    return archiveReaders.cacheJar(path, keep);
}

void PackageManager::cacheJars(bool keep, const PathList& entries) {
    platform::SingleLock writing(writeMutex(), true);
    if (writing.isLocked())
        archiveReaders.cacheJars(keep, entries);
}

JarReader* PackageManager::acquireJar(const String& path) {
    return archiveReaders.acquireJar(path);
}

void PackageManager::releaseJar(JarReader* reader) {
    archiveReaders.releaseJar(reader);
}
