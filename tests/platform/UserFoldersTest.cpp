/*
 * Checks where the program keeps its files for each user and how it creates those folders. The
 * fixture points HOME at a temporary folder and removes the XDG variables, so each test starts
 * from the defaults and sets only what it needs. The documents folder is also read from the
 * desktop's user-dirs.dirs file, tried with valid, damaged and misleading contents. The last tests
 * create folders, including private ones that must not be shared with or redirected by others.
 */
#include "platform/UserFolders.h"

#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace talvor {

namespace {

namespace fs = std::filesystem;
using platform::UserFolders;

// A home folder of its own, with no XDG variables set.
class UserFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment.set("HOME", home.path().string());
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
            environment.unset(name);
    }

    testsupport::TemporaryFolder home;
    // Declared after the home folder and so destroyed first, while the folder that HOME names
    // still exists.
    testsupport::ScopedEnvironment environment;
};

TEST_F(UserFoldersTest, BaseFoldersFollowTheVariablesOrTheirDefaults) {
    const fs::path h = home.path();
    EXPECT_EQ(UserFolders::home(), h);
    EXPECT_EQ(UserFolders::config(), h / ".config/talvor");
    EXPECT_EQ(UserFolders::state(), h / ".local/state/talvor");
    // The user id in the name keeps users apart in the shared /tmp when no runtime folder is
    // given.
    EXPECT_EQ(UserFolders::runtime(), fs::path("/tmp/talvor-" + std::to_string(::getuid())));

    environment.set("XDG_CONFIG_HOME", "/elsewhere/config");
    environment.set("XDG_STATE_HOME", "/elsewhere/state");
    environment.set("XDG_RUNTIME_DIR", "/run/user/4242");
    EXPECT_EQ(UserFolders::config(), fs::path("/elsewhere/config/talvor"));
    EXPECT_EQ(UserFolders::state(), fs::path("/elsewhere/state/talvor"));
    EXPECT_EQ(UserFolders::runtime(), fs::path("/run/user/4242/talvor"));

    // Relative values are not valid base folders and are passed over.
    environment.set("XDG_CONFIG_HOME", "relative/config");
    // An empty value counts as not set, like a relative one.
    environment.set("XDG_STATE_HOME", "");
    environment.set("XDG_RUNTIME_DIR", "run");
    EXPECT_EQ(UserFolders::config(), h / ".config/talvor");
    EXPECT_EQ(UserFolders::state(), h / ".local/state/talvor");
    EXPECT_EQ(UserFolders::runtime(), fs::path("/tmp/talvor-" + std::to_string(::getuid())));
}

TEST_F(UserFoldersTest, DocumentsFolderComesFromUserDirs) {
    const fs::path h = home.path();
    struct Case {
        const char* userDirs; // null: no user-dirs.dirs at all
        fs::path expected;
    };
    // Only a complete, quoted value that is absolute or begins with $HOME/ counts; $HOMEWORK
    // merely starts alike. Escaped quotes lose their backslash, and of two entries the last one
    // wins. Anything else falls back to the home folder, as in "relative/docs" giving "TALVOR Pro"
    // right below it.
    const std::vector<Case> cases{
        {nullptr, h / "TALVOR Pro"},
        {"# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", h / "TALVOR Pro"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", h / "Dokumente/TALVOR Pro"},
        {"  XDG_DOCUMENTS_DIR=\"/data/my docs\"\n", "/data/my docs/TALVOR Pro"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/say \\\"hi\\\"\"\n", h / "say \"hi\"/TALVOR Pro"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", h / "TALVOR Pro"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", h / "TALVOR Pro"},
        {"XDG_DOCUMENTS_DIR=\"relative/docs\"\n", h / "TALVOR Pro"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/unterminated\n", h / "TALVOR Pro"},
        {"#XDG_DOCUMENTS_DIR=\"/commented\"\n", h / "TALVOR Pro"},
        {"XDG_DOCUMENTS_DIR=\"/first\"\nXDG_DOCUMENTS_DIR=\"/second\"\n", "/second/TALVOR Pro"},
    };
    for (const Case& c : cases) {
        std::error_code ignored;
        // Removed first, so that a case without a file does not read the one from the round
        // before.
        fs::remove(h / ".config/user-dirs.dirs", ignored);
        if (c.userDirs != nullptr)
            home.write(".config/user-dirs.dirs", c.userDirs);
        EXPECT_EQ(UserFolders::documents(), c.expected) << (c.userDirs ? c.userDirs : "(none)");
    }

    // The file is looked for in the configuration base folder.
    testsupport::TemporaryFolder config;
    config.write("user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n");
    // The file now comes from another folder, but $HOME inside it still means the home folder.
    environment.set("XDG_CONFIG_HOME", config.path().string());
    EXPECT_EQ(UserFolders::documents(), h / "Docs/TALVOR Pro");
}

TEST_F(UserFoldersTest, CreatesFoldersWithTheirParents) {
    const fs::path folder = home.path() / "a/b/c";
    EXPECT_TRUE(UserFolders::create(folder));
    EXPECT_TRUE(fs::is_directory(folder));
    // A folder that exists already counts as success, so callers need not check first.
    EXPECT_TRUE(UserFolders::create(folder));

    home.write("file", "x");
    // A file in the folder's place, or as one of its parents, makes the call fail.
    EXPECT_FALSE(UserFolders::create(home.path() / "file"));
    EXPECT_FALSE(UserFolders::create(home.path() / "file/below"));
}

TEST_F(UserFoldersTest, PrivateFolderIsOursAndClosedToOthers) {
    const fs::path folder = home.path() / "run/talvor";
    // The parent "run" does not exist yet either and has to be made along the way.
    ASSERT_TRUE(UserFolders::createPrivate(folder));
    struct stat status {};
    ASSERT_EQ(::stat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // One that was there before, too open: closed up.
    const fs::path open = home.path() / "open";
    fs::create_directory(open);
    fs::permissions(open, fs::perms::all);
    ASSERT_TRUE(UserFolders::createPrivate(open));
    ASSERT_EQ(::stat(open.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // A link planted in its place, or a file, is refused.
    fs::create_directory_symlink(folder, home.path() / "planted");
    // The link leads to the private folder made above, which would pass by itself, so it is
    // refused for being a link.
    EXPECT_FALSE(UserFolders::createPrivate(home.path() / "planted"));
    home.write("plain", "x");
    EXPECT_FALSE(UserFolders::createPrivate(home.path() / "plain"));
}

} // namespace

} // namespace talvor
