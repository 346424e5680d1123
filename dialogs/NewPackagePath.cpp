/*
 * Turns a package name into folders below a source root, makes them, and lists them in the
 * project. folderFor only computes and checks the path; create builds on it and touches the disk.
 * addItems belongs after the file is written and goes from the root down to it.
 */
#include "dialogs/NewPackagePath.h"

#include "dialogs/JavaNames.h"
#include "project/model/AdmFolder.h"
#include "project/workspace/CZemitDirectoryChangeHandler.h"
#include "resources/StringTable.h"

namespace talvor {

const char* NewPackagePath::defaultPackageText() {
    return resources::findBuiltinString(resources::IDS_DEFAULT_PACKAGE);
}

std::vector<std::string> NewPackagePath::parts(const std::string& packageName) {
    std::vector<std::string> result;
    std::size_t start = 0;
    // An empty name has no parts. The comparison includes the end, so a trailing dot yields an
    // empty last part: "a." gives "a" and "".
    while (start <= packageName.size() && !packageName.empty()) {
        const std::size_t dot = packageName.find('.', start);
        result.push_back(
            packageName.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return result;
}

bool NewPackagePath::folderFor(const std::filesystem::path& root, const std::string& packageText,
                               std::filesystem::path& folder, std::string* error) {
    // Both an empty text and the default package's label stand for the root itself; the label
    // would otherwise be judged as a package name.
    if (packageText.empty() || packageText == defaultPackageText()) {
        folder = root;
        return true;
    }
    if (!JavaNames::isPackageName(packageText)) {
        if (error != nullptr)
            *error = "\"" + packageText + "\" is not a package name (identifiers joined by \".\")";
        return false;
    }
    folder = root;
    // The check above matters here: a part that began with "/" would replace the path, and ".."
    // would leave the root.
    for (const std::string& part : parts(packageText))
        folder /= part;
    return true;
}

bool NewPackagePath::create(const std::filesystem::path& root, const std::string& packageText,
                            std::filesystem::path& folder, std::string* error) {
    if (!folderFor(root, packageText, folder, error))
        return false;
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    // The error code decides, not the return value, which is also false when the folder was there
    // already.
    if (failure || !std::filesystem::is_directory(folder)) {
        if (error != nullptr)
            *error = "cannot create the folder " + folder.string() + ": " +
                     (failure ? failure.message() : std::string("a file has that name"));
        return false;
    }
    return true;
}

void NewPackagePath::addItems(AdmFolder& sourceRoot, const std::filesystem::path& path) {
    const std::filesystem::path root = sourceRoot.getPath();
    std::filesystem::path step = root;
    // For root "/p/src" and "/p/src/a/C.java" the steps are "/p/src/a", then "/p/src/a/C.java", so
    // a folder is handled before its content. The root itself gives "." and a path outside begins
    // with "..", and neither adds anything.
    for (const std::filesystem::path& part : path.lexically_relative(root)) {
        if (part == "." || part == "..")
            return;
        step /= part;
        addProjectItemForPath(sourceRoot, step.string());
    }
}

} // namespace talvor
