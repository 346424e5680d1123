#include "project/model/AdmAppProject.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmSource.h"
#include "project/workspace/FreedesktopTrash.h"

#include "ProjectTestBed.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <sys/stat.h>

using namespace talvor;
using testsupport::ProjectTestBed;
using testsupport::readFileBytes;

namespace {

// A temporary XDG_DATA_HOME beside the files to trash, so both share one file system.
struct TrashBed : ProjectTestBed {
    TrashBed() { environment.set("XDG_DATA_HOME", folder("data")); }
    std::string trash(const std::string& relative) const { return folder("data/Trash/" + relative); }
    testsupport::ScopedEnvironment environment;
};

unsigned modeOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

} // namespace

TEST(TrashTest, EntriesMoveWithAnInfoFileOfTheirOriginalPath) {
    TrashBed bed;
    const std::string file = bed.folderRoot.write("p/my notes.txt", "kept bytes");
    FreedesktopTrash trash;
    ASSERT_TRUE(trash.trash(file));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(trash.lastTrashFolder(), bed.folder("data/Trash"));
    EXPECT_EQ(readFileBytes(bed.trash("files/my notes.txt")), "kept bytes");
    const std::string info = readFileBytes(bed.trash("info/my notes.txt.trashinfo"));
    const std::string head = "[Trash Info]\nPath=" + bed.folder("p/my%20notes.txt") + "\nDeletionDate=";
    ASSERT_EQ(info.rfind(head, 0), 0u) << info;
    const std::string date = info.substr(head.size());
    ASSERT_EQ(date.size(), 20u) << info; // YYYY-MM-DDThh:mm:ss and the line end
    const std::string shape = "dddd-dd-ddTdd:dd:dd\n";
    for (std::size_t i = 0; i < shape.size(); ++i)
        EXPECT_TRUE(shape[i] == 'd' ? std::isdigit(static_cast<unsigned char>(date[i])) != 0
                                    : date[i] == shape[i])
            << info;
    for (const char* folder : {"", "files", "info"})
        EXPECT_EQ(modeOf(bed.trash(folder)), 0700u) << folder;
}

TEST(TrashTest, CollisionsLinksAndLongPaths) {
    TrashBed bed;
    FreedesktopTrash trash;
    // The same name twice: the second takes the next free name.
    ASSERT_TRUE(trash.trash(bed.folderRoot.write("a/Same.java", "first")));
    ASSERT_TRUE(trash.trash(bed.folderRoot.write("b/Same.java", "second")));
    EXPECT_EQ(trash.lastTrashName(), "Same.java.2");
    EXPECT_EQ(readFileBytes(bed.trash("files/Same.java")), "first");
    EXPECT_EQ(readFileBytes(bed.trash("files/Same.java.2")), "second");
    EXPECT_NE(readFileBytes(bed.trash("info/Same.java.2.trashinfo")).find("/b/Same.java\n"),
              std::string::npos);

    // A link goes as the link; what it points at stays.
    const std::string target = bed.folderRoot.write("t/target.txt", "target");
    std::filesystem::create_symlink(target, bed.folder("t/link"));
    ASSERT_TRUE(trash.trash(bed.folder("t/link")));
    EXPECT_TRUE(std::filesystem::is_symlink(bed.trash("files/link")));
    EXPECT_EQ(readFileBytes(target), "target");

    // A path beyond 1,024 bytes.
    std::string deep = "deep";
    while (deep.size() < 1100)
        deep += "/folder-of-some-length";
    const std::string file = bed.folderRoot.write(deep + "/Long.java", "long");
    ASSERT_GT(file.size(), 1024u);
    ASSERT_TRUE(trash.trash(file));
    EXPECT_NE(readFileBytes(bed.trash("info/Long.java.trashinfo")).find("Path=" + file + "\n"),
              std::string::npos);

    // A folder goes whole.
    bed.folderRoot.write("tree/x/y.txt", "y");
    ASSERT_TRUE(trash.trash(bed.folder("tree")));
    EXPECT_EQ(readFileBytes(bed.trash("files/tree/x/y.txt")), "y");

    std::string error;
    EXPECT_FALSE(trash.trash(bed.folder("missing"), &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
}

TEST(TrashTest, ProjectItemsGoToTheTrashWithinTheirLimits) {
    TrashBed bed;
    AdmAppProject project(bed.services);
    project.setFullPath(bed.folder("demo/demo.cpj"));
    project.addSourceRoot(bed.folder("demo/src"));
    project.addSourceRoot(bed.folder("shared/src"));
    bed.folderRoot.write("demo/src/p/A.java", "class A {}");
    bed.folderRoot.write("demo/src/p/B.java", "class B {}");
    bed.folderRoot.write("shared/src/q/C.java", "class C {}");
    bed.folderRoot.write("shared/src/q/D.java", "class D {}");
    ASSERT_TRUE(project.listRootFolders());
    AdmSource& inside = *project.getSourceRoots()[0];
    AdmSource& outside = *project.getSourceRoots()[1];

    EXPECT_TRUE(inside.findChild(bed.folder("demo/src/p/A.java"))->deleteFromDisk(bed.services));
    EXPECT_TRUE(std::filesystem::exists(bed.trash("files/A.java")));

    // A root folder itself is never deleted.
    bed.prompter.expectMessage("Error: " + bed.folder("demo/src") +
                               " is a root folder of the project or holds the project, and is not deleted.");
    EXPECT_FALSE(inside.deleteFromDisk(bed.services));
    EXPECT_TRUE(std::filesystem::exists(bed.folder("demo/src/p/B.java")));

    // Outside the project folder the user confirms once for that root: No keeps, Yes is remembered.
    const std::string question =
        bed.folder("shared/src") + " lies outside the project folder. Delete files there?";
    bed.prompter.expectQuestion(question, PromptAnswer::No);
    EXPECT_FALSE(outside.findChild(bed.folder("shared/src/q/C.java"))->deleteFromDisk(bed.services));
    EXPECT_TRUE(std::filesystem::exists(bed.folder("shared/src/q/C.java")));
    bed.prompter.expectQuestion(question, PromptAnswer::Yes);
    EXPECT_TRUE(outside.findChild(bed.folder("shared/src/q/C.java"))->deleteFromDisk(bed.services));
    EXPECT_TRUE(outside.findChild(bed.folder("shared/src/q/D.java"))->deleteFromDisk(bed.services));
    EXPECT_FALSE(std::filesystem::exists(bed.folder("shared/src/q/D.java")));
    EXPECT_TRUE(bed.prompter.done());
}

TEST(TrashTest, TheProjectFolderItselfIsNeverDeleted) {
    TrashBed bed;
    // A source root above the project folder holds the project folder as one of its folders.
    AdmAppProject project(bed.services);
    project.setFullPath(bed.folder("work/demo/demo.cpj"));
    project.addSourceRoot(bed.folder("work"));
    bed.folderRoot.write("work/demo/demo.cpj", "<project />");
    ASSERT_TRUE(project.listRootFolders());
    AdmCustomFile* folder = project.getSourceRoots()[0]->findChild(bed.folder("work/demo"));
    ASSERT_NE(folder, nullptr);
    bed.prompter.expectMessage("Error: " + bed.folder("work/demo") +
                               " is a root folder of the project or holds the project, and is not deleted.");
    EXPECT_FALSE(folder->deleteFromDisk(bed.services));
    EXPECT_TRUE(std::filesystem::exists(bed.folder("work/demo/demo.cpj")));
}

TEST(TrashTest, WithoutATrashTheUserChoosesAPermanentDelete) {
    TrashBed bed;
    bed.folderRoot.write("data/Trash", "a file where the trash folder belongs");
    AdmAppProject project(bed.services);
    project.setFullPath(bed.folder("demo/demo.cpj"));
    project.addSourceRoot(bed.folder("demo/src"));
    bed.folderRoot.write("demo/src/A.java", "class A {}");
    bed.folderRoot.write("demo/src/p/B.java", "class B {}");
    ASSERT_TRUE(project.listRootFolders());
    AdmSource& root = *project.getSourceRoots()[0];
    const std::string prefix = bed.folder("demo/src/A.java") + " cannot be moved to the trash: ";

    bed.prompter.expectQuestion("", PromptAnswer::No);
    EXPECT_FALSE(root.findChild(bed.folder("demo/src/A.java"))->deleteFromDisk(bed.services));
    EXPECT_EQ(bed.prompter.lastMessage().rfind(prefix, 0), 0u) << bed.prompter.lastMessage();
    EXPECT_TRUE(std::filesystem::exists(bed.folder("demo/src/A.java")));

    bed.prompter.expectQuestion("", PromptAnswer::Yes);
    EXPECT_TRUE(root.findChild(bed.folder("demo/src/p"))->deleteFromDisk(bed.services));
    EXPECT_FALSE(std::filesystem::exists(bed.folder("demo/src/p")));
}
