#pragma once

#include "classpath/ClasspathEntries.h"
#include "classpath/ClasspathOrder.h"
#include "classpath/ClasspathScanner.h"
#include "classpath/JarReaderCache.h"
#include "classpath/PackageInfo.h"
#include "classpath/PackageLoadWorker.h"
#include "classpath/PackageLoader.h"
#include "core/RefCount.h"
#include "core/String.h"
#include "platform/ManualResetEvent.h"
#include "symbols/PackageLayer.h"
#include "symbols/SymbolsTable.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace talvor {

class ClassInfo;
class ClasspathOwner;
class TaglibRegistry;
class JarReader;
class SourceFileInfo;

// The package index of one Java class path: its entries (folders and jar, zip or jmod archives),
// source roots and output folder, how they rank, which packages each entry holds, and the packages
// themselves. Scans read entry names only; classes are read later, when needed. The manager keeps
// the packages and the archive readers and puts the parts together: ClasspathOrder ranks the
// entries, ClasspathScanner reads their names, PackageLoader reads the classes.
//
// Locks, outermost first: the serialize lock (a whole scan), the write lock (per step; it guards the
// packages and their contents), JarAccessMutex (while an archive reader is held), then the own
// mutexes of the order (path lists and ranks) and of the loader (pending packages, worker count).
//
// The symbol database owns the core manager (the packages of the JDK's bootstrap classes); every
// other manager registers with the database and shows the core packages beside its own.
class PackageManager : public PackageLayer {
public:
    using PackageRef = antlr_improved::RefCount<PackageInfo>;

    // Path-list modes.
    using ListMode = ClasspathOrder::ListMode;
    static constexpr ListMode kClasspathList = ClasspathOrder::kClasspathList;
    static constexpr ListMode kSourceRootList = ClasspathOrder::kSourceRootList;
    static constexpr ListMode kOutputList = ClasspathOrder::kOutputList;

    // `owner` is the project (may be null); it is never deleted here. Registers with the database,
    // which hands over the core packages.
    explicit PackageManager(ClasspathOwner* owner = nullptr);
    PackageManager(const PackageManager&) = delete;
    PackageManager& operator=(const PackageManager&) = delete;
    // Stops, waits for a scan in progress and for the loader, unregisters, forgets the packages.
    ~PackageManager() override;

    // The database's core manager, made and installed on first use.
    static PackageManager& core();
    // The manager of class files opened outside any project, made on first use.
    static PackageManager& shared();
    // The table the class stubs of every package are registered in (the global table: take its
    // ClassStub entries).
    static SymbolsTable& stubTable();

    // ---- what the database asks ----
    SymbolsTable& packageTable() override { return packages; }
    bool ownsPackage(const LSymbol& package) const override;
    SymbolRef findType(const LSymbol& package, const String& simpleName) override;
    SymbolRef makePackage(const String& dottedName) override;
    // Puts the core packages into this manager's table; once, until they are removed again.
    void addCorePackages() override;
    // Not ready until the load asked for hands the core packages over again.
    void corePackagesOutdated() override;
    void stop() override;
    // Joins the loader's thread once it has seen the stop; after a successful waitForThreads it has
    // no work left, so the join returns at once.
    void joinWorkers() override;

    // Takes the core manager's packages out of this manager (a bootstrap load rebuilds them).
    void removeCorePackages(const PackageManager& coreManager);
    bool hasCorePackages();
    // Signalled while the core packages of the JDK asked for are in this manager's table.
    platform::ManualResetEvent& getCorePackagesReady() { return corePackagesReady; }

    // ---- packages (callers hold the write lock) ----
    PackageRef getOrCreatePackage(SymbolsTable& table, const String& name);
    PackageRef getPackage(const String& name);
    PackageInfo* getUnnamedPackage(SymbolsTable& table);
    // The package of exactly that name visible here, or empty; creates nothing.
    PackageRef findPackage(const String& name) const;
    void removePackage(const PackageRef& package, SymbolsTable& secondTable);
    // Under the write lock: forgets every package (also the unnamed one).
    void clearPackages();
    PackageRef addPackageDirectory(const String& folder, const String& name);
    // Takes the lock: the source root (or class-path folder) is no location of any package any more;
    // a package left without location and without source file goes.
    void forgetPackageDirectories(const String& folder);
    // Under the write lock: the symbol a dotted name denotes ("a.b.C.m(int)" is a.b.C.m): the
    // package that is the name's longest leading part (else the unnamed one), then its class, then
    // member classes, fields and methods declared in it. Empty when a part is not found.
    SymbolRef findSymbol(const String& name);
    SymbolsTable& getPackages() { return packages; }
    std::map<std::u16string, std::vector<SourceFileInfo*>>& getSourceFileLists() { return sourceFileLists; }

    // ---- class-path order ----
    void replaceClasspath(const PathList& list) { order.replaceClasspath(list); }
    void replaceSourceRoots(const PathList& list) { order.replaceSourceRoots(list); }
    // Also takes the classes of an output folder no longer in use out, and scans the new one.
    void setOutputDirectory(const String& folder);
    void copyPathList(PathList& out, int mode) { order.copyPathList(out, mode); }
    // Whether the class file in `folder` lies in the output folder and was compiled from a source
    // of the source roots ("p/Outer$Inner.class" from "p/Outer.java"): the project reads that
    // source, never the class file as well (a nested class would stand in its package besides).
    bool isCompiledFromOwnSource(const std::string& folder, const std::string& classFile);
    // 1 when a ranks before b, 0 when both rank the same (or neither has a rank), -1 when after.
    int compareOrder(const String& a, const String& b) { return order.compareOrder(a, b); }

    // ---- scanning ----
    // Under the serialize lock: mode 0 takes the list as the class path and scans what changed;
    // mode 1 takes it as the source roots (nothing is scanned).
    void setClasspath(const PathList& list, int mode);
    void applyClasspath(const PathList& list, int mode);
    // Under the serialize lock: scans the entries of one list again (2: the output folder).
    void rescan(int mode);
    // The same scan on the manager's own rescan thread, so that the caller need not wait for it; it
    // counts as a worker (waitForThreads). Requests made while a scan runs are served by one more
    // scan. `ended` runs once: on that thread after a scan that began after this call (or was cut
    // short by the stop), or before this returns when the manager is stopping.
    void rescanInBackground(int mode, std::function<void()> ended);
    void scanPaths(const PathList& list, SymbolsTable& table, int mode) {
        scanner.scanPaths(list, table, mode);
    }

    // ---- archive readers ----
    bool cacheJar(const String& path, bool keep);
    void cacheJars(bool keep, const PathList& entries);
    // The archive's reader for one use, with the archive lock held until the lease ends.
    JarLease acquireJar(const String& path);
    // The same on a reader of its own, not the cached one (JarReaderCache::acquireFreshJar).
    JarLease acquireFreshJar(const String& path) { return archiveReaders.acquireFreshJar(path); }
    // Runs `use` on the opened reader of the archive; when the archive turned out to be another
    // version than the reader's (rebuilt under it), once more on a fresh reader. False when the
    // archive cannot be opened or `use` answers false.
    bool useArchive(const String& path, const std::function<bool(JarReader&)>& use);

    // ---- loading ----
    // Appends the package to the pending list; starts nothing.
    void queuePackage(const PackageRef& package) { loader.queuePackage(package); }
    // Wakes this manager's loader (and the core manager's, when this is another) to load what is pending.
    void startLoading();
    // Loads the package on the calling thread.
    void loadPackageNow(const PackageRef& package) { loader.loadPackages({package}, true); }
    // The same without reader threads beside the calling one: for a request the user waits on,
    // which on a busy machine would wait for helpers of lowered priority.
    void loadPackageAlone(const PackageRef& package) { loader.loadPackages({package}, false); }
    // Queues every package of this manager that is not loaded yet and wakes the loader; answers how
    // many were queued. waitForThreads tells when the load has ended.
    std::size_t loadEveryPackage();
    // Reads the package's class "Object" when it has no class yet (java.lang).
    void preloadObjectClass(PackageInfo* package) { loader.preloadObjectClass(package); }
    // A nested class read from a class file joins its outer class, which is read first when needed
    // (keeping the reader's place); false when there is no outer class. `cls` becomes the class filed.
    static bool attachToOuterClass(antlr_improved::RefCount<ClassInfo>& cls, const String& name,
                                   PackageInfo& package, JarReader* reader) {
        return PackageLoader::attachToOuterClass(cls, name, package, reader);
    }
    // Makes the archive entry of that name current; false when the archive has none.
    static bool seekClassEntry(JarReader& reader, const String& name) {
        return PackageLoader::seekClassEntry(reader, name);
    }
    // Waits, polling every 250 ms, until no worker counts on this manager; false when timeoutMs ran out.
    bool waitForThreads(std::uint32_t timeoutMs) { return loader.waitForThreads(timeoutMs); }
    int getWorkerCount() { return loader.getWorkerCount(); }
    // A worker of another kind (the bootstrap loader) counts on this manager while it runs.
    void countWorker(int change) { loader.countWorker(change); }

    bool isStopping() const { return stopping.load(); }
    void setStopping() { stopping.store(true); }
    ClasspathOwner* getOwnerProject() const { return ownerProject; }

    // The tag libraries of a web project's application, made on first use with the project's web
    // root; null for the manager of any other owner. Used on the user-interface thread.
    TaglibRegistry* getTaglibRegistry();

private:
    PackageManager(ClasspathOwner* owner, bool isCoreManager);
    // Takes every rescan asked for so far, scans each list once (none when stopping) and tells the
    // askers.
    void runRequestedRescans();

    std::map<std::u16string, std::vector<SourceFileInfo*>> sourceFileLists;
    SymbolsTable packages;
    std::atomic<bool> stopping{false};
    bool corePackagesAdded = false;
    ClasspathOwner* const ownerProject;
    const bool coreManager;
    platform::ManualResetEvent corePackagesReady;
    ClasspathOrder order;
    JarReaderCache archiveReaders;
    std::unique_ptr<TaglibRegistry> taglibRegistry;
    ClasspathScanner scanner{*this};
    PackageLoader loader{*this};
    // The lists rescanInBackground was asked to scan, and whom to tell when they are done.
    std::mutex rescanMutex;
    std::vector<int> rescanModes;
    std::vector<std::function<void()>> rescanEnded;
    // Last, so it is the first member destroyed: its thread uses everything above (the loader's
    // worker count, the scanner) and the loader's thread never uses it.
    PackageLoadWorker rescanWorker{[this] { runRequestedRescans(); }, [this] { loader.countWorker(1); },
                                   [this] { loader.countWorker(-1); }};
};

} // namespace talvor
