/*
 * Checks how JDK homes are recognised, described and gathered into lists, using throwaway homes
 * made of a few stub files. makeJdk builds such a home in a temporary folder and returns its path;
 * the tests pass that path, or a search path or folder list built from it, to the discovery
 * functions and compare the results, order included. Some tests also change environment variables
 * of the process through ScopedEnvironment, and the last one needs a real OpenJDK 17 at a fixed
 * path.
 */
#include "core/JdkDiscovery.h"

#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace talvor {

namespace {

using namespace talvor;
namespace fs = std::filesystem;

// A JDK home in either layout, with an executable bin/javac.
std::string makeJdk(const testsupport::TemporaryFolder& folder, const std::string& home, bool modular,
                    bool withSources = true) {
    const std::string javac = folder.write(home + "/bin/javac", "#!/bin/sh\n");
    // The execute permission matters: a javac that is only readable disqualifies a home, as the
    // no-exec case below shows.
    fs::permissions(javac, fs::perms::owner_all);
    if (modular) {
        folder.write(home + "/release", "JAVA_VERSION=\"17\"\n");
        // java.sql is written before java.base on purpose: the tests expect java.base first, so a
        // result in creation order would fail.
        folder.write(home + "/jmods/java.sql.jmod", "JM");
        folder.write(home + "/jmods/java.base.jmod", "JM");
        // A file in jmods without the .jmod extension, which must stay out of classArchives.
        folder.write(home + "/jmods/README", "");
        if (withSources)
            folder.write(home + "/lib/src.zip", "PK");
    } else {
        // The older layout keeps its class library in one archive and its sources directly in the
        // home, where the modular one has them under lib.
        folder.write(home + "/jre/lib/rt.jar", "PK");
        if (withSources)
            folder.write(home + "/src.zip", "PK");
    }
    return (folder.path() / home).string();
}

TEST(JdkDiscoveryTest, DescribesBothLayouts) {
    testsupport::TemporaryFolder folder;
    const std::string old = makeJdk(folder, "jdk1.8.0", false);
    const std::string modern = makeJdk(folder, "jdk-17", true);
    const std::string bare = makeJdk(folder, "jdk-nosrc", true, false);

    auto oldLayout = describeJdkHome(old);
    ASSERT_TRUE(oldLayout);
    EXPECT_EQ(oldLayout->home, old);
    EXPECT_EQ(oldLayout->classArchives, std::vector<std::string>{old + "/jre/lib/rt.jar"});
    EXPECT_FALSE(oldLayout->modular);
    EXPECT_EQ(oldLayout->sourceArchive, old + "/src.zip");
    EXPECT_FALSE(oldLayout->sourcesHaveModulePrefix);

    auto modernLayout = describeJdkHome(modern);
    ASSERT_TRUE(modernLayout);
    EXPECT_EQ(modernLayout->classArchives,
              (std::vector<std::string>{modern + "/jmods/java.base.jmod", modern + "/jmods/java.sql.jmod"}));
    EXPECT_TRUE(modernLayout->modular);
    EXPECT_EQ(modernLayout->sourceArchive, modern + "/lib/src.zip");
    EXPECT_TRUE(modernLayout->sourcesHaveModulePrefix);

    // A JDK built without jmods: its runtime image is its class archive; with neither, it has none.
    const std::string imageOnly = makeJdk(folder, "jdk-25", true);
    // The release file and javac stay behind, so the home is still recognised and still modular;
    // only the source of its classes changes.
    fs::remove_all(imageOnly + "/jmods");
    folder.write("jdk-25/lib/modules", "\xCA\xFE\xDA\xDA");
    auto imageLayout = describeJdkHome(imageOnly);
    ASSERT_TRUE(imageLayout);
    EXPECT_EQ(imageLayout->classArchives, std::vector<std::string>{imageOnly + "/lib/modules"});
    EXPECT_TRUE(imageLayout->modular);
    fs::remove(imageOnly + "/lib/modules");
    // With the image gone too, the home is still described, just with no class archives. Callers
    // therefore have to allow for an empty list in a layout that was found.
    auto emptyLayout = describeJdkHome(imageOnly);
    ASSERT_TRUE(emptyLayout);
    EXPECT_TRUE(emptyLayout->classArchives.empty());

    // A dangling src.zip link (sources package not installed) is no source archive.
    fs::create_directories(bare + "/lib");
    fs::create_symlink(folder / "nowhere.zip", bare + "/lib/src.zip");
    EXPECT_EQ(describeJdkHome(bare)->sourceArchive, "");

    // Not JDK homes: no javac, a javac that cannot run, javac without a class library.
    folder.write("jre-only/jre/lib/rt.jar", "PK");
    folder.write("no-exec/bin/javac", "");
    fs::permissions(folder / "no-exec/bin/javac", fs::perms::owner_read);
    // With a release file present, this folder lacks only a runnable javac. The home above,
    // stripped of jmods and image, was still accepted, so it is the permission that decides here.
    folder.write("no-exec/release", "");
    const std::string script = folder.write("usr-local/bin/javac", "#!/bin/sh\n");
    fs::permissions(script, fs::perms::owner_all);
    // The last name was never created, so a path that does not exist must also give no layout
    // rather than an exception.
    for (const char* notJdk : {"jre-only", "no-exec", "usr-local", "missing"})
        EXPECT_FALSE(describeJdkHome(folder / notJdk)) << notJdk;
}

TEST(JdkDiscoveryTest, JmodsAHomeNoLongerHasAreReadFromItsImage) {
    testsupport::TemporaryFolder folder;
    const std::string home = makeJdk(folder, "jdk-17", true);
    const std::string base = home + "/jmods/java.base.jmod";
    const std::string sql = home + "/jmods/java.sql.jmod";
    const std::string lib = folder.write("lib/extra.jar", "PK");
    const std::string image = home + "/lib/modules";
    struct Case {
        const char* what;
        bool jmodsGone;
        bool imageThere;
        std::vector<std::string> entries;
        std::vector<std::string> expected;
        // Counts the jmod entries taken out, not the change in length: two jmods that give way to
        // one image count as 2, and one jmod dropped beside an image already listed counts as 1.
        std::size_t replaced;
    };
    // The image takes the place of the first missing jmod, so the order of the class path
    // survives: {lib, base, sql} becomes {lib, image}. Without an image the stale entries stay as
    // they are.
    const std::vector<Case> cases = {
        {"jmods still there", false, true, {base, sql, lib}, {base, sql, lib}, 0},
        {"jmods gone, image there", true, true, {lib, base, sql}, {lib, image}, 2},
        {"jmods gone, image listed already", true, true, {image, base, lib}, {image, lib}, 1},
        {"jmods gone, no image", true, false, {base, sql, lib}, {base, sql, lib}, 0},
        {"another home's jmod is not ours",
         true,
         true,
         {"/elsewhere/jmods/java.base.jmod"},
         {"/elsewhere/jmods/java.base.jmod"},
         0},
    };
    for (const Case& c : cases) {
        // All cases share one home, so each round first clears what the previous one left and then
        // puts back only what it needs. Removing an image that is not there is harmless:
        // fs::remove just returns false.
        fs::remove_all(home + "/jmods");
        fs::remove(image);
        if (!c.jmodsGone)
            makeJdk(folder, "jdk-17", true);
        if (c.imageThere)
            folder.write("jdk-17/lib/modules", "\xCA\xFE\xDA\xDA");
        // The function edits the list in place, so it gets a copy and the table stays intact.
        std::vector<std::string> entries = c.entries;
        EXPECT_EQ(replaceMissingJmodsByImage(home, entries), c.replaced) << c.what;
        EXPECT_EQ(entries, c.expected) << c.what;
    }
}

TEST(JdkDiscoveryTest, FindsTheEnvironmentsJdk) {
    testsupport::TemporaryFolder folder;
    const std::string first = makeJdk(folder, "a/jdk-17", true);
    const std::string second = makeJdk(folder, "b/jdk1.8.0", false);
    // A "bin" of links, as the distribution's alternatives make of /usr/bin.
    fs::create_directories(folder / "usr/bin");
    // The folder above this bin, usr, is no JDK home. The expected answer is reached only by
    // following the link to the real javac and taking the home from there.
    fs::create_symlink(second + "/bin/javac", folder / "usr/bin/javac");

    struct Case {
        const char* name;
        std::string javaHome;
        std::string path;
        // At most one home is expected per case. A valid JAVA_HOME ends the search before PATH is
        // read, and on PATH the first piece that leads to a JDK wins. Pieces ending in "/bin/" or
        // "/BIN" are not matched, and empty pieces between colons are skipped.
        std::vector<std::string> found;
    } cases[] = {
        {"first of two", "", "/nowhere/bin:" + first + "/bin:" + second + "/bin", {first}},
        {"JAVA_HOME first", second, first + "/bin", {second}},
        {"JAVA_HOME not a JDK", folder / "a", first + "/bin", {first}},
        {"trailing slash", "", first + "/bin/", {}},
        {"upper case", "", first + "/BIN", {}},
        {"empty pieces", "", "::" + second + "/bin::", {second}},
        {"through links", "", folder / "usr/bin", {second}},
        {"nothing", "", "/usr/local/nowhere/bin", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> homes;
        findJdksOnPath(homes, c.javaHome, c.path);
        EXPECT_EQ(homes, c.found) << c.name;
    }
}

TEST(JdkDiscoveryTest, FindsJdksInInstallFolders) {
    testsupport::TemporaryFolder folder;
    const std::string vendor = makeJdk(folder, "opt/vendor/jdk-11", true);
    const std::string packaged = makeJdk(folder, "jvm/java-17", true);
    // A second JDK in the same folder: findJdksInProgramFiles stops before reaching it, while
    // findAllJdkHomes lists it.
    makeJdk(folder, "jvm/zulu-8", false);
    fs::create_directory_symlink(packaged, folder / "jvm/java-1.17"); // the distribution's alias
    fs::create_directories(folder / "jvm/empty");

    std::vector<std::string> homes;
    findJdksInProgramFiles(homes, {folder / "jvm", folder / "opt"});
    // One home is expected although three could be found: the search ends at the first hit, and
    // the alias java-1.17 is reported under the path it points to.
    EXPECT_EQ(homes, std::vector<std::string>{packaged});
    homes.clear();
    // A folder that does not exist is passed over. The JDK under opt sits one level deeper, inside
    // vendor, so the search has to look into subfolders that are not homes themselves.
    findJdksInProgramFiles(homes, {folder / "missing", folder / "opt"});
    EXPECT_EQ(homes, std::vector<std::string>{vendor});

    // The order is JAVA_HOME, then PATH, then the install folders. Both environment homes also
    // turn up in those folders, yet each is listed once, at its earliest place.
    EXPECT_EQ(findAllJdkHomes(vendor, packaged + "/bin", {folder / "jvm", folder / "opt"}),
              (std::vector<std::string>{vendor, packaged, folder / "jvm/zulu-8"}));
}

// JAVA_HOME before the javac on PATH before the install folders; a JAVA_HOME that is no JDK is passed over.
TEST(JdkDiscoveryTest, TheEnvironmentsJdkComesFirst) {
    testsupport::TemporaryFolder folder;
    const std::string fromHome = makeJdk(folder, "vendor/jdk-21", true);
    const std::string onPath = makeJdk(folder, "path/jdk1.8.0", false);
    testsupport::ScopedEnvironment environment;
    environment.set("JAVA_HOME", fromHome);
    environment.set("PATH", folder / "nowhere/bin" + ":" + onPath + "/bin");

    const std::vector<std::string> homes = findAllJdkHomes();
    // Only a lower bound can be checked, because the call without arguments may also find JDKs
    // installed on the machine running the test.
    ASSERT_GE(homes.size(), 2u);
    EXPECT_EQ(homes[0], fromHome);
    EXPECT_EQ(homes[1], onPath);
    std::optional<JdkLayout> first = findFirstJdk();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->home, fromHome);
    EXPECT_TRUE(first->modular);

    // This folder contains a JDK but is not one itself, and JAVA_HOME is not searched downwards,
    // so the javac on PATH decides.
    environment.set("JAVA_HOME", folder / "vendor");
    first = findFirstJdk();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->home, onPath);
    EXPECT_FALSE(first->modular);
}

// A free function because EXPECT_FATAL_FAILURE cannot run a statement that uses the local
// variables of the enclosing test.
void requireAMissingTool() {
    TALVOR_REQUIRE(false, "no frobnicator at /nowhere");
}

// A test whose JDK (or other tool) is missing fails, naming what is missing, in CI and out of it alike;
// it never skips.
TEST(JdkDiscoveryTest, AMissingRequirementFailsTheTest) {
    testsupport::ScopedEnvironment environment;
    environment.unset("CI");
    EXPECT_FATAL_FAILURE(requireAMissingTool(), "no frobnicator at /nowhere (scripts/setup.sh installs it");
}

TEST(JdkDiscoveryTest, FindsTheInstalledOpenJdk17) {
    const std::string home = "/usr/lib/jvm/java-17-openjdk-amd64";
    TALVOR_REQUIRE(fs::exists(home + "/bin/javac"), "no OpenJDK 17 (openjdk-17-jdk-headless) at " << home);
    // An empty JAVA_HOME and PATH leave the install folders as the only place this home can come
    // from.
    const auto homes = findAllJdkHomes("", "", defaultJdkInstallFolders());
    ASSERT_NE(std::find(homes.begin(), homes.end(), home), homes.end());
    EXPECT_EQ(std::count(homes.begin(), homes.end(), home), 1) << "its alias counts once";

    auto layout = describeJdkHome(home);
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->modular);
    // A floor instead of an exact number, so the test does not depend on the precise set of
    // modules installed.
    ASSERT_GE(layout->classArchives.size(), 60u);
    EXPECT_EQ(layout->classArchives.front(), home + "/jmods/java.base.jmod");
    EXPECT_TRUE(layout->sourcesHaveModulePrefix);
}

} // namespace

} // namespace talvor
