/*
 * Answers the model's desktop calls by passing each one to a single freedesktop object, built from
 * the program and the opener. Extensions are the key to every association; the model's document
 * type ids go no further than this class.
 */
#include "project/workspace/PlatformDesktopIntegration.h"

#include "core/LogCategory.h"
#include "core/LogLine.h"

namespace talvor {

PlatformDesktopIntegration::PlatformDesktopIntegration(platform::DesktopProgram program, std::string opener)
    : desktop_(std::move(program), std::move(opener)) {}

bool PlatformDesktopIntegration::associate(const std::string& extension, const std::string&,
                                           const std::string& typeName, bool productIcon,
                                           std::string* error) {
    // The unnamed id is dropped here, so two document types sharing an extension also share its
    // one association.
    return desktop_.associations().associate(extension, typeName, productIcon, error);
}

bool PlatformDesktopIntegration::unassociate(const std::string& extension,
                                             const std::string& documentTypeId) {
    std::string error;
    if (desktop_.associations().unassociate(extension, &error))
        return true;
    // The type id serves only this line: the association itself was looked up by extension, and
    // the bool answer cannot carry the error text.
    TLOG_WARNING(logcat::Unspecified,
                 "cannot take back the association of " << documentTypeId << ": " << error);
    return false;
}

bool PlatformDesktopIntegration::isAssociated(const std::string& extension, const std::string&) {
    return desktop_.associations().isAssociated(extension);
}

std::string PlatformDesktopIntegration::fileTypeOf(const std::string& extension) {
    return desktop_.associations().mimeTypeOf(extension);
}

bool PlatformDesktopIntegration::openUrl(const std::string& url, std::string* error) {
    return desktop_.openUrl(url, error);
}

bool PlatformDesktopIntegration::moveToTrash(const std::string& path, std::string* error) {
    return desktop_.moveToTrash(path, error);
}

} // namespace talvor
