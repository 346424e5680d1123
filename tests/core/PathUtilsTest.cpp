/*
 * Checks the path and name helpers, mostly with tables of inputs and expected results, so a new
 * edge case is usually one more row. Most of the helpers are tested as plain text functions whose
 * paths need not exist. The nearest-folder search depends on what is on disk, and the last test on
 * the running program, so those use real folders. Paths come as UTF-8 strings in most tests and as
 * String values of UTF-16 units in one.
 */
#include "core/PathUtils.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace talvor {

namespace {

using namespace talvor;

TEST(PathUtilsTest, SplitsPathsIntoParts) {
    // The three parts joined give the path back: the directory keeps its last '/' and the
    // extension its dot, as in "/a/" + "x.tar" + ".gz". Only a dot in the last component counts,
    // so "/a/b.d/c" has no extension, and neither has ".classpath", whose only dot comes first.
    struct Case {
        const char* path;
        const char* directory;
        const char* baseName;
        const char* extension;
    } cases[] = {
        {"/a/b/c.txt", "/a/b/", "c", ".txt"},
        {"/a/b.d/c", "/a/b.d/", "c", ""},
        {"A.java", "", "A", ".java"},
        {"/a/x.tar.gz", "/a/", "x.tar", ".gz"},
        {"/a/.classpath", "/a/", ".classpath", ""},
        {"/a/b/", "/a/b/", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getDirectoryPart(c.path), c.directory) << c.path;
        EXPECT_EQ(getFileBaseName(c.path), c.baseName) << c.path;
        EXPECT_EQ(getFileExtension(c.path), c.extension) << c.path;
    }
}

TEST(PathUtilsTest, PrefixTestsWorkOnWholeComponents) {
    // A plain prefix test would wrongly put "/a/lib2.jar" in "/a/lib"; the match must end at a '/'
    // or at the end of the path. A folder is within itself, a trailing '/' on either side changes
    // nothing, and an empty folder contains nothing.
    struct Case {
        const char* path;
        const char* folder;
        bool within;
    } cases[] = {
        {"/a/lib/x.jar", "/a/lib", true}, {"/a/lib", "/a/lib", true},       {"/a/lib/", "/a/lib", true},
        {"/a/lib", "/a/lib/", true},      {"/a/lib2.jar", "/a/lib", false}, {"/a/libs/x", "/a/lib", false},
        {"/a/Lib/x", "/a/lib", false},    {"/anything", "/", true},         {"/a", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isPathWithin(c.path, c.folder), c.within) << c.path << " in " << c.folder;
}

TEST(PathUtilsTest, RelativeAndAbsolutePathsBothWays) {
    testsupport::TemporaryFolder folder;
    const std::string project = folder / "w/p";
    const std::string source = folder.write("w/p/src/A.java", "class A {}");
    folder.write("w/p2/B.java", "");
    const std::string other = folder / "w/p2/B.java";

    // A path outside the project comes back absolute, without its trailing '/'. Inside, it starts
    // with "./", or is just "." for the project itself, and the file need not exist.
    struct ToRelative {
        std::string path;
        std::string expected;
    } toRelative[] = {
        {source, "./src/A.java"},
        {project, "."},
        {project + "/", "."},
        {project + "/src", "./src"},
        {project + "/not/yet/made.txt", "./not/yet/made.txt"},
        {other, other}, // "/w/p2" is not below "/w/p"
        {"/elsewhere/x/", "/elsewhere/x"},
        {folder / "w/P/src/A.java", folder / "w/P/src/A.java"}, // names differ in case
    };
    for (const ToRelative& c : toRelative)
        EXPECT_EQ(toRelativePath(c.path, project), c.expected) << c.path;

    // Backslashes become '/' and a leading one still means below the base, but a path with a drive
    // letter is returned untouched. An empty text means the base itself.
    struct ToAbsolute {
        std::string relative;
        std::string expected;
    } toAbsolute[] = {
        {"./src/A.java", source},
        {"./src", project + "/src"},
        {".", project},
        {"src/A.java", source},
        {"", project},
        {"/elsewhere/x/", "/elsewhere/x"},
        {".\\src\\A.java", source}, // written on Windows
        {"\\src\\A.java", source},
        {"C:\\w\\p\\src", "C:\\w\\p\\src"},
    };
    for (const ToAbsolute& c : toAbsolute)
        EXPECT_EQ(toAbsolutePath(c.relative, project), c.expected) << c.relative;
    // A base given with its trailing '/' gives the same.
    EXPECT_EQ(toAbsolutePath("./src", project + "/"), project + "/src");

    // Every relative form found goes back to the path it came from.
    for (const std::string& path : {source, project + "/src", other})
        EXPECT_EQ(toAbsolutePath(toRelativePath(path, project), project), path);

    // Without a final '/', "p" is taken as a file name, so only "/w/" is cut off.
    EXPECT_EQ(stripPathPrefix("/w/p/src/A.java", "/w/p"), "p/src/A.java")
        << "the base's last component counts as a file";
    EXPECT_EQ(stripPathPrefix("/w/p/src/A.java", "/w/p/"), "src/A.java");
    EXPECT_EQ(stripPathPrefix("/x/A.java", "/w/p/"), "/x/A.java");

    // A reason that names the path first loses it; one about another path keeps its own.
    EXPECT_EQ(reasonWithoutPath("/w/a.cwi: the disk is full", "/w/a.cwi"), "the disk is full");
    // Here the path is followed by ".tmp" and not by ": ", so it names another file.
    EXPECT_EQ(reasonWithoutPath("/w/a.cwi.tmp: the disk is full", "/w/a.cwi"),
              "/w/a.cwi.tmp: the disk is full");
    EXPECT_EQ(reasonWithoutPath("the disk is full", "/w/a.cwi"), "the disk is full");
}

TEST(PathUtilsTest, FindsTheNearestExistingFolder) {
    testsupport::TemporaryFolder folder;
    const std::string existing = folder / "a";
    std::filesystem::create_directories(existing);
    EXPECT_EQ(getNearestExistingFolder(existing + "/b/c/"), existing);
    EXPECT_EQ(getNearestExistingFolder(existing + "/"), existing);
    // The search upwards can end at the root, but a relative path with no existing part gives an
    // empty string, not ".".
    EXPECT_EQ(getNearestExistingFolder("/no-such-root-folder/x"), "/");
    EXPECT_EQ(getNearestExistingFolder("no-such-relative/x"), "");
}

TEST(PathUtilsTest, SplitsStringPathsAndNames) {
    // Unlike the split above, trailing and repeated '/' are ignored here: "a/b//" gives "b" in
    // "a". A path without a folder gets ".", and the folder of "/a" is "/".
    struct Case {
        const char16_t* path;
        const char16_t* fileName;
        const char16_t* directory;
    } cases[] = {
        {u"a/b", u"b", u"a"}, {u"a/b/", u"b", u"a"}, {u"a/b//", u"b", u"a"}, {u"a//b", u"b", u"a"},
        {u"/a", u"a", u"/"},  {u"b", u"b", u"."},    {u"", u"", u"."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pathFileName(String(c.path)).value(), c.fileName);
        EXPECT_EQ(pathDirectory(String(c.path)).value(), c.directory);
    }
    // String() is a null string, unlike the empty u"" in the table, and is refused with a thrown C
    // string, which a handler for std::exception would not catch.
    EXPECT_THROW(pathFileName(String()), const char*);
    EXPECT_THROW(pathDirectory(String()), const char*);

    EXPECT_EQ(getSimpleName("java.lang.String"), "String");
    EXPECT_EQ(getSimpleName("String"), "String");
    EXPECT_EQ(getSimpleName("a.b."), "");
    EXPECT_EQ(quoteWith("/a b/c", '"'), "\"/a b/c\"");
}

TEST(PathUtilsTest, SortsInUtf16Order) {
    // U+FF21 (fullwidth A) sorts after a supplementary character in UTF-16, before it in UTF-8.
    std::vector<std::string> strings = {"b", "\xEF\xBC\xA1", "B", "\xF0\x9F\x98\x80", "a", "b"};
    // The supplementary character starts with a surrogate in D800-DBFF, which is below FF21, while
    // its first UTF-8 byte F0 is above EF. Comparing the bytes would therefore swap the last two.
    // Duplicates are kept.
    sortStringArray(strings);
    EXPECT_EQ(strings, (std::vector<std::string>{"B", "a", "b", "b", "\xF0\x9F\x98\x80", "\xEF\xBC\xA1"}));
}

TEST(PathUtilsTest, ClassifiesExtensions) {
    // Knows lower-case names without a dot only, so the helper must strip the dot and fold the
    // case before asking: ".JAVA" is looked up as "java".
    auto registered = [](std::string_view name) { return name == "java" || name == "jspf"; };
    for (auto [extension, associated] :
         {std::pair{".JAVA", true}, std::pair{".java", true}, std::pair{".Jspf", true},
          std::pair{".jsp", false}, std::pair{"", false}})
        EXPECT_EQ(isAssociatedFileType(extension, registered), associated) << extension;

    // Case is ignored here too, but the dot is required: "java" alone is no extension.
    for (auto [extension, source] :
         {std::pair{".java", true}, std::pair{".JSP", true}, std::pair{".Html", true},
          std::pair{".htm", true}, std::pair{".class", false}, std::pair{"java", false}})
        EXPECT_EQ(isEditorSourceExtension(extension), source) << extension;
}

TEST(PathUtilsTest, KnowsTheExecutableAndUserFolders) {
    const std::string folder = getModuleFolder();
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    // Tied to the name of the test program; renaming that target breaks this line.
    EXPECT_EQ(getModulePath(), folder + "/core_tests");
    EXPECT_TRUE(getUserDataFolder().ends_with("/TALVOR Pro")) << getUserDataFolder();
}

} // namespace

} // namespace talvor
