/*
 * Checks how a workspace is saved, loaded, closed and switched between projects, using real files
 * in a temporary folder but a fake document host and scripted prompts. Most tests start from a bed
 * that puts two project files on disk, then bring them in through openBoth() or by loading a
 * ".cws" file. Expected prompts are queued before the call that raises them, so their order in a
 * test is part of what it checks. The ".cws" file carries the projects and the active one, the
 * ".cwi" file beside it the open documents and bookmarks. Goldens hold a placeholder for the
 * temporary folder and are converted on the way in and out.
 */
#include "core/PathUtils.h"
#include "project/files/ProjectXml.h"
#include "project/model/AdmAppProject.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmJspProject.h"
#include "project/model/AdmSource.h"
#include "project/model/ModelPaths.h"
#include "project/servers/AdmServerTC.h"
#include "project/workspace/AdmWorkspace.h"

#include "FakeDocumentHost.h"
#include "ProjectTestBed.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace talvor {

using testsupport::FakeDocumentHost;
using testsupport::ProjectTestBed;
using testsupport::readFileBytes;

namespace {

// Two projects, "alpha" in the workspace's folder and "beta" in a sibling folder, the second active.
struct WorkspaceBed : ProjectTestBed {
    WorkspaceBed() {
        services.documents = &documents;
        makeProject("ws/alpha/alpha.cpj");
        makeProject("beta/beta.cpj");
    }
    // The project object is a local and goes away at once; what stays for the tests is the project
    // file on disk, which they open with objects of their own.
    void makeProject(const std::string& relative) {
        AdmAppProject project(services);
        // ASSERT_TRUE needs a function that returns void and leaves just that function: a failure
        // here is recorded, but the test that built the bed runs on.
        ASSERT_TRUE(project.createNew(folder(relative)));
    }
    // Adds alpha, then beta, and makes beta active. Tests rely on this order: getProjects()[0] is
    // alpha and getProjects()[1] is beta.
    void openBoth(AdmWorkspace& workspace) {
        for (const char* relative : {"ws/alpha/alpha.cpj", "beta/beta.cpj"}) {
            // Declared with the base type because addProject() takes the pointer by reference and
            // empties it; a unique_ptr to the derived class would not bind to that parameter.
            std::unique_ptr<AdmProject> project = std::make_unique<AdmAppProject>(services);
            project->setFullPath(folder(relative));
            project->createDefaultRunProfile();
            project->load();
            ASSERT_TRUE(workspace.addProject(project, true));
        }
        workspace.setActiveProject(workspace.getProjects()[1].get());
    }
    // The bytes with the temporary folder written as "@TMP@".
    std::string portable(const std::string& bytes) const { return replaceEvery(bytes, folder(), "@TMP@"); }
    // The inverse of portable(): "@TMP@/beta/beta.cpj" in a fixture becomes the path of this bed's
    // own beta project.
    std::string fromPortable(const std::string& bytes) const {
        return replaceEvery(bytes, "@TMP@", folder());
    }

    FakeDocumentHost documents; // outlives the items that point at it
};

// Gives a missing active project a printable name, so that a case without projects can expect
// "(none)" in the same string comparison as the others.
std::string nameOf(const AdmProject* project) {
    return project != nullptr ? project->getName() : "(none)";
}

} // namespace

TEST(WorkspaceTest, WorkspaceAndInterfaceFilesMatchTheirGoldens) {
    WorkspaceBed bed;
    AdmWorkspace workspace(bed.services);
    workspace.setFullPath(bed.folder("ws/main.cws"));
    bed.openBoth(workspace);
    // save(true) shows the dialog although the workspace already has a path. The expectation fixes
    // both the path offered and the caption; the golden is then compared with the file at that
    // path.
    bed.prompter.expectSavePath(bed.folder("ws/main.cws"), "Save main.cws as");
    ASSERT_TRUE(workspace.save(true));
    testsupport::expectGolden(bed.portable(readFileBytes(bed.folder("ws/main.cws"))), "workspace.cws");

    // Two documents of the projects' files (the second active), a loose one that is not recorded,
    // three bookmarks.
    bed.folderRoot.write("ws/alpha/src/A.java", "class A {}");
    bed.folderRoot.write("beta/src/B.java", "class B {}");
    bed.folderRoot.write("loose/L.java", "class L {}");
    // Each item is tied to its project by the first argument; the loose file further down has
    // none. They are locals declared after the bed, so they are destroyed before the document host
    // they point at.
    AdmFile first(workspace.getProjects()[0].get(), nullptr, AdmFile::kSourceFile);
    first.setFullPath(bed.folder("ws/alpha/src/A.java"));
    AdmFile second(workspace.getProjects()[1].get(), nullptr, AdmFile::kSourceFile);
    second.setFullPath(bed.folder("beta/src/B.java"));
    AdmFile loose(nullptr, nullptr, AdmFile::kLooseFile);
    loose.setFullPath(bed.folder("loose/L.java"));
    // open() returns the host's document id, and doc() turns it into the fake's record, where the
    // test plays the user by moving the caret.
    bed.documents.doc(first.open(bed.services)).caretLine = 4;
    bed.documents.doc(loose.open(bed.services));
    auto& active = bed.documents.doc(second.open(bed.services));
    active.caretLine = 11;
    active.active = true;
    workspace.addBookmark({"one", bed.folder("ws/alpha/src/A.java"), 1});
    workspace.addBookmark({"two", bed.folder("ws/alpha/src/A.java"), 7});
    workspace.addBookmark({"three", bed.folder("beta/src/B.java"), 3});
    // The bookmarks were added ready-made, so the counter for new ones is set by hand. The load
    // test expects the same 3 back from its ".cwi" fixture.
    workspace.setNextNewBookmarkId(3);
    // The current bookmark (drawn bold) is marked, so it is the current one after a restart.
    workspace.selectBookmark(workspace.getBookmarks()[1].get());
    ASSERT_TRUE(workspace.saveWorkspaceInfo());
    testsupport::expectGolden(bed.portable(readFileBytes(bed.folder("ws/main.cwi"))), "workspace.cwi");
}

// Save offers the workspace's own file; an untitled one (a project opened by itself) is offered
// beside its active project under that project's name, one without projects in the default folder.
TEST(WorkspaceTest, SaveOffersAPathBesideWhatTheWorkspaceHolds) {
    WorkspaceBed bed;
    bed.services.defaultFolder = bed.folder("documents");
    AdmWorkspace empty(bed.services);
    // With neither a path nor a project there is no folder to derive, so the suggestion is the
    // default folder plus the workspace's own name.
    EXPECT_EQ(empty.suggestedPath(), bed.folder("documents") + "/" + empty.getName() + ".cws");

    AdmWorkspace opened(bed.services);
    bed.openBoth(opened);
    ASSERT_TRUE(opened.isUntitled());
    // The suggestion is the active project's path with the extension changed: beta/beta.cpj gives
    // beta/beta.cws. It is worked out on each call, so activating alpha below moves it to
    // ws/alpha/alpha.cws.
    EXPECT_EQ(opened.suggestedPath(), bed.folder("beta/beta.cws"));
    opened.setActiveProject(opened.getProjects()[0].get());
    EXPECT_EQ(opened.suggestedPath(), bed.folder("ws/alpha/alpha.cws"));
    // The dialog, titled for what it saves, opens there; the file chosen becomes the workspace's.
    bed.prompter.expectSavePath(bed.folder("ws/alpha/alpha.cws"), "Save workspace as");
    // save(false) still asks here because the workspace has no file yet. A workspace with a path
    // is saved by the same call without a dialog, as the closing test does.
    ASSERT_TRUE(opened.save(false));
    EXPECT_EQ(opened.suggestedPath(), bed.folder("ws/alpha/alpha.cws"));
    EXPECT_FALSE(opened.isUntitled());
}

// Two parts: the table loads ".cws" files alone and checks projects and active project; after it,
// ".cwi" files are loaded on top, first a good one and then unreadable ones.
TEST(WorkspaceTest, FilesLoadBackWithTheirProjectsDocumentsAndBookmarks) {
    struct Case {
        const char* name;
        std::string cws; // below ws/main.cws, "@TMP@" for the temporary folder
        std::vector<std::string> projects;
        std::string active;
    };
    const std::string golden = readFileBytes(testsupport::fixturePath("workspace.cws"));
    // Project paths may be absolute or relative to the workspace file's folder:
    // ".\alpha\alpha.cpj" in ws/main.cws leads to ws/alpha/alpha.cpj, backslashes and CRLF line
    // ends included. An active name that matches no project falls back to the first one, so "gone"
    // gives alpha.
    const Case cases[] = {
        {"golden", golden, {"alpha", "beta"}, "beta"},
        {"written on Windows",
         "<?xml version=\"1.0\" ?>\r\n<project version=\"010100\">\r\n  <target name=\"workspace\">\r\n"
         "    <projs>\r\n      <proj>.\\alpha\\alpha.cpj</proj>\r\n      <proj>@TMP@/beta/beta.cpj</proj>\r\n"
         "    </projs>\r\n    <setting>\r\n      <activeproj>alpha</activeproj>\r\n    </setting>\r\n"
         "  </target>\r\n</project>\r\n",
         {"alpha", "beta"},
         "alpha"},
        {"active name unknown",
         "<project version=\"010100\"><target name=\"workspace\"><projs><proj>./alpha/alpha.cpj</proj>"
         "<proj>@TMP@/beta/beta.cpj</proj></projs><setting><activeproj>gone</activeproj></setting></target></"
         "project>",
         {"alpha", "beta"},
         "alpha"},
        {"projects missing",
         "<project version=\"010100\"><target name=\"workspace\"><projs><proj>./x/x.cpj</proj></projs>"
         "<setting><activeproj>x</activeproj></setting></target></project>",
         {},
         "(none)"},
    };
    for (const Case& c : cases) {
        WorkspaceBed bed;
        bed.folderRoot.write("ws/main.cws", bed.fromPortable(c.cws));
        if (c.projects.empty())
            bed.prompter.expectMessage("The project " + bed.folder("ws/x/x.cpj") + " could not be opened: " +
                                       bed.folder("ws/x/x.cpj") + ": no such file");
        AdmWorkspace workspace(bed.services);
        workspace.setFullPath(bed.folder("ws/main.cws"));
        // Loading succeeds even when no listed project could be opened: the workspace is then
        // empty, and its active project is null.
        EXPECT_TRUE(workspace.load()) << c.name;
        std::vector<std::string> names;
        for (const auto& project : workspace.getProjects())
            names.push_back(project->getName());
        EXPECT_EQ(names, c.projects) << c.name;
        EXPECT_EQ(nameOf(workspace.getActiveProject()), c.active) << c.name;
        // Neither falling back to another active project nor leaving out a missing one counts as a
        // change by the user.
        EXPECT_FALSE(workspace.isModified()) << c.name;
    }

    WorkspaceBed bed;
    bed.folderRoot.write("ws/main.cws", bed.fromPortable(golden));
    bed.folderRoot.write("ws/main.cwi",
                         bed.fromPortable(readFileBytes(testsupport::fixturePath("workspace.cwi"))));
    // Of the two documents the ".cwi" lists, just this one is put on disk; the other provokes the
    // message expected below.
    bed.folderRoot.write("ws/alpha/src/A.java", "class A {}");
    AdmWorkspace workspace(bed.services);
    workspace.setFullPath(bed.folder("ws/main.cws"));
    // The projects must be loaded before the layout: load() reads the ".cws" and
    // loadWorkspaceInfo() the ".cwi" as a separate step, which lets the test queue its message
    // between them.
    ASSERT_TRUE(workspace.load());
    // B.java is gone: reported once at the end, after A.java opened at its line, with its path and
    // the file that lists it.
    bed.prompter.expectMessage("Error: " + bed.folder("beta/src/B.java") +
                               " not found.\nThe workspace's list of open documents, " +
                               bed.folder("ws/main.cwi") + ", names it; it stays closed.");
    workspace.loadWorkspaceInfo();
    ASSERT_EQ(workspace.getBookmarks().size(), 3u);
    EXPECT_EQ(workspace.getBookmarks()[1]->name, "two");
    EXPECT_EQ(workspace.getBookmarks()[1]->line, 7);
    EXPECT_EQ(workspace.getNextNewBookmarkId(), 3);
    // Compared by address: the current bookmark is the very object in the list, not a copy with
    // equal fields.
    EXPECT_EQ(workspace.getCurrentBookmark(), workspace.getBookmarks()[1].get());
    const DocumentHost::DocumentId opened = bed.documents.findOpen(bed.folder("ws/alpha/src/A.java"));
    // The fake answers 0 when no open document has the path, so this has to hold before doc() is
    // asked for the record.
    ASSERT_NE(opened, 0u);
    EXPECT_EQ(bed.documents.doc(opened).caretLine, 4);

    // A ".cwi" that holds no layout (cut short, or garbage) is named with its reason: the workspace
    // opens without documents, and the file is left for the user.
    for (const std::string& unreadable :
         {std::string("\x7f\x45\x4c\x46\x02\x01 binary"),
          std::string("<project><target name=\"workspacelayout\"><openedd")}) {
        WorkspaceBed other;
        other.folderRoot.write("ws/main.cws", other.fromPortable(golden));
        other.folderRoot.write("ws/main.cwi", unreadable);
        AdmWorkspace opening(other.services);
        opening.setFullPath(other.folder("ws/main.cws"));
        ASSERT_TRUE(opening.load());
        other.prompter.expectMessage("");
        opening.loadWorkspaceInfo();
        // The parser's own reason stands in the middle of the message, so the text is read back
        // and checked in two parts around it.
        const std::string& told = other.prompter.lastMessage();
        // A find() result of 0 means that the message begins with this text; merely containing it
        // would not pass.
        EXPECT_EQ(told.find("The workspace's list of open documents and bookmarks, " +
                            other.folder("ws/main.cwi") + ", cannot be read:\n"),
                  0u)
            << told;
        EXPECT_NE(told.find("No documents or bookmarks are restored from it"), std::string::npos) << told;
        EXPECT_TRUE(opening.getBookmarks().empty());
        EXPECT_TRUE(other.documents.documents().empty());
        // The bytes are compared with what was written, which shows that a failed read does not
        // replace the file with a fresh layout.
        EXPECT_EQ(testsupport::readFileBytes(other.folder("ws/main.cwi")), unreadable);
    }
}

// A project the workspace lists but cannot open is left out with a message that names it and says
// why; the workspace keeps the others and tells its caller which failed.
TEST(WorkspaceTest, ProjectsThatDoNotOpenAreNamedWithTheirReason) {
    WorkspaceBed bed;
    bed.folderRoot.write("ws/broken/broken.cpj", "<project version=\"010100\">\n<target>\n</project>\n");
    bed.folderRoot.write(
        "ws/main.cws",
        "<project version=\"010100\"><target name=\"workspace\"><projs>"
        "<proj>./alpha/alpha.cpj</proj><proj>./broken/broken.cpj</proj><proj>./gone/gone.cpj</proj>"
        "</projs></target></project>");
    const std::string broken = bed.folder("ws/broken/broken.cpj");
    const std::string gone = bed.folder("ws/gone/gone.cpj");
    const std::vector<std::string> expected = {
        "The project " + broken + " could not be opened: " + broken +
            ": an end tag does not match the element it closes at line 3",
        "The project " + gone + " could not be opened: " + gone + ": no such file",
    };
    // Both failures arrive in one message, joined by CRLF in the order the file lists the
    // projects. Two separate messages would not match.
    bed.prompter.expectMessage(expected[0] + "\r\n" + expected[1]);
    AdmWorkspace workspace(bed.services);
    workspace.setFullPath(bed.folder("ws/main.cws"));
    // One project of three opens and load() still returns true; a caller that needs to know about
    // the others asks getUnopenedProjects(), which holds the same texts unjoined.
    EXPECT_TRUE(workspace.load());
    EXPECT_TRUE(bed.prompter.done());
    ASSERT_EQ(workspace.getProjects().size(), 1u);
    EXPECT_EQ(workspace.getProjects()[0]->getName(), "alpha");
    EXPECT_EQ(workspace.getUnopenedProjects(), expected);
}

TEST(WorkspaceTest, SavingKeepsForeignSectionsAndRefusesDuplicates) {
    WorkspaceBed bed;
    const std::string golden = bed.fromPortable(readFileBytes(testsupport::fixturePath("workspace.cws")));
    // Puts a target the workspace does not know just before the root's end tag. It has to survive
    // a load and a save.
    bed.folderRoot.write(
        "ws/main.cws", replaceEvery(golden, "</project>",
                                    "    <target name=\"other\">\n        <x />\n    </target>\n</project>"));
    // A different file in a different folder, but also named alpha: the clash is about the
    // project's name, not its path.
    bed.makeProject("ws/copy/alpha.cpj");
    AdmWorkspace workspace(bed.services);
    workspace.setFullPath(bed.folder("ws/main.cws"));
    ASSERT_TRUE(workspace.load());
    auto duplicate = std::make_unique<AdmAppProject>(bed.services);
    duplicate->setFullPath(bed.folder("ws/copy/alpha.cpj"));
    // Moved into a base pointer first, because addProject() needs an lvalue of exactly that type.
    std::unique_ptr<AdmProject> held = std::move(duplicate);
    bed.prompter.expectMessage("Error: Project with the same name already exists.");
    EXPECT_FALSE(workspace.addProject(held, false));
    // A refused project is gone too: addProject() empties the caller's pointer on failure as well,
    // so a caller must not use the project after a false result.
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(workspace.getProjects().size(), 2u);

    // The golden names beta as active. Switching to alpha gives the save something to change, so
    // the "<activeproj>" check below cannot pass on the old text.
    workspace.setActiveProject(workspace.getProjects()[0].get());
    ASSERT_TRUE(workspace.save(false));
    const std::string saved = readFileBytes(bed.folder("ws/main.cws"));
    EXPECT_NE(saved.find("<target name=\"other\">"), std::string::npos);
    EXPECT_NE(saved.find("<activeproj>alpha</activeproj>"), std::string::npos);
    // The first and the last occurrence are the same one, so the workspace's section was replaced
    // where it stood and not added a second time.
    EXPECT_EQ(saved.find("<target name=\"workspace\">"), saved.rfind("<target name=\"workspace\">"));
}

TEST(WorkspaceTest, AWorkspaceFileThatCannotBeWrittenIsCalledTheWorkspaceFileWithItsPathAndWhy) {
    WorkspaceBed bed;
    bed.folderRoot.write("ws/main.cws",
                         bed.fromPortable(readFileBytes(testsupport::fixturePath("workspace.cws"))));
    const std::string path = bed.folder("ws/main.cws");
    AdmWorkspace workspace(bed.services);
    workspace.setFullPath(path);
    ASSERT_TRUE(workspace.load());
    // The permissions are taken away after the load, so that the failure comes from the write
    // alone.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    // Set before the failing save so that the last check means something: the flag has to stay up
    // until a save has really succeeded.
    workspace.setModified(true);
    bed.prompter.expectMessage("Error: The workspace file was not written.\r\n" + path +
                               ": the file is read-only");
    EXPECT_FALSE(workspace.save(false));
    EXPECT_TRUE(bed.prompter.done());
    EXPECT_TRUE(workspace.isModified()); // asked again at the close
}

TEST(WorkspaceTest, BookmarksWrapBothWays) {
    WorkspaceBed bed;
    AdmWorkspace workspace(bed.services);
    // An empty list yields null in both directions instead of wrapping onto nothing.
    EXPECT_EQ(workspace.nextBookmark(), nullptr);
    EXPECT_EQ(workspace.previousBookmark(), nullptr);
    // These references stay valid while more bookmarks are added, since the list holds pointers to
    // the bookmarks and not the objects themselves.
    Bookmark& a = workspace.addBookmark({"a", "/f", 1});
    Bookmark& b = workspace.addBookmark({"b", "/f", 2});
    Bookmark& c = workspace.addBookmark({"c", "/f", 3});
    // Each call moves the current bookmark and returns it. Traced: forward to a, back from a wraps
    // to c, forward from c wraps to a, forward again to b.
    EXPECT_EQ(workspace.nextBookmark(), &a);
    EXPECT_EQ(workspace.previousBookmark(), &c);
    EXPECT_EQ(workspace.nextBookmark(), &a);
    EXPECT_EQ(workspace.nextBookmark(), &b);
    // This bookmark was never added to the workspace. Selecting it has no effect, and b stays
    // current.
    Bookmark stranger;
    workspace.selectBookmark(&stranger);
    EXPECT_EQ(workspace.getCurrentBookmark(), &b);
}

// A closing workspace is a recent workspace (File > Recent Projects), never a recent file: a saved
// one by its file, an untitled one by its projects' files, each of which opens as a workspace.
TEST(WorkspaceTest, AClosingWorkspaceGoesToTheRecentWorkspaces) {
    for (const bool saved : {true, false}) {
        WorkspaceBed bed;
        std::vector<std::string> recent;
        // The callback writes into a local list. That list is declared before the workspace, so it
        // still exists while the workspace is being destroyed.
        bed.services.addRecentWorkspace = [&recent](const std::string& path) { recent.push_back(path); };
        AdmWorkspace workspace(bed.services);
        bed.openBoth(workspace);
        // For the untitled pass, one entry for each project, in the order they were added.
        std::vector<std::string> expected{bed.folder("ws/alpha/alpha.cpj"), bed.folder("beta/beta.cpj")};
        if (saved) {
            // A space and a letter outside ASCII in the name: the path has to reach the recent
            // list unchanged.
            workspace.setFullPath(bed.folder("ws/Two Ä.cws"));
            ASSERT_TRUE(workspace.save(false));
            expected = {bed.folder("ws/Two Ä.cws")};
        }
        workspace.closeNow();
        EXPECT_EQ(recent, expected) << (saved ? "saved" : "untitled");
    }
}

TEST(WorkspaceTest, RemovingTheActiveProjectActivatesTheFirstLeft) {
    WorkspaceBed bed;
    AdmWorkspace workspace(bed.services);
    bed.openBoth(workspace);
    // Index 1 is beta, the active project, so the workspace has to choose another one. Afterwards
    // alpha is at index 0, and removing it leaves no active project.
    EXPECT_TRUE(workspace.removeProject(*workspace.getProjects()[1]));
    EXPECT_EQ(nameOf(workspace.getActiveProject()), "alpha");
    EXPECT_TRUE(workspace.removeProject(*workspace.getProjects()[0]));
    EXPECT_EQ(workspace.getActiveProject(), nullptr);
    EXPECT_TRUE(workspace.isModified());
}

TEST(WorkspaceTest, ClosingAsksEverythingFirstAndACancelKeepsEveryDocument) {
    // The point at which the user refuses. After None, the values stand in the order in which a
    // close reaches them, with a missing file name coming right after the question about the
    // unnamed document.
    enum class Stop { None, UnnamedDocument, UnnamedFileName, SaveFiles, Project, Workspace, Layout };
    struct Case {
        const char* name;
        Stop cancelAt;
        bool saveBeforeExit;
        bool layoutUnwritable = false; // the ".cwi" cannot be written: the user is asked
    };
    const Case cases[] = {
        {"cancel at the unnamed document's question", Stop::UnnamedDocument, false},
        {"Yes there, then no file name chosen", Stop::UnnamedFileName, false},
        {"cancel at the save-files dialog", Stop::SaveFiles, false},
        {"cancel at the project", Stop::Project, false},
        {"cancel at the workspace", Stop::Workspace, false},
        {"all answered", Stop::None, false},
        {"saveBeforeExit saves the workspace without asking", Stop::None, true},
        {"the layout not written, and the user stays", Stop::Layout, false, true},
        {"the layout not written, and the user closes without it", Stop::None, false, true},
    };
    for (const Case& c : cases) {
        WorkspaceBed bed;
        bed.services.saveBeforeExit = c.saveBeforeExit;
        AdmWorkspace workspace(bed.services);
        workspace.setFullPath(bed.folder("ws/main.cws"));
        bed.openBoth(workspace);
        // The path was set above, so this save needs no dialog; it gets the workspace past its
        // untitled state before the close is tried.
        ASSERT_TRUE(workspace.save(false));
        // A ".cwi" that holds no XML is not rebuilt: its write fails as on a full disk.
        const std::string garbage = "\x01 not a layout";
        if (c.layoutUnwritable)
            bed.folderRoot.write("ws/main.cwi", garbage);
        std::filesystem::remove(bed.folder("ws/main.cws")); // comes back only when the close saves it
        workspace.setModified(true);
        // Only alpha is marked as changed. Beta is not, so no question about it is queued, and one
        // would be unexpected.
        workspace.getProjects()[0]->setModified(true);
        FakeDocumentHost::Document page;
        page.kind = DocumentHost::Kind::Other; // the start page
        const auto pageId = bed.documents.add(page);
        FakeDocumentHost::Document named;
        named.path = bed.folderRoot.write("ws/alpha/N.java", "class N {}");
        named.modified = true;
        const auto namedId = bed.documents.add(named);
        // Without a path the document cannot go into the save-files dialog; it gets a question of
        // its own, by its title. The named document above is the one the dialog lists.
        FakeDocumentHost::Document unnamed;
        unnamed.title = "Untitled1";
        unnamed.modified = true;
        // A save that fails stands for the user who answers Yes and then chooses no file name. The
        // close has to treat that like a cancel.
        unnamed.saveSucceeds = c.cancelAt != Stop::UnnamedFileName;
        const auto unnamedId = bed.documents.add(unnamed);

        // Prompts are queued just as far as the close should get. With the cancel at the project,
        // for example, the unnamed document's question and the project's are queued but not the
        // workspace's; a prompt that is left over fails the done() check below.
        const bool pastUnnamed = c.cancelAt != Stop::UnnamedDocument && c.cancelAt != Stop::UnnamedFileName;
        // No means going on without saving, so the close continues and the document's save count
        // stays 0.
        bed.prompter.expectQuestion("Save file: Untitled1?",
                                    c.cancelAt == Stop::UnnamedDocument   ? PromptAnswer::Cancel
                                    : c.cancelAt == Stop::UnnamedFileName ? PromptAnswer::Yes
                                                                          : PromptAnswer::No);
        // False plays a cancelled save-files dialog.
        bed.documents.dialogAnswer = c.cancelAt != Stop::SaveFiles;
        const bool pastDialog = pastUnnamed && c.cancelAt != Stop::SaveFiles;
        if (pastDialog)
            bed.prompter.expectQuestion("Save Project alpha?", c.cancelAt == Stop::Project
                                                                   ? PromptAnswer::Cancel
                                                                   : PromptAnswer::Yes);
        // saveBeforeExit drops the question about the workspace, while the one about the changed
        // project is still asked.
        if (pastDialog && c.cancelAt != Stop::Project && !c.saveBeforeExit)
            bed.prompter.expectQuestion("Save current workspace?", c.cancelAt == Stop::Workspace
                                                                       ? PromptAnswer::Cancel
                                                                       : PromptAnswer::Yes);
        // The meaning of the answers differs from the questions above: here Yes closes without the
        // layout, and No is the refusal that keeps the workspace open.
        if (c.layoutUnwritable) // the reason's text is the XML reader's
            bed.prompter.expectQuestion("",
                                        c.cancelAt == Stop::Layout ? PromptAnswer::No : PromptAnswer::Yes);
        const bool closed = workspace.closeWithPrompts();
        if (c.layoutUnwritable) {
            const std::string& asked = bed.prompter.lastMessage();
            EXPECT_NE(asked.find("could not be saved to " + bed.folder("ws/main.cwi") + ":\n"),
                      std::string::npos)
                << asked;
            EXPECT_NE(asked.find("No keeps everything open"), std::string::npos) << asked;
        }
        // The last case also closes: the layout could not be written, but the user accepted that,
        // so nothing was cancelled.
        EXPECT_EQ(closed, c.cancelAt == Stop::None) << c.name;
        EXPECT_TRUE(bed.prompter.done()) << c.name;
        // Nothing closes before the last answer; a cancel keeps every document with its changes.
        for (const auto id : {pageId, namedId, unnamedId})
            EXPECT_EQ(bed.documents.doc(id).open, !closed) << c.name << " document " << id;
        if (!closed) {
            EXPECT_TRUE(bed.documents.doc(unnamedId).modified) << c.name;
            EXPECT_TRUE(bed.documents.doc(namedId).modified) << c.name;
        }
        // One attempt is counted when the user said Yes, even though it failed; in the other cases
        // save is not tried on the unnamed document.
        EXPECT_EQ(bed.documents.doc(unnamedId).saves, c.cancelAt == Stop::UnnamedFileName ? 1 : 0) << c.name;
        // The dialog appears once with the named document alone, or not at all when the close
        // stopped at the unnamed one. The start page is never offered.
        EXPECT_EQ(bed.documents.dialogShown, pastUnnamed ? std::vector<DocumentHost::DocumentId>{namedId}
                                                         : std::vector<DocumentHost::DocumentId>{})
            << c.name;
        // The file was deleted above, so its presence proves a save. Stopping at the layout comes
        // after the workspace was saved, which is why the file is back although the workspace
        // stays open.
        EXPECT_EQ(std::filesystem::exists(bed.folder("ws/main.cws")), closed || c.cancelAt == Stop::Layout)
            << c.name;
        if (c.layoutUnwritable) {
            EXPECT_EQ(testsupport::readFileBytes(bed.folder("ws/main.cwi")), garbage) << c.name;
        }
        if (closed) {
            EXPECT_TRUE(std::filesystem::exists(bed.folder("ws/main.cwi"))) << c.name;
            // A finished close leaves no active project, while a refused one keeps the projects in
            // place, so the user can carry on.
            EXPECT_EQ(workspace.getActiveProject(), nullptr) << c.name;
        } else {
            EXPECT_NE(workspace.getActiveProject(), nullptr) << c.name;
        }
    }
}

// The project made active brings its JDK (its own, else the default one) and a web project its
// server: their classes are what the editor resolves against, as its build compiles against them.
TEST(WorkspaceTest, TheActiveProjectsJdkAndServerAreActivated) {
    ProjectTestBed bed;
    AdmCompiler* defaultJdk = bed.profiles.defaultCompiler();
    auto other = std::make_unique<AdmCompiler>();
    other->setName("jdk8");
    // The profiles own the JDKs and the server; the raw pointers kept here serve as identities to
    // compare with what gets activated.
    AdmCompiler* ownJdk = &bed.profiles.addCompiler(std::move(other));
    AdmServer* tomcat = &bed.profiles.addServer(std::make_unique<AdmServerTC>("/usr/share/tomcat10"));
    struct Case {
        const char* what;
        bool web;
        AdmCompiler* assigned;
        AdmServer* server;
        AdmCompiler* activatedJdk; // nullptr: nothing activated
        AdmServer* activatedServer;
    };
    // The first and last cases both run on the default JDK, which is already active. The web
    // project still triggers an activation because its server is not active yet; the application
    // changes nothing, so no call is expected.
    const Case cases[] = {
        {"a web project without a JDK of its own", true, nullptr, tomcat, defaultJdk, tomcat},
        {"a web project with its own JDK", true, ownJdk, tomcat, ownJdk, tomcat},
        {"an application with its own JDK", false, ownJdk, nullptr, ownJdk, nullptr},
        {"an application on the active default JDK", false, nullptr, nullptr, nullptr, nullptr},
    };
    // Made active by the user, or as the first project of a workspace (opened or new).
    for (const bool asFirst : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (asFirst ? " (first project)" : ""));
            // The bed is shared by all passes, so each one starts again from the default JDK and
            // no server; what counts as already active must not depend on the case before.
            bed.profiles.setActiveCompiler(defaultJdk);
            bed.profiles.setActiveServer(nullptr);
            std::vector<std::pair<AdmCompiler*, AdmServer*>> activated;
            // Set anew in each pass because it captures that pass's own list by reference. It just
            // records the pair and activates nothing.
            bed.services.activateProfiles = [&activated](AdmCompiler* jdk, AdmServer* server) {
                activated.emplace_back(jdk, server);
            };
            AdmWorkspace workspace(bed.services);
            std::unique_ptr<AdmProject> project;
            if (c.web) {
                auto site = std::make_unique<AdmJspProject>(bed.services);
                // The server can be set only through the web project's own type, so this happens
                // before the pointer is moved into the base one.
                site->setServerProfile(c.server);
                project = std::move(site);
            } else {
                project = std::make_unique<AdmAppProject>(bed.services);
            }
            project->setFullPath(bed.folder(std::string(c.web ? "site" : "app") + "/p.cpj"));
            project->setCompiler(c.assigned);
            // addProject() empties the unique_ptr, so the plain pointer is taken beforehand for
            // the calls and checks that follow.
            AdmProject* added = project.get();
            // With asFirst, adding the project also makes it active; otherwise the
            // setActiveProject() call below does. Both routes have to lead to the same activation.
            ASSERT_TRUE(workspace.addProject(project, asFirst));
            if (!asFirst)
                workspace.setActiveProject(added);
            ASSERT_EQ(workspace.getActiveProject(), added);
            if (c.activatedJdk == nullptr) {
                EXPECT_TRUE(activated.empty());
                continue;
            }
            // Exactly one call that carries the JDK and the server together, not one for each.
            ASSERT_EQ(activated.size(), 1u);
            EXPECT_EQ(activated.front().first, c.activatedJdk);
            EXPECT_EQ(activated.front().second, c.activatedServer);
        }
}

} // namespace talvor
