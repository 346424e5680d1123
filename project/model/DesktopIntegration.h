#pragma once

#include "platform/FreedesktopTrash.h"

#include <string>

// The desktop's file associations (which program opens files of an extension), its trash, and the
// program it opens addresses with. The freedesktop backend lives in platform/, behind
// PlatformDesktopIntegration; tests fake it.
namespace talvor {

class DesktopIntegration {
public:
    virtual ~DesktopIntegration() = default;

    // Registers the program for the extension under the document type id; productIcon chooses the
    // program's own document icon. False with a reason for the user when it failed.
    virtual bool associate(const std::string& extension, const std::string& documentTypeId,
                           const std::string& typeName, bool productIcon, std::string* error) = 0;
    // Removes the registration of the document type id for the extension.
    virtual bool unassociate(const std::string& extension, const std::string& documentTypeId) = 0;
    // Whether the extension is registered to a document type id starting with the prefix.
    virtual bool isAssociated(const std::string& extension, const std::string& documentTypeIdPrefix) = 0;
    // The desktop's type of the extension's files (several extensions may share one); empty where
    // the desktop has no such notion or no type.
    virtual std::string fileTypeOf(const std::string&) { return {}; }
    // Hands the address to the desktop's opener (the user's browser for http); false with the reason
    // when no opener could be started. The opener's own failures show on the desktop, not here.
    virtual bool openUrl(const std::string& url, std::string* error) = 0;
    // Moves the file or folder to the desktop's trash; false with the reason when it stays.
    virtual bool moveToTrash(const std::string& path, std::string* error) {
        return platform::FreedesktopTrash().trash(path, error);
    }
};

} // namespace talvor
