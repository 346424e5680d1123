#pragma once

#include "platform/FreedesktopAssociations.h"
#include "project/DesktopIntegration.h"

// The desktop integration of a Linux desktop: per-user associations after the shared conventions.
namespace talvor {

class FreedesktopDesktopIntegration : public DesktopIntegration {
public:
    explicit FreedesktopDesktopIntegration(platform::DesktopProgram program)
        : associations_(std::move(program)) {}

    bool associate(const std::string& extension, const std::string& documentTypeId,
                   const std::string& typeName, bool productIcon, std::string* error) override;
    bool unassociate(const std::string& extension, const std::string& documentTypeId) override;
    // Any type of the extension whose default is our program counts, whatever id registered it.
    bool isAssociated(const std::string& extension, const std::string& documentTypeIdPrefix) override;

    platform::FreedesktopAssociations& associations() { return associations_; }

private:
    platform::FreedesktopAssociations associations_;
};

} // namespace talvor
