#pragma once

// Real Java for the tests of commands that change code: JUnit 4's sources from shared/corpora beside
// the checkout, their files, and what javac says about a tree of them.

#include "support/ProgramRun.h"
#include "support/TemporaryFolder.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace talvor {

namespace testsupport {

// Debian's hamcrest (libhamcrest-java), which JUnit 4's main sources compile against.
inline const char* const kHamcrestJar = "/usr/share/java/hamcrest.jar";

// The JUnit 4 corpus in shared/corpora beside the checkout (or beside a folder above it, as for a
// worktree); empty when there is none.
inline std::string junitCorpusArchive(const std::filesystem::path& sourceDir) {
    std::filesystem::path folder = sourceDir;
    for (int up = 0; up < 3; ++up) {
        folder = folder.parent_path();
        const std::filesystem::path candidate = folder / "shared" / "corpora" / "junit4-71c33ce.tar.xz";
        if (std::filesystem::exists(candidate))
            return candidate.string();
    }
    return "";
}

// Unpacks the corpus into `folder`; answers the folder of JUnit's main sources.
inline std::filesystem::path unpackJunitMainSources(const std::string& archive,
                                                    const std::filesystem::path& folder) {
    const ProgramRun unpack = runProgram({"tar", "xJf", archive, "-C", folder.string()}, 120000);
    EXPECT_TRUE(unpack.succeeded()) << unpack.errors;
    return folder / "junit4" / "src" / "main" / "java";
}

inline std::vector<std::string> javaFilesBelow(const std::filesystem::path& root) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".java")
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// javac's errors over the tree (with further `options`) as "relative/File.java: message" (no line: the
// commands move lines).
inline std::multiset<std::string> javacErrors(const std::filesystem::path& root,
                                              const std::filesystem::path& classes,
                                              const std::string& classPath,
                                              const std::vector<std::string>& options = {}) {
    std::filesystem::create_directories(classes);
    std::vector<std::string> argv{"javac", "-nowarn", "-encoding",      "UTF-8", "-Xmaxerrs",
                                  "10000", "-d",      classes.string(), "-cp",   classPath};
    argv.insert(argv.end(), options.begin(), options.end());
    for (const std::string& file : javaFilesBelow(root))
        argv.push_back(file);
    const ProgramRun run = runProgram(argv, 600000);
    std::multiset<std::string> errors;
    // "path/File.java:LINE: error: message"
    for (const std::string& line : linesOf(run.output + run.errors)) {
        const std::size_t file = line.find(".java:");
        const std::size_t error = line.find(": error: ");
        if (file == std::string::npos || error == std::string::npos || error < file)
            continue;
        const std::string path = line.substr(0, file + 5);
        errors.insert(std::filesystem::relative(path, root).string() + ": " + line.substr(error + 9));
    }
    if (errors.empty()) {
        EXPECT_TRUE(run.succeeded()) << run.errors;
    }
    return errors;
}

// JUnit's main sources unpacked into a temporary folder, with javac's errors over the untouched tree, for
// the tests of a command applied to every file: copies with each file changed compile as the tree did.
class JunitMainSources {
public:
    // `available` false (with a failure) when the corpus or hamcrest is missing or does not unpack.
    explicit JunitMainSources(const std::filesystem::path& sourceDir) {
        const std::string archive = junitCorpusArchive(sourceDir);
        if (archive.empty() || !std::filesystem::exists(kHamcrestJar))
            return;
        root_ = unpackJunitMainSources(archive, folder_.path());
        if (!std::filesystem::is_directory(root_))
            return;
        files_ = javaFilesBelow(root_);
        errorsBefore_ = javacErrors(root_, folder_.path() / "classes", kHamcrestJar);
        available_ = !files_.empty();
    }

    bool available() const { return available_; }
    const std::filesystem::path& root() const { return root_; }
    const std::vector<std::string>& files() const { return files_; }
    const std::multiset<std::string>& errorsBefore() const { return errorsBefore_; }

    // The temporary folder the sources are unpacked into: copies and classes go beside them.
    const std::filesystem::path& folder() const { return folder_.path(); }

    // Writes a copy of the tree named `name` with each file's text through `change` (the file's path
    // relative to the root, its text) and answers javac's errors over the copy; its classes go to
    // folder()/classes-NAME.
    std::multiset<std::string>
    errorsOfCopy(const std::string& name,
                 const std::function<std::string(const std::string& relative, const std::string& text)>&
                     change) const {
        const std::filesystem::path copy = folder_.path() / name;
        for (const std::string& file : files_) {
            const std::filesystem::path relative = std::filesystem::relative(file, root_);
            std::filesystem::create_directories((copy / relative).parent_path());
            writeFileBytes(copy / relative, change(relative.string(), readFileBytes(file)));
        }
        return javacErrors(copy, folder_.path() / ("classes-" + name), kHamcrestJar);
    }

private:
    TemporaryFolder folder_;
    std::filesystem::path root_;
    std::vector<std::string> files_;
    std::multiset<std::string> errorsBefore_;
    bool available_ = false;
};

} // namespace testsupport

} // namespace talvor
