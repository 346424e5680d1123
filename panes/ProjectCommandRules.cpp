/*
 * Works out, for one command id at a time, whether its entry is enabled and what it says, from a
 * snapshot of the workspace, caret, selection and build tools. It changes nothing, so it can be
 * asked as often as a menu needs. The workspace, the caret project and the selection may all be
 * missing, so each rule tests for that before reading them. Rules that depend on the caret project
 * differ in what they answer without one, which the switch spells out case by case.
 */
#include "panes/ProjectCommandRules.h"

#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "panes/ProjectMenuBuilder.h"
#include "panes/ProjectTreeRules.h"
#include "project/model/AdmCustomFile.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmProject.h"
#include "project/workspace/AdmWorkspace.h"
#include "resources/StringTable.h"

namespace talvor {

namespace {

// Sets no text, so the entry keeps its own wording.
CommandState enabledWhen(bool enabled) {
    CommandState state;
    state.enabled = enabled;
    return state;
}

CommandState withText(bool enabled, std::string text) {
    CommandState state;
    state.enabled = enabled;
    state.text = std::move(text);
    return state;
}

// An untitled workspace has no file name: the menu names its kind instead.
std::string saveText(const std::string& fileName) {
    return loadResourceString(resources::IDS_SAVE_33428) + " " +
           (fileName.empty() ? loadResourceString(resources::IDS_TREE_WORKSPACE) : fileName);
}

std::string saveAsText(const std::string& fileName) {
    // The name is put into one resource string here, whereas the plain save text is joined from
    // two parts with a space.
    return loadResourceStringWithName(resources::IDS_SAVE_S_AS,
                                      fileName.empty() ? loadResourceString(resources::IDS_TREE_WORKSPACE)
                                                       : fileName);
}

// Exactly one item; a project unless read-only; anything else when on disk.
bool newItemAllowed(const ProjectCommandContext& c) {
    if (c.selected.size() != 1)
        return false;
    // A project is decided by its read-only flag alone; onDisk isn't asked.
    if (const auto* project = dynamic_cast<const AdmProject*>(c.selected.front()))
        return !project->isReadOnly();
    return c.onDisk;
}

bool firstIsFileOrFolder(const ProjectCommandContext& c) {
    // Looks at the first selected item only; the others may be of any type. An empty selection
    // gives false.
    return !c.selected.empty() && dynamic_cast<const AdmCustomFile*>(c.selected.front()) != nullptr;
}

bool showsOutline(const AdmBase* item) {
    const auto* file = dynamic_cast<const AdmFile*>(item);
    if (file == nullptr)
        return false;
    // Lower-casing makes INDEX.HTML pass as well. The compared extensions include the dot.
    const std::string extension = lowerAscii(getFileExtension(file->getFileName()));
    if (extension == ".html" || extension == ".htm" || extension == ".xml")
        return true;
    // The name isn't enough for Java: the file must also be of the source kind, so an external
    // .java file gets no outline.
    return extension == ".java" && file->getKind() == AdmFile::kSourceFile;
}

} // namespace

CommandState ProjectCommandRules::state(unsigned command, const ProjectCommandContext& c) {
    static const UiState idle;
    // Without a UI state the rules fall back to a default-built one, so they can read its flags
    // without a null test.
    const UiState& ui = c.ui != nullptr ? *c.ui : idle;
    const AdmProject* project = c.caretProject;
    switch (command) {
    case kCmdSaveWorkspace:
        if (c.workspace == nullptr)
            return enabledWhen(false);
        // An untitled workspace can be saved even when unmodified; a titled one needs a change.
        return withText(c.workspace->isUntitled() || c.workspace->isModified(),
                        saveText(c.workspace->getFileName()));
    case kCmdSaveWorkspaceAs:
        // Stays enabled even without a workspace; the empty name then makes the text fall back to
        // the word for a workspace.
        return withText(true,
                        saveAsText(c.workspace != nullptr ? c.workspace->getFileName() : std::string()));
    case kCmdRefreshWorkspace:
        return enabledWhen(c.workspace != nullptr && !c.workspace->isUntitled());
    case kCmdSetAsActive:
        // A default state means no caret project, which is not the same as disabled.
        return project == nullptr ? CommandState{}
                                  : enabledWhen(project->isAvailable() && !project->isActiveProject());
    case kCmdRemoveProject:
        return project == nullptr ? CommandState{} : enabledWhen(!project->isActiveProject());
    case kCmdSaveProject:
        if (project == nullptr)
            return CommandState{};
        return withText(project->isModified() && !project->isReadOnly(), saveText(project->getFileName()));
    case kCmdSaveProjectAs:
        return project == nullptr ? CommandState{} : withText(true, saveAsText(project->getFileName()));
    case kCmdCompileProject:
        if (project == nullptr)
            return CommandState{};
        return enabledWhen(project->isAvailable() && !project->isReadOnly() && !ui.building && !ui.running);
    case kCmdCreatePackage:
    case kCmdGenerateAntScript:
    case kCmdLocateInPackageView:
        // Unlike the rules above, these are disabled when there is no caret project.
        return enabledWhen(project != nullptr && !project->isReadOnly());
    case kCmdRun:
        return enabledWhen(!ui.running);
    case kCmdNewClass:
    case kCmdNewInterface:
    case kCmdNewFolder:
        return enabledWhen(newItemAllowed(c));
    case kCmdNewFile:
    case kCmdImportFolder:
    case kCmdImportFiles:
        // The size of the selection plays no part here, unlike for a new class, interface or
        // folder.
        return enabledWhen(c.onDisk);
    case kCmdCopy:
    case kCmdCut:
    case kCmdDelete:
        return enabledWhen(firstIsFileOrFolder(c) && c.onDisk);
    case kCmdPaste:
        // The size test comes first because front must not be called on an empty selection.
        return enabledWhen(c.selected.size() == 1 && isFolderItem(c.selected.front()) &&
                           c.clipboardHasFiles && c.onDisk);
    case kCmdCompileFile:
        return enabledWhen(c.onDisk && !ui.building);
    case kCmdOpenAndShowOutline:
        return enabledWhen(showsOutline(c.caretItem));
    default:
        return CommandState{};
    }
}

} // namespace talvor
