#pragma once

#include <string>

// The help: one HTML page per topic in the data folder's "help", opened in the user's browser.
namespace talvor {

inline constexpr const char* kWelcomeTopic = "Welcome.html";

// "file://" and the page's path (percent-encoded) for the topic; an empty topic, or one whose page
// is missing, gives the welcome page.
std::string helpTopicUrl(const std::string& dataFolder, const std::string& topic);

} // namespace talvor
