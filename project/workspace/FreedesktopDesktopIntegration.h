#pragma once

#include "platform/FreedesktopAssociations.h"
#include "project/model/DesktopIntegration.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {
class Process;
}

// The desktop integration of a Linux desktop: per-user associations after the shared conventions;
// addresses open through xdg-open.
namespace talvor {

class FreedesktopDesktopIntegration : public DesktopIntegration {
public:
    // opener: the program given the address as its one argument (a bare name is looked up on PATH).
    explicit FreedesktopDesktopIntegration(platform::DesktopProgram program, std::string opener = "xdg-open");
    ~FreedesktopDesktopIntegration() override;

    bool associate(const std::string& extension, const std::string& documentTypeId,
                   const std::string& typeName, bool productIcon, std::string* error) override;
    bool unassociate(const std::string& extension, const std::string& documentTypeId) override;
    // Any type of the extension whose default is our program counts, whatever id registered it.
    bool isAssociated(const std::string& extension, const std::string& documentTypeIdPrefix) override;

    // Starts the opener with the address as one argument, never through a shell. An address that
    // could read as an option, or holds a control character, is refused.
    bool openUrl(const std::string& url, std::string* error) override;

    platform::FreedesktopAssociations& associations() { return associations_; }

private:
    platform::FreedesktopAssociations associations_;
    std::string opener_;
    // Openers started and not yet reaped; a browser started by one may outlive it.
    std::mutex openersMutex_;
    std::vector<std::unique_ptr<platform::Process>> openers_;
};

} // namespace talvor
