// Generate Getters and Setters as talvor-jsym runs it, over every field it accepts in JUnit 4's main
// sources, one after the other in each file: the tree compiles after it as before, and a second run
// over the same fields finds both accessors of each there and adds nothing.

#include "support/JavaCorpus.h"
#include "support/ProgramRun.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace talvor {

namespace {

namespace fs = std::filesystem;
using testsupport::linesOf;
using testsupport::ProgramRun;
using testsupport::runProgram;

constexpr int kToolTimeoutMs = 600000;
constexpr std::size_t kFilesPerDump = 40; // the dumps of one run stay well below the output's limit

// "FILE:Outer.Inner.name" of each private instance field that is not final, from the tool's dumps of
// the files ("== FILE", then "class a.b.Outer.Inner ..." and "    field L:C private T name").
std::vector<std::string> accessorCandidates(const std::vector<std::string>& files) {
    std::vector<std::string> places;
    for (std::size_t first = 0; first < files.size(); first += kFilesPerDump) {
        std::vector<std::string> argv{TALVOR_JSYM};
        for (std::size_t i = first; i < std::min(files.size(), first + kFilesPerDump); ++i)
            argv.push_back(files[i]);
        const ProgramRun dump = runProgram(argv, kToolTimeoutMs);
        EXPECT_TRUE(dump.succeeded()) << dump.errors;
        std::string file;
        std::string package;
        std::string owner;
        for (const std::string& line : linesOf(dump.output)) {
            if (line.rfind("== ", 0) == 0) {
                file = line.substr(3);
                package.clear();
                owner.clear();
                continue;
            }
            if (line.rfind("package ", 0) == 0) {
                package = line.substr(8);
                continue;
            }
            bool isType = false;
            for (const char* kind : {"class ", "interface ", "enum "}) {
                if (line.rfind(kind, 0) == 0) {
                    const std::size_t start =
                        std::string(kind).size() + (package.empty() ? 0 : package.size() + 1);
                    owner = line.substr(start, line.find(' ', start) - start);
                    isType = true;
                }
            }
            if (isType || owner.empty() || line.rfind("    field ", 0) != 0)
                continue;
            // "    field L:C modifiers... type name[ = value]": the name is the last word before " = ".
            const std::string declaration = line.substr(0, line.find(" = "));
            const std::string modifiers = declaration.substr(0, declaration.rfind(' ')) + " ";
            if (modifiers.find(" private ") != std::string::npos &&
                modifiers.find(" static ") == std::string::npos &&
                modifiers.find(" final ") == std::string::npos)
                places.push_back(file + ":" + owner + "." + declaration.substr(declaration.rfind(' ') + 1));
        }
    }
    return places;
}

// One run over every place, each file rewritten in turn: answers the places refused because the
// field has both accessors. Any other complaint is a failure.
std::set<std::string> addAccessors(const std::vector<std::string>& places) {
    std::vector<std::string> argv{TALVOR_JSYM, "--accessors", "--in-place"};
    argv.insert(argv.end(), places.begin(), places.end());
    const ProgramRun run = runProgram(argv, kToolTimeoutMs);
    std::set<std::string> refused;
    for (const std::string& line : linesOf(run.errors)) {
        const std::string prefix = "talvor-jsym: ";
        const std::size_t reason = line.find(": no accessors to add");
        if (line.rfind(prefix, 0) == 0 && reason != std::string::npos)
            refused.insert(line.substr(prefix.size(), reason - prefix.size()));
        else
            ADD_FAILURE() << line;
    }
    EXPECT_EQ(run.status.exitCode, refused.empty() ? 0 : 1) << run.errors;
    return refused;
}

std::map<std::string, std::string> bytesOf(const std::vector<std::string>& files) {
    std::map<std::string, std::string> bytes;
    for (const std::string& file : files)
        bytes[file] = testsupport::readFileBytes(file);
    return bytes;
}

TEST(AccessorsToolTest, JUnitCompilesWithEveryAccessorAdded) {
    const std::string archive = testsupport::junitCorpusArchive(TALVOR_SOURCE_DIR);
    TALVOR_REQUIRE(fs::exists(archive), "no " << archive);
    TALVOR_REQUIRE(fs::exists(testsupport::kHamcrestJar), "no " << testsupport::kHamcrestJar);
    testsupport::TemporaryFolder folder;
    const fs::path root = testsupport::unpackJunitMainSources(archive, folder.path());
    ASSERT_TRUE(fs::is_directory(root));
    const std::vector<std::string> files = testsupport::javaFilesBelow(root);
    const std::multiset<std::string> before =
        testsupport::javacErrors(root, folder.path() / "classes-before", testsupport::kHamcrestJar);

    const std::vector<std::string> places = accessorCandidates(files);
    const std::map<std::string, std::string> original = bytesOf(files);
    const std::set<std::string> refused = addAccessors(places);
    // A file grows with each field given accessors; one whose fields were all refused keeps its bytes.
    std::set<std::string> grown;
    for (const std::string& place : places)
        if (refused.count(place) == 0)
            grown.insert(place.substr(0, place.rfind(':')));
    const std::map<std::string, std::string> added = bytesOf(files);
    for (const std::string& file : files) {
        if (grown.count(file) != 0) {
            EXPECT_GT(added.at(file).size(), original.at(file).size()) << file;
        } else {
            EXPECT_EQ(added.at(file), original.at(file)) << file;
        }
    }
    EXPECT_EQ(testsupport::javacErrors(root, folder.path() / "classes-after", testsupport::kHamcrestJar),
              before);

    // Again over the same fields: each now has both accessors, and no file changes.
    const std::set<std::string> refusedAgain = addAccessors(places);
    for (const std::string& place : places)
        EXPECT_EQ(refusedAgain.count(place), 1u) << place << " got accessors a second time";
    EXPECT_EQ(bytesOf(files), added);

    const int given = static_cast<int>(places.size() - refused.size());
    EXPECT_GT(given, 40);
    std::cout << "private fields tried " << places.size() << ", given accessors " << given
              << " (the tree compiling as before), given them again by a second run "
              << places.size() - refusedAgain.size() << '\n';
}

} // namespace

} // namespace talvor
