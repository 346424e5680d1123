/*
 * Checks which menu commands of the main window are enabled and what they are called, and which
 * entries its changing submenus hold. The command rules read a plain UiState, so the tests build
 * such states by hand, ask for one command id and compare the answer. The tables run the same
 * commands over many states: tree or document in focus, then building, running, debugging and so
 * on. The menu entry tests use a real workspace with a project and run profiles instead, or a list
 * of language ids.
 */
#include "shell/FrameCommandRules.h"
#include "shell/DynamicMenuEntries.h"

#include "project/model/AdmAppProject.h"
#include "project/model/AdmAppRunProfile.h"
#include "project/workspace/AdmWorkspace.h"

#include "project/ProjectTestBed.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace talvor {
namespace {

using Tree = UiState::TreeItem::Kind;
using Doc = UiState::ActiveDocument::Kind;

UiState treeFocused(Tree kind, std::string fileName, bool modified = false, bool open = false) {
    UiState ui;
    ui.focus = UiState::Focus::ProjectTree;
    ui.treeSelection = {kind, std::move(fileName), modified, open};
    return ui;
}

// Leaves the focus at its default, so a test that wants the tree focused over a document has to
// set that afterwards, as docUnderTree does.
UiState withDocument(std::string title, bool modified, Doc kind = Doc::Editor) {
    UiState ui;
    ui.documentActive = true;
    ui.documentModified = modified;
    ui.document.kind = kind;
    ui.document.title = std::move(title);
    return ui;
}

struct TextCase {
    const char* what;
    UiState ui;
    bool enabled;
    const char* text;
};

TEST(FrameCommandRulesTest, SaveSaveAsAndCloseFollowTheTreeWhileItHasTheFocusElseTheDocument) {
    UiState docUnderTree = withDocument("B.java", true);
    docUnderTree.focus = UiState::Focus::ProjectTree; // tree focused, nothing selected: the document
    // For a folder the rule turns to the document; with none open, Save is disabled and gets its
    // neutral text.
    UiState folderSelected = treeFocused(Tree::Folder, "src");

    // Saving needs unsaved changes: app.cpj is modified and enabled, A.java is not and stays
    // disabled, yet both are named in the text. The untitled workspace has an empty file name and
    // is called Workspace instead.
    const TextCase saves[] = {
        {"modified project", treeFocused(Tree::Project, "app.cpj", true), true, "Save app.cpj"},
        {"unmodified file", treeFocused(Tree::File, "A.java"), false, "Save A.java"},
        {"untitled workspace", treeFocused(Tree::Workspace, "", true), true, "Save Workspace"},
        {"folder: the document decides", folderSelected, false, "Save selected item..."},
        {"document", withDocument("B.java", true), true, "Save B.java"},
        {"tree without selection", docUnderTree, true, "Save B.java"},
        {"browser", withDocument("page", false, Doc::Browser), false, "Save selected item..."},
        {"nothing", UiState{}, false, "Save selected item..."},
    };
    for (const TextCase& c : saves) {
        const CommandState state = FrameCommandRules::state(32973, c.ui);
        EXPECT_EQ(state.enabled, c.enabled) << c.what;
        EXPECT_EQ(state.text.value_or(""), c.text) << c.what;
    }

    // Save As does not depend on changes: A.java and B.java are unmodified here and the command is
    // still enabled.
    const TextCase saveAs[] = {
        {"file", treeFocused(Tree::File, "A.java"), true, "Save A.java as"},
        {"untitled workspace", treeFocused(Tree::Workspace, ""), true, "Save workspace as..."},
        {"document", withDocument("B.java", false), true, "Save B.java as"},
        {"nothing", UiState{}, false, "Save selected item as..."},
    };
    for (const TextCase& c : saveAs) {
        const CommandState state = FrameCommandRules::state(32986, c.ui);
        EXPECT_EQ(state.enabled, c.enabled) << c.what;
        EXPECT_EQ(state.text.value_or(""), c.text) << c.what;
    }

    // A file in the tree can be closed while its editor is open; without one the text still names
    // it but the command is disabled. A browser page can be closed although it cannot be saved.
    const TextCase closes[] = {
        {"workspace", treeFocused(Tree::Workspace, "w.cws"), true, "Close Workspace"},
        {"file with its editor", treeFocused(Tree::File, "A.java", false, true), true, "Close A.java"},
        {"file without one", treeFocused(Tree::File, "A.java"), false, "Close A.java"},
        {"project", treeFocused(Tree::Project, "app.cpj"), false, "Close selected item..."},
        {"browser document", withDocument("page", false, Doc::Browser), true, "Close page"},
        {"nothing", UiState{}, false, "Close selected item..."},
    };
    for (const TextCase& c : closes) {
        const CommandState state = FrameCommandRules::state(33183, c.ui);
        EXPECT_EQ(state.enabled, c.enabled) << c.what;
        EXPECT_EQ(state.text.value_or(""), c.text) << c.what;
    }
}

TEST(FrameCommandRulesTest, BuildAndRunCommandsAgainstRunningDebuggingAndAnt) {
    UiState idle;
    // What a build or run needs is present here, so a command that is enabled now and disabled in
    // a later state owes that to the flag changed there.
    idle.workspaceOpen = idle.projectActive = idle.workspaceHasProjects = true;
    idle.projectIsApplication = idle.projectHasRunProfile = idle.backupHasClasses = true;
    const auto with = [&idle](const std::function<void(UiState&)>& change) {
        UiState ui = idle;
        change(ui);
        return ui;
    };
    const UiState building = with([](UiState& u) { u.building = true; });
    const UiState running = with([](UiState& u) { u.running = true; });
    const UiState debugging = with([](UiState& u) { u.running = u.debugging = true; });
    const UiState ant = with([](UiState& u) { u.antRunning = true; });
    const UiState readOnly = with([](UiState& u) { u.projectReadOnly = true; });
    const UiState copying = with([](UiState& u) { u.backupRunning = true; });
    const UiState noClasses = with([](UiState& u) { u.backupHasClasses = false; });

    struct Row {
        unsigned id;
        // idle, building, running, debugging, Ant running, read-only, backup copying, no backup classes
        bool expected[8];
    };
    // A read-only project blocks its own build, 32850, but not the build of the whole workspace,
    // 33182. Execute, 33078, may start while a build runs. Execute Last Build, 33384, depends on
    // the backup, so it is off while that is being copied or has no classes, but a running Ant
    // script does not stop it. 33102 and 33287 both terminate, but 33102 is off while debugging.
    const Row rows[] = {
        {32850, {true, false, false, false, true, false, true, true}},    // Build Project
        {33198, {true, false, false, false, true, false, true, true}},    // Rebuild Project
        {33181, {true, false, false, false, true, false, true, true}},    // Clean Project
        {33182, {true, false, false, false, true, true, true, true}},     // Build Workspace
        {33291, {false, true, false, false, false, false, false, false}}, // Cancel Build
        {33078, {true, true, false, false, false, true, true, true}},     // Execute
        {33384, {true, true, false, false, true, true, false, false}},    // Execute Last Build
        {33102, {false, false, true, false, false, false, false, false}}, // Terminate
        {33289, {false, false, true, false, false, false, false, false}}, // Restart
        {33287, {false, false, true, true, false, false, false, false}},  // Terminate (Shift+F5)
        {33288, {false, false, false, true, false, false, false, false}}, // Restart (debugging)
        {33371, {true, true, false, false, false, false, true, true}},    // Execute Ant Script
        {33367, {false, false, false, false, true, false, false, false}}, // Stop Ant
        {33053, {true, true, true, true, true, false, true, true}},       // Profiles...
    };
    // The order must match the columns of Row::expected, since the two are paired by index; a new
    // state needs both.
    const UiState* columns[] = {&idle, &building, &running, &debugging,
                                &ant,  &readOnly, &copying, &noClasses};
    for (const Row& row : rows) {
        for (int c = 0; c < 8; ++c) {
            EXPECT_EQ(FrameCommandRules::state(row.id, *columns[c]).enabled, row.expected[c])
                << "command " << row.id << ", column " << c;
        }
    }
    EXPECT_FALSE(FrameCommandRules::state(32850, UiState{}).enabled);
    EXPECT_FALSE(FrameCommandRules::state(424242, idle).enabled);
    EXPECT_EQ(FrameCommandRules::state(33078, idle).text.value_or(""), "Execute");

    // A web project runs again unless its previous launch is still starting, even while "running".
    UiState web = with([](UiState& u) { u.projectIsWeb = u.running = true; });
    EXPECT_TRUE(FrameCommandRules::state(33028, web).enabled);
    web.webLaunching = true;
    EXPECT_FALSE(FrameCommandRules::state(33028, web).enabled);
}

TEST(FrameCommandRulesTest, SaveAllAndCompileFile) {
    UiState ui;
    ui.anyDocumentModified = true;
    EXPECT_FALSE(FrameCommandRules::state(32931, ui).enabled); // no workspace: disabled
    ui.workspaceOpen = true;
    EXPECT_TRUE(FrameCommandRules::state(32931, ui).enabled);
    ui.anyDocumentModified = false;
    EXPECT_FALSE(FrameCommandRules::state(32931, ui).enabled);
    ui.projectsModified = true;
    // Changes in projects are enough without any modified document; either kind enables the
    // command once a workspace is open.
    EXPECT_TRUE(FrameCommandRules::state(32931, ui).enabled);

    UiState java = withDocument("A.java", false);
    java.workspaceOpen = true;
    // The checks below take these conditions away step by step: running or a missing path disables
    // the command, and losing the source item gives the neutral text.
    java.document.isJava = java.document.hasJavaSourceItem = java.document.hasPath = true;
    CommandState state = FrameCommandRules::state(32851, java);
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.text.value_or(""), "Compile A.java");
    java.running = true;
    EXPECT_FALSE(FrameCommandRules::state(32851, java).enabled);
    java.running = false;
    java.document.hasPath = false;
    EXPECT_FALSE(FrameCommandRules::state(32851, java).enabled);
    java.document.hasJavaSourceItem = false;
    state = FrameCommandRules::state(32851, java);
    EXPECT_FALSE(state.enabled);
    EXPECT_EQ(state.text.value_or(""), "Compile File");
}

TEST(DynamicMenuEntriesTest, RunProfilesOfTheActiveProject) {
    EXPECT_EQ(DynamicMenuEntries::runProfiles(nullptr, false),
              (std::vector<DynamicMenuEntry>{{0, "(Profiles)", false, false}}));

    testsupport::ProjectTestBed bed;
    AdmWorkspace workspace(bed.services);
    auto owned = std::make_unique<AdmAppProject>(bed.services);
    owned->setFullPath(bed.folder("app/app.cpj"));
    // Taken before the move below, which empties owned; the project object itself stays where it
    // is, so the reference keeps working while the workspace holds it.
    AdmProject& project = *owned;
    std::unique_ptr<AdmProject> base = std::move(owned);
    ASSERT_TRUE(workspace.addProject(base, true));
    workspace.setActiveProject(&project);
    EXPECT_EQ(DynamicMenuEntries::runProfiles(&workspace, false).front().caption, "(Profiles)");

    for (const char* name : {"Run", "Server", "Tests"}) {
        auto profile = std::make_unique<AdmAppRunProfile>(&project);
        profile->setName(name);
        project.addRunProfile(std::move(profile));
    }
    // Index 1 is Server, so the entry 12001 is the one checked; ids count up from 12000 in the
    // order of the profiles.
    project.setActiveRunProfile(project.getRunProfiles()[1].get());
    EXPECT_EQ(DynamicMenuEntries::runProfiles(&workspace, false),
              (std::vector<DynamicMenuEntry>{{12000, "Run", true, false},
                                             {12001, "Server", true, true},
                                             {12002, "Tests", true, false}}));
    for (const DynamicMenuEntry& entry : DynamicMenuEntries::runProfiles(&workspace, true)) {
        EXPECT_FALSE(entry.enabled) << entry.caption;
    }
}

TEST(DynamicMenuEntriesTest, LanguagesByDisplayNameTheOneInUseChecked) {
    const std::vector<DynamicMenuEntry> entries =
        DynamicMenuEntries::languages({0x0409, 0x0407, 0x040C}, 0x0407);
    ASSERT_EQ(entries.size(), 3u);
    // Ids run from 28416 in the order of the list, so the third language gets 28418; the check
    // mark goes to the second because 0x0407 is passed as the one in use.
    EXPECT_EQ(entries[0].id, 28416u);
    EXPECT_EQ(entries[2].id, 28418u);
    EXPECT_FALSE(entries[0].checked);
    EXPECT_TRUE(entries[1].checked);
    EXPECT_NE(entries[0].caption, entries[1].caption);
    EXPECT_FALSE(entries[1].caption.empty());
}

} // namespace
} // namespace talvor
