/*
 * Brings the packages up to date with what each folder or archive holds, by marking and sweeping.
 * scanEntry marks the packages of the entry's last scan as unseen, lets scanJar or scanDirectory
 * add the class files found now and collect their packages in a fresh table, then drops what was
 * not met again. The global write lock guards the tables but is given up between steps and during
 * long walks, so they may have changed after such a gap. A stop request can end the work early.
 */
#include "classpath/ClasspathScanner.h"
#include "classpath/ArchiveFailureLog.h"

#include "classpath/JarAccessMutex.h"
#include "classpath/JarReader.h"
#include "classpath/PackageInfo.h"
#include "classpath/PackageManager.h"
#include "classpath/WriteLockHandOver.h"
#include "core/LogLine.h"
#include "core/TextConversions.h"
#include "platform/Clock.h"
#include "platform/SingleLock.h"
#include "symbols/SymbolsLockState.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace talvor {

namespace {

// An entry name that stays inside the archive's folders: no absolute path, no "." or ".." step, no
// empty step, no backslash. Others name no package of it.
bool isPlainEntryName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos)
        return false;
    // For "a/b/" the steps are "a", "b" and an empty one at the very end, which passes. In "a//b"
    // the empty step ends at 2 of 4, so the name is refused.
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view step(name.data() + start, end - start);
        // A trailing "/" (a folder entry) leaves an empty last step, which is fine.
        if ((step.empty() && end != name.size()) || step == "." || step == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// Archive scans look whether it is time to let other threads in after this many classes, or this
// many other entries.
constexpr std::uint64_t kYieldEvery = 64;

// Anything at the path, through its links (a link to nothing counts as nothing).
bool pathExists(const std::u16string& entry) {
    struct stat info {};
    return ::stat(cstringToUtf8(entry).c_str(), &info) == 0;
}

bool folderIdentity(const std::string& folder, std::pair<std::uint64_t, std::uint64_t>& identity) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return false;
    identity = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    return true;
}

} // namespace

void ClasspathScanner::scanPaths(const PathList& list, SymbolsTable& table, int mode) {
    TLOG_INFO(talvor::logcat::ScanClassDirectories,
              "Scanning " << String(joinStringList(list, u";")) << " ...");
    for (const std::u16string& entry : list) {
        if (manager_.isStopping())
            return;
        scanEntry(entry, table, mode);
    }
}

void ClasspathScanner::scanEntry(const std::u16string& entry, SymbolsTable& table, int mode) {
    const String entryPath(entry);
    SymbolsTable* previous = nullptr;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        if (writing.isLocked()) {
            // std::map keeps its elements in place when others come or go, so this pointer stays
            // good after the lock is released, until dropRemovedEntries erases this very entry. It
            // stays null when the lock was not obtained, and the sweep is then skipped.
            previous = &entryPackages_.try_emplace(entry).first->second;
            for (const SymbolsTable::SymbolRef& symbol : previous->symbols()) {
                if (manager_.isStopping())
                    break;
                if (auto* package = dynamic_cast<PackageInfo*>(symbol.get()))
                    package->markEntriesUnseen();
            }
        }
    }
    if (manager_.isStopping())
        return;

    // Collects the packages met in this scan. It stays empty for an entry that is missing, is no
    // archive or cannot be opened, and the sweep still runs, against an empty table.
    SymbolsTable fresh;
    switch (classifyClasspathEntry(entry)) {
    case kFolderEntry: {
        const std::string folder = cstringToUtf8(entry);
        std::vector<FolderIdentity> visited;
        FolderIdentity root;
        if (folderIdentity(folder, root))
            visited.push_back(root);
        scanDirectory(entryPath, folder, table, fresh, nullptr, visited);
        TLOG_INFO(talvor::logcat::ScanClassDirectories,
                  "Scanned " << fresh.count() << " packages in " << entryPath << ".");
        break;
    }
    case kArchiveEntry:
        if (mode != ClasspathOrder::kSourceRootList) {
            platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
            if (writing.isLocked()) {
                JarLease lease = manager_.acquireJar(entryPath);
                scanJar(*lease, table, fresh, writing);
            }
        }
        break;
    default:
        // Only a missing class-path entry is reported. Absent source roots and output folders pass
        // in silence, and so does an existing file that is no archive.
        if (mode == ClasspathOrder::kClasspathList && !pathExists(entry)) {
            TLOG_WARNING(talvor::logcat::ScanClassDirectories,
                         "Class path entry " << entryPath << " does not exist");
            ArchiveFailureLog::reportMissing(entryPath.toStdString());
        }
        break;
    }
    if (manager_.isStopping())
        return;

    // Nothing is swept after a stop request: fresh may then be incomplete, and packages not
    // reached yet would be dropped as if they had vanished.
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked() || previous == nullptr || manager_.isStopping())
        return;
    dropVanishedPackages(table, *previous, fresh, entryPath);
    for (const SymbolsTable::SymbolRef& symbol : previous->symbols()) {
        if (manager_.isStopping())
            break;
        auto* package = dynamic_cast<PackageInfo*>(symbol.get());
        if (package != nullptr && !package->getClassTable().empty())
            package->dropUnseenEntries(entryPath);
    }
    // Replaced only after both sweeps, which still need the old record. The next scan marks these
    // packages, and dropRemovedEntries uses them to withdraw the entry.
    previous->clear();
    previous->insertAll(fresh);
}

void ClasspathScanner::scanJar(JarReader& reader, SymbolsTable& table, SymbolsTable& fresh,
                               platform::SingleLock& writeLock) {
    const String archivePath = reader.getPath();
    if (!reader.open()) {
        TLOG_ERROR(talvor::logcat::ScanClassDirectories, "File IO failed.");
        return;
    }
    if (!writeLock.isLocked() && !writeLock.lock())
        return;
    // An archive rebuilt while it is walked is walked once more, as it is then.
    for (int walk = 1; walk <= 2; ++walk) {
        // A second walk is accepted whatever it returns, so an archive that keeps changing cannot
        // hold the scan forever. walkJar empties fresh at its start, so packages collected by the
        // first walk do not linger there.
        if (walkJar(reader, table, fresh, writeLock) || walk == 2 || manager_.isStopping())
            break;
        TLOG_INFO(talvor::logcat::ScanClassDirectories,
                  archivePath << " changed while it was scanned: again");
        if (reader.isOpen())
            reader.close();
        if (!reader.open()) {
            TLOG_ERROR(talvor::logcat::ScanClassDirectories, "File IO failed.");
            return;
        }
    }
}

// Must be entered with both the write lock and the jar access mutex held, since yieldLocks
// releases both. The walk needs only the entry names, not the class contents.
bool ClasspathScanner::walkJar(JarReader& reader, SymbolsTable& table, SymbolsTable& fresh,
                               platform::SingleLock& writeLock) {
    const String archivePath = reader.getPath();
    fresh.clear();
    std::uint64_t classCount = 0;
    std::uint64_t skippedCount = 0;
    std::uint64_t strayCount = 0;
    const std::uint64_t start = platform::monotonicMilliseconds();
    // A cached reader records every entry's position during the walk, so later reads seek by name.
    reader.setIndexRecording(reader.isIndexEnabled());
    reader.goToFirstEntry();
    bool current = true; // the walk met the archive as it was when it began

    // Lets other threads in when it is time: both locks go and come back, and the walk resumes
    // where it was (unless the reader went on to another version of the archive meanwhile).
    WriteLockHandOver handOver(WriteLockHandOver::kJobPeriod);
    // An archive lists a folder's entries one after another: the package of the last class entry
    // serves the next one of its folder, until other threads had the tables.
    std::string lastFolder;
    PackageManager::PackageRef lastPackage;
    // Returns false when the walk must end: the write lock did not come back, or the reader could
    // not return to its position. It is called once an entry is dealt with, so the loop goes on
    // with the next one.
    const auto yieldLocks = [&]() {
        if (!handOver.due())
            return true;
        // Dropped before the gap, because other threads may change the package table meanwhile;
        // the next class entry looks its package up anew.
        lastPackage = PackageManager::PackageRef();
        const JarPosition position = reader.getPosition();
        // The jar mutex goes first and comes back last, so this thread does not hold it while
        // waiting here for the write lock; otherwise a thread with the write lock that wants the
        // jar would block both. It is locked again even if the write lock is not regained, so the
        // caller finds it held as before.
        JarAccessMutex().unlock();
        const bool relocked = handOver.handOver(writeLock);
        JarAccessMutex().lock();
        if (!relocked)
            return false;
        current = reader.goToPosition(position);
        return current;
    };

    while ((reader.getStatus() & JarReader::noCurrentEntry) == 0) {
        const std::string& entryName = reader.getCurrentEntryNameBytes();
        const std::size_t slash = entryName.rfind('/');
        // For "a/Foo.class" the last slash is at 1 and the size is 11, so the base name has 9
        // characters. "a/.class" leaves 6 and is skipped.
        const std::size_t baseLength =
            slash == std::string::npos ? entryName.size() : entryName.size() - slash - 1;
        const bool plain = isPlainEntryName(entryName);
        if (!plain)
            ++strayCount;
        if (!plain || baseLength <= 6 || !entryName.ends_with(".class")) { // ".class" alone names no class
            if (++skippedCount % kYieldEvery == 0 && !yieldLocks())
                break;
        } else {
            if (manager_.isStopping())
                break;
            const std::string_view folder = slash == std::string::npos
                                                ? std::string_view()
                                                : std::string_view(entryName).substr(0, slash);
            // lastPackage is tested too because lastFolder starts out empty, which equals the
            // folder of a class at the archive's top before any package was looked up.
            if (!lastPackage || folder != lastFolder) {
                std::string packageName(folder);
                std::replace(packageName.begin(), packageName.end(), '/', '.');
                const String packageText(packageName);
                PackageManager::PackageRef package = manager_.getOrCreatePackage(table, packageText);
                // Only the first class entry of a package in a walk registers the location. A
                // folder whose entries are scattered through the archive gets here again and finds
                // its package in fresh.
                if (!fresh.find(SymbolsTable::Key{packageText, nullptr, 0})) {
                    package->locations.insert(archivePath.value());
                    package->addLocation(PackageInfo::kArchive, archivePath);
                    fresh.add(SymbolsTable::SymbolRef(package));
                }
                // A copy, as folder only points into the reader's current entry name, and the
                // reader moves on.
                lastFolder.assign(folder);
                lastPackage = package;
            }
            lastPackage->addClassFile(archivePath, reader.getCurrentEntryName());
            if (++classCount % kYieldEvery == 0 && !yieldLocks())
                break;
        }
        reader.goToNextEntry();
    }
    reader.setIndexRecording(false);
    TLOG_INFO(talvor::logcat::ScanClassDirectories,
              "Scanned " << fresh.count() << " packages, " << classCount << " classes in " << archivePath
                         << ", in " << (platform::monotonicMilliseconds() - start) << "ms.");
    if (strayCount > 0) {
        const std::string file = archivePath.toStdString();
        if (ArchiveFailureLog::report(file, ArchiveIdentity::ofPath(file).value_or(ArchiveIdentity{}),
                                      std::to_string(strayCount) +
                                          " of its entries are named outside its folders (\"..\" or \"/\" in "
                                          "their path) and are left out"))
            TLOG_WARNING(talvor::logcat::ScanClassDirectories,
                         archivePath << ": " << strayCount << " entries named outside the archive left out");
    }
    // Either sign means a change: the reader failed to return to its position after a gap, or its
    // status says so.
    return current && (reader.getStatus() & JarReader::archiveChanged) == 0;
}

bool ClasspathScanner::scanDirectory(const String& entryPath, const std::string& folder, SymbolsTable& table,
                                     SymbolsTable& fresh, PackageInfo* current,
                                     std::vector<FolderIdentity>& visited) {
    std::error_code error;
    std::filesystem::directory_iterator listing(folder, error);
    if (error)
        return false;
    // Taken after the listing is opened, so other threads do not wait for that disk access.
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked())
        return false;
    // parent stays fixed, while current becomes the unnamed package once a class file turns up in
    // the entry's root. A subfolder listed after that file must still get its bare name, without a
    // prefix.
    PackageInfo* const parent = current;
    bool foundClassFiles = false;
    const bool stoppedAtStart = manager_.isStopping();
    for (; !stoppedAtStart && listing != std::filesystem::directory_iterator(); listing.increment(error)) {
        const std::filesystem::directory_entry& item = *listing;
        const std::string itemName = item.path().filename().string();
        std::error_code typeError;
        if (item.is_directory(typeError)) {
            const std::string subFolder = folder + "/" + itemName;
            FolderIdentity identity;
            // Folders stay in visited after they are left, so one reachable by two names is
            // scanned only under the name met first. One that cannot be examined is skipped too.
            if (!folderIdentity(subFolder, identity) ||
                std::find(visited.begin(), visited.end(), identity) != visited.end())
                continue; // a link back into the walk
            visited.push_back(identity);
            const String packageName =
                parent == nullptr ? String(itemName) : parent->name + String(".") + String(itemName);
            PackageManager::PackageRef package = manager_.getOrCreatePackage(table, packageName);
            package->locations.insert(entryPath.value());
            package->addLocation(PackageInfo::kFolder, String(subFolder));
            // The nested call takes the write lock through a lock object of its own, so it is
            // released here. A normal return and an exception both take it back.
            writing.unlock();
            bool holdsClassFiles = false;
            try {
                holdsClassFiles = scanDirectory(entryPath, subFolder, table, fresh, package.get(), visited);
            } catch (...) {
                writing.lock();
                throw;
            }
            if (!writing.lock() || manager_.isStopping())
                break;
            // A folder without class files is no package of this entry (other entries may still hold it).
            if (holdsClassFiles)
                fresh.insert(SymbolsTable::SymbolRef(package), 0);
            else
                package->removeLocation(table, entryPath);
        } else if (itemName.size() > 6 && itemName.ends_with(".class") && item.is_regular_file(typeError) &&
                   !manager_.isCompiledFromOwnSource(folder, itemName)) {
            // Happens only in the entry's root, as nested calls are given their package. Waiting
            // for the first class file keeps a root without any from being recorded as a location
            // of the unnamed package.
            if (current == nullptr) {
                current = manager_.getUnnamedPackage(table);
                current->locations.insert(entryPath.value());
                current->addLocation(PackageInfo::kFolder, entryPath);
                fresh.insert(SymbolsTable::SymbolRef(current), 0);
            }
            current->addClassFile(entryPath, String(folder + "/" + itemName));
            // Set only here, not from a nested result: with a/b/X.class alone, the call for a
            // returns false and a loses this location, while a.b goes into fresh.
            foundClassFiles = true;
        }
        if (error)
            break;
    }
    if (!stoppedAtStart && current != nullptr && writing.isLocked())
        current->setLoaded(true);
    return foundClassFiles;
}

void ClasspathScanner::dropRemovedEntries(const PathList& removed) {
    if (manager_.isStopping())
        return;
    for (const std::u16string& path : removed) {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        if (!writing.isLocked())
            return;
        // Works from the packages recorded at the last scan, not from the disk, so an archive
        // already deleted can still be withdrawn. A path without a record is skipped.
        const auto found = entryPackages_.find(path);
        if (found == entryPackages_.end())
            continue;
        for (const SymbolsTable::SymbolRef& symbol : found->second.symbols()) {
            if (manager_.isStopping())
                break;
            if (auto* package = dynamic_cast<PackageInfo*>(symbol.get()))
                package->removeLocation(manager_.getPackages(), String(path));
        }
        found->second.clear();
        entryPackages_.erase(found);
    }
}

} // namespace talvor
