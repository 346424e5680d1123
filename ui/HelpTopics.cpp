#include "ui/HelpTopics.h"

#include "core/PathUtils.h"

#include <filesystem>
#include <system_error>

namespace talvor {

std::string helpTopicUrl(const std::string& dataFolder, const std::string& topic) {
    std::string folder = dataFolder + "/help/";
    std::error_code error;
    // A topic names a page of the folder, never a path out of it.
    bool usable = !topic.empty() && topic.find('/') == std::string::npos && topic != "." && topic != ".." &&
                  std::filesystem::is_regular_file(folder + topic, error);
    return fileUrlOfPath(folder + (usable ? topic : kWelcomeTopic));
}

} // namespace talvor
