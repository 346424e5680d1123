// Generate Getters and Setters as talvor-jsym runs it, over every field it accepts in JUnit 4's main
// sources, one after the other in each file: the tree compiles after it as before, and a second run
// over the same fields adds nothing.

#include "support/JavaCorpus.h"
#include "support/ProgramRun.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace talvor {

namespace {

namespace fs = std::filesystem;
using testsupport::linesOf;
using testsupport::ProgramRun;
using testsupport::runProgram;

// "Outer.Inner" and field name of each private instance field that is not final, from the tool's
// dump of the file ("class a.b.Outer.Inner ..." then "    field L:C private T name").
std::vector<std::pair<std::string, std::string>> accessorCandidates(const std::string& file) {
    const ProgramRun dump = runProgram({TALVOR_JSYM, file});
    EXPECT_TRUE(dump.succeeded()) << dump.errors;
    std::string package;
    std::string owner;
    std::vector<std::pair<std::string, std::string>> fields;
    for (const std::string& line : linesOf(dump.output)) {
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
            modifiers.find(" static ") == std::string::npos && modifiers.find(" final ") == std::string::npos)
            fields.emplace_back(owner, declaration.substr(declaration.rfind(' ') + 1));
    }
    return fields;
}

TEST(AccessorsToolTest, JUnitCompilesWithEveryAccessorAdded) {
    const std::string archive = testsupport::junitCorpusArchive(TALVOR_SOURCE_DIR);
    TALVOR_REQUIRE(!archive.empty(), "no shared/corpora/junit4-71c33ce.tar.xz beside the checkout");
    TALVOR_REQUIRE(fs::exists(testsupport::kHamcrestJar), "no " << testsupport::kHamcrestJar);
    testsupport::TemporaryFolder folder;
    const fs::path root = testsupport::unpackJunitMainSources(archive, folder.path());
    ASSERT_TRUE(fs::is_directory(root));
    const std::multiset<std::string> before =
        testsupport::javacErrors(root, folder.path() / "classes-before", testsupport::kHamcrestJar);

    // Every candidate field, then every one again: the second run finds both accessors there.
    int tried = 0;
    int added = 0;
    int addedTwice = 0;
    for (const bool second : {false, true}) {
        for (const std::string& file : testsupport::javaFilesBelow(root)) {
            for (const auto& [owner, name] : accessorCandidates(file)) {
                tried += second ? 0 : 1;
                const ProgramRun run =
                    runProgram({TALVOR_JSYM, "--accessors", file + ":" + owner + "." + name});
                // A field whose accessors both exist is refused with its reason, and nothing is written.
                if (!run.succeeded()) {
                    EXPECT_NE(run.errors.find("no accessors to add"), std::string::npos)
                        << file << ": " << run.errors;
                    continue;
                }
                const std::string old = testsupport::readFileBytes(file);
                EXPECT_GT(run.output.size(), old.size()) << file << ": " << name;
                EXPECT_FALSE(second) << file << ": " << name << " got accessors a second time";
                testsupport::writeFileBytes(file, run.output);
                (second ? addedTwice : added)++;
            }
        }
        if (!second) {
            EXPECT_EQ(
                testsupport::javacErrors(root, folder.path() / "classes-after", testsupport::kHamcrestJar),
                before);
        }
    }
    EXPECT_GT(added, 40);
    std::cout << "private fields tried " << tried << ", given accessors " << added
              << " (the tree compiling as before), given them again by a second run " << addedTwice << '\n';
}

} // namespace

} // namespace talvor
