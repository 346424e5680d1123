/*
 * Checks how a path typed into a source or class path list is accepted or refused, and what the
 * user is told. A fixture lays out real files, because the validator looks at the disk as well as
 * at the existing items. A scripted prompter receives the expected messages and questions before
 * each call and supplies the answers. The result says whether the entry may stay in the list,
 * which is separate from whether something was reported.
 */
#include "ui/PathEntryValidator.h"

#include "core/ResourceStrings.h"
#include "project/ScriptedPrompter.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace talvor {

using testsupport::ScriptedPrompter;
using testsupport::TemporaryFolder;

namespace {

// Expected prompts are written as string ids and resolved here, so rewording a resource does not
// break the tests.
std::string text(unsigned id) {
    return loadResourceString(id);
}

// GoogleTest builds a new fixture for each test, so folders that one test creates are not seen by
// the next.
class PathEntryValidatorTest : public testing::Test {
protected:
    PathEntryValidatorTest() {
        folder.write("lib/a.jar", "PK");
        folder.write("src/main/A.java", "class A {}");
        folder.write("plain.txt", "x");
        // The folder sr shares its first letters with the item src, to tell a comparison by path
        // components from one by characters.
        folder.write("sr/keep", "");
        // The items are one folder and one archive, both present on disk, so both kinds of
        // collision can be tried.
        items = {folder / "src", folder / "lib/a.jar"};
    }
    TemporaryFolder folder;
    std::vector<std::string> items;
};

} // namespace

// Entries against the list {src, lib/a.jar} in both modes: equal, parent and trailing-slash forms
// collide, a folder inside an item and a case-only difference do not.
TEST_F(PathEntryValidatorTest, CollisionTable) {
    struct Case {
        std::string entry;
        PathListMode mode;
        bool valid;
    };
    const Case cases[] = {
        {folder / "src", PathListMode::Sources, false},
        {folder / "src/", PathListMode::Sources, false},
        {folder / "src/../src", PathListMode::Sources, false},
        {folder.path().string(), PathListMode::Sources, false}, // a parent of both items
        {folder / "src/main", PathListMode::Sources, true},     // inside an item
        {folder / "sr", PathListMode::Classpath, true},         // a prefix, not a component
        {folder / "lib/a.jar", PathListMode::Classpath, false},
        {folder / "lib", PathListMode::Classpath, false},
        {"", PathListMode::Classpath, true},
        {"relative/dir", PathListMode::Sources, true}, // relative: taken as typed, no question
    };
    for (const Case& c : cases) {
        // A new prompter per case keeps the scripts apart; for a valid entry it stays empty, as no
        // prompt is expected.
        ScriptedPrompter prompter;
        if (!c.valid)
            prompter.expectMessage(text(c.mode == PathListMode::Classpath ? 33452 : 33523));
        EXPECT_EQ(PathEntryValidator(prompter).validate(c.entry, c.mode, items), c.valid) << c.entry;
    }
    // The folder is created first, so that no question about a missing folder comes before the
    // comparison by case.
    std::filesystem::create_directories(folder / "SRC");
    ScriptedPrompter prompter;
    EXPECT_TRUE(PathEntryValidator(prompter).validate(folder / "SRC", PathListMode::Sources, items));
}

TEST_F(PathEntryValidatorTest, MissingFolderIsOfferedAndKept) {
    for (PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
        // Two different paths keep the answers independent. The one for Yes has two missing
        // levels, so the parent must be created too.
        std::string missing = folder / (answer == PromptAnswer::Yes ? "made/deep" : "not/made");
        ScriptedPrompter prompter;
        prompter.expectQuestion(text(33447), answer);
        // The answer decides whether the folder is made, not whether the entry is kept: both give
        // true.
        EXPECT_TRUE(PathEntryValidator(prompter).validate(missing, PathListMode::Sources, items));
        EXPECT_EQ(std::filesystem::is_directory(missing), answer == PromptAnswer::Yes);
    }
    // The entry is then checked like any other: a missing parent of an item still collides.
    ScriptedPrompter prompter;
    // The order matters: first the question about the missing folder, then, after No, the
    // collision message, because gone is a parent of the item gone/inner.
    prompter.expectQuestion(text(33447), PromptAnswer::No).expectMessage(text(33523));
    EXPECT_FALSE(PathEntryValidator(prompter).validate(folder / "gone", PathListMode::Sources,
                                                       {folder / "gone/inner"}));
}

TEST_F(PathEntryValidatorTest, ImpossiblePathsAndMissingFiles) {
    // 300 characters are more than the 255 that common file systems allow for one name, so such a
    // folder could never be created.
    std::string longName(300, 'n');
    struct Case {
        std::string entry;
        PathListMode mode;
        unsigned message;
        bool valid;
    };
    // A missing archive is reported but kept, as it may be built later, and its extension is
    // compared without regard to case. A class path entry that is neither a folder nor an archive
    // is refused.
    const Case cases[] = {
        {folder / longName, PathListMode::Sources, 33446, false},
        {folder / "plain.txt/inner", PathListMode::Sources, 33446, false}, // through a file
        {folder / "lib/b.jar", PathListMode::Classpath, 33449, true},      // reported, kept
        {folder / "lib/B.JAR", PathListMode::Classpath, 33449, true},
        {folder / "lib/notes.txt", PathListMode::Classpath, 33448, false},
    };
    for (const Case& c : cases) {
        ScriptedPrompter prompter;
        prompter.expectMessage(text(c.message));
        EXPECT_EQ(PathEntryValidator(prompter).validate(c.entry, c.mode, items), c.valid) << c.entry;
    }
    // A symbolic link loop.
    std::filesystem::create_symlink(folder / "loop", folder / "loop");
    // The link points to itself, so resolving anything beneath it fails with an error instead of a
    // plain "not found"; it must be reported like an impossible path.
    ScriptedPrompter prompter;
    prompter.expectMessage(text(33446));
    EXPECT_FALSE(PathEntryValidator(prompter).validate(folder / "loop/x", PathListMode::Sources, items));
}

} // namespace talvor
