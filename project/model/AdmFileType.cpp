/*
 * Holds a named group of extensions as a semicolon-separated text and as the list parsed from it,
 * and registers them with the desktop one by one. The list, not the text, drives the bulk calls
 * and the association state, so the text counts only once it has been parsed. The single-extension
 * methods pass the work on to DesktopIntegration; the bulk ones are built on them.
 */
#include "project/model/AdmFileType.h"

#include "project/model/DesktopIntegration.h"

namespace talvor {

AdmFileType::AdmFileType(const std::string& name, const std::string& extensions) : name_(name) {
    setExtensions(extensions);
}

void AdmFileType::setExtensions(const std::string& extensions) {
    extensions_ = extensions;
    parseExtensions();
}

void AdmFileType::parseExtensions() {
    // Extensions added through addExtension live only in the list, so a new parse drops them.
    list_.clear();
    std::size_t start = 0;
    // For "html;htm" the passes take 0 to 4 and 5 to 8, then start is 9 and the loop ends. Pieces
    // are not trimmed: a blank after ';' stays in the extension.
    while (start <= extensions_.size()) {
        std::size_t end = extensions_.find(';', start);
        if (end == std::string::npos)
            end = extensions_.size();
        if (end > start)
            list_.push_back(extensions_.substr(start, end - start));
        start = end + 1;
    }
}

std::string AdmFileType::documentTypeId(const std::string& extension) {
    return std::string(kDocumentTypePrefix) + "." + extension;
}

bool AdmFileType::isProductType() const {
    return name_.starts_with("TALVOR");
}

bool AdmFileType::associate(const std::string& extension, DesktopIntegration& desktop,
                            std::string* error) const {
    return desktop.associate(extension, documentTypeId(extension), name_, isProductType(), error);
}

bool AdmFileType::unassociate(const std::string& extension, DesktopIntegration& desktop) const {
    // Nothing to remove counts as success, matching isAssociated, which answers false for the
    // empty extension.
    if (extension.empty())
        return true;
    return desktop.unassociate(extension, documentTypeId(extension));
}

bool AdmFileType::isAssociated(const std::string& extension, DesktopIntegration& desktop) const {
    if (extension.empty())
        return false;
    return desktop.isAssociated(extension, kDocumentTypePrefix);
}

bool AdmFileType::associateAll(DesktopIntegration& desktop, std::string* error) const {
    for (const std::string& extension : list_) {
        // A failure leaves the earlier extensions associated; a repeated call skips them and goes
        // on from there.
        if (!isAssociated(extension, desktop) && !associate(extension, desktop, error))
            return false;
    }
    return true;
}

bool AdmFileType::unassociateAll(DesktopIntegration& desktop) const {
    for (const std::string& extension : list_) {
        if (isAssociated(extension, desktop) && !unassociate(extension, desktop))
            return false;
    }
    return true;
}

int AdmFileType::getAssociationState(DesktopIntegration& desktop) const {
    std::size_t associated = 0;
    for (const std::string& extension : list_) {
        if (isAssociated(extension, desktop))
            ++associated;
    }
    if (associated == 0)
        return 0;
    // With "html;htm" and only htm associated, 1 of 2 gives state 2.
    return associated == list_.size() ? 1 : 2;
}

} // namespace talvor
