/*
 * Deletes items of a project tree from disk and checks where they end up: in the trash, still in
 * place, or gone for good. Each test makes a bed with its own trash location, writes files, names
 * the project file and source roots, lists the roots, and then calls deleteFromDisk on a node of
 * that tree. The bed's prompter plays the user, so an expected message or question is queued
 * before the call that raises it, and the file system is read afterwards.
 */
#include "project/model/AdmAppProject.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmSource.h"

#include "ProjectTestBed.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace talvor {

using testsupport::ProjectTestBed;
using testsupport::readFileBytes;

namespace {

// A temporary XDG_DATA_HOME beside the files to trash, so both share one file system.
struct TrashBed : ProjectTestBed {
    // The trash is located through the process environment, so the variable is set before a test
    // can delete something. A deleted A.java is then expected at data/Trash/files/A.java.
    TrashBed() { environment.set("XDG_DATA_HOME", folder("data")); }
    std::string trash(const std::string& relative) const { return folder("data/Trash/" + relative); }
    testsupport::ScopedEnvironment environment;
};

} // namespace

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
    // The files are written before the roots are listed, because the nodes to delete are looked up
    // in the listed tree. Index 0 is demo/src inside the project folder, index 1 is shared/src
    // outside it, in the order they were added.
    ASSERT_TRUE(project.listRootFolders());
    AdmSource& inside = *project.getSourceRoots()[0];
    AdmSource& outside = *project.getSourceRoots()[1];

    EXPECT_TRUE(inside.findChild(bed.folder("demo/src/p/A.java"))->deleteFromDisk(bed.services));
    EXPECT_TRUE(std::filesystem::exists(bed.trash("files/A.java")));

    // The output folder is the project's own and never deleted; a source root may go.
    bed.folderRoot.write("demo/out/classes/p/B.class", "");
    project.setOutputPath(bed.folder("demo/out"));
    bed.prompter.expectMessage("Error: " + bed.folder("demo/out") +
                               " is a root folder of the project or holds the project, and is not deleted.");
    EXPECT_FALSE(project.getOutput().deleteFromDisk(bed.services));
    EXPECT_TRUE(std::filesystem::exists(bed.folder("demo/out/classes/p/B.class")));

    // Outside the project folder the user confirms once for that root: No keeps, Yes is remembered.
    const std::string question =
        bed.folder("shared/src") + " lies outside the project folder. Delete files there?";
    bed.prompter.expectQuestion(question, PromptAnswer::No);
    EXPECT_FALSE(outside.findChild(bed.folder("shared/src/q/C.java"))->deleteFromDisk(bed.services));
    EXPECT_TRUE(std::filesystem::exists(bed.folder("shared/src/q/C.java")));
    bed.prompter.expectQuestion(question, PromptAnswer::Yes);
    // C.java is asked about again because the No was not remembered. D.java has no question
    // queued: the Yes given for C.java covers the whole root.
    EXPECT_TRUE(outside.findChild(bed.folder("shared/src/q/C.java"))->deleteFromDisk(bed.services));
    EXPECT_TRUE(outside.findChild(bed.folder("shared/src/q/D.java"))->deleteFromDisk(bed.services));
    EXPECT_FALSE(std::filesystem::exists(bed.folder("shared/src/q/D.java")));
    // The root moves as one folder, so B.java keeps its place below it and lands at
    // files/src/p/B.java, while A.java went earlier under its bare name.
    EXPECT_TRUE(inside.deleteFromDisk(bed.services));
    EXPECT_FALSE(std::filesystem::exists(bed.folder("demo/src")));
    EXPECT_TRUE(std::filesystem::exists(bed.trash("files/src/p/B.java")));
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
    // This node is an ordinary folder below the root, not a root itself, so the refusal has to
    // come from its holding the project.
    AdmCustomFile* folder = project.getSourceRoots()[0]->findChild(bed.folder("work/demo"));
    ASSERT_NE(folder, nullptr);
    bed.prompter.expectMessage("Error: " + bed.folder("work/demo") +
                               " is a root folder of the project or holds the project, and is not deleted.");
    EXPECT_FALSE(folder->deleteFromDisk(bed.services));
    EXPECT_TRUE(std::filesystem::exists(bed.folder("work/demo/demo.cpj")));
}

TEST(TrashTest, WithoutATrashTheUserChoosesAPermanentDelete) {
    TrashBed bed;
    // A regular file at this path keeps the trash folder from being created there, so a delete has
    // to fall back to asking the user.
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
    // Searching from position 0 makes rfind a prefix test: it answers 0 when the message starts
    // with the path and the fixed words. The reason that follows is left open.
    EXPECT_EQ(bed.prompter.lastMessage().rfind(prefix, 0), 0u) << bed.prompter.lastMessage();
    EXPECT_TRUE(std::filesystem::exists(bed.folder("demo/src/A.java")));

    bed.prompter.expectQuestion("", PromptAnswer::Yes);
    // The permanent delete is tried on a folder, which has to take B.java inside it along.
    EXPECT_TRUE(root.findChild(bed.folder("demo/src/p"))->deleteFromDisk(bed.services));
    EXPECT_FALSE(std::filesystem::exists(bed.folder("demo/src/p")));
}

} // namespace talvor
