#pragma once

#include "core/ProcessHelpers.h"

#include "ZipFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace packagetest {

inline const std::filesystem::path kJdkHome = "/usr/lib/jvm/java-17-openjdk-amd64";

// Compiles the sources (relative path -> text) with the machine's javac into `output`; answers the
// compiler's messages (empty on success).
inline std::string compileJava(const testsupport::TemporaryFolder& folder,
                               const std::map<std::string, std::string>& sources, const std::string& output) {
    std::vector<std::string> argv = {(kJdkHome / "bin/javac").string(), "-nowarn", "-d", output};
    for (const auto& [relative, text] : sources)
        argv.push_back(folder.write("src/" + relative, text));
    return talvor::runProcessCaptureOutput(argv, 120000);
}

// The class files below `root` as archive entries named by their path below it.
inline std::vector<zipfixture::Entry> classEntriesOf(const std::string& root,
                                                     const std::string& prefix = {}) {
    std::vector<zipfixture::Entry> entries;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        if (item.is_regular_file() && item.path().extension() == ".class")
            entries.emplace_back(prefix + std::filesystem::relative(item.path(), root).generic_string(),
                                 testsupport::readFileBytes(item.path()));
    }
    return entries;
}

// A suite over classes that javac compiles once for the whole suite into the folder's "classes";
// every test is skipped on a machine without the JDK. A suite calls compileOnce from its own
// SetUpTestSuite, and its SetUp returns when the base skipped.
class CompiledClassesSuite : public ::testing::Test {
protected:
    // `probe`, a class file below "classes", must exist afterwards.
    static void compileOnce(const std::map<std::string, std::string>& sources, const std::string& probe) {
        if (!std::filesystem::exists(kJdkHome / "bin/javac"))
            return;
        auto folder = std::make_unique<testsupport::TemporaryFolder>();
        const std::string messages = compileJava(*folder, sources, *folder / "classes");
        ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(*folder / "classes") / probe)) << messages;
        compiled = folder.release();
    }
    static void TearDownTestSuite() {
        delete compiled;
        compiled = nullptr;
    }
    void SetUp() override {
        if (compiled == nullptr)
            GTEST_SKIP() << "no JDK at " << kJdkHome << ", or its compiler failed";
    }

    static std::string classes() { return *compiled / "classes"; }

    static inline testsupport::TemporaryFolder* compiled = nullptr;
};

} // namespace packagetest
