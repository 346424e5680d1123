#pragma once

#include "classpath/PackageInfo.h"
#include "classpath/PackageLoadWorker.h"
#include "core/RefCount.h"
#include "core/String.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace talvor {

class ClassInfo;
class JarReader;
class PackageManager;

// Reads the classes of a package index's packages: those queued for its background thread, or one
// package on the calling thread. A package's classes come from the one entry it ranks first, outer
// classes before nested ones; a class that fails is logged and skipped. Also counts the workers
// that rely on the index, so a shut-down can wait for them.
class PackageLoader {
public:
    using PackageRef = antlr_improved::RefCount<PackageInfo>;

    explicit PackageLoader(PackageManager& manager);
    PackageLoader(const PackageLoader&) = delete;
    PackageLoader& operator=(const PackageLoader&) = delete;

    // Appends the package to the pending list; starts nothing.
    void queuePackage(const PackageRef& package);
    // Wakes the background thread to load what is pending.
    void wake() { worker_.wake(); }
    // No further runs; the run in progress ends when it sees the manager stopping. Never waits.
    void requestStop() { worker_.requestStop(); }
    // requestStop, then joins the thread.
    void stop() { worker_.stop(); }
    // Loads the packages on the calling thread; `helped`: with reader threads of lowered priority
    // beside it for a long list of classes.
    void loadPackages(const std::vector<PackageRef>& list, bool helped);
    // Queues every package of the manager that is not loaded yet; answers how many.
    std::size_t queueUnloadedPackages();
    // Reads the package's class "Object" when it has no class yet (java.lang).
    void preloadObjectClass(PackageInfo* package);

    // A nested class read from a class file joins its outer class, which is read first when needed
    // (keeping the reader's place); false when there is no outer class. `cls` becomes the class filed.
    static bool attachToOuterClass(antlr_improved::RefCount<ClassInfo>& cls, const String& name,
                                   PackageInfo& package, JarReader* reader);
    // Makes the archive entry of that name current; false when the archive has none.
    static bool seekClassEntry(JarReader& reader, const String& name);

    // Waits until no worker counts on the manager; false when timeoutMs ran out.
    bool waitForThreads(std::uint32_t timeoutMs);
    int getWorkerCount();
    void countWorker(int change);

private:
    void drainPendingPackages();
    // The packages to load from each archive, by its path.
    using ArchiveGroups = std::map<std::u16string, std::vector<PackageRef>>;

    // Reads the classes without the write lock and merges them into the model under it, batch by
    // batch, the archives one after the other. An archive that changed or failed while it was read
    // is read once more from scratch; when that fails too, its packages stay unloaded (said once).
    void loadArchivePackages(const ArchiveGroups& archiveGroups, bool helped);
    // One such run; the groups whose archive kept classes from being read go to `again`, unloaded.
    void loadArchivePackagesOnce(const ArchiveGroups& archiveGroups, bool helped, ArchiveGroups& again);
    void loadDirectoryPackage(const String& folder, PackageInfo& package);

    PackageManager& manager_;
    std::mutex mutex_;                    // the pending packages and the worker count
    std::condition_variable workersDone_; // the worker count came to 0
    std::vector<PackageRef> pendingPackages_;
    int workerCount_ = 0;
    // Last, so it is the first member destroyed: its thread uses everything above.
    PackageLoadWorker worker_;
};

} // namespace talvor
