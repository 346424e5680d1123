#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace talvor {

class AdmFolder;

// Where a package lives below a source root: one folder per part of its name. A name that is not a
// package name ("../x", "a..b", "a/b", blanks) gives no folder at all, so a typo can never make a
// folder outside the root or a "last valid" part of it.
class NewPackagePath {
public:
    // The text the package lists show for the unnamed package.
    static const char* defaultPackageText();

    // root/com/acme/util for "com.acme.util"; the root itself for "" and the default package's text.
    // False with a message in `error` for anything else.
    static bool folderFor(const std::filesystem::path& root, const std::string& packageText,
                          std::filesystem::path& folder, std::string* error);
    // The package's folder with every missing parent; false with a message when the name is refused
    // or the folders cannot be made.
    static bool create(const std::filesystem::path& root, const std::string& packageText,
                       std::filesystem::path& folder, std::string* error);
    // Adds the items of a path made below the source root, each new folder on the way first; the
    // folder watcher's later reports find them there and add nothing.
    static void addItems(AdmFolder& sourceRoot, const std::filesystem::path& path);
    // The dotted parts of a valid package name.
    static std::vector<std::string> parts(const std::string& packageName);
};

} // namespace talvor
