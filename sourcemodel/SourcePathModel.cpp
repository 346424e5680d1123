/*
 * Loads the Java files below a list of folders into parsed models, kept by absolute path. All
 * paths are gathered first, so a bad folder ends the load before anything is parsed. Then each
 * file is parsed, and those with unresolved imports are parsed a second time. A file that fails to
 * parse is only reported, and the others go on.
 */
#include "sourcemodel/SourcePathModel.h"

#include "classpath/PackageManager.h"
#include "core/FileUtils.h"

#include <antlr/ANTLRException.hpp>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace talvor {

namespace {

namespace fs = std::filesystem;

// Runs one parse; a failure is told to `onFailure` and answers false.
template <typename Parse>
bool guardedParse(const std::string& path, const SourcePathModel::FileFailure& onFailure, Parse&& parse) {
    try {
        parse();
        return true;
    } catch (const antlr::ANTLRException& e) {
        if (onFailure)
            onFailure(path, e.toString());
    } catch (const std::exception& e) {
        if (onFailure)
            onFailure(path, e.what());
    }
    return false;
}

} // namespace

SourcePathModel::SourcePathModel(PackageManager& manager) : manager_(manager) {}

SourcePathModel::~SourcePathModel() {
    files_.clear();
}

// Splits at colons and drops empty parts: "a::b" gives a and b. The end is capped at the list's
// size when no colon is left, so the next start lies past it and ends the loop.
std::vector<std::string> SourcePathModel::splitList(const std::string& list) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        if (end > start)
            parts.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Makes the key of files_ for both load and find, so that "src/../A.java" and "A.java" meet. It
// works on the text alone and does not resolve links.
std::string SourcePathModel::absolutePath(const std::string& path) {
    return fs::absolute(path).lexically_normal().string();
}

bool SourcePathModel::load(const std::vector<std::string>& folders, int tabWidth, std::string& error,
                           const FileFailure& onFailure) {
    std::vector<std::string> paths;
    for (const std::string& folder : folders) {
        std::error_code failure;
        // A single .java file may stand in the list in place of a folder.
        if (fs::is_regular_file(folder, failure) && fs::path(folder).extension() == ".java") {
            paths.push_back(folder);
            continue;
        }
        if (!fs::is_directory(folder, failure)) {
            error = folder + ": not a folder";
            return false;
        }
        // Links to folders are not followed: a link cycle cannot make the walk endless.
        fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, failure);
        for (; !failure && walk != fs::recursive_directory_iterator(); walk.increment(failure)) {
            if (walk->path().extension() == ".java" && walk->is_regular_file(failure))
                paths.push_back(walk->path().string());
        }
        if (failure) {
            error = folder + ": " + failure.message();
            return false;
        }
    }
    // Sorting makes the parse order independent of the order in which the file system lists its
    // entries.
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        FileRef file(new JavaSourceFile());
        file->setPackageManager(&manager_);
        file->setPath(String(absolutePath(path)));
        if (guardedParse(path, onFailure, [&] { file->parseFile(tabWidth, nullptr, 0); }))
            files_[absolutePath(path)] = file;
    }
    // Named, not a structured binding: some compilers cannot capture those in the lambda below.
    for (const auto& entry : files_) {
        const std::string& path = entry.first;
        const FileRef& file = entry.second;
        // By now the first pass has gone through every file, so an import may resolve that named a
        // class from a file parsed later.
        if (file->unresolvedImports.empty())
            continue;
        std::string bytes;
        std::string readError;
        if (!talvor::readRegularFile(path, bytes, &readError)) {
            if (onFailure)
                onFailure(path, readError);
            continue;
        }
        std::istringstream in(std::move(bytes));
        guardedParse(path, onFailure, [&] {
            file->parseStream(in, fs::path(path).filename().string(), tabWidth, nullptr, 0, 0);
        });
    }
    // True means that the folders could be read; single files may still have failed.
    return true;
}

SourcePathModel::FileRef SourcePathModel::find(const std::string& path) const {
    const auto found = files_.find(absolutePath(path));
    return found != files_.end() ? found->second : FileRef();
}

} // namespace talvor
