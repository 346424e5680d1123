#include "ui/DataFolder.h"

#include "core/PathUtils.h"

#include <filesystem>
#include <system_error>

namespace talvor {

std::string dataFolderFor(const std::string& executableFolder) {
    std::error_code error;
    std::string beside = executableFolder + "/data";
    if (std::filesystem::is_directory(beside, error))
        return beside;
    std::filesystem::path installed =
        std::filesystem::path(executableFolder).parent_path() / "share" / "talvor" / "data";
    if (std::filesystem::is_directory(installed, error))
        return installed.string();
    // Neither exists: the folder beside the executable names what is missing in messages.
    return beside;
}

std::string dataFolder() {
    return dataFolderFor(getModuleFolder());
}

} // namespace talvor
