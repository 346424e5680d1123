#pragma once

#include "core/ProcessHelpers.h"

#include "ZipFixture.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace talvor {

namespace packagetest {

// The machine's JDK home as JDK discovery finds it; empty when there is none.
inline std::filesystem::path jdkHome() {
    return testsupport::machineJdk() ? std::filesystem::path(testsupport::machineJdk()->home)
                                     : std::filesystem::path();
}

// Compiles the sources (relative path -> text) with the machine's javac into `output`; answers the
// compiler's messages (empty on success).
inline std::string compileJava(const testsupport::TemporaryFolder& folder,
                               const std::map<std::string, std::string>& sources, const std::string& output) {
    std::vector<std::string> argv = {(jdkHome() / "bin/javac").string(), "-nowarn", "-d", output};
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
// every test ends on a machine without the JDK (TALVOR_REQUIRE_JDK). A suite calls compileOnce from its
// own SetUpTestSuite, and its SetUp returns when the base skipped or failed.
class CompiledClassesSuite : public ::testing::Test {
protected:
    // `probe`, a class file below "classes", must exist afterwards.
    static void compileOnce(const std::map<std::string, std::string>& sources, const std::string& probe) {
        if (!testsupport::machineJdk())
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
        TALVOR_REQUIRE_JDK();
        if (compiled == nullptr)
            GTEST_FAIL() << "the compiler of " << jdkHome() << " failed";
    }

    static std::string classes() { return *compiled / "classes"; }

    static inline testsupport::TemporaryFolder* compiled = nullptr;
};

} // namespace packagetest

} // namespace talvor
