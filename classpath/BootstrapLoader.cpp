#include "classpath/BootstrapLoader.h"

#include "classpath/PackageInfo.h"
#include "classpath/PackageManager.h"
#include "core/JdkDiscovery.h"
#include "core/LogLine.h"
#include "platform/SingleLock.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/SymbolsLockState.h"

#include <optional>

namespace talvor {

namespace {

SymbolsLockState& lockState() {
    return SymbolsLockState::global();
}

// Takes the core packages out of every registered manager that shows them.
void removeCorePackagesFromManagers(const PackageManager& coreManager) {
    platform::SingleLock writing(lockState().writeMutex, true);
    if (!writing.isLocked())
        return;
    const std::size_t count =
        SymbolsDatabase::global().forEachPackageManager([&coreManager](PackageLayer& layer) {
            auto& manager = dynamic_cast<PackageManager&>(layer);
            if (manager.hasCorePackages())
                manager.removeCorePackages(coreManager);
        });
    TLOG_INFO(talvor::logcat::AuxiliaryCoreLogic,
              "removeCorePackagesFromManagers() - " << count << " managers");
}

void addCorePackagesToManagers() {
    platform::SingleLock writing(lockState().writeMutex, true);
    if (!writing.isLocked())
        return;
    const std::size_t count =
        SymbolsDatabase::global().forEachPackageManager([](PackageLayer& layer) { layer.addCorePackages(); });
    TLOG_INFO(talvor::logcat::AuxiliaryCoreLogic, "addCorePackagesToManagers() - " << count << " managers");
}

std::string firstPathText(const PathList& paths) {
    return paths.empty() ? std::string("(null) ") : String(paths.front()).toStdString();
}

} // namespace

BootstrapLoader& BootstrapLoader::global() {
    SymbolsDatabase::global();
    static BootstrapLoader loader;
    return loader;
}

BootstrapLoader::BootstrapLoader()
    : worker_([this] { runBootstrapLoad(); }, [] { PackageManager::core().countWorker(1); },
              [] { PackageManager::core().countWorker(-1); }) {
    PackageManager::core();
}

BootstrapLoader::~BootstrapLoader() {
    stop();
}

void BootstrapLoader::setBootstrapClassPath(const PathList& paths) {
    bool held = false;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        if (paths == bootstrapClassPath_)
            return;
        bootstrapClassPath_ = paths;
        ++asked_;
        held = held_;
        if (held)
            pending_ = true;
    }
    if (PackageManager::core().isStopping())
        return;
    markCorePackagesOutdated();
    if (!held)
        worker_.wake();
}

void BootstrapLoader::markCorePackagesOutdated() {
    // From here until the load's end no manager is ready, so parses and requests wait for the JDK
    // asked for instead of resolving against an index still empty (the first load, held until the
    // window shows) or of the JDK before.
    SymbolsDatabase::global().bootstrapLoadAsked();
    PackageManager::core().getCorePackagesReady().reset();
}

void BootstrapLoader::hold() {
    std::lock_guard<std::mutex> guard(mutex_);
    held_ = true;
}

void BootstrapLoader::release() {
    {
        std::lock_guard<std::mutex> guard(mutex_);
        held_ = false;
        if (!pending_)
            return;
        pending_ = false;
    }
    if (!PackageManager::core().isStopping())
        worker_.wake();
}

PathList BootstrapLoader::getBootstrapClassPath() {
    std::lock_guard<std::mutex> guard(mutex_);
    return bootstrapClassPath_;
}

void BootstrapLoader::requestStop() {
    worker_.requestStop();
}

void BootstrapLoader::stop() {
    worker_.stop();
}

void BootstrapLoader::runBootstrapLoad() {
    PathList paths;
    unsigned asked = 0;
    {
        // Waits for the batch in progress, so the load starts from a settled model.
        platform::SingleLock serializing(lockState().serializeSemaphore, true);
        if (!serializing.isLocked())
            return;
        std::lock_guard<std::mutex> guard(mutex_);
        paths = bootstrapClassPath_;
        asked = asked_;
    }
    loadBootstrapClasses(paths, asked);
}

bool BootstrapLoader::isLastAsked(unsigned asked) {
    std::lock_guard<std::mutex> guard(mutex_);
    return asked == asked_;
}

void BootstrapLoader::loadBootstrapClasses(const PathList& paths, unsigned asked) {
    PackageManager& core = PackageManager::core();
    SymbolsDatabase& database = SymbolsDatabase::global();
    if (core.isStopping())
        return;
    ++loadsStarted_;
    const std::string first = firstPathText(paths);
    TLOG_INFO(talvor::logcat::AuxiliaryCoreLogic, "Loading bootstrap classes from path " << first << "...");
    database.setBootstrapLoading(true);
    core.getCorePackagesReady().reset();
    removeCorePackagesFromManagers(core);
    database.forgetJavaLangPackage();

    core.cacheJars(true, paths);
    core.applyClasspath(paths, PackageManager::kClasspathList);

    // Another path asked for meanwhile (another JDK chosen, held or not): this load's classes are
    // not those to answer from, and no manager is ready until the load of that path has ended.
    if (!isLastAsked(asked)) {
        TLOG_INFO(talvor::logcat::AuxiliaryCoreLogic,
                  "Loading bootstrap classes from path " << first << "... superseded");
        return;
    }
    database.setBootstrapLoading(false);
    core.getCorePackagesReady().set();
    addCorePackagesToManagers();
    // A change between the check and the hand-over: its own marking may have come first.
    if (!isLastAsked(asked)) {
        markCorePackagesOutdated();
        return;
    }
    TLOG_INFO(talvor::logcat::AuxiliaryCoreLogic,
              "Loading bootstrap classes from path " << first << "... done");

    const PackageManager::PackageRef javaLang(database.getJavaLangPackage());
    if (javaLang && !javaLang->isLoaded() && !core.isStopping())
        core.loadPackageNow(javaLang);
}

bool shutdownPackageIndex(unsigned timeoutMs) {
    BootstrapLoader& loader = BootstrapLoader::global();
    SymbolsDatabase::global().shutdown(); // the core manager stops, and every lock request fails from now on
    loader.requestStop();
    PackageManager& core = PackageManager::core();
    if (!core.waitForThreads(timeoutMs))
        return false;
    // Both threads have finished their work: these joins are immediate.
    loader.stop();
    core.joinWorkers();
    return true;
}

bool loadBootstrapJdk(const std::string& home, unsigned timeoutMs) {
    const std::optional<talvor::JdkLayout> layout = talvor::describeJdkHome(home);
    if (!layout || layout->classArchives.empty())
        return false;
    PathList paths;
    for (const std::string& archive : layout->classArchives)
        paths.push_back(String(archive).value());
    BootstrapLoader::global().setBootstrapClassPath(paths);
    PackageManager& core = PackageManager::core();
    return core.getCorePackagesReady().wait(timeoutMs) && core.waitForThreads(timeoutMs);
}

} // namespace talvor
