#include "classpath/ArchiveFailureLog.h"

#include "core/ResourceStrings.h"
#include "core/UserReporter.h"
#include "resources/StringTable.h"

#include <map>
#include <mutex>

namespace talvor {

namespace {

std::mutex notesMutex;
std::map<std::string, std::string>& notes() {
    static std::map<std::string, std::string> told;
    return told;
}

void tell(const std::string& path, const std::string& note) {
    {
        const std::lock_guard<std::mutex> guard(notesMutex);
        notes()[path] = note;
    }
    reportToUser(ReportKind::Notice, note);
}

} // namespace

std::string ArchiveFailureLog::toldNote(const std::string& path) {
    const std::lock_guard<std::mutex> guard(notesMutex);
    const auto at = notes().find(path);
    return at != notes().end() ? at->second : std::string();
}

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

bool ArchiveFailureLog::report(const std::string& path, const ArchiveIdentity& version,
                               const std::string& reason) {
    if (!firstFailure(path, version))
        return false;
    tell(path, formatResourceString(resources::IDS_ARCHIVE_UNREADABLE, {path, reason}));
    return true;
}

void ArchiveFailureLog::reportMissing(const std::string& path) {
    // No file, no identity: told again only after the path held an archive that failed.
    if (firstFailure(path, ArchiveIdentity{}))
        tell(path, formatResourceString(resources::IDS_CLASSPATH_ENTRY_MISSING, {path}));
}

} // namespace talvor
