// The Java styler over the JDK's java.base sources: sliced styling and restyling after an edit give
// what one pass gives, and no level falls below the base.

#include "JavaStylingSupport.h"

#include "editing/FoldKind.h"
#include "support/ProgramRun.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace talvor {

namespace fs = std::filesystem;
using testsupport::kJavaPropertySets;
using testsupport::StyledJava;

namespace {

// Compares the whole state of two styled documents without building text dumps.
bool sameStyling(const StyledJava& a, const StyledJava& b) {
    const TextModel& m = a.model;
    const TextModel& n = b.model;
    if (m.lineCount() != n.lineCount() || !(a.folds == b.folds))
        return false;
    for (int line = 0; line < m.lineCount(); ++line)
        if (m.foldLevel(line) != n.foldLevel(line) || m.lineState(line) != n.lineState(line))
            return false;
    for (int p = 0; p < m.length(); ++p)
        if (m.styleAt(p) != n.styleAt(p))
            return false;
    return true;
}

} // namespace

TEST(JavaBaseStylingTest, SlicesAndEditsGiveOnePassOverJavaBase) {
    TALVOR_REQUIRE_JDK_SOURCES();
    testsupport::TemporaryFolder folder;
    ASSERT_TRUE(testsupport::unpackJdkSources("java.base/*", folder.path().string()));
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
        if (entry.is_regular_file() && entry.path().extension() == ".java")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 2000U);

    const char* properties = kJavaPropertySets[1];
    int checked = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string text = testsupport::readFile(files[i].string());
        SCOPED_TRACE(files[i].string());
        StyledJava whole(text, properties);
        whole.styleAll();
        for (int line = 0; line < whole.model.lineCount(); ++line)
            ASSERT_GE(FoldLevel::number(whole.model.foldLevel(line)), FoldLevel::kBase) << "line " << line;
        StyledJava sliced(text, properties);
        sliced.styleAll(2000);
        ASSERT_TRUE(sameStyling(whole, sliced)) << "2000-line slices differ";
        // Every 40th file: an edit in the middle, restyled from there, against a fresh pass.
        if (i % 40 == 0 && whole.model.length() > 10) {
            const int at = whole.model.lineStart(whole.model.lineCount() / 2);
            whole.model.insertText(at, "{ /* x\n");
            whole.styler.style(whole.model, whole.folds, whole.model.endStyled(), whole.model.length());
            StyledJava fresh(whole.model.characters(), properties);
            fresh.styleAll();
            ASSERT_TRUE(sameStyling(whole, fresh)) << "restyling after an edit differs";
        }
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(files.size()));
}

namespace {

std::string sha256Of(const fs::path& file) {
    const testsupport::ProgramRun run = testsupport::runProgram({"sha256sum", file.string()});
    return run.output.substr(0, run.output.find(' '));
}

} // namespace

// A few JDK files against reviewed dumps, pinned to the bytes of the file they were made from.
TEST(JavaBaseStylingTest, PinnedFilesMatchTheirGoldenDumps) {
    TALVOR_REQUIRE_JDK_SOURCES();
    testsupport::TemporaryFolder folder;
    for (const char* name : {"Object.golden", "AbstractList.golden"}) {
        SCOPED_TRACE(name);
        const std::string golden =
            testsupport::readFile(std::string(TALVOR_FIXTURES_DIR) + "/editing/jdk17/" + name);
        // "sha256 HEX ENTRY" and then the dump.
        const std::size_t firstLineEnd = golden.find('\n');
        ASSERT_NE(firstLineEnd, std::string::npos);
        char sha[80] = {};
        char entry[256] = {};
        ASSERT_EQ(std::sscanf(golden.c_str(), "sha256 %79s %255s", sha, entry), 2);
        ASSERT_TRUE(testsupport::unpackJdkSources(entry, folder.path().string()));
        const fs::path file = folder.path() / entry;
        const std::string actual = sha256Of(file);
        // Another JDK update brings other bytes: the dump is re-made from them and reviewed.
        TALVOR_REQUIRE(actual == sha, entry << " is not the pinned version (sha256 " << actual << ", pinned "
                                            << sha << "); the golden dump needs re-making");
        StyledJava java(testsupport::readFile(file.string()), kJavaPropertySets[1]);
        java.styleAll();
        EXPECT_EQ(java.dump(), golden.substr(firstLineEnd + 1));
    }
}

} // namespace talvor
