/*
 * Holds the symbol table of one package index and directs the scans and loads that fill it. Path
 * lists are copied and handed to scanPaths under the serialize lock, so scans started here run one
 * at a time; the loader reads classes once startLoading wakes its thread. Resolving names,
 * forgetting folders and clearing packages take the global write lock instead. One core manager
 * keeps packages that other managers list in their own tables, so a package's manager pointer, not
 * the table it sits in, tells who owns it. Shut-down sets the stopping flag, joins the workers and
 * only then clears the packages.
 */
#include "classpath/PackageManager.h"

#include "classpath/ClasspathOwner.h"
#include "classpath/JarReader.h"
#include "classpath/TaglibRegistry.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/DeltaSlot.h"
#include "symbols/IdentifierLookup.h"
#include "symbols/QualifiedName.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/SymbolsLockState.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace talvor {

namespace {

SymbolsLockState::WriteMutex& writeMutex() {
    return SymbolsLockState::global().writeMutex;
}

} // namespace

// Registers last, so the database gets a manager that already has its unnamed package. The core
// manager is built through the other constructor and is never registered.
PackageManager::PackageManager(ClasspathOwner* owner) : PackageManager(owner, false) {
    SymbolsDatabase::global().addPackageManager(this);
}

PackageManager::PackageManager(ClasspathOwner* owner, bool isCoreManager)
    : ownerProject(owner), coreManager(isCoreManager) {
    platform::SingleLock writing(writeMutex(), true);
    getUnnamedPackage(packages);
}

PackageManager::~PackageManager() {
    // Must come before the joins below: scans and background rescans look at this flag, so the
    // joins wait for work that is giving up.
    setStopping();
    // A rescan in progress sees the stop and ends; one asked for and never begun still tells its asker.
    rescanWorker.stop();
    // The rescan thread has been joined, so what is still queued is taken here; with the flag set,
    // no scan runs and only the callbacks are called.
    runRequestedRescans();
    if (!SymbolsLockState::global().isAborted()) {
        // A scan in progress holds the serialize lock: let it finish first.
        platform::SingleLock serializing(SymbolsLockState::global().serializeSemaphore, true);
    }
    // The loader works on the packages, so its thread has to be gone before clearPackages empties
    // the table.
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
    // Made on the first call, without an owner project, and owned by the database from then on. A
    // layer that is already installed is kept.
    static std::once_flag installed;
    std::call_once(installed, [&database] {
        if (database.ownPackageLayer() == nullptr)
            database.installOwnPackageLayer(std::unique_ptr<PackageLayer>(new PackageManager(nullptr, true)));
    });
    // The reference cast throws std::bad_cast when the installed layer is not a PackageManager.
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

// Answers only for this manager's own packages. A core package listed in this table by
// addCorePackages still names the core manager and gives an empty reference here.
CodeUnit::SymbolRef PackageManager::findType(const LSymbol& package, const String& simpleName) {
    auto* info = dynamic_cast<PackageInfo*>(const_cast<LSymbol*>(&package));
    if (info == nullptr || info->getManager() != this)
        return SymbolRef();
    return SymbolRef(info->findClass(simpleName));
}

// The package is neither filed in the table nor recorded as added, unlike one from
// getOrCreatePackage; it lives only through the reference returned.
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
    // The flag stays false here, so a later call tries again once a core manager is installed.
    if (coreIndex == nullptr)
        return;
    packages.insertAll(coreIndex->packages);
    corePackagesAdded = true;
    corePackagesReady.set();
}

// Resets only the ready signal. The core packages stay in the table and corePackagesAdded stays
// true, so addCorePackages does nothing until removeCorePackages has run.
void PackageManager::corePackagesOutdated() {
    corePackagesReady.reset();
}

void PackageManager::removeCorePackages(const PackageManager& coreIndex) {
    for (const SymbolsTable::SymbolRef& symbol : packages.symbols()) {
        const auto* package = dynamic_cast<const PackageInfo*>(symbol.get());
        // Chosen by manager, not by name: a package of this manager that took the place of a core
        // one stays.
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
    rescanWorker.requestStop();
}

// After stop(), requests left in the queue only have their callbacks called; without it, their
// scans run here on the calling thread.
void PackageManager::joinWorkers() {
    loader.stop();
    rescanWorker.stop();
    runRequestedRescans();
}

// ---- packages ----

PackageManager::PackageRef PackageManager::getOrCreatePackage(SymbolsTable& table, const String& name) {
    // The slot is the place within the table, so assigning through it files the package. Takes no
    // lock itself; the constructor and findSymbol get here under the write lock.
    SymbolsTable::SymbolRef* slot = SymbolsTable::slotFor(nullptr, name, table, nullptr);
    auto* existing = dynamic_cast<PackageInfo*>(slot->get());
    if (*slot && (existing == nullptr || existing->getManager() != this))
        slot->reset(); // a core package of that name gives way to this manager's own
    if (!*slot) {
        auto* package = new PackageInfo(this);
        package->name = name;
        package->mergeState = LSymbol::Current;
        *slot = SymbolsTable::SymbolRef(package);
        // Only a package made here is recorded; one that was found is no change.
        DeltaSlot::global().recordAdded(package);
    }
    return PackageRef(*slot);
}

PackageManager::PackageRef PackageManager::getPackage(const String& name) {
    return getOrCreatePackage(packages, name);
}

// The bare pointer is good only while the table holds the package.
PackageInfo* PackageManager::getUnnamedPackage(SymbolsTable& table) {
    return getOrCreatePackage(table, makeEmptyString()).get();
}

// Only looks, where getPackage would make a missing package. The answer may be a core package.
PackageManager::PackageRef PackageManager::findPackage(const String& name) const {
    return PackageRef(packages.find(SymbolsTable::Key{name, SymbolsTable::ownerSentinel(), 1}));
}

void PackageManager::removePackage(const PackageRef& package, SymbolsTable& secondTable) {
    if (!package)
        return;
    // A removal no batch records leaves the package to no change set: sets already queued may hold
    // its classes, which point at it.
    if (!DeltaSlot::global().recordRemoved(package.get()))
        DeltaSlot::global().dropEarlierChanges();
    package->clearClasses();
    sourceFileLists.erase(package->name.value());
    // This reference keeps the package alive while both tables let go of it.
    const SymbolsTable::SymbolRef symbol(package);
    packages.removeSymbol(symbol);
    if (&secondTable != &packages)
        secondTable.removeSymbol(symbol);
}

void PackageManager::clearPackages() {
    platform::SingleLock writing(writeMutex(), true);
    // Queued change sets hold classes whose package pointers would dangle once the packages go,
    // here or with this manager.
    DeltaSlot::global().dropEarlierChanges();
    // After shut-down no lock is granted, and every other user of the model has given up its work.
    if (!writing.isLocked() && !SymbolsLockState::global().isAborted())
        return;
    sourceFileLists.clear();
    for (const SymbolsTable::SymbolRef& symbol : packages.symbols()) {
        auto* package = dynamic_cast<PackageInfo*>(symbol.get());
        // Core packages lose only their entry in this table; their classes stay, as the core
        // manager still owns them.
        if (package != nullptr && package->getManager() == this)
            package->clearClasses();
    }
    packages.clear();
}

// The root folder, not the package's own subfolder, goes into `locations`.
// forgetPackageDirectories searches for that same text, so both must be given the folder spelled
// alike.
PackageManager::PackageRef PackageManager::addPackageDirectory(const String& folder, const String& name) {
    PackageRef package = getPackage(name);
    package->locations.insert(folder.value());
    package->setRootFolder(folder);
    package->addLocation(PackageInfo::kFolder, appendPackageFolder(folder, *package));
    return package;
}

void PackageManager::forgetPackageDirectories(const String& folder) {
    platform::SingleLock writing(writeMutex(), true);
    if (!writing.isLocked())
        return;
    // Collected first, since removeLocation is handed the very table this loop walks. The
    // references also keep the packages alive meanwhile.
    std::vector<PackageRef> located;
    for (const SymbolsTable::SymbolRef& symbol : packages.symbols()) {
        auto* package = dynamic_cast<PackageInfo*>(symbol.get());
        if (package != nullptr && package->getManager() == this &&
            package->locations.contains(folder.value()))
            located.emplace_back(package);
    }
    for (const PackageRef& package : located)
        package->removeLocation(packages, folder);
}

// Finds the package first, then walks the remaining parts as class, nested class or member. Text
// from the parenthesis on is dropped, so a parameter list does not choose between overloads.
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
    // For java.util.Map.Entry in package java.util, the package name has 9 characters, so the rest
    // starts at 10, past the dot: Map.Entry. The unnamed package has length 0 and no dot to skip.
    const String rest = packageLength == 0 ? dotted : dotted.substring(packageLength + 1);
    const QualifiedName parts(rest, false);
    SymbolRef current;
    for (std::u16string_view part : parts.parts()) {
        const String partName(part);
        if (!current) {
            current = package->lookupIdentifierInTheSameScope(partName, symbolkind::kAny, 0, true);
        } else {
            auto* cls = dynamic_cast<ClassInfo*>(current->getRealSymbol().get());
            // Parts are left over but the symbol so far is no class, so nothing can be found
            // inside it.
            if (cls == nullptr)
                return SymbolRef();
            // The class's members with those it inherits; never a name of its outer scopes.
            SymbolRef member =
                lookupIdentifier(symbolkind::kAny, cls, 0, 0, lookupflag::kOwnClassOnly, true, partName);
            auto* classPackage = dynamic_cast<PackageInfo*>(cls->package);
            // With binary name Map and part Entry, the package is asked for Map$Entry.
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

void PackageManager::setOutputDirectory(const String& folder) {
    // The classes of an output folder no longer in use would otherwise stay visible.
    const std::u16string abandoned = order.replaceOutputDirectory(folder);
    // Held across both the drop and the scan, so no other scan runs between them.
    platform::SingleLock serializing(SymbolsLockState::global().serializeSemaphore, true);
    if (!serializing.isLocked())
        return;
    if (!abandoned.empty())
        scanner.dropRemovedEntries(PathList{abandoned});
    PathList list;
    copyPathList(list, kOutputList);
    scanPaths(list, packages, kOutputList);
}

// With output /p/out, folder /p/out/a/b and file Foo$Bar.class, this looks for /a/b/Foo.java below
// each source root. Folder /p/output is refused, because the character after the prefix is not a
// slash.
bool PackageManager::isCompiledFromOwnSource(const std::string& folder, const std::string& classFile) {
    PathList output;
    copyPathList(output, kOutputList);
    const std::string outputFolder = output.empty() ? std::string() : cstringToUtf8(output.front());
    if (outputFolder.empty() || !classFile.ends_with(".class") ||
        folder.compare(0, outputFolder.size(), outputFolder) != 0 ||
        (folder.size() > outputFolder.size() && folder[outputFolder.size()] != '/'))
        return false;
    const std::string packagePath = folder.substr(outputFolder.size());
    std::string top = classFile.substr(0, classFile.size() - 6);
    top = top.substr(0, top.find('$'));
    // A name that starts with a dollar sign, such as $Gen.class, leaves no outer class to look
    // for.
    if (top.empty())
        return false;
    PathList roots;
    copyPathList(roots, kSourceRootList);
    return std::any_of(roots.begin(), roots.end(), [&](const std::u16string& root) {
        struct stat info {};
        const std::string source = cstringToUtf8(root) + packagePath + "/" + top + ".java";
        return ::stat(source.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    });
}

// ---- scanning ----

void PackageManager::setClasspath(const PathList& list, int mode) {
    platform::SingleLock serializing(SymbolsLockState::global().serializeSemaphore, true);
    if (serializing.isLocked())
        applyClasspath(list, mode);
}

// The caller holds the serialize lock, as setClasspath does. Modes other than source roots and
// class path are ignored; the output folder goes through setOutputDirectory.
void PackageManager::applyClasspath(const PathList& list, int mode) {
    if (isStopping())
        return;
    if (mode == kSourceRootList) {
        replaceSourceRoots(list);
        // The output's classes compiled from sources of the new roots are read from those.
        PathList output;
        copyPathList(output, kOutputList);
        if (!output.empty())
            scanPaths(output, packages, kOutputList);
        return;
    }
    if (mode != kClasspathList)
        return;
    // Copied before replaceClasspath overwrites it, as the diff needs both lists.
    PathList previous;
    copyPathList(previous, kClasspathList);
    replaceClasspath(list);
    const PathListDiff diff = diffPathLists(previous, list);
    for (const std::u16string& removed : diff.removed)
        archiveReaders.cacheJar(String(removed), false);
    // While the order is kept, only new entries need a scan. Otherwise the whole list is scanned,
    // since an entry's rank decides where a package's classes come from.
    scanPaths(diff.orderKept ? diff.added : list, packages, kClasspathList);
    scanner.dropRemovedEntries(diff.removed);
    // A mere change of order adds and removes nothing, so it does not parse the project again.
    if ((!diff.added.empty() || !diff.removed.empty()) && ownerProject != nullptr && !isStopping())
        ownerProject->parseProjectFiles();
}

void PackageManager::rescan(int mode) {
    platform::SingleLock serializing(SymbolsLockState::global().serializeSemaphore, true);
    if (!serializing.isLocked())
        return;
    // Copied only once the lock is granted, so a class path set by the lock's previous holder is
    // seen.
    PathList list;
    copyPathList(list, mode);
    scanPaths(list, packages, mode);
}

// The callback runs on whichever thread serves the request, possibly this one before the call
// returns.
void PackageManager::rescanInBackground(int mode, std::function<void()> ended) {
    {
        // Released before the fallback below, which locks the same non-recursive mutex again.
        std::lock_guard<std::mutex> guard(rescanMutex);
        rescanModes.push_back(mode);
        if (ended)
            rescanEnded.push_back(std::move(ended));
    }
    // Stopping, or no thread to be had: here and now, as rescan does (no scan once stopping).
    if (isStopping() || !rescanWorker.wake())
        runRequestedRescans();
}

void PackageManager::runRequestedRescans() {
    std::vector<int> modes;
    std::vector<std::function<void()>> ended;
    {
        // Swapping takes the whole batch and frees the mutex before scans and callbacks, so a
        // callback may itself ask for a rescan; that request waits for the next run.
        std::lock_guard<std::mutex> guard(rescanMutex);
        modes.swap(rescanModes);
        ended.swap(rescanEnded);
    }
    const auto tellAskers = [&ended] {
        for (const std::function<void()>& call : ended)
            call();
    };
    // std::unique drops only neighbouring duplicates, hence the sort: modes 2, 1, 2 become 1, 2
    // and are scanned once each, while all the callbacks are kept.
    std::sort(modes.begin(), modes.end());
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
    try {
        for (const int mode : modes) {
            if (!isStopping())
                rescan(mode);
        }
    } catch (...) {
        // A failed scan ends the batch, yet the askers are told before the exception goes on.
        tellAskers();
        throw;
    }
    tellAskers();
}

// ---- loading ----

void PackageManager::startLoading() {
    if (!isStopping())
        loader.wake();
    // Core packages are read by the core manager's own loader, so that is woken too, and made if
    // there is none yet. The check ends the recursion.
    if (!coreManager)
        core().startLoading();
}

std::size_t PackageManager::loadEveryPackage() {
    // Queued before the wake, so the thread finds the packages. The count leaves out core
    // packages, which belong to another manager.
    const std::size_t queued = loader.queueUnloadedPackages();
    startLoading();
    return queued;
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

JarLease PackageManager::acquireJar(const String& path) {
    return archiveReaders.acquireJar(path);
}

// `use` may be called twice, the second time on a fresh reader, so it must be able to start over
// after answering false.
bool PackageManager::useArchive(const String& path, const std::function<bool(JarReader&)>& use) {
    {
        JarLease lease = acquireJar(path);
        if (lease->open() && use(*lease))
            return true;
        // A failure with the archive unchanged is final: reading it again would give the same
        // answer.
        if ((lease->getStatus() & JarReader::archiveChanged) == 0)
            return false;
        // The cached reader's next user opens the archive as it is now.
        if (lease->isOpen())
            lease->close();
    }
    JarLease fresh = acquireFreshJar(path);
    return fresh->open() && use(*fresh);
}

// ---- tag libraries ----

TaglibRegistry* PackageManager::getTaglibRegistry() {
    // Made on first need. A manager without a web project gets null and the question is asked
    // again next time; once made, the registry keeps the web root it was given.
    if (!taglibRegistry && ownerProject != nullptr && ownerProject->isWebProject())
        taglibRegistry =
            std::make_unique<TaglibRegistry>(*this, ownerProject->getWebRootPath().toStdString());
    return taglibRegistry.get();
}

} // namespace talvor
