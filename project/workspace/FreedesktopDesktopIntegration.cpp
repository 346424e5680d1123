/*
 * Passes association requests on to the per-user associations and starts a separate opener process
 * for an address. Started openers are held in a list under a mutex; a later successful start drops
 * those that have ended, and destruction waits briefly for the rest. Failure is returned as false,
 * with the reason in the caller's error string or, for unassociate, in the log.
 */
#include "project/workspace/FreedesktopDesktopIntegration.h"

#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "platform/Process.h"

#include <algorithm>

namespace talvor {

FreedesktopDesktopIntegration::FreedesktopDesktopIntegration(platform::DesktopProgram program,
                                                             std::string opener)
    : associations_(std::move(program)), opener_(std::move(opener)) {}

// An opener gets a moment to hand the address on; one that still runs then ends with the program.
FreedesktopDesktopIntegration::~FreedesktopDesktopIntegration() {
    std::lock_guard lock(openersMutex_);
    for (auto& opener : openers_) {
        if (opener->isRunning())
            opener->wait(1000);
    }
}

bool FreedesktopDesktopIntegration::openUrl(const std::string& url, std::string* error) {
    // Takes unsigned char so that UTF-8 bytes pass: 0xC3 held in a signed char would be -61, below
    // 0x20, and count as a control character.
    const auto control = [](unsigned char c) { return c < 0x20 || c == 0x7f; };
    if (url.empty() || url.front() == '-' || std::any_of(url.begin(), url.end(), control)) {
        if (error != nullptr)
            *error = "not an address to open: " + url;
        return false;
    }
    auto opener = std::make_unique<platform::Process>();
    platform::Process::Options options;
    options.argv = {opener_, url};
    options.captureOutput = false;
    if (!opener->start(options)) {
        if (error != nullptr)
            *error = opener_ + ": " + opener->errorText();
        return false;
    }
    std::lock_guard lock(openersMutex_);
    // Ended openers go before the new one joins, so the list does not grow with every address
    // opened.
    std::erase_if(openers_, [](const auto& held) { return !held->isRunning(); });
    openers_.push_back(std::move(opener));
    return true;
}

// The document type id plays no part here; unassociate uses it only for its log line.
bool FreedesktopDesktopIntegration::associate(const std::string& extension, const std::string& documentTypeId,
                                              const std::string& typeName, bool productIcon,
                                              std::string* error) {
    return associations_.associate(extension, typeName, productIcon, error);
}

bool FreedesktopDesktopIntegration::unassociate(const std::string& extension,
                                                const std::string& documentTypeId) {
    std::string error;
    if (associations_.unassociate(extension, &error))
        return true;
    TLOG_WARNING(logcat::Unspecified,
                 "cannot take back the association of " << documentTypeId << ": " << error);
    return false;
}

bool FreedesktopDesktopIntegration::isAssociated(const std::string& extension, const std::string&) {
    return associations_.isAssociated(extension);
}

} // namespace talvor
