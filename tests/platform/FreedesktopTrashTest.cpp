/*
 * Moves real files, links and folders into a trash below a temporary data folder and reads back
 * what landed there. Each test builds its bed first, which points XDG_DATA_HOME into that folder,
 * and then the trash object that works against it. A trashed entry is looked up in two places: its
 * content under files/, and the record of its original path under info/.
 */
#include "platform/FreedesktopTrash.h"

#include "support/ScopedEnvironment.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace talvor {

using platform::FreedesktopTrash;
using testsupport::readFileBytes;

namespace {

// A temporary XDG_DATA_HOME beside the files to trash, so both share one file system.
struct TrashBed {
    TrashBed() { environment.set("XDG_DATA_HOME", folder("data")); }
    std::string folder(const std::string& relative) const { return root / relative; }
    std::string trash(const std::string& relative) const { return folder("data/Trash/" + relative); }
    testsupport::TemporaryFolder root;
    testsupport::ScopedEnvironment environment;
};

unsigned modeOf(const std::string& path) {
    // Zeroed, so that a path that cannot be examined gives mode 0 and fails the comparison with
    // 0700.
    struct stat info {};
    ::lstat(path.c_str(), &info);
    // The mask drops the file type but keeps the set-id and sticky bits, so a match with 0700 also
    // shows that none of those is set.
    return info.st_mode & 07777;
}

} // namespace

TEST(FreedesktopTrashTest, EntriesMoveWithAnInfoFileOfTheirOriginalPath) {
    TrashBed bed;
    const std::string file = bed.root.write("p/my notes.txt", "kept bytes");
    FreedesktopTrash trash;
    ASSERT_TRUE(trash.trash(file));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(trash.lastTrashFolder(), bed.folder("data/Trash"));
    EXPECT_EQ(readFileBytes(bed.trash("files/my notes.txt")), "kept bytes");
    const std::string info = readFileBytes(bed.trash("info/my notes.txt.trashinfo"));
    // The space is escaped as %20 only inside the info file; the entry under files/ keeps its
    // plain name.
    const std::string head = "[Trash Info]\nPath=" + bed.folder("p/my%20notes.txt") + "\nDeletionDate=";
    ASSERT_EQ(info.rfind(head, 0), 0u) << info;
    const std::string date = info.substr(head.size());
    // Stops here on a wrong length, because the loop below indexes date by the positions of shape.
    ASSERT_EQ(date.size(), 20u) << info; // YYYY-MM-DDThh:mm:ss and the line end
    const std::string shape = "dddd-dd-ddTdd:dd:dd\n";
    for (std::size_t i = 0; i < shape.size(); ++i)
        EXPECT_TRUE(shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(date[i])) != 0
                                    : date[i] == shape[i])
            << info;
    for (const char* folder : {"", "files", "info"})
        EXPECT_EQ(modeOf(bed.trash(folder)), 0700u) << folder;
}

TEST(FreedesktopTrashTest, CollisionsLinksAndLongPaths) {
    TrashBed bed;
    FreedesktopTrash trash;
    // The same name twice: the second takes the next free name.
    ASSERT_TRUE(trash.trash(bed.root.write("a/Same.java", "first")));
    ASSERT_TRUE(trash.trash(bed.root.write("b/Same.java", "second")));
    EXPECT_EQ(trash.lastTrashName(), "Same.java.2");
    EXPECT_EQ(readFileBytes(bed.trash("files/Same.java")), "first");
    EXPECT_EQ(readFileBytes(bed.trash("files/Same.java.2")), "second");
    // The slash before the name and the line end after it pin the whole last part: the record
    // keeps the original name, without the .2 of the trashed entry.
    EXPECT_NE(readFileBytes(bed.trash("info/Same.java.2.trashinfo")).find("/b/Same.java\n"),
              std::string::npos);

    // A link goes as the link; what it points at stays.
    const std::string target = bed.root.write("t/target.txt", "target");
    std::filesystem::create_symlink(target, bed.folder("t/link"));
    ASSERT_TRUE(trash.trash(bed.folder("t/link")));
    EXPECT_TRUE(std::filesystem::is_symlink(bed.trash("files/link")));
    EXPECT_EQ(readFileBytes(target), "target");

    // A path beyond 1,024 bytes.
    std::string deep = "deep";
    // Starts at 4 bytes and adds 22 a round, so it ends after 50 rounds at 1,104; each single
    // folder name stays short.
    while (deep.size() < 1100)
        deep += "/folder-of-some-length";
    const std::string file = bed.root.write(deep + "/Long.java", "long");
    ASSERT_GT(file.size(), 1024u);
    ASSERT_TRUE(trash.trash(file));
    EXPECT_NE(readFileBytes(bed.trash("info/Long.java.trashinfo")).find("Path=" + file + "\n"),
              std::string::npos);

    // A folder goes whole.
    bed.root.write("tree/x/y.txt", "y");
    ASSERT_TRUE(trash.trash(bed.folder("tree")));
    EXPECT_EQ(readFileBytes(bed.trash("files/tree/x/y.txt")), "y");

    std::string error;
    EXPECT_FALSE(trash.trash(bed.folder("missing"), &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
}

} // namespace talvor
