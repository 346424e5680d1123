#include "core/FolderCopyJob.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace talvor {

namespace {

using talvor::FolderCopyJob;
namespace fs = std::filesystem;

TEST(FolderCopyJobTest, CopiesTheTreeAndCopiesLinksAsLinks) {
    testsupport::TemporaryFolder folder;
    folder.write("src/a.txt", "a");
    folder.write("src/sub/deeper/b.txt", "b");
    fs::create_directories(folder / "src/empty");
    fs::create_directory_symlink(folder / "src", folder / "src/sub/loop");
    folder.write("dst/a.txt", "old"); // copied over

    bool reported = false;
    bool reportedSuccess = false;
    auto job = std::make_unique<FolderCopyJob>();
    ASSERT_TRUE(job->start(folder / "src", folder / "dst", [&](bool ok) {
        reported = true;
        reportedSuccess = ok;
    }));
    EXPECT_FALSE(job->start(folder / "src", folder / "other")) << "one copy per job";
    ASSERT_TRUE(job->wait(20000));
    EXPECT_TRUE(job->succeeded()) << (job->failures().empty() ? "" : job->failures().front());
    EXPECT_EQ(testsupport::readFileBytes(folder / "dst/a.txt"), "a");
    EXPECT_EQ(testsupport::readFileBytes(folder / "dst/sub/deeper/b.txt"), "b");
    EXPECT_TRUE(fs::is_directory(folder / "dst/empty"));
    EXPECT_TRUE(fs::is_symlink(folder / "dst/sub/loop"));
    EXPECT_EQ(fs::read_symlink(folder / "dst/sub/loop"), folder.path() / "src");
    EXPECT_FALSE(fs::exists(folder / "other"));
    job.reset(); // joins the worker, after which the callback has run
    EXPECT_TRUE(reported);
    EXPECT_TRUE(reportedSuccess);
}

// The preparation runs on the worker before the copy: what it clears from the target is gone, the
// copied files are there, and the caller's thread did none of it.
TEST(FolderCopyJobTest, PreparesTheTargetOnTheWorkerBeforeCopying) {
    testsupport::TemporaryFolder folder;
    folder.write("src/p/A.class", "new A");
    folder.write("dst/p/A.class", "old A");
    folder.write("dst/p/Gone.class", "old");
    std::thread::id preparedOn;
    FolderCopyJob job;
    ASSERT_TRUE(job.start(folder / "src", folder / "dst", {}, [&] {
        preparedOn = std::this_thread::get_id();
        fs::remove(folder / "dst/p/A.class");
        fs::remove(folder / "dst/p/Gone.class");
    }));
    ASSERT_TRUE(job.wait(20000));
    EXPECT_TRUE(job.succeeded());
    EXPECT_NE(preparedOn, std::thread::id());
    EXPECT_NE(preparedOn, std::this_thread::get_id());
    EXPECT_EQ(testsupport::readFileBytes(folder / "dst/p/A.class"), "new A");
    EXPECT_FALSE(fs::exists(folder / "dst/p/Gone.class"));
}

// A mirror writes only what differs: a file of the same bytes keeps its inode, a changed one is
// renamed into place (a reader of the old one keeps reading it), stale files of the extension go with
// the folders they leave empty, other files stay.
TEST(FolderCopyJobTest, MirrorWritesOnlyWhatDiffersAndPrunesStaleFilesOfItsExtension) {
    testsupport::TemporaryFolder folder;
    folder.write("src/p/A.class", "same bytes");
    folder.write("src/p/B.class", "new B");
    folder.write("src/p/Shorter.class", "ab");
    folder.write("src/q/C.txt", "c");
    folder.write("dst/p/A.class", "same bytes");
    folder.write("dst/p/B.class", "old B");
    folder.write("dst/p/Shorter.class", "abc");
    folder.write("dst/p/Gone.class", "stale");
    folder.write("dst/p/notes.txt", "the user's");
    folder.write("dst/r/s/Old.class", "stale");
    const auto inodeOf = [](const fs::path& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
    };
    const ino_t sameInode = inodeOf(folder / "dst/p/A.class");
    const int reader = ::open((folder / "dst/p/B.class").c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);

    FolderCopyJob job;
    ASSERT_TRUE(job.startMirror(folder / "src", folder / "dst", ".class"));
    ASSERT_TRUE(job.wait(20000));
    EXPECT_TRUE(job.succeeded()) << (job.failures().empty() ? "" : job.failures().front());
    EXPECT_EQ(job.filesKept(), 1u);
    EXPECT_EQ(job.filesWritten(), 3u);
    EXPECT_EQ(inodeOf(folder / "dst/p/A.class"), sameInode) << "a file of the same bytes is not written";
    EXPECT_EQ(testsupport::readFileBytes(folder / "dst/p/B.class"), "new B");
    EXPECT_EQ(testsupport::readFileBytes(folder / "dst/p/Shorter.class"), "ab");
    EXPECT_EQ(testsupport::readFileBytes(folder / "dst/q/C.txt"), "c");
    EXPECT_FALSE(fs::exists(folder / "dst/p/Gone.class"));
    EXPECT_FALSE(fs::exists(folder / "dst/r")) << "a folder of stale classes only goes";
    EXPECT_EQ(testsupport::readFileBytes(folder / "dst/p/notes.txt"), "the user's");
    EXPECT_FALSE(fs::exists(folder / "dst/p/B.class.partial"));
    char old[16] = {};
    EXPECT_EQ(::read(reader, old, sizeof old), 5);
    EXPECT_EQ(std::string(old, 5), "old B") << "the replaced file stays whole for its reader";
    ::close(reader);
}

// A file the target lacks (the first build's backup, a class new since the last) is written under its
// own name: the same bytes and permission bits as its source, no partial file left, counted as
// written; in a target that did not exist, in a folder of it that did not, and beside old files.
TEST(FolderCopyJobTest, MirrorWritesWhatTheTargetLacksWholeWithItsModes) {
    testsupport::TemporaryFolder folder;
    const std::string large(3 * 65536 + 17, 'x'); // more than one read of the comparison's buffer
    struct Case {
        const char* path;
        std::string bytes;
        fs::perms mode;
    } cases[] = {
        {"p/A.class", "A bytes", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
        {"p/Empty.class", "", fs::perms::owner_read | fs::perms::owner_write},
        {"p/q/r/Deep.class", large, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_exec},
        {"run.sh", "#!/bin/sh\n", fs::perms::owner_all},
    };
    for (const Case& c : cases) {
        folder.write(std::string("src/") + c.path, c.bytes);
        fs::permissions(folder / (std::string("src/") + c.path), c.mode);
    }
    const auto expectMirrored = [&](const fs::path& target, const std::string& where) {
        for (const Case& c : cases) {
            SCOPED_TRACE(where + ": " + c.path);
            EXPECT_EQ(testsupport::readFileBytes(target / c.path), c.bytes);
            EXPECT_EQ(fs::status(target / c.path).permissions(), c.mode);
            fs::path partial = target / c.path;
            partial += ".partial";
            EXPECT_FALSE(fs::exists(partial));
        }
    };

    // No target at all, then a target with one folder already there and an old class kept.
    FolderCopyJob first;
    ASSERT_TRUE(first.startMirror(folder / "src", folder / "missing/dst", ".class"));
    ASSERT_TRUE(first.wait(20000));
    EXPECT_TRUE(first.succeeded()) << (first.failures().empty() ? "" : first.failures().front());
    EXPECT_EQ(first.filesWritten(), 4u);
    EXPECT_EQ(first.filesKept(), 0u);
    expectMirrored(folder / "missing/dst", "a missing target");

    folder.write("dst/p/A.class", "old A");
    folder.write("dst/p/notes.txt", "the user's");
    FolderCopyJob second;
    ASSERT_TRUE(second.startMirror(folder / "src", folder / "dst", ".class"));
    ASSERT_TRUE(second.wait(20000));
    EXPECT_TRUE(second.succeeded()) << (second.failures().empty() ? "" : second.failures().front());
    EXPECT_EQ(second.filesWritten(), 4u);
    expectMirrored(folder / "dst", "a target with old files");
    EXPECT_EQ(testsupport::readFileBytes(folder / "dst/p/notes.txt"), "the user's");

    // A source that cannot be read leaves no file of its name behind and says so.
    if (::geteuid() != 0) {
        folder.write("locked/L.class", "secret");
        fs::permissions(folder / "locked/L.class", fs::perms::none);
        FolderCopyJob locked;
        ASSERT_TRUE(locked.startMirror(folder / "locked", folder / "lockedCopy", ".class"));
        ASSERT_TRUE(locked.wait(20000));
        EXPECT_FALSE(locked.succeeded());
        ASSERT_EQ(locked.failures().size(), 1u);
        EXPECT_NE(locked.failures()[0].find("L.class"), std::string::npos) << locked.failures()[0];
        EXPECT_FALSE(fs::exists(folder / "lockedCopy/L.class"));
    }
}

TEST(FolderCopyJobTest, RefusesWhatCannotBeCopiedAndSaysSo) {
    testsupport::TemporaryFolder folder;
    folder.write("src/a.txt", "a");
    fs::create_directory_symlink(folder / "src", folder / "alias");
    struct Case {
        std::string source;
        std::string target;
        const char* reason;
    } cases[] = {
        {folder / "src", folder / "src/inside", "lies inside"},
        {folder / "src", folder / "src", "lies inside"},
        {folder / "src", folder / "alias/inside", "lies inside"},
        {folder / "missing", folder / "dst", "not a folder"},
        {folder / "src/a.txt", folder / "dst", "not a folder"},
    };
    for (const Case& c : cases) {
        FolderCopyJob job;
        ASSERT_TRUE(job.start(c.source, c.target));
        ASSERT_TRUE(job.wait(20000));
        EXPECT_FALSE(job.succeeded()) << c.target;
        ASSERT_EQ(job.failures().size(), 1u) << c.target;
        EXPECT_NE(job.failures()[0].find(c.reason), std::string::npos) << job.failures()[0];
    }
    EXPECT_FALSE(fs::exists(folder / "src/inside"));
    EXPECT_FALSE(fs::exists(folder / "dst"));
}

} // namespace

} // namespace talvor
