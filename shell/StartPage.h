#pragma once

#include <string>
#include <string_view>
#include <vector>

// The start page: its HTML made from the template and the recent lists, and the "talvorp://"
// commands its links carry. Paths are HTML-escaped wherever the page shows them and
// percent-encoded in the links, so no file name can add markup or another command.
namespace talvor {

struct StartPageSettings {
    int maxRecentFiles = 4;
    int maxRecentWorkspaces = 4;
    bool showStartUpPage = true;
};

struct StartPageCommand {
    enum class Kind {
        None, // not ours, unknown, or a broken argument: nothing happens
        DoNotShowStartUpPage,
        ShowStartUpPage,
        FileOpenExisting,
        ProjectOpenExisting,
        FileNew,
        ProjectNew,
        OpenFile,
        OpenProject,
    };
    Kind kind = Kind::None;
    std::string argument; // the decoded path of OpenFile and OpenProject

    bool operator==(const StartPageCommand&) const = default;
};

class StartPage {
public:
    static constexpr std::string_view kScheme = "talvorp://";
    static constexpr std::size_t kNameLimit = 30;

    static std::string generateStartPage(const std::string& pageTemplate,
                                         const std::vector<std::string>& recentFiles,
                                         const std::vector<std::string>& recentWorkspaces,
                                         const StartPageSettings& settings);
    static StartPageCommand parseStartPageCommand(std::string_view url);
    // What a recent entry shows: the file name, a base name over 30 characters cut to 30 and "...".
    static std::string displayName(std::string_view path, bool shorten);
};

} // namespace talvor
