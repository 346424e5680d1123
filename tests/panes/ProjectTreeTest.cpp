#include "PanesTestBed.h"

#include "panes/ProjectTreeRules.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFileTypes.h"
#include "project/model/AdmSource.h"
#include "project/model/ProjectParseThreads.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace talvor {

using testsupport::PanesTestBed;

TEST(ProjectTreeTest, ShapeOfTheTree) {
    PanesTestBed bed;
    EXPECT_EQ(bed.tree.dump(), "No Workspace [0]\n");
    bed.workspace->getLooseFiles().addFile(bed.folder("ws/alpha/src/notes.txt"));
    bed.workspace->getLooseFiles().addFile(bed.folder("gone.txt"));
    bed.builder.refreshTree(bed.workspace.get());
    EXPECT_EQ(bed.withTmp(bed.tree.dump()), "Workspace Demo [0] (open)\n"
                                            "  Project alpha [1] * (open)\n"
                                            "    Source @/ws/alpha/src [2] +\n"
                                            "    Source @/ws/alpha/missing [5]\n"
                                            "    Output @/ws/alpha/out [2] +\n"
                                            "    Classpath @/ws/alpha/lib/x.jar [2]\n"
                                            "  Project beta [9]\n"
                                            "  Project gamma [10]\n"
                                            "    Webpages @/ws/gamma/web [2] +\n"
                                            "  Project delta [5]\n"
                                            "  External Files [2] (open)\n"
                                            "    notes.txt [4]\n");
    EXPECT_TRUE(bed.alpha->isAvailable());
    EXPECT_FALSE(bed.delta->isAvailable());
    EXPECT_EQ(bed.tree.frozenDepth(), 0);

    // External files off: the group goes, and comes back when turned on.
    bed.builder.setShowExternalFiles(false);
    bed.builder.refreshExternalFiles();
    EXPECT_EQ(bed.find("External Files"), TreePort::kNone);
    bed.builder.setShowExternalFiles(true);
    bed.builder.refreshTree(bed.workspace.get());
    EXPECT_NE(bed.find("notes.txt", bed.find("External Files")), TreePort::kNone);

    // Another active project: only it is bold.
    bed.workspace->setActiveProject(bed.beta);
    bed.builder.refreshTree(bed.workspace.get());
    EXPECT_FALSE(bed.tree.isBold(bed.find("Project alpha")));
    EXPECT_TRUE(bed.tree.isBold(bed.find("Project beta")));

    // An empty workspace shows its root alone; no workspace leaves "No Workspace".
    AdmWorkspace empty(bed.services);
    empty.setFullPath(bed.folder("Other.cws"));
    bed.builder.refreshTree(&empty);
    EXPECT_EQ(bed.tree.dump(), "Workspace Other [0]\n");
    bed.builder.refreshTree(nullptr);
    EXPECT_EQ(bed.tree.dump(), "No Workspace [0]\n");
}

TEST(ProjectTreeTest, RefreshReconcilesProjectsRootsAndEntries) {
    PanesTestBed bed;
    bed.builder.refreshTree(bed.workspace.get());
    const TreePort::Node alphaNode = bed.find("Project alpha");
    const TreePort::Node srcNode =
        bed.find(ProjectTreeBuilder::rootFolderText("Source", bed.folder("ws/alpha/src")));
    std::filesystem::create_directories(bed.folder("ws/alpha/gen"));
    std::filesystem::create_directories(bed.folder("ws/alpha/test"));
    bed.alpha->addSourceRoot(bed.folder("ws/alpha/gen"));
    bed.alpha->addSourceRoot(bed.folder("ws/alpha/test"));
    bed.alpha->addClasspathEntry(bed.folder("ws/alpha/lib/y.jar"));
    bed.builder.refreshTree(bed.workspace.get());
    // Kept nodes stay; new roots follow the last kept root in the project's order; entries append.
    EXPECT_EQ(bed.find("Project alpha"), alphaNode);
    EXPECT_EQ(bed.find(ProjectTreeBuilder::rootFolderText("Source", bed.folder("ws/alpha/src"))), srcNode);
    std::vector<std::string> texts;
    for (TreePort::Node child : bed.tree.children(alphaNode))
        texts.push_back(bed.withTmp(bed.tree.text(child)));
    EXPECT_EQ(texts, (std::vector<std::string>{"Source @/ws/alpha/src", "Source @/ws/alpha/missing",
                                               "Source @/ws/alpha/gen", "Source @/ws/alpha/test",
                                               "Output @/ws/alpha/out", "Classpath @/ws/alpha/lib/x.jar",
                                               "Classpath @/ws/alpha/lib/y.jar"}));

    // A removed project's node goes with it (the model tells the tree first).
    ASSERT_TRUE(bed.workspace->removeProject(*bed.beta));
    EXPECT_EQ(bed.find("Project beta"), TreePort::kNone);
    bed.builder.refreshTree(bed.workspace.get());
    EXPECT_EQ(bed.find("Project beta"), TreePort::kNone);
}

TEST(ProjectTreeTest, EveryRefreshParsesTheActiveProject) {
    PanesTestBed bed;
    for (int refresh = 1; refresh <= 2; ++refresh) {
        bed.builder.refreshTree(bed.workspace.get());
        bed.alpha->getParseThreads().waitUntilDone();
        const ProjectParseThreads::Counts counts = bed.alpha->getParseThreads().counts();
        // Main.java and A.java: parsed the first time, current (skipped) the second.
        EXPECT_EQ(counts.parsed, 2u) << refresh;
        EXPECT_EQ(counts.skipped, refresh == 1 ? 0u : 2u) << refresh;
    }
}

TEST(ProjectTreeTest, FoldersFillOnFirstExpansion) {
    PanesTestBed bed;
    AdmFileTypes types;
    types.setDefaults();
    bed.builder.setFileTypes(&types);
    bed.builder.setShowCompatibleOnly(true);
    bed.builder.refreshTree(bed.workspace.get());
    const TreePort::Node src =
        bed.find(ProjectTreeBuilder::rootFolderText("Source", bed.folder("ws/alpha/src")));
    EXPECT_TRUE(bed.tree.children(src).empty());
    bed.builder.expandNode(src);
    std::string shown;
    for (TreePort::Node child : bed.tree.children(src))
        shown += bed.tree.text(child) + "[" + std::to_string(bed.tree.image(child)) + "] ";
    // notes.txt's type is registered; lib.jar's is, as an archive.
    EXPECT_EQ(shown, "com[2] empty[2] A.java[3] lib.jar[8] notes.txt[4] ");
    EXPECT_EQ(bed.tree.image(src), kImageOpenFolder);
    // A missing root keeps its broken image.
    const TreePort::Node missing =
        bed.find(ProjectTreeBuilder::rootFolderText("Source", bed.folder("ws/alpha/missing")));
    bed.builder.expandNode(missing);
    EXPECT_EQ(bed.tree.image(missing), kImageBroken);

    // A folder whose only file is filtered out loses its button on expansion; expanding again adds
    // nothing.
    const TreePort::Node empty = bed.find("empty", src);
    EXPECT_TRUE(bed.tree.hasButton(empty));
    bed.builder.expandNode(empty);
    EXPECT_FALSE(bed.tree.hasButton(empty));
    bed.builder.expandNode(empty);
    EXPECT_TRUE(bed.tree.children(empty).empty());

    // An unregistered type has no node under the filter; without it, it takes its sorted place.
    bed.folderRoot.write("ws/alpha/src/b.zzz", "?");
    auto* root = bed.alpha->getSourceRoots()[0].get();
    ASSERT_NE(root->addDiskEntry("b.zzz"), nullptr);
    EXPECT_EQ(bed.find("b.zzz"), TreePort::kNone);
    bed.builder.setShowCompatibleOnly(false);
    bed.builder.refreshExpandedFolders();
    std::vector<std::string> names;
    for (TreePort::Node child : bed.tree.children(src))
        names.push_back(bed.tree.text(child));
    EXPECT_EQ(names, (std::vector<std::string>{"com", "empty", "A.java", "b.zzz", "lib.jar", "notes.txt"}));
    EXPECT_TRUE(bed.tree.hasButton(bed.find("empty", src))); // only.zzz shows now
    bed.builder.setShowCompatibleOnly(true);
    bed.builder.refreshExpandedFolders();
    EXPECT_EQ(bed.find("b.zzz"), TreePort::kNone);

    // The watcher's new folder below an expanded one gets a node, with its button.
    std::filesystem::create_directories(bed.folder("ws/alpha/src/empty/inner"));
    bed.folderRoot.write("ws/alpha/src/empty/inner/X.java", "class X {}");
    auto* emptyFolder = dynamic_cast<AdmFolder*>(root->findChildByName("empty"));
    ASSERT_NE(emptyFolder, nullptr);
    emptyFolder->addDiskEntry("inner");
    EXPECT_TRUE(bed.tree.hasButton(empty));
    const TreePort::Node inner = bed.find("inner", empty);
    ASSERT_NE(inner, TreePort::kNone);
    EXPECT_TRUE(bed.tree.hasButton(inner));

    // Selecting an item not listed yet fills the folders down to it.
    bed.tree.unselectAll();
    auto* main = dynamic_cast<AdmFolder*>(root->findChildByName("com"))
                     ->findChild(bed.folder("ws/alpha/src/com/acme/Main.java"));
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(bed.builder.selectItemOf(*main));
    EXPECT_EQ(bed.tree.text(bed.tree.caret()), "Main.java");
    EXPECT_EQ(bed.builder.getSelectedProject(), bed.alpha);
    EXPECT_EQ(bed.builder.getSelectedFolder()->getFileName(), "acme");
}

// A folder listed while empty (a new project's source root, a folder just made) has no button; its
// first entry gives it one, also while it is closed, and what arrived shows when it opens.
TEST(ProjectTreeTest, AFolderListedEmptyGetsItsButtonWithItsFirstEntry) {
    PanesTestBed bed;
    std::filesystem::create_directories(bed.folder("ws/alpha/fresh"));
    bed.alpha->addSourceRoot(bed.folder("ws/alpha/fresh"));
    bed.builder.refreshTree(bed.workspace.get());
    const TreePort::Node fresh =
        bed.find(ProjectTreeBuilder::rootFolderText("Source", bed.folder("ws/alpha/fresh")));
    ASSERT_NE(fresh, TreePort::kNone);
    EXPECT_FALSE(bed.tree.hasButton(fresh));
    AdmSource& root = *bed.alpha->getSourceRoots().back();

    // A folder copied in, with what it holds.
    bed.folderRoot.write("ws/alpha/fresh/org/demo/Alpha.java", "package org.demo; class Alpha {}");
    ASSERT_NE(root.addDiskEntry("org"), nullptr);
    EXPECT_TRUE(bed.tree.hasButton(fresh));
    EXPECT_FALSE(bed.tree.isExpanded(fresh));
    EXPECT_TRUE(bed.tree.children(fresh).empty()) << "listed at its first expansion";
    bed.builder.expandNode(fresh);
    const TreePort::Node org = bed.find("org", fresh);
    ASSERT_NE(org, TreePort::kNone);
    EXPECT_TRUE(bed.tree.hasButton(org));

    // An empty folder made in an open one, then a file moved into it while it is closed.
    bed.builder.expandNode(org);
    std::filesystem::create_directories(bed.folder("ws/alpha/fresh/org/empty"));
    auto* orgFolder = dynamic_cast<AdmFolder*>(root.findChildByName("org"));
    ASSERT_NE(orgFolder->addDiskEntry("empty"), nullptr);
    const TreePort::Node empty = bed.find("empty", org);
    ASSERT_NE(empty, TreePort::kNone);
    EXPECT_FALSE(bed.tree.hasButton(empty));
    bed.folderRoot.write("ws/alpha/fresh/org/empty/Moved.java", "class Moved {}");
    ASSERT_NE(dynamic_cast<AdmFolder*>(orgFolder->findChildByName("empty"))->addDiskEntry("Moved.java"),
              nullptr);
    EXPECT_TRUE(bed.tree.hasButton(empty));
    bed.builder.expandNode(empty);
    EXPECT_NE(bed.find("Moved.java", empty), TreePort::kNone);
}

// A root folder's node shows its kind and its recorded path; the tooltip has the path too.
TEST(ProjectTreeTest, RootFolderTextsNameTheKindAndThePath) {
    const struct {
        const char* kind;
        const char* path;
        const char* text;
    } cases[] = {
        {"Source", "/home/u/junit4/src/main/java", "Source /home/u/junit4/src/main/java"},
        {"Output", "/home/u/demo/output/", "Output /home/u/demo/output/"},
        {"Classpath", "/opt/lib/hamcrest-core-1.3.jar", "Classpath /opt/lib/hamcrest-core-1.3.jar"},
        {"Output", "", "Output "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProjectTreeBuilder::rootFolderText(c.kind, c.path), c.text) << c.path;

    PanesTestBed bed;
    bed.builder.refreshTree(bed.workspace.get());
    const TreePort::Node src =
        bed.find(ProjectTreeBuilder::rootFolderText("Source", bed.folder("ws/alpha/src")));
    EXPECT_EQ(bed.builder.tooltipOf(src), bed.folder("ws/alpha/src"));
    EXPECT_EQ(bed.builder.tooltipOf(bed.tree.root()), "") << "the workspace's node names it already";
}

TEST(ProjectTreeTest, SortOrder) {
    AdmFolder parent(nullptr, nullptr, AdmFolder::kSourceFolder);
    auto folder = [&](const std::string& name) {
        auto made = std::make_unique<AdmFolder>(nullptr, &parent, AdmFolder::kSourceFolder);
        made->setFileName(name);
        return made;
    };
    auto file = [&](const std::string& name) {
        auto made = std::make_unique<AdmFile>(nullptr, &parent, AdmFile::kSourceFile);
        made->setFileName(name);
        return made;
    };
    struct Case {
        std::unique_ptr<AdmCustomFile> first, second;
        int sign; // of the comparison
    };
    Case cases[] = {
        {folder("_lib"), folder("Alpha"), -1}, // '_' lies below the lower-case letters
        {folder("zz"), file("aa.java"), -1},   // folders first
        {file("aa.java"), folder("zz"), 1},
        {file("alpha.java"), file("Zeta.java"), -1}, // A-Z folded
        {file("ABC.java"), file("abc.java"), 0},     // equal names
        {file("ab"), file("abc"), -1},               // the shorter first
        {file("\xc3\xa9.txt"), file("z.txt"), 1},    // beyond ASCII by bytes, not folded
        {file("\xc3\x89.txt"), file("\xc3\xa9.txt"), -1},
    };
    for (const Case& c : cases) {
        const int result = compareProjectTreeItems(c.first.get(), c.second.get());
        EXPECT_EQ((result > 0) - (result < 0), c.sign)
            << c.first->getFileName() << " vs " << c.second->getFileName();
    }
}

TEST(ProjectTreeTest, LabelEditsRenameOnDisk) {
    PanesTestBed bed;
    bed.builder.refreshTree(bed.workspace.get());
    const TreePort::Node src =
        bed.find(ProjectTreeBuilder::rootFolderText("Source", bed.folder("ws/alpha/src")));
    bed.builder.expandNode(src);
    auto* root = bed.alpha->getSourceRoots()[0].get();

    // Which nodes may be edited.
    EXPECT_FALSE(bed.builder.canEditLabel(bed.tree.root()));
    EXPECT_FALSE(bed.builder.canEditLabel(bed.find("Project alpha")));
    EXPECT_FALSE(bed.builder.canEditLabel(src));
    EXPECT_FALSE(bed.builder.canEditLabel(
        bed.find(ProjectTreeBuilder::rootFolderText("Output", bed.folder("ws/alpha/out")))));
    EXPECT_TRUE(bed.builder.canEditLabel(bed.find("com", src)));
    EXPECT_TRUE(bed.builder.canEditLabel(bed.find("A.java", src)));

    // A plain rename: the file moves, the node follows and takes its sorted place.
    TreePort::Node a = bed.find("A.java", src);
    EXPECT_EQ(bed.builder.endLabelEdit(a, "Zed.java", false), ProjectTreeBuilder::EditOutcome::Done);
    EXPECT_TRUE(std::filesystem::exists(bed.folder("ws/alpha/src/Zed.java")));
    EXPECT_EQ(bed.tree.text(a), "Zed.java");
    EXPECT_EQ(bed.tree.children(src).back(), a);
    EXPECT_EQ(bed.tree.caret(), a);

    // Names that are refused keep the edit open and touch nothing.
    for (const std::string& label :
         {std::string("."), std::string(".."), std::string("a/b"), std::string("x\0y", 3)}) {
        bed.prompter.expectMessage(
            "Error: A name may not be empty, \".\" or \"..\", and may not hold \"/\".");
        EXPECT_EQ(bed.builder.endLabelEdit(a, label, false), ProjectTreeBuilder::EditOutcome::Reopen)
            << label;
    }
    EXPECT_EQ(bed.builder.endLabelEdit(a, "", false), ProjectTreeBuilder::EditOutcome::Done);
    EXPECT_TRUE(std::filesystem::exists(bed.folder("ws/alpha/src/Zed.java")));

    // Onto an existing name: refused, the old file stays.
    bed.prompter.expectMessage("Error: Cannot rename file");
    EXPECT_EQ(bed.builder.endLabelEdit(a, "notes.txt", false), ProjectTreeBuilder::EditOutcome::Reopen);
    EXPECT_EQ(testsupport::readFileBytes(bed.folder("ws/alpha/src/notes.txt")), "notes");
    EXPECT_TRUE(std::filesystem::exists(bed.folder("ws/alpha/src/Zed.java")));

    // A type change of an open file asks whether to reopen; the image follows either way.
    for (const PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Yes}) {
        const std::string from = answer == PromptAnswer::No ? "Zed.java" : "Zed.txt";
        const std::string to = answer == PromptAnswer::No ? "Zed.txt" : "Zed.java";
        auto* item = dynamic_cast<AdmFile*>(root->findChildByName(from));
        ASSERT_NE(item, nullptr);
        const DocumentHost::DocumentId document = item->open(bed.services);
        ASSERT_NE(document, 0u);
        bed.prompter.expectQuestion("Confirmation: File type changed, re-open file?", answer);
        EXPECT_EQ(bed.builder.endLabelEdit(a, to, false), ProjectTreeBuilder::EditOutcome::Done);
        EXPECT_EQ(bed.tree.image(a), fileImageFor(to));
        const DocumentHost::DocumentId now = bed.documents.findOpen(bed.folder("ws/alpha/src/" + to));
        EXPECT_NE(now, 0u) << to;
        EXPECT_EQ(now != document, answer == PromptAnswer::Yes) << to;
        EXPECT_EQ(bed.documents.path(now), bed.folder("ws/alpha/src/" + to));
    }

    // A folder rename.
    const TreePort::Node com = bed.find("com", src);
    EXPECT_EQ(bed.builder.endLabelEdit(com, "org", false), ProjectTreeBuilder::EditOutcome::Done);
    EXPECT_TRUE(std::filesystem::is_directory(bed.folder("ws/alpha/src/org/acme")));
    EXPECT_EQ(bed.tree.text(com), "org");
}

TEST(ProjectTreeTest, NewItemsAreCreatedOrDropped) {
    PanesTestBed bed;
    bed.builder.refreshTree(bed.workspace.get());
    auto* root = bed.alpha->getSourceRoots()[0].get();
    const TreePort::Node src =
        bed.find(ProjectTreeBuilder::rootFolderText("Source", bed.folder("ws/alpha/src")));

    // The proposed folder is the folder's first row. The control reports Enter on the unchanged name
    // as it reports Escape, cancelled with no text: either makes the folder under that name.
    TreePort::Node proposed = bed.builder.beginNewItem(*root, false, "NewFolder");
    ASSERT_NE(proposed, TreePort::kNone);
    EXPECT_EQ(bed.tree.children(src).front(), proposed);
    EXPECT_TRUE(bed.builder.canEditLabel(proposed));
    EXPECT_EQ(bed.builder.endLabelEdit(proposed, "", true), ProjectTreeBuilder::EditOutcome::Done);
    EXPECT_TRUE(std::filesystem::is_directory(bed.folder("ws/alpha/src/NewFolder")));
    EXPECT_EQ(bed.find("NewFolder"), TreePort::kNone); // until the watcher's item comes
    EXPECT_FALSE(bed.builder.isCreatingNewItem());
    proposed = bed.builder.beginNewItem(*root, true, "NewFile.txt");
    EXPECT_EQ(bed.builder.endLabelEdit(proposed, "", true), ProjectTreeBuilder::EditOutcome::Done);
    EXPECT_TRUE(std::filesystem::is_regular_file(bed.folder("ws/alpha/src/NewFile.txt")));

    // A file that exists is not replaced: the edit stays open.
    proposed = bed.builder.beginNewItem(*root, true, "NewFile");
    bed.prompter.expectMessage("Error: Cannot create file");
    EXPECT_EQ(bed.builder.endLabelEdit(proposed, "notes.txt", false),
              ProjectTreeBuilder::EditOutcome::Reopen);
    EXPECT_EQ(testsupport::readFileBytes(bed.folder("ws/alpha/src/notes.txt")), "notes");

    // Created: the temporary node goes, and the watcher's item for the path is selected when it comes.
    EXPECT_EQ(bed.builder.endLabelEdit(proposed, "B.java", false), ProjectTreeBuilder::EditOutcome::Done);
    EXPECT_TRUE(std::filesystem::exists(bed.folder("ws/alpha/src/B.java")));
    EXPECT_EQ(bed.builder.getListedFileName(), bed.folder("ws/alpha/src/B.java"));
    EXPECT_EQ(bed.find("B.java"), TreePort::kNone);
    root->addDiskEntry("B.java");
    const TreePort::Node created = bed.find("B.java", src);
    ASSERT_NE(created, TreePort::kNone);
    EXPECT_EQ(bed.tree.caret(), created);
    EXPECT_TRUE(bed.builder.getListedFileName().empty());

    // Removal by the watcher takes the node away.
    root->removeChild(*root->findChildByName("B.java"));
    EXPECT_EQ(bed.find("B.java"), TreePort::kNone);
    EXPECT_EQ(bed.builder.itemOf(created), nullptr);
}

TEST(ProjectTreeTest, SelectionQueries) {
    PanesTestBed bed;
    bed.builder.refreshTree(bed.workspace.get());
    struct Case {
        std::string node;
        AdmProject* project;
        std::string folder; // file name of the folder, "" for none
        bool onDisk;
    };
    const Case cases[] = {
        {"Workspace Demo", bed.alpha, "src", true},
        {"Project beta", bed.beta, "", true},
        {ProjectTreeBuilder::rootFolderText("Source", bed.folder("ws/alpha/missing")), bed.alpha, "missing",
         false},
        {ProjectTreeBuilder::rootFolderText("Output", bed.folder("ws/alpha/out")), nullptr, "out", true},
        {ProjectTreeBuilder::rootFolderText("Classpath", bed.folder("ws/alpha/lib/x.jar")), nullptr, "",
         true},
    };
    for (const Case& c : cases) {
        bed.tree.select(bed.find(c.node));
        EXPECT_EQ(bed.builder.getSelectedProject(), c.project) << c.node;
        AdmFolder* folder = bed.builder.getSelectedFolder();
        EXPECT_EQ(folder != nullptr ? folder->getFileName() : "", c.folder) << c.node;
        EXPECT_EQ(bed.builder.isSelectionOnDisk(), c.onDisk) << c.node;
    }
    bed.tree.select(bed.find("Project alpha"));
    bed.tree.addToSelection(bed.find("Project beta"));
    EXPECT_FALSE(bed.builder.isUniformSelection()); // an application and an applet project
    bed.tree.select(bed.find("Project alpha"));
    bed.tree.addToSelection(bed.find("Project delta"));
    EXPECT_TRUE(bed.builder.isUniformSelection());
}

} // namespace talvor
