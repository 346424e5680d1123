#pragma once

#include "platform/FreedesktopDesktopIntegration.h"
#include "project/model/DesktopIntegration.h"

#include <string>

// The model's desktop port over the platform's freedesktop integration: associations by extension
// (the document type ids are ours, the desktop knows only its types), the opener and the trash.
namespace talvor {

class PlatformDesktopIntegration : public DesktopIntegration {
public:
    // opener: the program given the address as its one argument (a bare name is looked up on PATH).
    explicit PlatformDesktopIntegration(platform::DesktopProgram program, std::string opener = "xdg-open");

    bool associate(const std::string& extension, const std::string& documentTypeId,
                   const std::string& typeName, bool productIcon, std::string* error) override;
    // A failure is logged: the callers take associations back on the way out and have no one to tell.
    bool unassociate(const std::string& extension, const std::string& documentTypeId) override;
    // Any type of the extension whose default is our program counts, whatever id registered it.
    bool isAssociated(const std::string& extension, const std::string& documentTypeIdPrefix) override;
    std::string fileTypeOf(const std::string& extension) override;
    bool openUrl(const std::string& url, std::string* error) override;
    bool moveToTrash(const std::string& path, std::string* error) override;

    platform::FreedesktopAssociations& associations() { return desktop_.associations(); }

private:
    platform::FreedesktopDesktopIntegration desktop_;
};

} // namespace talvor
