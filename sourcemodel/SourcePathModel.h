#pragma once

#include "core/RefCount.h"
#include "sourcemodel/JavaSourceFile.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace talvor {

class PackageManager;

// The Java sources of a project's source folders, each parsed once into the project's package
// index, so that a request on one file sees the classes of the others. Package folders follow the
// source-root layout; each file's package is the one it declares.
class SourcePathModel {
public:
    using FileRef = antlr_improved::RefCount<JavaSourceFile>;
    // Told of each file that could not be parsed: its path and the reason.
    using FileFailure = std::function<void(const std::string& path, const std::string& message)>;

    explicit SourcePathModel(PackageManager& manager);
    // Releases the files before the index they are filed in can go.
    ~SourcePathModel();
    SourcePathModel(const SourcePathModel&) = delete;
    SourcePathModel& operator=(const SourcePathModel&) = delete;

    // "a:b:c" as its non-empty parts.
    static std::vector<std::string> splitList(const std::string& list);

    // Parses every .java file below the folders (a .java file may be named directly). Answers false
    // with `error` set when a folder cannot be listed; a file that cannot be parsed is reported to
    // `onFailure` and left out. Imports of classes whose files came later resolve on a second parse.
    bool load(const std::vector<std::string>& folders, int tabWidth, std::string& error,
              const FileFailure& onFailure);
    // The model of the file at `path` (any spelling of it), or empty when it is not a source here.
    FileRef find(const std::string& path) const;
    // By absolute path.
    const std::map<std::string, FileRef>& files() const { return files_; }

    static std::string absolutePath(const std::string& path);

private:
    PackageManager& manager_;
    std::map<std::string, FileRef> files_;
};

} // namespace talvor
