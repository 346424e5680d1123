#include "shell/FrameCommandRules.h"

#include "core/ResourceStrings.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>

namespace talvor {

namespace {

using Rule = std::function<CommandState(const UiState&)>;
using TreeKind = UiState::TreeItem::Kind;
using DocKind = UiState::ActiveDocument::Kind;

CommandState enabledWhen(bool enabled) {
    CommandState state;
    state.enabled = enabled;
    return state;
}

CommandState withText(bool enabled, std::string text) {
    CommandState state = enabledWhen(enabled);
    state.text = std::move(text);
    return state;
}

bool treeDecides(const UiState& ui) {
    return ui.focus == UiState::Focus::ProjectTree && ui.treeSelection.kind != TreeKind::None;
}

bool savableTreeItem(const UiState& ui) {
    const TreeKind kind = ui.treeSelection.kind;
    return kind == TreeKind::Workspace || kind == TreeKind::Project || kind == TreeKind::File;
}

bool idleBuild(const UiState& ui) {
    return !ui.building && !ui.running;
}

bool projectEditable(const UiState& ui) {
    return ui.projectActive && !ui.projectReadOnly;
}

const std::map<unsigned, Rule>& rules() {
    static const std::map<unsigned, Rule> table = {
        // File
        {32982, [](const UiState&) { return enabledWhen(true); }},
        {33268, [](const UiState&) { return enabledWhen(true); }},
        {33247, [](const UiState&) { return enabledWhen(true); }},
        {33299, [](const UiState&) { return enabledWhen(true); }},
        {32983, [](const UiState&) { return enabledWhen(true); }},
        {33253, [](const UiState&) { return enabledWhen(true); }},
        {33302, [](const UiState&) { return enabledWhen(true); }},
        {33252, [](const UiState&) { return enabledWhen(true); }},
        {32973, &FrameCommandRules::save},
        {32986, &FrameCommandRules::saveAs},
        {33183, &FrameCommandRules::close},
        {32985, [](const UiState& ui) { return enabledWhen(ui.workspaceOpen); }},
        {32931,
         [](const UiState& ui) {
             return enabledWhen(ui.workspaceOpen &&
                                (ui.workspaceModified || ui.projectsModified || ui.anyDocumentModified));
         }},
        {33037, [](const UiState& ui) { return enabledWhen(projectEditable(ui)); }},
        {33038, [](const UiState& ui) { return enabledWhen(projectEditable(ui)); }},
        // Build
        // A read-only project is not built here, as the project tree's Build Project says.
        {32850, [](const UiState& ui) { return enabledWhen(projectEditable(ui) && idleBuild(ui)); }},
        {33198, [](const UiState& ui) { return enabledWhen(projectEditable(ui) && idleBuild(ui)); }},
        {33181, [](const UiState& ui) { return enabledWhen(projectEditable(ui) && idleBuild(ui)); }},
        {33182, [](const UiState& ui) { return enabledWhen(ui.workspaceHasProjects && idleBuild(ui)); }},
        {33168, [](const UiState& ui) { return enabledWhen(ui.workspaceHasProjects && idleBuild(ui)); }},
        {33184, [](const UiState& ui) { return enabledWhen(ui.workspaceHasProjects && idleBuild(ui)); }},
        {32851, &FrameCommandRules::compileFile},
        {33291, [](const UiState& ui) { return enabledWhen(ui.building); }},
        // Run
        {33078, &FrameCommandRules::execute},
        {33028, &FrameCommandRules::execute},
        // The last build's copy runs without the class check: not while it is being made, and only
        // when it holds a class, so a half-copied or empty folder never runs.
        {33384,
         [](const UiState& ui) {
             return enabledWhen(!ui.running && ui.projectActive && ui.projectIsApplication &&
                                ui.projectHasRunProfile && !ui.backupRunning && ui.backupHasClasses);
         }},
        {33102, [](const UiState& ui) { return enabledWhen(ui.running && !ui.debugging); }},
        {33289, [](const UiState& ui) { return enabledWhen(ui.running && !ui.debugging); }},
        {33287, [](const UiState& ui) { return enabledWhen(ui.debugging || ui.running); }},
        {33288, [](const UiState& ui) { return enabledWhen(ui.debugging && ui.running); }},
        {33371,
         [](const UiState& ui) { return enabledWhen(projectEditable(ui) && !ui.running && !ui.antRunning); }},
        {33367, [](const UiState& ui) { return enabledWhen(ui.antRunning); }},
        {33053, [](const UiState& ui) { return enabledWhen(projectEditable(ui)); }},
        {32859, [](const UiState&) { return enabledWhen(true); }},
        {34004, [](const UiState&) { return enabledWhen(true); }},
    };
    return table;
}

} // namespace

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

CommandState FrameCommandRules::state(unsigned id, const UiState& ui) {
    const auto found = rules().find(id);
    return found != rules().end() ? found->second(ui) : enabledWhen(false);
}

std::function<CommandState(const UiState&)> FrameCommandRules::update(unsigned id) {
    return [id](const UiState& ui) { return state(id, ui); };
}

CommandState FrameCommandRules::disabled(const UiState&) {
    return enabledWhen(false);
}

CommandState FrameCommandRules::save(const UiState& ui) {
    if (ui.focus == UiState::Focus::ProjectTree && savableTreeItem(ui)) {
        const std::string& name = ui.treeSelection.fileName;
        return withText(ui.treeSelection.modified,
                        loadResourceString(33428) + " " + (name.empty() ? loadResourceString(33771) : name));
    }
    if (ui.document.kind == DocKind::Editor) {
        return withText(ui.documentModified, loadResourceString(33428) + " " + ui.document.title);
    }
    return withText(false, loadResourceString(33736) + "...");
}

CommandState FrameCommandRules::saveAs(const UiState& ui) {
    if (ui.focus == UiState::Focus::ProjectTree && savableTreeItem(ui)) {
        const std::string& name = ui.treeSelection.fileName;
        return withText(true, name.empty() ? loadResourceString(33735) + "..."
                                           : loadResourceStringWithName(33733, name));
    }
    if (ui.document.kind == DocKind::Editor) {
        return withText(true, loadResourceStringWithName(33733, ui.document.title));
    }
    return withText(false, loadResourceString(33732) + "...");
}

CommandState FrameCommandRules::close(const UiState& ui) {
    if (treeDecides(ui)) {
        if (ui.treeSelection.kind == TreeKind::Workspace) {
            return withText(true, loadResourceString(33427) + " " + loadResourceString(33771));
        }
        if (ui.treeSelection.kind == TreeKind::File) {
            return withText(ui.treeSelection.hasOpenDocument,
                            loadResourceString(33427) + " " + ui.treeSelection.fileName);
        }
        return withText(false, loadResourceString(33793) + "...");
    }
    if (ui.document.kind != DocKind::None) {
        return withText(true, loadResourceString(33427) + " " + ui.document.title);
    }
    return withText(false, loadResourceString(33793) + "...");
}

CommandState FrameCommandRules::execute(const UiState& ui) {
    if (ui.antRunning || !ui.projectActive) {
        return enabledWhen(false);
    }
    if (ui.projectIsWeb) {
        return enabledWhen(!ui.webLaunching);
    }
    return withText(!ui.debugging && !ui.running, loadResourceString(33792));
}

CommandState FrameCommandRules::compileFile(const UiState& ui) {
    if (ui.document.kind == DocKind::Editor && ui.document.isJava && ui.document.hasJavaSourceItem) {
        return withText(ui.workspaceOpen && ui.document.hasPath && idleBuild(ui),
                        loadResourceString(32774) + " " + ui.document.title);
    }
    return withText(false, loadResourceString(32851));
}

} // namespace talvor
