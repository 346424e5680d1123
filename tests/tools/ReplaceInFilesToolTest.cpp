// Replace All over a project's files as talvor-find runs it (the files not open, rewritten on disk),
// with Whole Word, with and without Match Case, over JUnit 4's main sources: JUnit's own field names
// ("fName", "fTest", ...) renamed through the tree compile as before, and renamed back the tree has its
// very bytes again (its CR LF files among them).

#include "support/JavaCorpus.h"
#include "support/JavaWords.h"
#include "support/ProgramRun.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace talvor {

namespace {

namespace fs = std::filesystem;
using testsupport::ProgramRun;
using testsupport::runProgram;

ProgramRun replaceAll(const std::string& pattern, const std::string& replacement, bool matchCase,
                      const fs::path& folder) {
    std::vector<std::string> argv{TALVOR_FIND, "--word", "--types", "*.java;", "--replace", replacement};
    if (matchCase)
        argv.push_back("--case");
    argv.push_back(pattern);
    argv.push_back(folder.string());
    return runProgram(argv, 120000);
}

TEST(ReplaceInFilesToolTest, JUnitCompilesWithItsFieldsRenamedAndRenamedBackIsAsItWas) {
    TALVOR_REQUIRE_JDK();
    const testsupport::JunitMainSources junit(TALVOR_SOURCE_DIR);
    TALVOR_REQUIRE(junit.available(),
                   "no JUnit corpus beside the checkout or no " << testsupport::kHamcrestJar);
    const fs::path renamed = junit.folder() / "renamed";
    fs::copy(junit.root(), renamed, fs::copy_options::recursive);

    // JUnit's field names: "f" and a capital, spelt one way only through the tree.
    std::map<std::string, int> counts;
    std::map<std::string, int> spellings;
    for (const std::string& file : junit.files())
        for (const auto& [word, count] : testsupport::wordsOf(testsupport::readFileBytes(file))) {
            if (counts[word] == 0)
                ++spellings[testsupport::loweredAscii(word)];
            counts[word] += count;
        }
    std::vector<std::string> names;
    for (const auto& [word, count] : counts)
        if (word.size() > 2 && word[0] == 'f' && std::isupper(static_cast<unsigned char>(word[1])) != 0 &&
            spellings[testsupport::loweredAscii(word)] == 1)
            names.push_back(word);
    ASSERT_GT(names.size(), 20u);

    // Every other one found in lower case without Match Case.
    int replaced = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool matchCase = i % 2 == 0;
        const ProgramRun run = replaceAll(matchCase ? names[i] : testsupport::loweredAscii(names[i]),
                                          names[i] + "_1", matchCase, renamed);
        EXPECT_EQ(run.status.exitCode, 0) << names[i] << run.errors;
        EXPECT_NE(run.output.find(std::to_string(counts[names[i]]) + " occurrence(s) replaced."),
                  std::string::npos)
            << names[i] << ": " << run.output;
        replaced += counts[names[i]];
    }
    EXPECT_EQ(
        testsupport::javacErrors(renamed, junit.folder() / "classes-renamed", testsupport::kHamcrestJar),
        junit.errorsBefore());

    for (const std::string& name : names)
        EXPECT_EQ(replaceAll(name + "_1", name, true, renamed).status.exitCode, 0) << name;
    for (const std::string& file : junit.files())
        EXPECT_EQ(testsupport::readFileBytes(renamed / fs::relative(file, junit.root())),
                  testsupport::readFileBytes(file))
            << file;
    std::cout << "names " << names.size() << ", occurrences replaced " << replaced << '\n';
}

} // namespace

} // namespace talvor
