#include "classpath/PackageLoader.h"

#include "classpath/ArchiveClassReads.h"
#include "classpath/ArchiveFailureLog.h"
#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/ClassFileReader.h"
#include "classpath/JarReader.h"
#include "classpath/PackageManager.h"
#include "classpath/ParsedClassFile.h"
#include "classpath/WriteLockHandOver.h"
#include "core/CurrentFailureText.h"
#include "core/LogLine.h"
#include "platform/Clock.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/SymbolsLockState.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace talvor {

namespace {

// Sorts before '$', so every outer class comes before its nested classes.
constexpr char kOuterFirstMark = '\x1f';

// Reads one class through `read`; a class that fails is logged and skipped, so one bad class file
// never ends a bulk load.
template <class Read>
void readOneClass(const String& fileName, Read read) {
    try {
        read();
    } catch (...) {
        const std::string failure = takeCurrentFailureText(); // always: it frees a Throwable
        TLOG_ERROR(talvor::logcat::LoadClasses, "Cannot read class " << fileName << ": " << failure);
    }
}

// The longest hold of the write lock by the merges of an archive load when nobody waits for it.
constexpr std::chrono::milliseconds kMergeHold{2};
// How long a load lets go of the lock for a woken waiter to take it, at most.
constexpr std::chrono::milliseconds kMergeWaiterGrace{5};
// Names the global table's index has room for ahead of the merges: more than one hold of merges
// adds, so that its growth is made between two holds, without the lock.
constexpr std::size_t kNamesAhead = 1024;

std::string packageNamesText(const std::vector<PackageLoader::PackageRef>& list) {
    std::string text;
    for (const PackageLoader::PackageRef& package : list) {
        if (!text.empty())
            text += ", ";
        text += package->name.toStdString();
    }
    return text;
}

bool isJavaLang(const PackageInfo& package) {
    return package.name.value() == u"java.lang";
}

} // namespace

PackageLoader::PackageLoader(PackageManager& manager)
    : manager_(manager),
      worker_([this] { drainPendingPackages(); }, [this] { countWorker(1); }, [this] { countWorker(-1); }) {}

bool PackageLoader::seekClassEntry(JarReader& reader, const String& name) {
    // A kept reader's index may predate a rebuild of the archive: make sure it led to that very entry.
    return reader.seekEntry(name) && reader.getCurrentEntryNameBytes() == name.toStdString();
}

void PackageLoader::queuePackage(const PackageRef& package) {
    std::lock_guard<std::mutex> guard(mutex_);
    pendingPackages_.push_back(package);
}

void PackageLoader::drainPendingPackages() {
    std::vector<PackageRef> list;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        list.swap(pendingPackages_);
    }
    if (!list.empty() && !manager_.isStopping())
        loadPackages(list, true);
}

std::size_t PackageLoader::queueUnloadedPackages() {
    std::size_t queued = 0;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        if (!writing.isLocked())
            return 0;
        for (const SymbolsTable::SymbolRef& symbol : manager_.getPackages().symbols()) {
            auto* package = dynamic_cast<PackageInfo*>(symbol.get());
            if (package == nullptr || package->getManager() != &manager_ || package->isLoaded() ||
                package->getLocationKind() == PackageInfo::kNowhere)
                continue;
            package->ensureLoaded();
            ++queued;
        }
    }
    return queued;
}

void PackageLoader::loadPackages(const std::vector<PackageRef>& list, bool helped) {
    ArchiveGroups archiveGroups;
    for (const PackageRef& package : list) {
        if (manager_.isStopping())
            return;
        if (package->isLoaded())
            continue;
        if (package->getLocationKind() == PackageInfo::kArchive)
            archiveGroups[package->getPath().value()].push_back(package);
        else if (package->getLocationKind() == PackageInfo::kFolder)
            loadDirectoryPackage(package->getPath(), *package);
    }
    if (!archiveGroups.empty() && !manager_.isStopping())
        loadArchivePackages(archiveGroups, helped);
}

namespace {

// The class entries of the listed packages that the archive holds and that have no class yet, outer
// classes first (every nested class then finds its outer class read). Takes the write lock for one
// package at a time; false when it cannot be taken (shut-down).
bool findClassEntries(const String& archive, const std::vector<PackageLoader::PackageRef>& list,
                      std::vector<ArchiveClassRead>& found, std::vector<std::uint64_t>& unloadCounts) {
    unloadCounts.assign(list.size(), 0);
    for (int pass = 1; pass <= 2; ++pass) {
        for (std::size_t at = 0; at < list.size(); ++at) {
            const PackageLoader::PackageRef& package = list[at];
            platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
            if (!writing.isLocked())
                return false;
            if (pass == 1)
                unloadCounts[at] = package->getUnloadCount();
            for (const SymbolsTable::SymbolRef& symbol : package->getClassTable().symbols()) {
                auto* entry = dynamic_cast<ClassFileNameToInfoMap*>(symbol.get());
                if (entry == nullptr || entry->isCleared() ||
                    (entry->name.indexOf(u'$') >= 0) != (pass == 2) || entry->getFileName().isNull() ||
                    !(entry->getLocation() == archive) || entry->getClassFor(nullptr))
                    continue;
                ArchiveClassRead item;
                item.symbol = symbol;
                item.entry = entry;
                item.fileName = entry->getFileName();
                found.push_back(std::move(item));
            }
        }
    }
    return true;
}

// Finds each item's place in the archive. Needs only the archive's lease: its complete entry index
// answers at once, else one walk of the entry names.
void placeClassEntries(JarReader& reader, std::vector<ArchiveClassRead>& items) {
    for (ArchiveClassRead& item : items)
        item.entryName = item.fileName.toStdString();
    if (reader.isIndexComplete()) {
        for (ArchiveClassRead& item : items)
            item.placed = reader.findIndexedPlace(item.entryName, item.place);
        return;
    }
    std::unordered_map<std::string, ArchiveClassRead*> wanted;
    for (ArchiveClassRead& item : items)
        wanted.emplace(item.entryName, &item);
    std::size_t left = wanted.size();
    for (reader.goToFirstEntry(); (reader.getStatus() & JarReader::noCurrentEntry) == 0 && left > 0;
         reader.goToNextEntry()) {
        const auto found = wanted.find(reader.getCurrentEntryNameBytes());
        if (found != wanted.end() && !found->second->placed) { // a repeated name keeps its first place
            found->second->place = reader.getPosition();
            found->second->placed = true;
            --left;
        }
    }
}

// Merges a class read from the archive into the model and files it in its entry; true when a class
// was filed. Under the write lock; the item's class and its entry reference are dropped there too.
bool mergeClassRead(ArchiveClassRead& item, const String& archive) {
    bool filed = false;
    ClassFileNameToInfoMap& entry = *item.entry;
    // The entry may have changed, or its class come in by another way, while no lock was held.
    if (item.read && !entry.isCleared() && !entry.getClassFor(nullptr) &&
        entry.getFileName() == item.fileName && entry.getLocation() == archive) {
        readOneClass(item.fileName, [&] {
            ClassFileNameToInfoMap::ClassRef loaded;
            mergeClassFileContents(item.parsed, loaded);
            if (loaded) {
                loaded->classpathEntry = archive;
                filed = true;
                entry.adoptLoadedClass(loaded, nullptr);
            }
        });
    }
    item.parsed = ParsedClassFile();
    item.symbol.reset();
    return filed;
}

} // namespace

namespace {

// One archive's packages in a load; its class entries are [first, end) of the load's list.
struct ArchiveGroup {
    String archive;
    ArchiveVersion version; // the version its entries were placed in
    const std::vector<PackageLoader::PackageRef>* packages = nullptr;
    std::vector<std::uint64_t> unloadCounts; // of the packages when their entries were listed
    std::string names;
    std::uint64_t start = 0;
    std::size_t first = 0;
    std::size_t end = 0;
    std::int64_t readCount = 0;
};

// Whether an archive kept entries of the group from being read: it changed or could not be read.
bool archiveKeptFromReading(const ArchiveGroup& group, const std::vector<ArchiveClassRead>& items,
                            bool& changed) {
    bool kept = false;
    changed = false;
    for (std::size_t i = group.first; i < group.end; ++i) {
        kept = kept || items[i].archiveChanged || items[i].archiveFailed;
        changed = changed || items[i].archiveChanged;
    }
    return kept;
}

void logGroupLoaded(const ArchiveGroup& group) {
    TLOG_INFO(talvor::logcat::LoadClasses,
              "Packages " << group.names << " are loaded (" << group.readCount << " classes)"
                          << " in " << (platform::monotonicMilliseconds() - group.start) << "ms.");
}

// Drops the entry references under the lock, as the model's objects go.
void dropUnderLock(std::vector<ArchiveClassRead>& items) {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    items.clear();
}

} // namespace

void PackageLoader::loadArchivePackages(const ArchiveGroups& archiveGroups, bool helped) {
    ArchiveGroups again;
    loadArchivePackagesOnce(archiveGroups, helped, again);
    if (again.empty() || manager_.isStopping())
        return;
    // Once more, on fresh readers of the archives as they are now; what they read before of another
    // version goes, so no package mixes two versions.
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        if (!writing.isLocked())
            return;
        for (const auto& [path, packages] : again) {
            TLOG_INFO(talvor::logcat::LoadClasses,
                      "Loading " << packageNamesText(packages) << " again: " << String(path) << " changed");
            for (const PackageRef& package : packages)
                package->markUnloaded();
        }
    }
    ArchiveGroups failing;
    loadArchivePackagesOnce(again, helped, failing);
    for (const auto& [path, packages] : failing) {
        const std::string file = String(path).toStdString();
        if (ArchiveFailureLog::firstFailure(file, ArchiveIdentity::ofPath(file).value_or(ArchiveIdentity{})))
            TLOG_WARNING(talvor::logcat::LoadClasses, "Packages " << packageNamesText(packages)
                                                                  << " stay unloaded: " << file
                                                                  << " changed again while it was read");
    }
}

void PackageLoader::loadArchivePackagesOnce(const ArchiveGroups& archiveGroups, bool helped,
                                            ArchiveGroups& again) {
    // Every archive's class entries in one list, archive by archive, so that the readers go on from
    // one archive to the next without waiting for the merges of the one before.
    std::vector<ArchiveGroup> groups;
    std::vector<ArchiveSource> archives;
    std::vector<ArchiveClassRead> items;
    for (const auto& [path, packages] : archiveGroups) {
        if (manager_.isStopping()) {
            dropUnderLock(items);
            return;
        }
        ArchiveGroup group;
        group.archive = String(path);
        group.packages = &packages;
        group.names = packageNamesText(packages);
        group.start = platform::monotonicMilliseconds();
        TLOG_INFO(talvor::logcat::LoadClasses, "Loading " << group.names << " ... (from jar file)");
        std::vector<ArchiveClassRead> found;
        if (!findClassEntries(group.archive, packages, found, group.unloadCounts)) {
            dropUnderLock(found);
            dropUnderLock(items);
            return;
        }
        bool opened = false;
        {
            // Without the write lock, which ranks before the archive lock.
            const JarLease lease = manager_.acquireJar(group.archive);
            opened = lease->open();
            if (opened) {
                group.version = lease->getVersion();
                placeClassEntries(*lease, found);
            }
        }
        if (!opened) {
            // Its packages stay unloaded.
            dropUnderLock(found);
            logGroupLoaded(group);
            continue;
        }
        group.first = items.size();
        for (ArchiveClassRead& item : found) {
            item.archive = archives.size();
            items.push_back(std::move(item));
        }
        group.end = items.size();
        archives.push_back(ArchiveSource{group.archive, group.version});
        groups.push_back(std::move(group));
    }
    // Under the write lock: the packages of every archive whose entries before `merged` are all
    // merged are loaded.
    std::size_t finished = 0;
    const auto finishGroups = [&](std::size_t merged) {
        for (; finished < groups.size() && groups[finished].end <= merged; ++finished) {
            bool changed = false;
            if (archiveKeptFromReading(groups[finished], items, changed)) {
                // Not loaded: read again (once) instead of left half-loaded.
                again[groups[finished].archive.value()] = *groups[finished].packages;
                continue;
            }
            // A package marked unloaded since its entries were listed lost classes this load
            // merged: it stays unloaded, for the next use to load it again.
            const ArchiveGroup& group = groups[finished];
            for (std::size_t at = 0; at < group.packages->size(); ++at) {
                if ((*group.packages)[at]->getUnloadCount() == group.unloadCounts[at])
                    (*group.packages)[at]->setLoaded(true);
            }
            for (const PackageRef& package : *groups[finished].packages) {
                if (isJavaLang(*package))
                    preloadObjectClass(package.get());
            }
            logGroupLoaded(groups[finished]);
        }
    };
    // Readers of our own: the shared ones are used under the archive lock, which ranks after the
    // write lock that each merge takes.
    bool completed = true;
    {
        ArchiveClassReads reads(archives, items, [this] { return manager_.isStopping(); });
        if (helped)
            reads.start();
        SymbolsLockState& lockState = SymbolsLockState::global();
        SymbolsLockState::WriteMutex& writeMutex = lockState.writeMutex;
        SymbolsTable& names = SymbolsTable::global();
        SymbolsTable::NameRoom room;
        std::size_t roomWanted = 0;
        for (std::size_t next = 0; next < items.size();) {
            const std::size_t end = next + reads.nextReady(next);
            bool waiter = false;
            if (roomWanted > 0)
                room = SymbolsTable::makeNameRoom(roomWanted);
            {
                platform::SingleLock writing(writeMutex, true);
                if (end == next || !writing.isLocked() || manager_.isStopping()) {
                    completed = false;
                    break;
                }
                const auto held = std::chrono::steady_clock::now();
                if (!room.empty())
                    names.adoptNameRoom(room);
                finishGroups(next);
                while (next < end) {
                    ArchiveClassRead& item = items[next++];
                    ArchiveGroup& group = groups[item.archive];
                    group.readCount += mergeClassRead(item, group.archive) ? 1 : 0;
                    finishGroups(next);
                    // A waiting thread (the user interface) gets the lock after this class.
                    waiter = lockState.hasWaiters();
                    if (waiter || std::chrono::steady_clock::now() - held > kMergeHold)
                        break;
                }
                roomWanted = names.nameSlotsWanted(kNamesAhead);
            }
            room = SymbolsTable::NameRoom(); // the slots the index gave up
            reads.merged(next);
            // The lock is not fair: taken again at once it would never reach the waiter, so read on
            // until the waiter has it (held further out on this thread, nobody can take it).
            if (waiter && !writeMutex.isHeldByCurrentThread()) {
                const auto giveUp = std::chrono::steady_clock::now() + kMergeWaiterGrace;
                // Until the waiter has the lock, or has had it already: a short hold may begin and
                // end between two looks at `held`.
                reads.readWhile([&] {
                    return !writeMutex.held.load() && lockState.hasWaiters() &&
                           std::chrono::steady_clock::now() < giveUp;
                });
            }
        }
    } // the helpers are joined
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (completed && writing.isLocked())
        finishGroups(items.size());
    // What was read but not merged goes under the lock too.
    items.clear();
    if (writing.isLocked()) {
        for (std::size_t unfinished = finished; unfinished < groups.size(); ++unfinished)
            logGroupLoaded(groups[unfinished]);
    }
}

void PackageLoader::loadDirectoryPackage(const String& folder, PackageInfo& package) {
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
    if (manager_.isStopping())
        return;
    std::sort(names.begin(), names.end());
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked())
        return;
    const std::uint64_t unloads = package.getUnloadCount();
    WriteLockHandOver handOver(WriteLockHandOver::kJobPeriod);
    bool completed = true;
    for (std::string& itemName : names) {
        if (manager_.isStopping()) {
            completed = false;
            break;
        }
        itemName[itemName.size() - 6] = '.';
        const String path(folderText + "/" + itemName);
        ClassFileNameToInfoMap* entry = package.findEntry(String(itemName.substr(0, itemName.size() - 6)));
        if (entry == nullptr || entry->isCleared() || entry->getClassFor(nullptr) ||
            entry->getFileName().isNull() || !(entry->getFileName() == path))
            continue;
        readOneClass(path, [&] { entry->loadFromClassFile(path); });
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
    if (package.getUnloadCount() == unloads)
        package.setLoaded(true);
}

void PackageLoader::preloadObjectClass(PackageInfo* package) {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked() || package == nullptr)
        return;
    const QualifiedName& object = ClassDef::javaLangObject();
    if (ClassFileNameToInfoMap* entry = package->findEntry(String(object.parts().back()))) {
        ClassFileNameToInfoMap* held = entry;
        readOneClass(held->getFileName(), [held] { held->getClassInfo(); });
    }
}

bool PackageLoader::attachToOuterClass(antlr_improved::RefCount<ClassInfo>& cls, const String& name,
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

void PackageLoader::countWorker(int change) {
    std::lock_guard<std::mutex> guard(mutex_);
    workerCount_ += change;
    if (workerCount_ == 0)
        workersDone_.notify_all();
}

int PackageLoader::getWorkerCount() {
    std::lock_guard<std::mutex> guard(mutex_);
    return workerCount_;
}

bool PackageLoader::waitForThreads(std::uint32_t timeoutMs) {
    std::unique_lock<std::mutex> held(mutex_);
    return workersDone_.wait_for(held, std::chrono::milliseconds(timeoutMs),
                                 [this] { return workerCount_ == 0; });
}

} // namespace talvor
