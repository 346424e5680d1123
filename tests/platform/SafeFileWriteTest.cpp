/*
 * Checks that a file is replaced as a whole or not at all, on real files in a temporary folder.
 * Each test writes through writeFileSafely and then looks at what is left: the bytes, the mode,
 * the owner, the links and the number of folder entries, which gives away a forgotten temporary
 * file. The failure tests also read the error text, which has to name the path and the system's
 * reason.
 */
#include "platform/SafeFileWrite.h"

#include "support/FileSizeLimit.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace talvor {

namespace {

namespace fs = std::filesystem;

// Counts direct entries only, so a temporary file left beside the target shows up as one too many.
size_t entriesIn(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Either wait for the disk: the flush before the rename, or left to the caller (then flushed so).
TEST(SafeFileWriteTest, CreatesAndReplacesKeepingPermissionsAndLinks) {
    for (const platform::DiskWait wait : {platform::DiskWait::BeforeRename, platform::DiskWait::Later}) {
        SCOPED_TRACE(wait == platform::DiskWait::Later ? "flushed later" : "flushed before the rename");
        testsupport::TemporaryFolder folder;
        const std::string file = folder / "a.txt";
        // The length is passed because the text holds a zero byte: taken as a plain C string it
        // would end after "one".
        ASSERT_TRUE(platform::writeFileSafely(file, std::string("one\0two", 7), nullptr, wait));
        EXPECT_EQ(testsupport::readFileBytes(file), std::string("one\0two", 7));

        ::chmod(file.c_str(), 0640);
        fs::create_symlink(file, folder / "link.txt");
        // Writing through the link must replace the file it points to. A rename onto the link's
        // own path would turn the link into a regular file.
        ASSERT_TRUE(platform::writeFileSafely(folder / "link.txt", "new", nullptr, wait));
        EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
        EXPECT_EQ(testsupport::readFileBytes(file), "new");
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0640u);
        // The two entries are a.txt and link.txt.
        EXPECT_EQ(entriesIn(folder.path()), 2u) << "a temporary file was left behind";
        std::string error;
        EXPECT_TRUE(platform::flushToDisk(folder / "link.txt", &error)) << error;
        EXPECT_FALSE(platform::flushToDisk(folder / "gone.txt", &error));
        EXPECT_NE(error.find("gone.txt: No such file"), std::string::npos) << error;
    }
}

TEST(SafeFileWriteTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    testsupport::TemporaryFolder folder;
    const std::string file = folder.write("keep.txt", "old contents");

    // A file-size limit makes the write itself fail half-way, as a full disk would.
    std::string error;
    bool written = true;
    {
        // The limit of 4 bytes is far below the 22 bytes of new text. The block ends the limit
        // before the checks below run.
        testsupport::FileSizeLimit limit(4);
        written = platform::writeFileSafely(file, "a much longer new text", &error);
    }

    EXPECT_FALSE(written);
    EXPECT_EQ(testsupport::readFileBytes(file), "old contents");
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_EQ(entriesIn(folder.path()), 1u) << "a temporary file was left behind";

    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {
        {folder / "missing/x.txt", "No such file"},
        {folder.path().string(), "Is a directory"},
        {folder / "keep.txt/x", "Not a directory"},
    };
    // The three paths fail for different reasons: the parent folder is absent, the target is
    // itself a folder, and the parent is a regular file.
    for (const Case& c : cases) {
        EXPECT_FALSE(platform::writeFileSafely(c.path, "x", &error)) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_EQ(testsupport::readFileBytes(file), "old contents");
}

// A file without write permission is never replaced, also for the superuser; a replaced file keeps
// its owner and group (checked where the test may give the file another owner).
TEST(SafeFileWriteTest, AReadOnlyFileStaysAndAReplacedOneKeepsItsOwner) {
    testsupport::TemporaryFolder folder;
    const std::string file = folder.write("locked.txt", "old");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    std::string error;
    EXPECT_FALSE(platform::mayReplaceFile(file, &error));
    EXPECT_EQ(error, file + ": the file is read-only");
    // Emptied so that the next check proves writeFileSafely fills in the message itself.
    error.clear();
    EXPECT_FALSE(platform::writeFileSafely(file, "new", &error));
    EXPECT_EQ(error, file + ": the file is read-only");
    EXPECT_EQ(testsupport::readFileBytes(file), "old");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    EXPECT_EQ(entriesIn(folder.path()), 1u) << "a temporary file was left behind";
    EXPECT_TRUE(platform::mayReplaceFile(folder / "new.txt")) << "a file not there yet";

    const std::string owned = folder.write("owned.txt", "old");
    constexpr uid_t kOther = 4321;
    // Giving a file away normally needs privileges, so an ordinary user's run stops here, after
    // the read-only checks above have been made.
    if (::chown(owned.c_str(), kOther, kOther) != 0)
        GTEST_SKIP() << "files cannot be given to another user here";
    ASSERT_TRUE(platform::writeFileSafely(owned, "new", &error)) << error;
    ASSERT_EQ(::stat(owned.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kOther);
    EXPECT_EQ(info.st_gid, kOther);
    EXPECT_EQ(testsupport::readFileBytes(owned), "new");
}

} // namespace

} // namespace talvor
