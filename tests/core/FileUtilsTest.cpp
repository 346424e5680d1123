/*
 * Exercises the file helpers against real files in a temporary folder: reading with code-page
 * conversion, refusing what is not a regular file, replacing a file's contents, and counting or
 * deleting files in a tree. Failures are provoked for real, with a pipe, a file-size limit and
 * symbolic links. The tests check both the returned value and what is left afterwards, in the
 * caller's string or on disk, since a failed call must leave the old contents alone.
 */
#include "core/FileUtils.h"

#include "RecordingReporter.h"
#include "support/FileSizeLimit.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

namespace talvor {

namespace {

using namespace talvor;
namespace fs = std::filesystem;

TEST(FileUtilsTest, ReadsEveryByteIncludingThoseAfterANul) {
    testsupport::TemporaryFolder folder;
    struct Case {
        std::string bytes;
        unsigned codePage;
        std::string text;
    } cases[] = {
        {std::string("before\0after", 12), 65001, std::string("before\0after", 12)},
        {"\xC3\xA4rger", 65001, "\xC3\xA4rger"},
        {"bad \xFF byte", 0, "bad \xEF\xBF\xBD byte"}, // replaced, not dropped
        {"\xE4rger", 1252, "\xC3\xA4rger"},
        {"", 65001, ""},
    };
    // The result counts the bytes in the file, not those of the converted text: the 1252 case
    // reads 5 bytes and yields 6 bytes of UTF-8. Starting from "old" shows that the text is
    // replaced, even by an empty file.
    for (const Case& c : cases) {
        const std::string file = folder.write("in.txt", c.bytes);
        std::string text = "old";
        EXPECT_EQ(readTextFile(file, text, c.codePage), static_cast<std::int64_t>(c.bytes.size()));
        EXPECT_EQ(text, c.text);
    }

    std::string text = "kept";
    std::string error;
    // Here -1 means failure, which keeps it apart from the 0 of an empty file.
    EXPECT_EQ(readTextFile(folder / "missing.txt", text, 65001, &error), -1);
    EXPECT_EQ(text, "kept");
    EXPECT_NE(error.find("missing.txt"), std::string::npos) << error;
    EXPECT_EQ(readTextFile(folder.path().string(), text, 65001, &error), -1);
}

// What is no regular file is refused with its reason, never read as an empty text; a pipe without a
// writer does not block the reader.
TEST(FileUtilsTest, RefusesFoldersDevicesAndPipes) {
    testsupport::TemporaryFolder folder;
    const std::string pipe = folder / "pipe";
    // Opening a pipe for reading normally waits for a writer, so a plain open would hang the test
    // here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct Case {
        std::string path;
        std::string reason;
    } cases[] = {
        {folder.path().string(), "Is a directory"},
        {"/dev/null", "not a regular file"},
        {pipe, "not a regular file"},
        {folder / "missing.java", "No such file"},
    };
    for (const Case& c : cases) {
        std::string bytes = "kept";
        std::string error;
        EXPECT_FALSE(readRegularFile(c.path, bytes, &error)) << c.path;
        EXPECT_EQ(bytes, "kept");
        // rfind with position 0 matches only at the start, so the message has to begin with the
        // path.
        EXPECT_EQ(error.rfind(c.path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string bytes;
    EXPECT_TRUE(readRegularFile(folder.write("A.java", std::string("a\0b", 3)), bytes));
    EXPECT_EQ(bytes, std::string("a\0b", 3));
}

TEST(FileUtilsTest, WritesSafelyAndReportsARealFailure) {
    testsupport::TemporaryFolder folder;
    testsupport::RecordingReporter reporter;
    const std::string file = folder / "Out.java";
    // The text is 6 bytes of UTF-8. In code page 1252 the two non-ASCII letters take one byte
    // each, which gives the 4 below.
    EXPECT_EQ(writeTextFile(file, "gr\xC3\xBC\xC3\x9F", 65001), 6);
    EXPECT_EQ(testsupport::readFileBytes(file), "gr\xC3\xBC\xC3\x9F");
    EXPECT_EQ(writeTextFile(file, "gr\xC3\xBC\xC3\x9F", 1252), 4);
    EXPECT_EQ(testsupport::readFileBytes(file), "gr\xFC\xDF");
    EXPECT_TRUE(reporter.reports().empty());

    // A write that fails half-way (here a file-size limit, as a full disk) keeps the old contents.
    std::int64_t written = 0;
    {
        // The limit lives only in this block, so that it is gone before the checks that follow.
        // The text is longer than 2 bytes, so the write has to fail part of the way through.
        testsupport::FileSizeLimit limit(2);
        written = writeTextFile(file, "much longer text", 65001);
    }

    EXPECT_EQ(written, -1);
    EXPECT_EQ(testsupport::readFileBytes(file), "gr\xFC\xDF");
    auto reports = reporter.reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, ReportKind::Error);
    EXPECT_TRUE(reports[0].second.starts_with("Error: Cannot open template file: " + file))
        << reports[0].second;
    EXPECT_NE(reports[0].second.find("too large"), std::string::npos) << reports[0].second;
}

TEST(FileUtilsTest, TellsMissingAndEmptyFiles) {
    testsupport::TemporaryFolder folder;
    const std::string empty = folder.write("empty", "");
    const std::string full = folder.write("full", "x");
    EXPECT_TRUE(fileExists(full));
    // A folder counts as existing too, so fileExists alone does not tell that a path can be read
    // as a file.
    EXPECT_TRUE(fileExists(folder.path().string()));
    EXPECT_FALSE(fileExists(folder / "none"));
    EXPECT_FALSE(fileExists(""));
    EXPECT_TRUE(isFileMissingOrEmpty(empty));
    EXPECT_TRUE(isFileMissingOrEmpty(folder / "none"));
    EXPECT_FALSE(isFileMissingOrEmpty(full));
}

TEST(FileUtilsTest, WalksTreesWithoutFollowingLinks) {
    testsupport::TemporaryFolder folder;
    const std::string root = folder / "out";
    folder.write("out/A.class", "");
    folder.write("out/p/B.class", "");
    folder.write("out/p/q/C.class", "");
    folder.write("out/p/q/Upper.CLASS", ""); // the extension matches in any case
    folder.write("out/p/notes.txt", "");
    folder.write("outside/Keep.class", "");
    EXPECT_TRUE(createDirectoryTree(root + "/empty/deeper"));
    fs::create_directory_symlink(root, root + "/p/loop");               // would recurse forever
    fs::create_directory_symlink(folder / "outside", root + "/linked"); // would reach outside

    EXPECT_EQ(countFilesInTree(root), 7u); // five files and two links
    EXPECT_EQ(countFilesInTree(folder / "none"), 0u);

    // The result is false because something remains in the tree. Folders left empty go as well:
    // p/q once both its classes are deleted, and empty/deeper, which never held a file. The folder
    // p stays for notes.txt.
    EXPECT_FALSE(deleteFilesWithExtension(root, ".class")) << "notes.txt and the links stay";
    EXPECT_TRUE(fs::exists(folder / "outside/Keep.class"));
    EXPECT_FALSE(fs::exists(root + "/A.class"));
    EXPECT_FALSE(fs::exists(root + "/p/q"));
    EXPECT_FALSE(fs::exists(root + "/empty"));
    EXPECT_TRUE(fs::exists(root + "/p/notes.txt"));
    EXPECT_TRUE(fs::is_symlink(root + "/linked"));

    // Removing the text file and the two links, not what they point to, leaves only folders and
    // D.class, so the next call can empty the tree and return true. The trailing slash must make
    // no difference.
    fs::remove(root + "/p/notes.txt");
    fs::remove(root + "/p/loop");
    fs::remove(root + "/linked");
    folder.write("out/p/D.class", "");
    EXPECT_TRUE(deleteFilesWithExtension(root + "/", ".class"));
    EXPECT_TRUE(fs::is_directory(root)) << "the folder itself stays";
    EXPECT_TRUE(fs::is_empty(root));
}

TEST(FileUtilsTest, RefusesToDeleteFromDangerousFolders) {
    testsupport::TemporaryFolder folder;
    const std::string home = folder / "home";
    const std::string keep = folder.write("home/Keep.class", "");
    fs::create_directory_symlink(home, folder / "to-home");
    const char* saved = std::getenv("HOME");
    // The value is copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string previous = saved ? saved : "";
    ::setenv("HOME", home.c_str(), 1);
    // Home is refused in each spelling: plain, with a trailing slash, and through a link that
    // resolves to it. Failed expectations do not leave the test, so HOME is still put back after
    // the loop.
    for (const std::string& dangerous :
         {std::string(), std::string("/"), std::string("/."), home, home + "/", folder / "to-home"})
        EXPECT_FALSE(deleteFilesWithExtension(dangerous, ".class")) << "'" << dangerous << "'";
    EXPECT_FALSE(deleteFilesWithExtension(folder.path().string(), "")) << "no extension";
    ::setenv("HOME", previous.c_str(), 1);
    EXPECT_TRUE(fs::exists(keep));
}

} // namespace

} // namespace talvor
