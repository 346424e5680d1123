/*
 * Runs the outline program as a child process and judges it by its exit status and the text it
 * writes. One test walks a table of argument lists and compares the whole output with a stored
 * golden file; the other passes bad input and looks for a phrase in the error text. Both draw
 * their input from the same fixture folder and keep no state between runs.
 */
#include "support/ProgramRun.h"

#include "core/FileUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {
namespace {

// Ends in a slash because file names are appended to it directly.
const std::string kFixtures = std::string(TALVOR_FIXTURES_DIR) + "/panes/";

// The class view of a class with every member kind under each view option, the tag view of a page
// and the package pane of a project with a misplaced file, against their goldens.
TEST(OutlineToolTest, OutlinesMatchTheirGoldens) {
    struct Case {
        // Written relative to the fixture folder; the loop below turns file names into full paths.
        std::vector<std::string> arguments;
        const char* golden;
    } const cases[] = {
        {{"Members.java"}, "Members.java.expected"},
        {{"Members.java", "--classified"}, "Members.java.classified.expected"},
        {{"Members.java", "--sort", "source"}, "Members.java.source.expected"},
        {{"Members.java", "--classified", "--sort", "source"}, "Members.java.classified-source.expected"},
        {{"Members.java", "--public"}, "Members.java.public.expected"},
        {{"Members.java", "--no-fields"}, "Members.java.no-fields.expected"},
        {{"Members.java", "--no-static"}, "Members.java.no-static.expected"},
        {{"Members.java", "--classified", "--public", "--no-static", "--no-fields"},
         "Members.java.classified-filtered.expected"},
        {{"page.jsp"}, "page.jsp.expected"},
        {{"-", "--project", "shop/shop.cpj", "--package", "com.acme"}, "shop.expected"},
    };
    for (const Case& test : cases) {
        // The cases share the same assertion lines, so the golden's name is what tells a failing
        // case apart.
        SCOPED_TRACE(test.golden);
        std::vector<std::string> command{TALVOR_OUTLINE};
        // An argument with a dot counts as a fixture file unless it begins with "com.":
        // "shop/shop.cpj" gets the folder in front, while "com.acme", "--sort" and "-" pass
        // unchanged. A package outside com would be mistaken for a path.
        for (const std::string& argument : test.arguments)
            command.push_back(argument.find('.') != std::string::npos && !argument.starts_with("com.")
                                  ? kFixtures + argument
                                  : argument);
        std::string expected;
        // An unreadable golden ends the whole test, leaving later cases unrun; a mismatch below
        // lets them continue.
        ASSERT_TRUE(readRegularFile(kFixtures + test.golden, expected));
        const testsupport::ProgramRun run = testsupport::runProgram(command);
        EXPECT_TRUE(run.status.succeeded());
        EXPECT_EQ(run.output, expected);
    }
}

TEST(OutlineToolTest, BadInputIsRefusedWithAReason) {
    const testsupport::ProgramRun missing =
        testsupport::runProgram({TALVOR_OUTLINE, kFixtures + "none.java"});
    EXPECT_FALSE(missing.status.succeeded());
    EXPECT_NE(missing.errors.find("no such file"), std::string::npos) << missing.errors;
    // Members.java is a good input in the golden cases, so the sort value is what gets refused
    // here.
    const testsupport::ProgramRun sort =
        testsupport::runProgram({TALVOR_OUTLINE, kFixtures + "Members.java", "--sort", "size"});
    EXPECT_FALSE(sort.status.succeeded());
    EXPECT_NE(sort.errors.find("usage:"), std::string::npos) << sort.errors;
    // The project is the one the shop golden uses; only the package name differs.
    const testsupport::ProgramRun package = testsupport::runProgram(
        {TALVOR_OUTLINE, "-", "--project", kFixtures + "shop/shop.cpj", "--package", "com.none"});
    EXPECT_FALSE(package.status.succeeded());
    EXPECT_NE(package.errors.find("no package com.none"), std::string::npos) << package.errors;
}

} // namespace
} // namespace talvor
