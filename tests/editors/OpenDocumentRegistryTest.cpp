#include "editors/OpenDocumentRegistry.h"
#include "classpath/ZipFixture.h"
#include "core/ResourceStrings.h"
#include "editing/MemoryTextModel.h"
#include "editors/FakeBookmarkLinks.h"
#include "editors/MemoryEditors.h"
#include "editors/OwnSaveFilter.h"
#include "platform/PostedCallQueue.h"
#include "project/ProjectTestBed.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmGroup.h"
#include "project/model/AdmSource.h"
#include "project/model/ProjectParseThreads.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/workspace/CZemitDirectoryChangeHandler.h"
#include "project/workspace/InotifyFolderWatcher.h"
#include "resources/StringTable.h"
#include "support/ScopedEnvironment.h"
#include "symbols/SourceFileInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <list>
#include <sstream>

namespace talvor {

namespace {

using testsupport::FakeEditor;
using testsupport::FakeOpener;

struct RegistryFixture {
    testsupport::ProjectTestBed bed;
    OpenDocumentRegistry registry{bed.prompter};
    FakeOpener opener{registry, bed.prompter};
    RegistryFixture() { registry.setOpener(&opener); }
    FakeEditor& editorOf(DocumentHost::DocumentId id) {
        return *static_cast<FakeEditor*>(registry.editor(id));
    }
    // The registry's workspace with one project: source root src/ (its files written before), output
    // folder out/.
    AdmProject& addWorkspaceProject(AdmWorkspace& workspace) {
        workspace.setFullPath(bed.folder("ws.cws"));
        auto owned = std::unique_ptr<AdmProject>(new AdmAppProject(bed.services));
        AdmProject& project = *owned;
        project.setFullPath(bed.folder("demo.cpj"));
        project.addSourceRoot(bed.folder("src"));
        project.setOutputPath(bed.folder("out"));
        EXPECT_TRUE(project.getSourceRoots().front()->loadFromDisk());
        EXPECT_TRUE(workspace.addProject(owned, true));
        registry.setWorkspace(&workspace);
        return project;
    }
};

} // namespace

TEST(OpenDocumentRegistryTest, ActivateOrOpenByExactPath) {
    RegistryFixture f;
    const std::string path = f.bed.folderRoot.write("A.txt", "a");
    const std::string upper = f.bed.folderRoot.write("a.TXT", "b");
    const auto first = f.registry.open(path, "", nullptr);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(f.registry.open(path, "", nullptr), first);
    EXPECT_EQ(f.editorOf(first).activations, 1);
    // Paths are compared case-sensitively: another file.
    const auto second = f.registry.open(upper, "", nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(f.registry.documents(), (std::vector<DocumentHost::DocumentId>{first, second}));
    EXPECT_EQ(f.registry.open(f.bed.folder("missing.txt"), "", nullptr), 0u);
    EXPECT_EQ(f.registry.documents().size(), 2u);

    // The snapshot shares the text as it is now, stamped on the monotonic clock.
    f.editorOf(first).text.insertText(0, "x");
    f.editorOf(first).doc.textChanged();
    const std::optional<DocumentText> snapshot = f.registry.textSnapshot(first);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(*snapshot->text, "xa");
    EXPECT_GT(snapshot->changedAtMs, 0u);
}

TEST(OpenDocumentRegistryTest, ArchiveEntriesOpenInMemoryWithALooseItem) {
    RegistryFixture f;
    const std::string jar = f.bed.folder("src.zip");
    zipfixture::writeZip(jar, {{"java/lang/A.java", "class A {}\n"},
                               {"Big.java", "x"},
                               zipfixture::Entry::withWrongChecksum("Bad.java", "class Bad {}", 1234)});
    const auto id = f.registry.openArchiveEntry(jar, "java/lang/A.java");
    ASSERT_NE(id, 0u);
    FakeEditor& editor = f.editorOf(id);
    EXPECT_EQ(std::string(editor.text.characters()), "class A {}\n");
    EXPECT_TRUE(editor.doc.isInMemory());
    // Titled with the entry's name, the whole path its origin (the tab's tip); nothing typed there
    // could be saved back into the archive.
    EXPECT_EQ(editor.doc.title(), "java/lang/A.java");
    EXPECT_EQ(editor.doc.origin(), jar + "!/java/lang/A.java");
    EXPECT_TRUE(editor.readOnly);
    ASSERT_EQ(f.registry.linkedItems(id).size(), 1u);
    EXPECT_EQ(f.registry.linkedItems(id)[0]->getKind(), AdmFile::kLooseFile);
    // The same entry again: brought forward, not opened twice.
    EXPECT_EQ(f.registry.openArchiveEntry(jar, "java/lang/A.java"), id);
    EXPECT_EQ(f.registry.documents().size(), 1u);

    const struct {
        std::string archive;
        std::string entry;
        const char* why;
    } failures[] = {
        {jar, "java/lang/a.java", "no such entry"},
        {jar, "Bad.java", "cannot be read"},
        {f.bed.folder("none.zip"), "A.java", "no such archive"},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.entry);
        std::string error;
        EXPECT_EQ(f.registry.openArchiveEntry(c.archive, c.entry, &error), 0u);
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    EXPECT_EQ(f.registry.documents().size(), 1u);
}

TEST(OpenDocumentRegistryTest, OutsideChangesAskOncePerChange) {
    RegistryFixture f;
    const std::string path = f.bed.folderRoot.write("a.txt", "one");
    const auto id = f.registry.open(path, "", nullptr);
    f.bed.folderRoot.write("a.txt", "two, longer");
    f.bed.prompter.expectQuestion(loadResourceString(resources::IDS_RELOAD_CHANGED_FILE) + "\n\n" + path,
                                  PromptAnswer::No);
    f.registry.checkFilesChangedOutside();
    f.registry.checkFilesChangedOutside(); // declined: no second question
    EXPECT_TRUE(f.registry.reloadDeclined(id));
    f.registry.setSilentReload(true);
    f.registry.checkFilesChangedOutside();
    EXPECT_EQ(std::string(f.editorOf(id).text.characters()), "two, longer");
}

TEST(OpenDocumentRegistryTest, ExternalItemsAndBookmarksFollowTheWorkspace) {
    RegistryFixture f;
    const std::string source = f.bed.folderRoot.write("src/A.java", "class A {\n}\n");
    AdmWorkspace workspace(f.bed.services);
    f.addWorkspaceProject(workspace);
    const std::string path = f.bed.folderRoot.write("notes.txt", "a\nb\nc\n");
    Bookmark kept;
    kept.name = "Bookmark0";
    kept.fileLocation = path;
    kept.line = 3;
    workspace.addBookmark(kept);

    const auto id = f.registry.open(path, "", nullptr);
    FakeEditor& editor = f.editorOf(id);
    // A file of no project joins the external-files group; its bookmarks are shown.
    ASSERT_EQ(workspace.getLooseFiles().getFiles().size(), 1u);
    EXPECT_EQ(workspace.getLooseFiles().getFiles()[0]->getDocument(), id);
    EXPECT_EQ(editor.shown.size(), 1u);
    EXPECT_EQ(f.registry.item(id), nullptr); // an external document has no project item

    // Bookmarks are made in the files of a project, and only with the bookmark pane there.
    const auto projectFile = f.registry.open(source, "", nullptr);
    EXPECT_FALSE(f.registry.canToggleBookmark(projectFile));
    testsupport::FakeBookmarkLinks links(f.registry);
    f.registry.setPaneLinks(&links);
    EXPECT_FALSE(f.registry.canToggleBookmark(id));
    f.registry.toggleBookmark(id, 1);
    EXPECT_EQ(workspace.getBookmarks().size(), 1u);
    ASSERT_TRUE(f.registry.canToggleBookmark(projectFile));
    f.registry.toggleBookmark(projectFile, 1);
    ASSERT_EQ(workspace.getBookmarks().size(), 2u);
    EXPECT_EQ(workspace.getBookmarks()[1]->line, 1);
    EXPECT_EQ(f.editorOf(projectFile).shown.size(), 1u);
    f.registry.toggleBookmark(projectFile, 1);
    ASSERT_EQ(workspace.getBookmarks().size(), 1u);
    EXPECT_EQ(f.editorOf(projectFile).shown.size(), 0u);
    f.registry.toggleBookmark(projectFile, 2);

    ASSERT_TRUE(workspace.saveWorkspaceInfo());
    const std::string info = testsupport::readFileBytes(workspace.getInfoPath());
    EXPECT_NE(info.find("line=\"2\""), std::string::npos) << info;

    // Closing unlinks the items and removes the external item again.
    f.registry.close(id);
    EXPECT_TRUE(editor.closed);
    EXPECT_TRUE(workspace.getLooseFiles().getFiles().empty());

    // A memory document's loose item allows no bookmark.
    const auto memory = f.registry.openFromMemory("x", "/a.zip!/X.java");
    EXPECT_FALSE(f.registry.canToggleBookmark(memory));
    f.registry.close(projectFile);
    f.registry.setPaneLinks(nullptr);
    f.registry.setWorkspace(nullptr);
}

// The bookmarks an unnamed document shows are reached as the workspace's are: Next and Previous
// Bookmark walk them from the caret and wrap round, Remove All Bookmarks takes them.
TEST(OpenDocumentRegistryTest, AnUnnamedDocumentsBookmarksAreWalkedAndRemoved) {
    RegistryFixture f;
    f.bed.folderRoot.write("src/pkg/Old.java", "class Old {}");
    AdmWorkspace workspace(f.bed.services);
    f.addWorkspaceProject(workspace);
    testsupport::FakeBookmarkLinks links(f.registry);
    f.registry.setPaneLinks(&links);
    auto& editor = f.opener.editors.emplace_back(f.registry, f.bed.prompter);
    const auto id = f.registry.add(editor);
    editor.text.insertText(0, "a\nb\nc\nd\ne\nf\n");
    EXPECT_FALSE(f.registry.hasOwnBookmarks(id));
    EXPECT_FALSE(f.registry.gotoOwnBookmark(id, true)) << "none to go to";
    for (const int line : {5, 2, 4}) // lines from 1
        f.registry.toggleBookmark(id, line);
    EXPECT_TRUE(f.registry.hasOwnBookmarks(id));
    const struct {
        int caret; // from 0
        bool forward;
        int reached;
    } steps[] = {
        {0, true, 1},  {1, true, 3},  {3, true, 4},  {4, true, 1}, // wraps to the first
        {5, false, 4}, {3, false, 1}, {1, false, 4},               // wraps to the last
        {2, false, 1},
    };
    for (const auto& step : steps) {
        editor.caret = step.caret;
        EXPECT_TRUE(f.registry.gotoOwnBookmark(id, step.forward));
        EXPECT_EQ(editor.caret, step.reached) << "from " << step.caret << (step.forward ? " on" : " back");
    }
    f.registry.removeOwnBookmarks();
    EXPECT_FALSE(f.registry.hasOwnBookmarks(id));
    EXPECT_TRUE(editor.shown.empty()) << "the markers went";
    f.registry.close(id);
    f.registry.setPaneLinks(nullptr);
    f.registry.setWorkspace(nullptr);
}

// A new unnamed document takes bookmarks of its own; saved into a project they become the
// workspace's bookmarks of the file at the lines they moved to, saved outside every project they go.
TEST(OpenDocumentRegistryTest, UnnamedDocumentBookmarksJoinTheWorkspaceOnSave) {
    RegistryFixture f;
    testsupport::ScopedEnvironment environment;
    environment.set("XDG_DATA_HOME", f.bed.folder("data"));
    f.bed.folderRoot.write("src/pkg/Old.java", "class Old {}");
    AdmWorkspace workspace(f.bed.services);
    f.addWorkspaceProject(workspace);
    testsupport::FakeBookmarkLinks links(f.registry);
    f.registry.setPaneLinks(&links);

    struct Case {
        std::string savedAs;
        std::vector<int> workspaceLines;
    };
    const std::vector<Case> cases = {
        {f.bed.folder("src/pkg/Nö tes.txt"), {4, 1}},
        {f.bed.folderRoot.write("outside/keep.txt", ""), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedAs);
        workspace.clearBookmarks();
        auto& editor = f.opener.editors.emplace_back(f.registry, f.bed.prompter);
        const auto id = f.registry.add(editor);
        editor.text.insertText(0, "a\nb\nc\nd\n");
        ASSERT_TRUE(f.registry.canToggleBookmark(id));
        f.registry.toggleBookmark(id, 2);
        f.registry.toggleBookmark(id, 3);
        f.registry.toggleBookmark(id, 3); // off again
        f.registry.toggleBookmark(id, 1);
        EXPECT_EQ(editor.shown.size(), 2u);
        EXPECT_TRUE(workspace.getBookmarks().empty());
        // The marker moved with its text before the save.
        editor.shown.front()->line = 4;
        f.registry.bookmarkMoved(*editor.shown.front());
        EXPECT_EQ(links.rowsUpdated, 0);

        f.bed.prompter.expectSavePath(c.savedAs);
        ASSERT_TRUE(editor.doc.save(false));
        std::vector<int> lines;
        for (const auto& bookmark : workspace.getBookmarks()) {
            EXPECT_EQ(bookmark->fileLocation, c.savedAs);
            lines.push_back(bookmark->line);
        }
        EXPECT_EQ(lines, c.workspaceLines);
        EXPECT_EQ(editor.shown.size(), c.workspaceLines.size());
        for (const Bookmark* shown : editor.shown)
            EXPECT_EQ(shown->fileLocation, c.savedAs);
        f.registry.close(id);
    }
    // Without a workspace a new document takes none.
    f.registry.setPaneLinks(nullptr);
    f.registry.setWorkspace(nullptr);
    auto& loose = f.opener.editors.emplace_back(f.registry, f.bed.prompter);
    EXPECT_FALSE(f.registry.canToggleBookmark(f.registry.add(loose)));
}

// Save As into a source folder links the new item; over a project's file it trashes that file first
// (closing its document); outside every project it joins the external files.
TEST(OpenDocumentRegistryTest, SaveAsFollowsTheWorkspace) {
    RegistryFixture f;
    testsupport::ScopedEnvironment environment;
    environment.set("XDG_DATA_HOME", f.bed.folder("data"));
    AdmWorkspace workspace(f.bed.services);
    f.bed.folderRoot.write("src/pkg/Old.java", "class Old {}");
    f.addWorkspaceProject(workspace);

    // The project tree is asked to show the folder a file was saved into.
    struct FolderLinks : EditorPaneLinks {
        std::vector<std::string> shown;
        void showFolderOfSavedFile(AdmFolder& folder) override { shown.push_back(folder.getPath()); }
    } links;
    f.registry.setPaneLinks(&links);
    const auto id = f.registry.open(f.bed.folderRoot.write("notes.txt", "text"), "", nullptr);
    ASSERT_EQ(workspace.getLooseFiles().getFiles().size(), 1u);
    FakeEditor& editor = f.editorOf(id);

    // Into the source folder: the external item goes, a project item is linked, the tree shows it.
    const std::string inSource = f.bed.folder("src/pkg/Notes.txt");
    f.bed.prompter.expectSavePath(inSource);
    ASSERT_TRUE(editor.doc.save(true));
    EXPECT_TRUE(workspace.getLooseFiles().getFiles().empty());
    AdmFile* item = f.registry.item(id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getPath(), inSource);
    EXPECT_EQ(item->getKind(), AdmFile::kSourceFile);
    EXPECT_EQ(item->getDocument(), id);
    EXPECT_EQ(links.shown, std::vector<std::string>{f.bed.folder("src/pkg")});

    // Over a project file that is open: its document closes, the old file goes to the trash.
    const std::string old = f.bed.folder("src/pkg/Old.java");
    const auto oldId = f.registry.open(old, "", nullptr);
    ASSERT_NE(oldId, 0u);
    FakeEditor& oldEditor = f.editorOf(oldId);
    f.bed.prompter.expectSavePath(old);
    ASSERT_TRUE(editor.doc.save(true));
    EXPECT_TRUE(oldEditor.closed);
    EXPECT_EQ(f.registry.editor(oldId), nullptr);
    EXPECT_EQ(testsupport::readFileBytes(old), "text");
    bool trashed = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(f.bed.folder("data")))
        trashed = trashed || entry.path().filename() == "Old.java";
    EXPECT_TRUE(trashed);

    // Outside every project: an external item.
    f.bed.prompter.expectSavePath(f.bed.folder("elsewhere.txt"));
    ASSERT_TRUE(editor.doc.save(true));
    ASSERT_EQ(workspace.getLooseFiles().getFiles().size(), 1u);
    EXPECT_EQ(workspace.getLooseFiles().getFiles()[0]->getDocument(), id);
    EXPECT_EQ(links.shown.size(), 2u) << "no project folder to show";
    f.registry.setPaneLinks(nullptr);
    f.registry.setWorkspace(nullptr);
}

// Our own save renames a temporary sibling onto the file; the kernel's reports of it arrive after the
// save returned: the model hears none of them (it would add and rename items for the temporary
// file under the open document's). A change made outside still arrives.
TEST(OpenDocumentRegistryTest, OwnSavesKeepItemAndLinkUnderTheWatcher) {
    RegistryFixture f;
    AdmWorkspace workspace(f.bed.services);
    const std::string path = f.bed.folderRoot.write("src/pkg/A.java", "class A {}");
    AdmProject& project = f.addWorkspaceProject(workspace);
    const auto id = f.registry.open(path, "", nullptr);
    AdmFile* item = f.registry.item(id);
    ASSERT_NE(item, nullptr);

    CZemitDirectoryChangeHandler handler([&] { return std::vector<AdmProject*>{&project}; });
    OwnSaveFilter filter(f.registry);
    std::vector<std::string> heard;
    platform::PostedCallQueue uiThread;
    InotifyFolderWatcher watcher(uiThread, [&](const platform::FolderChange& change) {
        if (filter.isOwnSave(change))
            return;
        heard.push_back(change.path);
        handler.handle(change);
    });
    watcher.watch(f.bed.folder("src"));
    const auto waitFor = [&](const std::string& name) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end &&
               project.getSourceRoots().front()->findChild(f.bed.folder(name)) == nullptr)
            uiThread.waitAndRunPending(50);
    };

    FakeEditor& editor = f.editorOf(id);
    editor.text.insertText(0, "// saved\n");
    editor.doc.textChanged();
    ASSERT_TRUE(editor.doc.save(false));
    // A file made after the save: once it is seen, every report of the save was handled.
    f.bed.folderRoot.write("src/pkg/after.txt", "");
    waitFor("src/pkg/after.txt");
    AdmCustomFile* now = project.getSourceRoots().front()->findChild(path);
    EXPECT_EQ(now, item);
    EXPECT_EQ(f.registry.item(id), item);
    EXPECT_EQ(item->getDocument(), id);
    for (const std::string& heardPath : heard)
        EXPECT_EQ(heardPath, f.bed.folder("src/pkg/after.txt"));

    // Written outside: the stamp differs, the report gets through.
    heard.clear();
    f.bed.folderRoot.write("src/pkg/A.java", "class A { int changed; }");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Late reports of after.txt (its close after its creation) may still come first.
    const auto heardPath = [&] { return std::find(heard.begin(), heard.end(), path) != heard.end(); };
    while (!heardPath() && std::chrono::steady_clock::now() < end)
        uiThread.waitAndRunPending(50);
    EXPECT_TRUE(heardPath());
    f.registry.setWorkspace(nullptr);
}

// Closing an editor whose text the model was last parsed from hands the file back to the project's
// workers, which parse it from disk.
TEST(OpenDocumentRegistryTest, CloseReparsesAModelParsedFromTheEditor) {
    RegistryFixture f;
    AdmWorkspace workspace(f.bed.services);
    workspace.setFullPath(f.bed.folder("ws.cws"));
    auto owned = std::unique_ptr<AdmProject>(new AdmAppProject(f.bed.services));
    AdmProject& project = *owned;
    project.setFullPath(f.bed.folder("demo.cpj"));
    const std::string page = f.bed.folderRoot.write("src/index.html", "<html><body></body></html>\n");
    project.addSourceRoot(f.bed.folder("src"));
    ASSERT_TRUE(project.getSourceRoots().front()->loadFromDisk());
    ASSERT_TRUE(workspace.addProject(owned, true));
    f.registry.setWorkspace(&workspace);

    const auto id = f.registry.open(page, "", nullptr);
    AdmFile* item = f.registry.item(id);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->getSourceModel());
    std::istringstream typed("<html><body><p>typed</p></body></html>\n");
    item->getSourceModel()->parseEditorText(typed, 8, nullptr, 0, 0);
    ASSERT_TRUE(item->getSourceModel()->parsedFromEditor());
    f.registry.close(id);
    project.getParseThreads().waitUntilDone();
    EXPECT_FALSE(item->getSourceModel()->parsedFromEditor());
    EXPECT_EQ(project.getParseThreads().counts().parsed, 1u);
    EXPECT_EQ(item->getDocument(), 0u);
    f.registry.setWorkspace(nullptr);
}

} // namespace talvor
