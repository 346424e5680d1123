/*
 * Runs the project's tree of folders and files against real entries in temporary folders: listing,
 * adding, renaming, opening, and telling text from binary. Apart from TextOrBinary, a test writes
 * entries, loads a root with loadFromDisk() and then finds items by their full path. A change must
 * keep several things in step: the disk, the items' paths and order, the packages, the source
 * models, open documents and the observer. Fakes record what the document host and the observer
 * are told, and the prompter holds the questions and messages a test expects.
 */
#include "classpath/PackageInfo.h"
#include "classpath/PackageManager.h"
#include "platform/SingleLock.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmOutput.h"
#include "project/model/AdmSource.h"
#include "project/model/ItemObserver.h"
#include "project/workspace/Utf8TextProbe.h"
#include "sourcemodel/HtmlSource.h"
#include "sourcemodel/JavaSourceFile.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolsLockState.h"

#include "FakeDocumentHost.h"
#include "ProjectTestBed.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace talvor {

using testsupport::FakeDocumentHost;
using testsupport::ProjectTestBed;

namespace {

// Keeps the order in which the folder holds its children, so comparing the result checks the
// sorting as well as the content.
std::vector<std::string> childNames(const AdmFolder& folder) {
    std::vector<std::string> names;
    for (const auto& child : folder.getChildren())
        names.push_back(child->getFileName());
    return names;
}

// Tests fill in services.observer or services.documents after the project has been built, so the
// project must reach them through services at the time of use. The src folder is just named here;
// it comes into being when a test writes into it.
struct DiskProject : ProjectTestBed {
    DiskProject() : project(services) {
        project.setFullPath(folder("demo.cpj"));
        project.addSourceRoot(folder("src"));
        project.setOutputPath(folder("out"));
    }
    AdmSource& source() { return *project.getSourceRoots().front(); }
    bool hasPackage(const std::string& name) {
        // Held until the return, so that the lookup and the reading of the location see the same
        // state of the symbols.
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        auto package = project.getPackageManager().findPackage(String(name));
        // Being found is not enough: a package whose location is kNowhere counts as absent, which
        // is what the checks after a folder's rename rely on.
        return package && package->getLocationKind() != PackageInfo::kNowhere;
    }
    AdmAppProject project;
};

// Records what the project tree is told.
struct RecordingObserver : ItemObserver {
    // An event is one mark and the item's name, so a test can compare a whole sequence, order
    // included.
    void inserted(const AdmBase&, const AdmBase& item, const AdmBase*) override {
        events.push_back("+" + item.getFileName());
    }
    void removed(const AdmBase& item) override { events.push_back("-" + item.getFileName()); }
    void renamed(const AdmBase& item) override { events.push_back("~" + item.getFileName()); }
    void childrenReordered(const AdmBase& parent) override { events.push_back("^" + parent.getFileName()); }
    void select(const AdmBase&) override {}
    bool isExpanded(const AdmBase&) const override { return true; }
    void gotFirstChild(const AdmBase& folder) override { events.push_back("*" + folder.getFileName()); }
    std::vector<std::string> events;
};

} // namespace

TEST(DiskItemsTest, ListingKeepsFoldersFirstInNameOrderWithKindsPerRoot) {
    DiskProject bed;
    for (const char* file : {"src/c.txt", "src/B.java", "src/a.java", "src/A.java", "src/.hidden",
                             "src/b/x.java", "src/A/y.java", "out/classes/p/Q.class", "src/.git/config"})
        bed.folderRoot.write(file, "x");
    std::uint64_t counter = 0;
    ASSERT_TRUE(bed.source().loadFromDisk(&counter));
    // Folders come before files, and within each group case is ignored: a.java stands before
    // B.java, although a plain byte comparison would put B first. Names that differ in case alone,
    // such as A.java and a.java, are then ordered by their bytes. Hidden entries are listed like
    // the others.
    EXPECT_EQ(childNames(bed.source()),
              (std::vector<std::string>{".git", "A", "b", ".hidden", "A.java", "a.java", "B.java", "c.txt"}));
    EXPECT_EQ(counter, 8u);
    // Names are case-sensitive: a.java and A.java are two items, each found by its own path.
    auto* lower = bed.source().findChild(bed.folder("src/a.java"));
    auto* upper = bed.source().findChild(bed.folder("src/A.java"));
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    EXPECT_NE(lower, upper);
    EXPECT_EQ(bed.source().findChild(bed.folder("src/A/y.java"))->getPath(), bed.folder("src/A/y.java"));
    // The folder on disk is A, so a path through a finds nothing: folder names on the way down are
    // case-sensitive too.
    EXPECT_EQ(bed.source().findChild(bed.folder("src/a/y.java")), nullptr);
    // srcX begins with the same letters as the root src; a path belongs to the root only if a
    // separator follows the root's own path.
    EXPECT_EQ(bed.source().findChild(bed.folder("srcX/A.java")), nullptr);

    const auto* javaFile = dynamic_cast<AdmFile*>(upper);
    EXPECT_EQ(javaFile->getKind(), AdmFile::kSourceFile);
    // The model is there straight after the listing; the file need not be opened first.
    EXPECT_TRUE(javaFile->getSourceModel());
    EXPECT_EQ(dynamic_cast<AdmFile*>(bed.source().findChild(bed.folder("src/c.txt")))->getSourceModel(),
              nullptr);
    const auto* subfolder = dynamic_cast<AdmFolder*>(bed.source().findChild(bed.folder("src/b")));
    EXPECT_EQ(subfolder->getKind(), AdmFolder::kSourceFolder);
    // The package name comes from the folder's path below the source root, so the root itself adds
    // no part to it.
    EXPECT_EQ(subfolder->getPackageName(), "b");
    EXPECT_TRUE(bed.hasPackage("b"));

    AdmOutput& output = bed.project.getOutput();
    ASSERT_TRUE(output.loadFromDisk());
    const auto* classes = dynamic_cast<AdmFolder*>(output.findChild(bed.folder("out/classes")));
    ASSERT_NE(classes, nullptr);
    EXPECT_EQ(classes->getKind(), AdmFolder::kOutputSubfolder);
    EXPECT_EQ(dynamic_cast<AdmFile*>(output.findChild(bed.folder("out/classes/p/Q.class")))->getKind(),
              AdmFile::kOutputFile);
    EXPECT_FALSE(bed.hasPackage("classes.p")); // the output folder registers no packages

    // Still three folders and five files: neither the lookups that found nothing nor the loading
    // of the output folder may add items here.
    EXPECT_EQ(bed.source().getChildren().size(), 8u);
    // Subfolders are walked before the files beside them, each level in the order of its children.
    // c.txt, .hidden and .git/config are left out, as they are not Java files.
    EXPECT_EQ(bed.source().collectJavaSources(),
              (std::vector<std::string>{bed.folder("src/A/y.java"), bed.folder("src/b/x.java"),
                                        bed.folder("src/A.java"), bed.folder("src/a.java"),
                                        bed.folder("src/B.java")}));
}

TEST(DiskItemsTest, LinksBackIntoTheWalkEndTheListing) {
    DiskProject bed;
    bed.folderRoot.write("src/a/b/F.java", "x");
    // This link leads to a folder above itself. Followed blindly, it would give
    // src/a/b/loop/a/b/loop and so on without end.
    std::filesystem::create_directory_symlink(bed.folder("src"), bed.folder("src/a/b/loop"));
    // The target is not above this link, so it is no loop by itself, but by way of b/loop the walk
    // would come back to src.
    std::filesystem::create_directory_symlink(bed.folder("src/a"), bed.folder("src/up"));
    std::filesystem::create_symlink(bed.folder("missing"), bed.folder("src/dangling"));
    ASSERT_TRUE(bed.source().loadFromDisk());
    // The link stays visible as a folder item; the walk just does not go into it.
    const auto* loop = dynamic_cast<AdmFolder*>(bed.source().findChild(bed.folder("src/a/b/loop")));
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->getChildren().empty());
    // The target of this link does not exist, so it cannot be told to be a folder; it is kept as a
    // file item and not dropped.
    EXPECT_NE(dynamic_cast<AdmFile*>(bed.source().findChild(bed.folder("src/dangling"))), nullptr);
}

TEST(DiskItemsTest, ANameHeldByTheOtherSortIsRefused) {
    DiskProject bed;
    bed.folderRoot.write("src/pkg/A.java", "x");
    bed.folderRoot.write("src/notes", "x");
    ASSERT_TRUE(bed.source().loadFromDisk());
    const std::size_t before = bed.source().getChildren().size();
    // pkg is already a folder and notes already a file. One folder cannot hold two entries of the
    // same name, so the answer is null and the item that is there stays.
    EXPECT_EQ(bed.source().addFile("pkg"), nullptr);
    EXPECT_EQ(bed.source().addSubfolder("notes"), nullptr);
    // None of these names an entry directly in this folder: they are empty, stand for the folder
    // itself or its parent, or lead into another one.
    for (const char* bad : {"", ".", "..", "a/b"}) {
        EXPECT_EQ(bed.source().addFile(bad), nullptr) << bad;
        EXPECT_EQ(bed.source().addSubfolder(bad), nullptr) << bad;
    }
    // Adding what is there answers the item that is there.
    EXPECT_EQ(bed.source().addFile("notes"), bed.source().findChild(bed.folder("src/notes")));
    // Covers the refusals and the repeated add alike: none of them may have left an item behind.
    EXPECT_EQ(bed.source().getChildren().size(), before);
}

TEST(DiskItemsTest, AnEntryThatAppearsJoinsInOrderAndTheTreeIsTold) {
    DiskProject bed;
    RecordingObserver observer;
    bed.services.observer = &observer;
    bed.folderRoot.write("src/a.txt", "x");
    bed.folderRoot.write("src/c.txt", "x");
    ASSERT_TRUE(bed.source().loadFromDisk());
    // Drops what the first listing reported, so that the comparison below sees the two additions
    // alone.
    observer.events.clear();
    bed.folderRoot.write("src/B.txt", "x");
    bed.folderRoot.write("src/z/Q.java", "x");
    // The same call serves both sorts: the entry on disk decides whether a file or a folder with
    // its contents is added.
    ASSERT_NE(bed.source().addDiskEntry("B.txt"), nullptr);
    ASSERT_NE(bed.source().addDiskEntry("z"), nullptr);
    EXPECT_EQ(childNames(bed.source()), (std::vector<std::string>{"z", "a.txt", "B.txt", "c.txt"}));
    // Q.java is reported before z because the new folder is filled first and joins its parent
    // last. An observer must therefore cope with a child whose folder it has not been told of yet.
    EXPECT_EQ(observer.events, (std::vector<std::string>{"+B.txt", "+Q.java", "+z"}));
}

TEST(DiskItemsTest, RenamesOnDisk) {
    struct Case {
        const char* name;
        const char* from;    // below the project folder
        const char* to;      // the new path, below the project folder
        bool moves;          // the entry moved on disk
        const char* blocker; // an entry already at `to`
    };
    // A rename may change the last part of the path and nothing else. The rows try a free name,
    // the same name, a taken name, and three targets that lie outside src/p or are no plain name
    // in it.
    const Case cases[] = {
        {"file", "src/p/A.java", "src/p/B.java", true, nullptr},
        {"own path", "src/p/A.java", "src/p/A.java", false, nullptr},
        {"existing target", "src/p/A.java", "src/p/C.java", false, "src/p/C.java"},
        {"slash in the name", "src/p/A.java", "src/p/q/B.java", false, nullptr},
        {"other folder", "src/p/A.java", "src/B.java", false, nullptr},
        {"dot dot", "src/p/A.java", "src/p/..", false, nullptr},
    };
    for (const Case& c : cases) {
        DiskProject bed;
        bed.folderRoot.write("src/p/A.java", "class A {}");
        if (c.blocker != nullptr)
            bed.folderRoot.write(c.blocker, "kept");
        // With src/p/q in place, the row with a slash would work as a plain move on disk, so its
        // refusal comes from the rule about names and not from a missing folder.
        std::filesystem::create_directories(bed.folder("src/p/q"));
        ASSERT_TRUE(bed.source().loadFromDisk()) << c.name;
        auto* item = bed.source().findChild(bed.folder(c.from));
        ASSERT_NE(item, nullptr) << c.name;
        // Renaming to the own path answers true although nothing moves, so the expected answer is
        // not simply the moves column.
        const bool same = std::string(c.from) == c.to;
        EXPECT_EQ(item->renameOnDisk(bed.folder(c.to)), c.moves || same) << c.name;
        EXPECT_EQ(std::filesystem::exists(bed.folder(c.from)), !c.moves) << c.name;
        // After a refusal the item must still answer its old path, or it would point at an entry
        // that is not its own.
        EXPECT_EQ(item->getPath(), bed.folder(c.moves ? c.to : c.from)) << c.name;
        if (c.blocker != nullptr) {
            // A rename on POSIX systems replaces an existing file without a word, so the content
            // shows that the target was checked first.
            EXPECT_EQ(testsupport::readFileBytes(bed.folder(c.blocker)), "kept") << c.name;
        }
    }
}

TEST(DiskItemsTest, RenamedFolderTakesItsPackagesAlongOnWholeNameParts) {
    DiskProject bed;
    bed.folderRoot.write("src/a/x/y/Y.java", "package a.x.y; class Y {}");
    bed.folderRoot.write("src/ab/B.java", "package ab; class B {}");
    // The content is no Java at all, yet package m is expected below: packages come from the
    // folders, not from package statements.
    bed.folderRoot.write("src/m/M.java", "x");
    ASSERT_TRUE(bed.source().loadFromDisk());
    for (const char* name : {"a", "a.x", "a.x.y", "ab"})
        EXPECT_TRUE(bed.hasPackage(name)) << name;
    auto* folder = bed.source().findChild(bed.folder("src/a"));
    ASSERT_TRUE(folder->renameOnDisk(bed.folder("src/n")));
    for (const char* name : {"n", "n.x", "n.x.y", "ab", "m"})
        EXPECT_TRUE(bed.hasPackage(name)) << name;
    // With a renamed to n, a.x.y becomes n.x.y. ab merely starts with the same letter, and a
    // replacement by plain text prefix would have turned it into nb.
    for (const char* name : {"a", "a.x", "a.x.y", "nb"})
        EXPECT_FALSE(bed.hasPackage(name)) << name;
    // The renamed folder moved to its place in the order, and its files answer their new paths.
    EXPECT_EQ(childNames(bed.source()), (std::vector<std::string>{"ab", "m", "n"}));
    auto* file = dynamic_cast<AdmFile*>(bed.source().findChild(bed.folder("src/n/x/y/Y.java")));
    ASSERT_NE(file, nullptr);
    // The source model holds a path of its own, which has to follow even for a file two folders
    // below the renamed one.
    EXPECT_EQ(file->getSourceModel()->getPath().toStdString(), bed.folder("src/n/x/y/Y.java"));
    // Counted from the source root, without the root's name and without the file's.
    EXPECT_EQ(file->getRelativeFolderPath(), "n/x/y");
}

TEST(DiskItemsTest, OpenDocumentFollowsARenamedFile) {
    FakeDocumentHost documents; // outlives the items that point at it
    DiskProject bed;
    bed.services.documents = &documents;
    bed.folderRoot.write("src/notes.txt", "x");
    ASSERT_TRUE(bed.source().loadFromDisk());
    auto* file = dynamic_cast<AdmFile*>(bed.source().findChild(bed.folder("src/notes.txt")));
    const DocumentHost::DocumentId document = file->open(bed.services);
    ASSERT_NE(document, 0u);
    ASSERT_TRUE(file->renameOnDisk(bed.folder("src/todo.txt")));
    // The document keeps its id across the rename; its path alone changes, so the editor goes on
    // with the same document.
    EXPECT_EQ(documents.doc(document).path, bed.folder("src/todo.txt"));
    EXPECT_EQ(file->getName(), "todo.txt");
}

TEST(DiskItemsTest, PagesGetTheMarkupModelAndARenameMaySwitchIt) {
    DiskProject bed;
    bed.folderRoot.write("src/index.jsp", "<html><body><%@ page x %><p>hi</p></body></html>\n");
    bed.folderRoot.write("src/A.java", "class A {}\n");
    bed.folderRoot.write("src/web.xml", "<web-app/>\n");
    bed.folderRoot.write("src/c.txt", "x");
    ASSERT_TRUE(bed.source().loadFromDisk());
    // Looks up by the path an item has now, so after a rename the old name gives null. The tests
    // below therefore hold on to the AdmFile pointers, which stay valid while the model behind
    // them is exchanged.
    const auto file = [&](const char* name) {
        return dynamic_cast<AdmFile*>(bed.source().findChild(bed.folder(name)));
    };
    const auto isPage = [](AdmFile* item) {
        // False for a file without a model as well as for one with a Java model, since the cast of
        // a null pointer gives null.
        return dynamic_cast<HtmlSource*>(item->getSourceModel().get()) != nullptr;
    };
    EXPECT_TRUE(isPage(file("src/index.jsp")));
    EXPECT_TRUE(isPage(file("src/web.xml")));
    EXPECT_NE(dynamic_cast<JavaSourceFile*>(file("src/A.java")->getSourceModel().get()), nullptr);
    EXPECT_FALSE(file("src/c.txt")->getSourceModel());

    // The project's parse of a page fills its tag tree from disk.
    AdmFile* page = file("src/index.jsp");
    EXPECT_TRUE(page->reparseIfModified(false, false));
    {
        // The tag tree is read under the symbols lock; the block ends it before the renames
        // further down.
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        auto* source = dynamic_cast<HtmlSource*>(page->getSourceModel().get());
        ASSERT_NE(source, nullptr);
        HtmlTagTree* tree = source->getTagTree();
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->tagsByName.count("p"), 1u);
        EXPECT_EQ(tree->tagsByName.count("body"), 1u);
        EXPECT_TRUE(tree->root());
    }

    // A new extension brings the model of its kind, or none.
    AdmFile* java = file("src/A.java");
    ASSERT_TRUE(java->renameOnDisk(bed.folder("src/A.html")));
    EXPECT_TRUE(isPage(java));
    ASSERT_TRUE(page->renameOnDisk(bed.folder("src/index.txt")));
    EXPECT_FALSE(page->getSourceModel());
    // The file had no model after becoming index.txt, so a model must also be made from nothing
    // and not just swapped for another.
    ASSERT_TRUE(page->renameOnDisk(bed.folder("src/Index.java")));
    EXPECT_NE(dynamic_cast<JavaSourceFile*>(page->getSourceModel().get()), nullptr);
}

TEST(DiskItemsTest, TextOrBinary) {
    struct Case {
        const char* name;
        std::string bytes;
        bool binary;
    };
    std::string acrossBlocks(4095, 'a');
    acrossBlocks += "\xC3\xA9 end"; // é cut by the first block's end
    // The file is exactly 4096 bytes long, so it ends together with the block while the sequence
    // still waits for its second byte. A cut at a block's end is fine, one at the file's end is
    // not.
    std::string cutAtTheEnd(4095, 'a');
    cutAtTheEnd += "\xC3";
    // Bytes that need a closer look, each inside a run of plain ASCII words.
    const std::string words = "abcdefgh ~\x7F~ 12345678";
    // The length 8 keeps the NUL, where a plain literal would stop after "ab". words is 21 bytes
    // long, so the NUL is byte 24 of the text, the last of its third group of eight.
    std::string nulInAWord = words + std::string("ab\0defgh", 8) + words;
    // In the row with a control byte as a word's last, 15 plain bytes come before 0x1F, which
    // makes it byte 16, the end of the second group of eight. 0x7F, tabs and line ends pass as
    // text, while NUL, 0x01, 0x1B and 0x1F make a file binary.
    const Case cases[] = {
        {"empty", "", false},
        {"ASCII with tabs and line ends", "a\tb\r\nc \x7F", false},
        {"UTF-8 without BOM", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", false},
        {"UTF-8 with BOM", "\xEF\xBB\xBFpackage a;", false},
        {"sequence across 4096 bytes", acrossBlocks, false},
        {"NUL", std::string("a\0b", 3), true},
        {"0x01", "a\x01", true},
        {"Latin-1 byte", "caf\xE9", true},
        {"overlong form", "\xC0\xAF", true},
        {"surrogate", "\xED\xA0\x80", true},
        {"above U+10FFFF", "\xF4\x90\x80\x80", true},
        {"truncated at the end", cutAtTheEnd, true},
        {"truncated before ASCII", "\xE2\x82x", true},
        {"plain words around a tab", words + "\t" + words, false},
        {"plain words around a sequence", words + "\xC3\xA9" + words + "\xE2\x82\xAC", false},
        {"escape inside plain words", words + "ab\x1B" + words, true},
        {"NUL inside a word", nulInAWord, true},
        {"Latin-1 byte inside plain words", words + "caf\xE9" + words, true},
        {"control byte as a word's last", words.substr(0, 15) + "\x1F" + words, true},
    };
    for (const Case& c : cases) {
        ProjectTestBed bed;
        AdmFile file(nullptr, nullptr, AdmFile::kLooseFile);
        file.setFullPath(bed.folderRoot.write("f.txt", c.bytes));
        EXPECT_EQ(file.isBinary(), c.binary) << c.name;
        Utf8TextProbe probe;
        // Blocks of three cut sequences in the middle, so the probe must carry its state from one
        // feed to the next. In the row without BOM the four-byte sequence starts at offset 10 and
        // is split after two bytes. For empty input nothing is fed, and that must count as text.
        for (std::size_t at = 0; at < c.bytes.size(); at += 3)
            probe.feed(std::string_view(c.bytes).substr(at, 3));
        EXPECT_EQ(!probe.isText(), c.binary) << c.name << " in blocks of 3";
        Utf8TextProbe whole;
        whole.feed(c.bytes);
        // One block and many must agree. isText() also has to judge the end of the input: a
        // sequence still waiting for bytes makes it binary.
        EXPECT_EQ(!whole.isText(), c.binary) << c.name << " in one block";
    }
    ProjectTestBed bed;
    AdmFile unreadable(nullptr, nullptr, AdmFile::kLooseFile);
    unreadable.setFullPath(bed.folder("missing.bin"));
    // A file that cannot be read is not reported as binary, so false is no proof that there is
    // text to read.
    EXPECT_FALSE(unreadable.isBinary());
}

TEST(DiskItemsTest, OpeningAFileChangedOnDiskReloadsOrAsks) {
    // Each change leaves one trace and hides the others: new nanoseconds within the same second,
    // another size under the old time, or another inode with the old size and time. Comparing
    // whole seconds, or time alone, would miss some of them.
    enum class Change { SameSecond, SizeOnly, NewInode, None };
    struct Case {
        const char* name;
        Change change;
        bool silent;
        bool modified;                     // the editor holds changes not saved
        std::vector<PromptAnswer> answers; // one open per answer
        int reloads;
        bool declined;
    };
    const std::string changed = "Confirmation: The file has been modified externally, reload?\n\n";
    const std::string losesEdits =
        "\n\nYes throws away the changes made in the editor and not saved; No keeps them.";
    const Case cases[] = {
        {"same second, other nanoseconds", Change::SameSecond, false, false, {PromptAnswer::Yes}, 1, false},
        {"size only", Change::SizeOnly, false, false, {PromptAnswer::Yes}, 1, false},
        {"replaced by another file", Change::NewInode, false, false, {PromptAnswer::Yes}, 1, false},
        {"silent reload", Change::SizeOnly, true, false, {}, 1, false},
        // Reloading a modified document would throw its changes away: asked, option or not.
        {"silent reload of a modified document asks",
         Change::SizeOnly,
         true,
         true,
         {PromptAnswer::No},
         0,
         true},
        {"a modified document asks", Change::SizeOnly, false, true, {PromptAnswer::Yes}, 1, false},
        {"declined asks again",
         Change::SizeOnly,
         false,
         false,
         {PromptAnswer::No, PromptAnswer::No},
         0,
         true},
        {"unchanged", Change::None, false, false, {}, 0, false},
    };
    for (const Case& c : cases) {
        FakeDocumentHost documents; // outlives the items that point at it
        DiskProject bed;
        bed.services.documents = &documents;
        bed.services.silentReload = c.silent;
        const std::string path = bed.folderRoot.write("src/a.txt", "0123456789");
        // Access and modification time are pinned to a known value, so that a later write can be
        // given exactly the same time again.
        timespec times[2] = {{1700000000, 100}, {1700000000, 100}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        ASSERT_TRUE(bed.source().loadFromDisk());
        auto* file = dynamic_cast<AdmFile*>(bed.source().findChild(path));
        const DocumentHost::DocumentId document = file->open(bed.services);
        ASSERT_NE(document, 0u) << c.name;
        switch (c.change) {
        case Change::SameSecond:
            // The seconds stay and the nanoseconds go from 100 to 900; the content is not touched.
            times[1] = {1700000000, 900};
            ::utimensat(AT_FDCWD, path.c_str(), times, 0);
            break;
        case Change::SizeOnly:
            // One byte more, 11 after 10, and then the old time is put back, so the size alone
            // gives the change away.
            bed.folderRoot.write("src/a.txt", "01234567890");
            ::utimensat(AT_FDCWD, path.c_str(), times, 0);
            break;
        case Change::NewInode:
            // The new file has the same ten bytes and takes the path over by a rename, which
            // brings its own inode along.
            bed.folderRoot.write("src/b.txt", "0123456789");
            std::filesystem::rename(bed.folder("src/b.txt"), path);
            ::utimensat(AT_FDCWD, path.c_str(), times, 0);
            break;
        case Change::None:
            break;
        }
        // Set after the first open and before the next one, as if the user had typed while the
        // file changed on disk.
        documents.doc(document).modified = c.modified;
        const std::string question = changed + path + (c.modified ? losesEdits : "");
        // Rows without an answer still open the file once, to show that no question comes up.
        const std::size_t opens = std::max<std::size_t>(1, c.answers.size());
        for (std::size_t i = 0; i < opens; ++i) {
            if (i < c.answers.size())
                bed.prompter.expectQuestion(question, c.answers[i]);
            // Whatever the answer, the same document comes back: declining a reload does not keep
            // the file from opening. After No the change still counts as unseen, so the next open
            // asks again.
            EXPECT_EQ(file->open(bed.services), document) << c.name;
        }
        EXPECT_EQ(documents.doc(document).reloads, c.reloads) << c.name;
        EXPECT_EQ(documents.doc(document).reloadDeclined, c.declined) << c.name;
        // Fails if an expected question was not asked, which the number of reloads alone would not
        // show.
        EXPECT_TRUE(bed.prompter.done()) << c.name;
    }
}

TEST(DiskItemsTest, MissingFilesAndArchivesDoNotOpen) {
    FakeDocumentHost documents; // outlives the items that point at it
    DiskProject bed;
    bed.services.documents = &documents;
    // The extension is in upper case, so archives must be recognised whatever the case of their
    // extension.
    bed.folderRoot.write("src/lib.JAR", "PK");
    ASSERT_TRUE(bed.source().loadFromDisk());
    bed.prompter.expectMessage("This file type cannot be edited.");
    EXPECT_EQ(dynamic_cast<AdmFile*>(bed.source().findChild(bed.folder("src/lib.JAR")))->open(bed.services),
              0u);
    // addFile puts an item into the tree without creating anything on disk, which gives an item
    // whose file is missing.
    AdmFile* gone = bed.source().addFile("gone.txt");
    bed.prompter.expectMessage("Error: " + bed.folder("src/gone.txt") + " not found.");
    EXPECT_EQ(gone->open(bed.services), 0u);
    // Both refusals must come before the host is asked for a document, or an empty one would be
    // left open.
    EXPECT_TRUE(documents.documents().empty());
}

} // namespace talvor
