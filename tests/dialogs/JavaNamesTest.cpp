// The wizards' name checks and the package folders they make.

#include "dialogs/JavaNames.h"
#include "dialogs/NewPackagePath.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace talvor {
namespace {

// Runs one table through four checks. The package check has no column of its own, because it must
// agree with the qualified name check on each row.
TEST(JavaNamesTest, NamesAreCheckedPartByPart) {
    struct Case {
        const char* text;
        bool identifier;
        bool qualified;
        bool fileName;
    };
    // File names are looser than Java names: a keyword, a blank or doubled dots may stand in one,
    // but not a slash, a line break, the empty text, or the folder names "." and "..". Größe shows
    // that letters beyond ASCII count as Java letters.
    const Case cases[] = {
        {"Foo", true, true, true},       {"_tmp$1", true, true, true},  {"Größe", true, true, true},
        {"9Lives", false, false, true},  {"class", false, false, true}, {"true", false, false, true},
        {"_", false, false, true},       {"", false, false, false},     {"java.util.Map", false, true, true},
        {"a..b", false, false, true},    {".a", false, false, true},    {"a.", false, false, true},
        {"a.class", false, false, true}, {"a b", false, false, true},   {"a/b", false, false, false},
        {"..", false, false, false},     {".", false, false, false},    {"a\nb", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JavaNames::isIdentifier(c.text), c.identifier) << c.text;
        EXPECT_EQ(JavaNames::isQualifiedName(c.text), c.qualified) << c.text;
        EXPECT_EQ(JavaNames::isPackageName(c.text), c.qualified) << c.text;
        EXPECT_EQ(JavaNames::isSafeFileName(c.text), c.fileName) << c.text;
    }
    // Common file systems hold at most 255 bytes in a name, so 256 is one too many.
    EXPECT_FALSE(JavaNames::isSafeFileName(std::string(256, 'a')));
    EXPECT_EQ(JavaNames::simpleName("java.util.Map"), "Map");
    // The split is at the last dot, and a name without a dot has an empty package part.
    EXPECT_EQ(JavaNames::packagePart("java.util.Map"), "java.util");
    EXPECT_EQ(JavaNames::packagePart("Map"), "");
}

TEST(NewPackagePathTest, APackageIsOneFolderPerPartAndNothingElse) {
    testsupport::TemporaryFolder root;
    std::filesystem::path folder;
    std::string error;
    ASSERT_TRUE(NewPackagePath::create(root.path(), "com.acme.util", folder, &error)) << error;
    EXPECT_EQ(folder, root.path() / "com" / "acme" / "util");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Both spellings of the unnamed package give the root itself.
    for (const char* unnamed : {"", "(Default Package)"}) {
        ASSERT_TRUE(NewPackagePath::folderFor(root.path(), unnamed, folder, &error));
        EXPECT_EQ(folder, root.path());
    }
    // Some of these begin with valid parts, such as com.acme. and com.class. The whole name has to
    // be checked before a folder is made or the output path is set.
    for (const char* refused : {"../x", "a..b", "a/b", "com.acme.", " ", "a\\b", "com.class"}) {
        std::filesystem::path untouched = "/nowhere";
        // Cleared on each round, or a message from an earlier name would satisfy the check below.
        error.clear();
        EXPECT_FALSE(NewPackagePath::create(root.path(), refused, untouched, &error)) << refused;
        EXPECT_EQ(untouched, "/nowhere") << refused;
        EXPECT_FALSE(error.empty()) << refused;
    }
    // Nothing of a refused name was made: no "last valid" part, no folder beside the root.
    std::vector<std::string> made;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(root.path().parent_path() / root.path().filename()))
        made.push_back(std::filesystem::relative(entry.path(), root.path()).string());
    // The directory iterator gives its entries in no fixed order.
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"com", "com/acme", "com/acme/util"}));
    // A file in the way is an error, not a package.
    root.write("org", "");
    // The part org is a valid name, but a plain file already stands where its folder would go.
    EXPECT_FALSE(NewPackagePath::create(root.path(), "org.x", folder, &error));
}

} // namespace
} // namespace talvor
