#pragma once

#include <filesystem>
#include <string>

// The bundled sample workspace: copied once from the program's data folder into the user's folder,
// where the user may change it. An existing copy is never overwritten.
namespace talvor {

class SampleInstaller {
public:
    struct Result {
        std::string workspace; // the copy's ".cws"; empty when there is none
        std::string error;     // why, when there is none
        bool copied = false;   // made by this call
    };

    // Copies `source` (a folder holding one ".cws") to `targetRoot`/<its name> unless that exists.
    // The copy is made under a temporary name and renamed when complete, so a failed copy leaves
    // nothing half made.
    static Result install(const std::filesystem::path& source, const std::filesystem::path& targetRoot);

private:
    static std::string findWorkspace(const std::filesystem::path& folder);
};

} // namespace talvor
