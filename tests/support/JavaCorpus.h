#pragma once

// Real Java for the tests of commands that change code: JUnit 4's sources from tests/corpora, their
// files, and what javac says about a tree of them.

#include "support/JdkToolService.h"
#include "support/ProgramRun.h"
#include "support/TemporaryFolder.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace talvor {

namespace testsupport {

// Debian's hamcrest (libhamcrest-java), which JUnit 4's main sources compile against.
inline const char* const kHamcrestJar = "/usr/share/java/hamcrest.jar";
// Debian's joda-convert and JUnit 4 (libjoda-convert-java, junit4): Joda-Time's main and test sources
// compile against them.
inline const char* const kJodaConvertJar = "/usr/share/java/joda-convert.jar";
inline const char* const kJunit4Jar = "/usr/share/java/junit4.jar";
// Debian's jaxen (libjaxen-java): JDOM's XPath class compiles against it.
inline const char* const kJaxenJar = "/usr/share/java/jaxen.jar";

// The top-level classes of a jar, qualified with dots, in the jar's order (no member, local or
// anonymous classes, no module-info or package-info).
inline std::vector<std::string> topLevelClassesOfJar(const std::string& jar) {
    const ProgramRun listing = runProgram({"unzip", "-Z1", jar});
    EXPECT_TRUE(listing.succeeded()) << listing.errors;
    std::vector<std::string> classes;
    for (const std::string& entry : linesOf(listing.output)) {
        if (!entry.ends_with(".class") || entry.find('$') != std::string::npos ||
            entry.find('-') != std::string::npos)
            continue;
        std::string dotted = entry.substr(0, entry.size() - 6);
        std::replace(dotted.begin(), dotted.end(), '/', '.');
        classes.push_back(dotted);
    }
    return classes;
}

// A corpus archive kept in the repository's tests/corpora/ (see its README); the test that needs one
// fails when it is missing.
inline std::string corpusArchive(const std::filesystem::path& sourceDir, const std::string& name) {
    return (sourceDir / "tests" / "corpora" / name).string();
}

// JUnit 4's sources at a fixed commit.
inline std::string junitCorpusArchive(const std::filesystem::path& sourceDir) {
    return corpusArchive(sourceDir, "junit4-71c33ce.tar.xz");
}

// Joda-Time 2.10.14 as Debian ships its sources.
inline std::string jodaCorpusArchive(const std::filesystem::path& sourceDir) {
    return corpusArchive(sourceDir, "joda-time-2.10.14.tar.xz");
}

// Commons Lang 2.6's and JDOM 1.1.3's main sources as Debian ships them.
inline std::string commonsLangCorpusArchive(const std::filesystem::path& sourceDir) {
    return corpusArchive(sourceDir, "commons-lang-2.6.tar.xz");
}

inline std::string jdomCorpusArchive(const std::filesystem::path& sourceDir) {
    return corpusArchive(sourceDir, "jdom-1.1.3.tar.xz");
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

// One tree for javac: its files, the folder of its classes, the class path and further options.
struct JavacJob {
    std::filesystem::path root;
    std::filesystem::path classes;
    std::string classPath;
    std::vector<std::string> options;
};

// javac's errors over each tree as "relative/File.java: message" (no line: the commands move lines),
// each tree compiled as the javac command compiles it, by the process's tool server.
inline std::vector<std::multiset<std::string>> javacErrorsOfEach(const std::vector<JavacJob>& jobs) {
    std::vector<std::multiset<std::string>> errorsOfEach;
    for (const JavacJob& job : jobs) {
        std::filesystem::create_directories(job.classes);
        std::vector<std::string> arguments{"-nowarn", "-encoding",          "UTF-8", "-Xmaxerrs",  "10000",
                                           "-d",      job.classes.string(), "-cp",   job.classPath};
        arguments.insert(arguments.end(), job.options.begin(), job.options.end());
        for (const std::string& file : javaFilesBelow(job.root))
            arguments.push_back(file);
        const ProgramRun run = JdkToolService::shared().run("javac", arguments);
        std::multiset<std::string> errors;
        // "path/File.java:LINE: error: message"
        for (const std::string& line : linesOf(run.output + run.errors)) {
            const std::size_t file = line.find(".java:");
            const std::size_t error = line.find(": error: ");
            if (file == std::string::npos || error == std::string::npos || error < file)
                continue;
            const std::string path = line.substr(0, file + 5);
            errors.insert(std::filesystem::relative(path, job.root).string() + ": " + line.substr(error + 9));
        }
        if (errors.empty()) {
            EXPECT_TRUE(run.succeeded()) << job.root << ":\n" << run.output << run.errors;
        }
        errorsOfEach.push_back(std::move(errors));
    }
    return errorsOfEach;
}

// javac's errors over one tree (with further `options`).
inline std::multiset<std::string> javacErrors(const std::filesystem::path& root,
                                              const std::filesystem::path& classes,
                                              const std::string& classPath,
                                              const std::vector<std::string>& options = {}) {
    return javacErrorsOfEach({{root, classes, classPath, options}}).front();
}

// JUnit's main sources unpacked into a temporary folder, with javac's errors over the untouched tree, for
// the tests of a command applied to every file: copies with each file changed compile as the tree did.
class JunitMainSources {
public:
    // `available` false (with a failure) when the corpus or hamcrest is missing or does not unpack.
    explicit JunitMainSources(const std::filesystem::path& sourceDir) {
        const std::string archive = junitCorpusArchive(sourceDir);
        if (!std::filesystem::exists(archive) || !std::filesystem::exists(kHamcrestJar))
            return;
        root_ = unpackJunitMainSources(archive, folder_.path());
        if (!std::filesystem::is_directory(root_))
            return;
        files_ = javaFilesBelow(root_);
        available_ = !files_.empty();
    }

    bool available() const { return available_; }
    const std::filesystem::path& root() const { return root_; }
    const std::vector<std::string>& files() const { return files_; }
    // javac's errors over the untouched tree, compiled with the first trees asked for.
    const std::multiset<std::string>& errorsBefore() const {
        if (!errorsBefore_)
            javacErrorsWithBefore({});
        return *errorsBefore_;
    }

    // The temporary folder the sources are unpacked into: copies and classes go beside them.
    const std::filesystem::path& folder() const { return folder_.path(); }

    // A copy of the tree named `name`: each file's text through `change` (the file's path relative to
    // the root, its text).
    using Change = std::function<std::string(const std::string& relative, const std::string& text)>;
    struct Copy {
        std::string name;
        Change change;
    };

    // Writes a copy of the tree named `name` and answers javac's errors over it; its classes go to
    // folder()/classes-NAME.
    std::multiset<std::string> errorsOfCopy(const std::string& name, const Change& change) const {
        return errorsOfCopies({{name, change}}).front();
    }

    // Writes each copy, then answers javac's errors over each, all compiled in one run.
    std::vector<std::multiset<std::string>> errorsOfCopies(const std::vector<Copy>& copies) const {
        std::vector<JavacJob> jobs;
        for (const Copy& copy : copies) {
            const std::filesystem::path root = folder_.path() / copy.name;
            for (const std::string& file : files_) {
                const std::filesystem::path relative = std::filesystem::relative(file, root_);
                std::filesystem::create_directories((root / relative).parent_path());
                writeFileBytes(root / relative, copy.change(relative.string(), readFileBytes(file)));
            }
            jobs.push_back({root, folder_.path() / ("classes-" + copy.name), kHamcrestJar, {}});
        }
        return javacErrorsWithBefore(jobs);
    }

    // javac's errors over each tree given (against hamcrest), in one run with the untouched tree's
    // when that is not known yet.
    std::vector<std::multiset<std::string>> javacErrorsWithBefore(std::vector<JavacJob> jobs) const {
        const bool before = !errorsBefore_;
        if (before)
            jobs.insert(jobs.begin(), {root_, folder_.path() / "classes", kHamcrestJar, {}});
        std::vector<std::multiset<std::string>> errors = javacErrorsOfEach(jobs);
        if (before) {
            errorsBefore_ = std::move(errors.front());
            errors.erase(errors.begin());
        }
        return errors;
    }

private:
    TemporaryFolder folder_;
    std::filesystem::path root_;
    std::vector<std::string> files_;
    mutable std::optional<std::multiset<std::string>> errorsBefore_;
    bool available_ = false;
};

} // namespace testsupport

} // namespace talvor
