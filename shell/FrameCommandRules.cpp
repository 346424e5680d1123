/*
 * Decides whether File, Build and Run commands are enabled and, for some of them, what their menu
 * text says, from the UiState passed in alone. One table maps command ids to rules: short rules
 * are lambdas inside it, while those that weigh the focus or join a text are functions of the
 * class. state() looks an id up and runs its rule, and update() wraps that lookup in a function
 * that can be called again with a newer UiState. Only the table and the id list outlive a call,
 * and both are built on first use.
 */
#include "shell/FrameCommandRules.h"

#include "core/ResourceStrings.h"
#include "resources/CommandId.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>

namespace talvor {

namespace {

using Rule = std::function<CommandState(const UiState&)>;
using TreeKind = UiState::TreeItem::Kind;
using DocKind = UiState::ActiveDocument::Kind;

// The text stays as CommandState makes it, so a rule that ends here sets no menu text of its own.
CommandState enabledWhen(bool enabled) {
    CommandState state;
    state.enabled = enabled;
    return state;
}

// Taken by value so that a freshly joined string is moved into the state instead of copied.
CommandState withText(bool enabled, std::string text) {
    CommandState state = enabledWhen(enabled);
    state.text = std::move(text);
    return state;
}

// With the tree focused but nothing selected this is false, and close() then turns to the active
// document.
bool treeDecides(const UiState& ui) {
    return ui.focus == UiState::Focus::ProjectTree && ui.treeSelection.kind != TreeKind::None;
}

// save() and saveAs() ask this after testing the focus. For a selected item of another kind they
// go on to the active document, whereas close() stays with the tree and is disabled.
bool savableTreeItem(const UiState& ui) {
    const TreeKind kind = ui.treeSelection.kind;
    return kind == TreeKind::Workspace || kind == TreeKind::Project || kind == TreeKind::File;
}

// A running program blocks building just as a build in progress does, so the build, rebuild, clean
// and compile rules all ask this.
bool idleBuild(const UiState& ui) {
    return !ui.building && !ui.running;
}

// Both parts are needed: without an active project the answer is false, whatever projectReadOnly
// holds.
bool projectEditable(const UiState& ui) {
    return ui.projectActive && !ui.projectReadOnly;
}

// The functions of the class stand in the table by address, so they must keep the signature of
// Rule. An id may appear once only, since the map keeps a single entry for a key.
const std::map<unsigned, Rule>& rules() {
    static const std::map<unsigned, Rule> table = {
        // File
        {resources::kCmdNewProject, [](const UiState&) { return enabledWhen(true); }},
        {resources::kCmdNewFileFromTemplate, [](const UiState&) { return enabledWhen(true); }},
        {resources::kCmdNewFile, [](const UiState&) { return enabledWhen(true); }},
        {resources::kCmdOpen, [](const UiState&) { return enabledWhen(true); }},
        {resources::kCmdOpenWorkspace, [](const UiState&) { return enabledWhen(true); }},
        {resources::kCmdNewTextDocument, [](const UiState&) { return enabledWhen(true); }},
        {resources::kCmdNewHtmlFile, [](const UiState&) { return enabledWhen(true); }},
        {resources::kCmdNewJavaSource, [](const UiState&) { return enabledWhen(true); }},
        {resources::kCmdSave, &FrameCommandRules::save},
        {resources::kCmdSaveAs, &FrameCommandRules::saveAs},
        {resources::kCmdClose, &FrameCommandRules::close},
        {resources::kCmdCloseAll, [](const UiState& ui) { return enabledWhen(ui.workspaceOpen); }},
        {resources::kCmdSaveAll,
         [](const UiState& ui) {
             // An open workspace comes first, then one unsaved change of the three kinds is
             // enough. A modified document with no workspace open leaves the command disabled.
             return enabledWhen(ui.workspaceOpen &&
                                (ui.workspaceModified || ui.projectsModified || ui.anyDocumentModified));
         }},
        {resources::kCmdCreateNewClass, [](const UiState& ui) { return enabledWhen(projectEditable(ui)); }},
        {resources::kCmdCreateNewInterface,
         [](const UiState& ui) { return enabledWhen(projectEditable(ui)); }},
        // Build
        // A read-only project is not built here, as the project tree's Build Project says.
        {resources::kCmdBuildProject,
         [](const UiState& ui) { return enabledWhen(projectEditable(ui) && idleBuild(ui)); }},
        {resources::kCmdRebuildProject,
         [](const UiState& ui) { return enabledWhen(projectEditable(ui) && idleBuild(ui)); }},
        {resources::kCmdCleanProject,
         [](const UiState& ui) { return enabledWhen(projectEditable(ui) && idleBuild(ui)); }},
        {resources::kCmdBuildWorkspace,
         [](const UiState& ui) { return enabledWhen(ui.workspaceHasProjects && idleBuild(ui)); }},
        {resources::kCmdRebuildWorkspace,
         [](const UiState& ui) { return enabledWhen(ui.workspaceHasProjects && idleBuild(ui)); }},
        {resources::kCmdCleanWorkspace,
         [](const UiState& ui) { return enabledWhen(ui.workspaceHasProjects && idleBuild(ui)); }},
        {resources::kCmdCompileFile, &FrameCommandRules::compileFile},
        {resources::kCmdCancelBuild, [](const UiState& ui) { return enabledWhen(ui.building); }},
        // Run
        {resources::kCmdExecute, &FrameCommandRules::execute},
        {resources::kCmdRun, &FrameCommandRules::execute},
        // The last build's copy runs without the class check: not while it is being made, and only
        // when it holds a class, so a half-copied or empty folder never runs.
        {resources::kCmdExecuteLastBuild,
         [](const UiState& ui) {
             // The project must be an application with a run profile here, which execute() does
             // not ask.
             return enabledWhen(!ui.running && ui.projectActive && ui.projectIsApplication &&
                                ui.projectHasRunProfile && !ui.backupRunning && ui.backupHasClasses);
         }},
        {resources::kCmdTerminate,
         [](const UiState& ui) { return enabledWhen(ui.running && !ui.debugging); }},
        {resources::kCmdRestart, [](const UiState& ui) { return enabledWhen(ui.running && !ui.debugging); }},
        {resources::kCmdDebugTerminate,
         [](const UiState& ui) { return enabledWhen(ui.debugging || ui.running); }},
        {resources::kCmdDebugRestart,
         [](const UiState& ui) { return enabledWhen(ui.debugging && ui.running); }},
        {resources::kCmdExecuteAntScript,
         [](const UiState& ui) { return enabledWhen(projectEditable(ui) && !ui.running && !ui.antRunning); }},
        {resources::kCmdStopAnt, [](const UiState& ui) { return enabledWhen(ui.antRunning); }},
        {resources::kCmdProfiles, [](const UiState& ui) { return enabledWhen(projectEditable(ui)); }},
        {resources::kCmdJdkProfiles, [](const UiState&) { return enabledWhen(true); }},
        {resources::kCmdServerProfiles, [](const UiState&) { return enabledWhen(true); }},
    };
    return table;
}

} // namespace

// The ids come in ascending order, as std::map iterates, not in the order of the table. They are
// gathered once, so the returned reference stays valid and later calls cost nothing.
const std::vector<unsigned>& FrameCommandRules::commands() {
    static const std::vector<unsigned> ids = [] {
        std::vector<unsigned> all;
        for (const auto& entry : rules()) {
            all.push_back(entry.first);
        }
        return all;
    }();
    return ids;
}

bool FrameCommandRules::has(unsigned id) {
    return rules().count(id) != 0;
}

// An id without a rule is not an error: it gives a disabled state, so callers need not ask has()
// first.
CommandState FrameCommandRules::state(unsigned id, const UiState& ui) {
    const auto found = rules().find(id);
    return found != rules().end() ? found->second(ui) : enabledWhen(false);
}

// The function holds only the id, by value, and looks the rule up at each call, so it can be
// stored for as long as the caller likes.
std::function<CommandState(const UiState&)> FrameCommandRules::update(unsigned id) {
    return [id](const UiState& ui) { return state(id, ui); };
}

// Ignores the UI state but keeps the signature of a rule, so it can stand wherever an update
// function is expected.
CommandState FrameCommandRules::disabled(const UiState&) {
    return enabledWhen(false);
}

// The selected tree item is tried first, then the active editor, then a general text. An item
// counts as savable by its kind; whether it is modified only decides the enabling, so an
// unmodified selected project shows its own name, disabled, and does not give way to a modified
// document.
CommandState FrameCommandRules::save(const UiState& ui) {
    if (ui.focus == UiState::Focus::ProjectTree && savableTreeItem(ui)) {
        // An empty file name makes the text name the workspace in general terms.
        const std::string& name = ui.treeSelection.fileName;
        return withText(ui.treeSelection.modified,
                        loadResourceString(resources::IDS_SAVE_33428) + " " +
                            (name.empty() ? loadResourceString(resources::IDS_TREE_WORKSPACE) : name));
    }
    // Only an editor document can be saved; one of another kind gets the general, disabled text
    // below.
    if (ui.document.kind == DocKind::Editor) {
        return withText(ui.documentModified,
                        loadResourceString(resources::IDS_SAVE_33428) + " " + ui.document.title);
    }
    return withText(false, loadResourceString(resources::IDS_SAVE_SELECTED_ITEM) + "...");
}

// Picks its target in the same order as save(), but does not look at the modified flags: an
// unchanged file can still be saved under another name.
CommandState FrameCommandRules::saveAs(const UiState& ui) {
    if (ui.focus == UiState::Focus::ProjectTree && savableTreeItem(ui)) {
        const std::string& name = ui.treeSelection.fileName;
        return withText(true, name.empty() ? loadResourceString(resources::IDS_SAVE_WORKSPACE_AS) + "..."
                                           : loadResourceStringWithName(resources::IDS_SAVE_S_AS, name));
    }
    if (ui.document.kind == DocKind::Editor) {
        return withText(true, loadResourceStringWithName(resources::IDS_SAVE_S_AS, ui.document.title));
    }
    return withText(false, loadResourceString(resources::IDS_SAVE_SELECTED_ITEM_AS) + "...");
}

// Unlike save(), a tree selection that cannot be closed does not pass the command on to the
// document, so Close never hits an editor while the user is looking at another item in the tree.
CommandState FrameCommandRules::close(const UiState& ui) {
    if (treeDecides(ui)) {
        if (ui.treeSelection.kind == TreeKind::Workspace) {
            return withText(true, loadResourceString(resources::IDS_CLOSE_33427) + " " +
                                      loadResourceString(resources::IDS_TREE_WORKSPACE));
        }
        // A file in the tree is closable only through its open document; without one its name is
        // still shown, disabled.
        if (ui.treeSelection.kind == TreeKind::File) {
            return withText(ui.treeSelection.hasOpenDocument,
                            loadResourceString(resources::IDS_CLOSE_33427) + " " + ui.treeSelection.fileName);
        }
        return withText(false, loadResourceString(resources::IDS_CLOSE_SELECTED_ITEM) + "...");
    }
    // A document of any kind can be closed, not just an editor.
    if (ui.document.kind != DocKind::None) {
        return withText(true, loadResourceString(resources::IDS_CLOSE_33427) + " " + ui.document.title);
    }
    return withText(false, loadResourceString(resources::IDS_CLOSE_SELECTED_ITEM) + "...");
}

// The order matters: a running Ant script or a missing project disables the command before the
// kind of project is looked at.
CommandState FrameCommandRules::execute(const UiState& ui) {
    if (ui.antRunning || !ui.projectActive) {
        return enabledWhen(false);
    }
    // For a web project only a launch in progress blocks the command; running and debugging are
    // not asked.
    if (ui.projectIsWeb) {
        return enabledWhen(!ui.webLaunching);
    }
    return withText(!ui.debugging && !ui.running, loadResourceString(resources::IDS_EXECUTE_33792));
}

// The outer test decides whether the text names the document, the inner one whether the command is
// enabled. A Java document with a source item but no path is therefore named in the menu, yet
// disabled.
CommandState FrameCommandRules::compileFile(const UiState& ui) {
    if (ui.document.kind == DocKind::Editor && ui.document.isJava && ui.document.hasJavaSourceItem) {
        return withText(ui.workspaceOpen && ui.document.hasPath && idleBuild(ui),
                        loadResourceString(resources::IDS_COMPILE) + " " + ui.document.title);
    }
    return withText(false, loadResourceString(resources::IDS_COMPILE_FILE));
}

} // namespace talvor
