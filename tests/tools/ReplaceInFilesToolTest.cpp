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

// One Replace All a search of the list runs.
struct Replacement {
    std::string pattern;
    std::string replacement;
    bool matchCase;
};

// Replace All of each replacement in turn, in one run of the tool over the folder as a project (as
// one search after another in a session): the report each printed, by its place in the list.
std::vector<std::string> replaceEach(const std::vector<Replacement>& replacements, const fs::path& folder,
                                     const fs::path& list) {
    std::string lines;
    for (const Replacement& r : replacements)
        lines += std::string("--word\t--types\t*.java;\t--replace\t") + r.replacement +
                 (r.matchCase ? "\t--case\t" : "\t") + r.pattern + "\n";
    testsupport::writeFileBytes(list, lines);
    const ProgramRun run = runProgram({TALVOR_FIND, "--each", list.string(), folder.string()},
                                      120000 * static_cast<int>(replacements.size()));
    EXPECT_EQ(run.status.exitCode, 0) << run.errors;
    // "== LINE", then what that Replace All printed.
    std::vector<std::string> reports;
    for (const std::string& line : testsupport::linesOf(run.output)) {
        if (line.starts_with("== "))
            reports.emplace_back();
        else if (!reports.empty())
            reports.back() += line + "\n";
    }
    EXPECT_EQ(reports.size(), replacements.size()) << run.output;
    reports.resize(replacements.size());
    return reports;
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
    std::vector<Replacement> renames;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool matchCase = i % 2 == 0;
        renames.push_back(
            {matchCase ? names[i] : testsupport::loweredAscii(names[i]), names[i] + "_1", matchCase});
    }
    const std::vector<std::string> reports = replaceEach(renames, renamed, junit.folder() / "renames");
    int replaced = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_NE(reports[i].find(std::to_string(counts[names[i]]) + " occurrence(s) replaced."),
                  std::string::npos)
            << names[i] << ": " << reports[i];
        replaced += counts[names[i]];
    }
    EXPECT_EQ(junit
                  .javacErrorsWithBefore(
                      {{renamed, junit.folder() / "classes-renamed", testsupport::kHamcrestJar, {}}})
                  .front(),
              junit.errorsBefore());

    std::vector<Replacement> back;
    for (const std::string& name : names)
        back.push_back({name + "_1", name, true});
    replaceEach(back, renamed, junit.folder() / "back");
    for (const std::string& file : junit.files())
        EXPECT_EQ(testsupport::readFileBytes(renamed / fs::relative(file, junit.root())),
                  testsupport::readFileBytes(file))
            << file;
    std::cout << "names " << names.size() << ", occurrences replaced " << replaced << '\n';
}

} // namespace

} // namespace talvor
