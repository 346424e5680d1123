#include "ui/HelpTopics.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace talvor {

namespace {

std::string fileUrl(const std::string& path) {
    std::string url = "file://";
    for (unsigned char c : path) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            url += escaped;
        }
    }
    return url;
}

} // namespace

std::string helpTopicUrl(const std::string& dataFolder, const std::string& topic) {
    std::string folder = dataFolder + "/help/";
    std::error_code error;
    // A topic names a page of the folder, never a path out of it.
    bool usable = !topic.empty() && topic.find('/') == std::string::npos && topic != "." && topic != ".." &&
                  std::filesystem::is_regular_file(folder + topic, error);
    return fileUrl(folder + (usable ? topic : kWelcomeTopic));
}

} // namespace talvor
