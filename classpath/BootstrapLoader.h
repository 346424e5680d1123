#pragma once

#include "classpath/ClasspathEntries.h"
#include "classpath/PackageLoadWorker.h"

#include <atomic>
#include <mutex>
#include <string>

namespace talvor {

class PackageManager;

// Loads the default JDK's bootstrap class path into the database's core manager on a background
// thread whenever the path changes, and hands the rebuilt core packages to every registered
// manager. One load at a time; a change during a load makes the loader run once more.
class BootstrapLoader {
public:
    // The process's loader; built after the symbol database, so it is destroyed (and its thread
    // joined) before it.
    static BootstrapLoader& global();

    BootstrapLoader();
    BootstrapLoader(const BootstrapLoader&) = delete;
    BootstrapLoader& operator=(const BootstrapLoader&) = delete;
    ~BootstrapLoader();

    // Starts a load when the list differs from the current one (an entry per folder or archive:
    // "jre/lib/rt.jar" of an old JDK, every "jmods/*.jmod" of a newer one). From this call on, held
    // or not, no manager's core packages are ready until that load has ended.
    void setBootstrapClassPath(const PathList& paths);
    PathList getBootstrapClassPath();
    // While held, a changed path starts no load: the program's start holds the reading until its
    // window first shows, beside which it would compete for the machine. Nothing waits for the core
    // packages on the UI thread (parses wait on their own threads). release() starts what a change
    // asked for meanwhile.
    void hold();
    void release();
    // How many loads have begun since the process started.
    unsigned loadsStarted() const { return loadsStarted_.load(); }

    // No further loads; a load in progress ends at its next check. Never waits.
    void requestStop();
    // requestStop, then waits for the load in progress and joins the thread.
    void stop();

private:
    void markCorePackagesOutdated();
    void runBootstrapLoad();
    void loadBootstrapClasses(const PathList& paths, unsigned asked);
    // True while no path was asked for since the one numbered `asked`.
    bool isLastAsked(unsigned asked);

    std::mutex mutex_;
    PathList bootstrapClassPath_;
    bool held_ = false;
    bool pending_ = false;
    // Counts the paths asked for: a load ends ready only for the last one.
    unsigned asked_ = 0;
    std::atomic<unsigned> loadsStarted_{0};
    PackageLoadWorker worker_;
};

// The exit sequence of the package index: the database shuts down, the bootstrap loader and the
// core manager's workers are stopped and waited for (at most timeoutMs). False when a worker is
// still running then.
bool shutdownPackageIndex(unsigned timeoutMs);

// How long a program without a window (the developer tools, the tests) waits for a JDK's classes and
// the parses that read them: minutes for a whole JDK in a sanitizer build on a busy machine.
inline constexpr unsigned kBootstrapLoadTimeoutMs = 300000;

// Makes the class archives of the JDK at `home` (JDK discovery's layout) the bootstrap class path
// and waits, at most timeoutMs, until the core packages are ready and the loader's first packages
// (java.lang) are read. False for a folder without class archives or when the wait ran out.
bool loadBootstrapJdk(const std::string& home, unsigned timeoutMs);

} // namespace talvor
