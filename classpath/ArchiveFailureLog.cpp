#include "classpath/ArchiveFailureLog.h"

#include <map>
#include <mutex>

namespace talvor {

bool ArchiveFailureLog::firstFailure(const std::string& path, const ArchiveIdentity& version) {
    static std::mutex mutex;
    // One version per archive: a rebuilt archive that fails is reported again.
    static std::map<std::string, ArchiveIdentity> reported;
    const std::lock_guard<std::mutex> guard(mutex);
    const auto [at, added] = reported.try_emplace(path, version);
    if (added)
        return true;
    if (at->second == version)
        return false;
    at->second = version;
    return true;
}

} // namespace talvor
