#pragma once

#include "core/ProcessHelpers.h"

#include "ZipFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace packagetest {

inline const std::filesystem::path kJdkHome = "/usr/lib/jvm/java-17-openjdk-amd64";

// Compiles the sources (relative path -> text) with the machine's javac into `output`; answers the
// compiler's messages (empty on success).
inline std::string compileJava(const testsupport::TemporaryFolder& folder, const std::map<std::string, std::string>& sources,
                               const std::string& output) {
    std::vector<std::string> argv = {(kJdkHome / "bin/javac").string(), "-nowarn", "-d", output};
    for (const auto& [relative, text] : sources)
        argv.push_back(folder.write("src/" + relative, text));
    return talvor::runProcessCaptureOutput(argv, 120000);
}

// The class files below `root` as archive entries named by their path below it.
inline std::vector<zipfixture::Entry> classEntriesOf(const std::string& root, const std::string& prefix = {}) {
    std::vector<zipfixture::Entry> entries;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        if (item.is_regular_file() && item.path().extension() == ".class")
            entries.emplace_back(prefix + std::filesystem::relative(item.path(), root).generic_string(),
                                 testsupport::readFileBytes(item.path()));
    }
    return entries;
}

} // namespace packagetest
