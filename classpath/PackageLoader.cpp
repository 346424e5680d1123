#include "classpath/PackageLoader.h"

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

// Reading a class is most of its cost and needs no lock; the merges of a batch read in about this
// time take the write lock together, so a waiting thread is let in after a few milliseconds at most.
constexpr std::chrono::microseconds kReadBatchTime{2000};
constexpr std::size_t kReadBatchClasses = 64;

// One class entry of an archive load: found under the write lock, read without it, merged under it.
struct EntryRead {
    SymbolsTable::SymbolRef symbol; // keeps the entry alive while no lock is held
    ClassFileNameToInfoMap* entry = nullptr;
    String fileName;
    JarPosition place;
    ParsedClassFile parsed;
    bool read = false;
};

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

// The places of the archive entries that the listed packages still have to read from it.
std::unordered_map<std::string, JarPosition>
findEntryPlaces(JarReader& reader, const std::vector<PackageLoader::PackageRef>& list) {
    std::unordered_set<std::string> wanted;
    for (const PackageLoader::PackageRef& package : list) {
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
        loadPackages(list);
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

void PackageLoader::loadPackages(const std::vector<PackageRef>& list) {
    std::map<std::u16string, std::vector<PackageRef>> archiveGroups;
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
    if (archiveGroups.empty())
        return;
    for (const auto& [archive, group] : archiveGroups) {
        if (manager_.isStopping())
            return;
        loadArchivePackages(String(archive), group);
    }
}

namespace {

// The class entries of the listed packages that `reader`'s archive holds, outer classes first (every
// nested class then finds its outer class read), each with its place in the archive.
std::vector<EntryRead> findClassEntries(JarReader& reader,
                                        const std::vector<PackageLoader::PackageRef>& list) {
    // Without a complete entry index one walk of the entry names finds every class to read.
    const bool indexed = reader.isIndexComplete();
    std::unordered_map<std::string, JarPosition> places;
    if (!indexed)
        places = findEntryPlaces(reader, list);
    std::vector<EntryRead> found;
    for (int pass = 1; pass <= 2; ++pass) {
        for (const PackageLoader::PackageRef& package : list) {
            for (const SymbolsTable::SymbolRef& symbol : package->getClassTable().symbols()) {
                auto* entry = dynamic_cast<ClassFileNameToInfoMap*>(symbol.get());
                if (entry == nullptr || entry->isCleared() ||
                    (entry->name.indexOf(u'$') >= 0) != (pass == 2) || entry->getFileName().isNull() ||
                    !(entry->getLocation() == reader.getPath()) || entry->getClassFor(nullptr))
                    continue;
                if (!(indexed ? PackageLoader::seekClassEntry(reader, entry->getFileName())
                              : goToPlace(reader, places, entry->getFileName())))
                    continue;
                EntryRead item;
                item.symbol = symbol;
                item.entry = entry;
                item.fileName = entry->getFileName();
                item.place = reader.getPosition();
                found.push_back(std::move(item));
            }
        }
    }
    return found;
}

// Reads the class files of items [first, ...) through `reader`, for about one batch's time.
std::size_t readBatch(JarReader& reader, std::vector<EntryRead>& items, std::size_t first,
                      const PackageManager& manager) {
    const auto start = std::chrono::steady_clock::now();
    std::size_t next = first;
    while (next < items.size() && next - first < kReadBatchClasses && !manager.isStopping() &&
           std::chrono::steady_clock::now() - start < kReadBatchTime) {
        EntryRead& item = items[next++];
        if (!reader.goToPosition(item.place))
            continue;
        readOneClass(item.fileName, [&] {
            bool contents = false;
            const bool read = reader.readCurrentEntryStream(
                [&](std::istream& in) { contents = readClassFileContents(in, item.parsed); });
            item.read = read && contents;
        });
    }
    return next;
}

} // namespace

void PackageLoader::loadArchivePackages(const String& archive, const std::vector<PackageRef>& list) {
    if (list.empty())
        return;
    const std::string names = packageNamesText(list);
    const std::uint64_t start = platform::monotonicMilliseconds();
    std::int64_t readCount = 0;
    std::vector<EntryRead> items;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        if (!writing.isLocked())
            return;
        const JarLease lease = manager_.acquireJar(archive);
        if (!lease->open())
            return;
        TLOG_INFO(talvor::logcat::LoadClasses, "Loading " << names << " ... (from jar file)");
        items = findClassEntries(*lease, list);
    }
    // A reader of our own: the shared ones are used under the archive lock, which ranks after the
    // write lock that each merge takes.
    JarReader reader(archive);
    bool completed = reader.open();
    for (std::size_t next = 0; completed && next < items.size();) {
        const std::size_t end = readBatch(reader, items, next, manager_);
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        if (!writing.isLocked() || manager_.isStopping())
            completed = false;
        for (; next < end; ++next) {
            EntryRead& item = items[next];
            ClassFileNameToInfoMap& entry = *item.entry;
            // The entry may have changed, or its class come in by another way, while no lock was held.
            if (completed && item.read && !entry.isCleared() && !entry.getClassFor(nullptr) &&
                entry.getFileName() == item.fileName && entry.getLocation() == archive) {
                readOneClass(item.fileName, [&] {
                    ClassFileNameToInfoMap::ClassRef loaded;
                    mergeClassFileContents(item.parsed, loaded);
                    if (loaded) {
                        loaded->classpathEntry = archive;
                        ++readCount;
                        entry.adoptLoadedClass(loaded, nullptr);
                    }
                });
            }
            // Dropped here, under the lock, as the model's objects are.
            item.parsed = ParsedClassFile();
            item.symbol.reset();
        }
    }
    if (reader.isOpen())
        reader.close();
    if (completed) {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        if (writing.isLocked()) {
            for (const PackageRef& package : list)
                package->setLoaded(true);
            for (const PackageRef& package : list) {
                if (isJavaLang(*package))
                    preloadObjectClass(package.get());
            }
        }
    }
    TLOG_INFO(talvor::logcat::LoadClasses,
              "Packages " << names << " are loaded (" << readCount << " classes)"
                          << " in " << (platform::monotonicMilliseconds() - start) << "ms.");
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
