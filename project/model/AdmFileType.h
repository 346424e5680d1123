#pragma once

#include <string>
#include <vector>

// A named group of file extensions the program opens ("HTML Page": "html;htm"), and its desktop
// association.
namespace talvor {

class DesktopIntegration;

class AdmFileType {
public:
    // The document type id of the program's files of an extension.
    static constexpr const char* kDocumentTypePrefix = "TALVOR.Document";

    AdmFileType() = default;
    AdmFileType(const std::string& name, const std::string& extensions);

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getExtensions() const { return extensions_; }
    // Sets the text and parses it into the list.
    void setExtensions(const std::string& extensions);
    const std::vector<std::string>& getExtensionList() const { return list_; }
    void addExtension(const std::string& extension) { list_.push_back(extension); }
    // The list from the text: pieces between ';', empty ones skipped.
    void parseExtensions();

    // "TALVOR.Document." + the extension as stored.
    static std::string documentTypeId(const std::string& extension);
    // The program's own document types (names starting with "TALVOR") get its document icon.
    bool isProductType() const;

    bool associate(const std::string& extension, DesktopIntegration& desktop, std::string* error) const;
    bool unassociate(const std::string& extension, DesktopIntegration& desktop) const;
    bool isAssociated(const std::string& extension, DesktopIntegration& desktop) const;
    // Each extension not yet associated; the first failure ends with false.
    bool associateAll(DesktopIntegration& desktop, std::string* error) const;
    // Each associated extension; the first failure ends with false.
    bool unassociateAll(DesktopIntegration& desktop) const;
    // 0 none associated (also for no extensions), 1 all, 2 some.
    int getAssociationState(DesktopIntegration& desktop) const;

private:
    std::string name_;
    std::string extensions_;
    std::vector<std::string> list_;
};

} // namespace talvor
