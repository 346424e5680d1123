/*
 * Forwards file associations to the per-user store by extension alone. The document type id plays
 * no part in the result; it serves just the warning logged when an association cannot be taken
 * back.
 */
#include "project/FreedesktopDesktopIntegration.h"

#include "core/LogCategory.h"
#include "core/LogLine.h"

namespace talvor {

bool FreedesktopDesktopIntegration::associate(const std::string& extension, const std::string& documentTypeId,
                                              const std::string& typeName, bool productIcon,
                                              std::string* error) {
    return associations_.associate(extension, typeName, productIcon, error);
}

bool FreedesktopDesktopIntegration::unassociate(const std::string& extension,
                                                const std::string& documentTypeId) {
    // This override has no error parameter, so the store's reason goes to the log and the caller
    // sees just false.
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
