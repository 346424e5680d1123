/*
 * Carries out the "switch to" commands that lead from a symbol in one pane to the matching place
 * in another. The attach methods hand callbacks to the panes, and these come to run, which picks
 * the target by command id. Each target method finds its item, shows the pane and then selects in
 * it, and returns early when a pane or item it needs is missing. Lookups in the symbol model take
 * the global write mutex for a short scope, which ends before any pane is called.
 */
#include "shell/wx/OutlineSwitches.h"

#include "panes/OutlineCommands.h"
#include "panes/wx/PanOutlines.h"
#include "panes/wx/PanPackageFrame.h"
#include "panes/wx/PanProjectManager.h"
#include "platform/SingleLock.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmProject.h"
#include "project/workspace/AdmWorkspace.h"
#include "shell/DockLayout.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/PaneGroups.h"
#include "symbols/ClassInfo.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolsLockState.h"

namespace talvor {

OutlineSwitches::OutlineSwitches(CMainFrame& frame, DocumentHost& documents)
    : frame_(frame), documents_(documents) {}

// The callback captures this, so this object must outlive the pane's use of it. The final false
// says that the symbol comes from the outline pane itself.
void OutlineSwitches::attachOutline(PanOutlines& outline) {
    outline.setSwitchPane([this](LSymbol& symbol, unsigned command) { run(symbol, command, false); });
}

void OutlineSwitches::attachPackagePane(PanPackageFrame& packages) {
    packages.outline().setSwitchPane(
        [this](LSymbol& symbol, unsigned command) { run(symbol, command, true); });
    // A null item still brings the project manager to the front, but leaves its selection alone.
    packages.packageView().setProjectManagerSwitch([this](const AdmBase* item) {
        if (frame_.projectManager() == nullptr)
            return;
        frame_.panes().showPane(pane::kProjectManager);
        if (item != nullptr)
            frame_.projectManager()->selectItemOf(*item);
    });
}

// The flag matters only for the project manager, where it decides how the file is found; unknown
// commands are ignored.
void OutlineSwitches::run(LSymbol& symbol, unsigned command, bool inPackagePane) {
    switch (command) {
    case OutlineCommands::kSwitchToProjectManager:
        toProjectManager(symbol, inPackagePane);
        break;
    case OutlineCommands::kSwitchToOutline:
        toOutline(symbol);
        break;
    case OutlineCommands::kSwitchToPackageView:
        toPackageView(symbol);
        break;
    default:
        break;
    }
}

// Returns 0 when no document is active, and callers test for that value.
DocumentHost::DocumentId OutlineSwitches::activeDocument() {
    for (DocumentHost::DocumentId document : documents_.documents()) {
        if (documents_.isActive(document))
            return document;
    }
    return 0;
}

// From the package pane the file is found through the symbol's class; from the outline it is
// simply the item of the document shown there.
void OutlineSwitches::toProjectManager(LSymbol& symbol, bool inPackagePane) {
    AdmFile* item = nullptr;
    if (inPackagePane) {
        // The file item of the source file that declares the symbol's class, in any project.
        std::string path;
        {
            // The path is copied into a string under the lock, so the project search below needs
            // neither the lock nor the symbol. A symbol without a class or source file leaves it
            // empty, and the search is skipped.
            platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
            LSymbol* cls = symbol.getClass();
            SourceFileInfo* file = cls != nullptr ? cls->getSourceFile() : nullptr;
            if (file != nullptr)
                path = utf8OrEmpty(file->path);
        }
        AdmWorkspace* workspace = frame_.workspace();
        if (workspace != nullptr && !path.empty()) {
            for (const auto& project : workspace->getProjects()) {
                // Assigns and tests in one step: the first project with the file ends the loop,
                // and if none has it, `item` is null again.
                if ((item = project->findFileByPath(path)) != nullptr)
                    break;
            }
        }
    } else if (frame_.outline() != nullptr && frame_.outline()->shownDocument() != 0) {
        item = documents_.item(frame_.outline()->shownDocument());
    }
    if (item == nullptr || frame_.projectManager() == nullptr)
        return;
    frame_.panes().showPane(pane::kProjectManager);
    frame_.projectManager()->selectItemOf(*item);
}

void OutlineSwitches::toOutline(LSymbol& symbol) {
    PanOutlines* outline = frame_.outline();
    if (outline == nullptr)
        return;
    // The jump comes first because it can activate another editor, and the active document is read
    // only after it.
    outline->gotoDefinition(symbol);
    frame_.panes().showPane(pane::kOutline);
    // The outline follows the editor the jump activated now, not at the next idle time.
    const DocumentHost::DocumentId active = activeDocument();
    if (active != 0 && active != outline->shownDocument())
        outline->showDocument(active);
    PanClassView& classes = outline->classView();
    // The lock is held only inside this lambda, so showDocument can run between the two searches
    // without it.
    const auto find = [&] {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        return classes.model().findItem(symbol);
    };
    TreePort::Node item = find();
    if (item == TreePort::kNone && active != 0) {
        // The file was parsed again since the outline was filled: it shows the model as it is now.
        outline->showDocument(active);
        item = find();
    }
    // Clears the selection first, so a symbol that was not found leaves nothing selected rather
    // than the previous item.
    classes.selectTreeItem(TreePort::kNone);
    if (item != TreePort::kNone)
        classes.selectTreeItem(item);
}

// Shows the given project at `folder`. The project is loaded into the pane only when another one
// is there, so the view is not refilled without need.
void OutlineSwitches::toPackageView(AdmProject& project, const AdmFolder* folder) {
    PanPackageFrame* packages = frame_.packagePane();
    if (packages == nullptr)
        return;
    frame_.panes().showPane(pane::kPackageView);
    if (packages->packageView().project() != &project)
        packages->showProject(&project);
    packages->packageView().locate(folder);
}

void OutlineSwitches::toPackageView(LSymbol& symbol) {
    // Nothing to switch to when the shown document belongs to no project.
    PanOutlines* outline = frame_.outline();
    // The project comes from the document the outline shows, not from the symbol.
    AdmFile* item = outline != nullptr && outline->shownDocument() != 0
                        ? documents_.item(outline->shownDocument())
                        : nullptr;
    AdmProject* project = item != nullptr ? item->getProject() : nullptr;
    AdmWorkspace* workspace = frame_.workspace();
    PanPackageFrame* packages = frame_.packagePane();
    if (project == nullptr || workspace == nullptr || packages == nullptr)
        return;
    if (frame_.projectManager() != nullptr)
        frame_.projectManager()->selectItemOf(*project);
    // The switch also makes this the workspace's active project, not merely the one displayed.
    workspace->setActiveProject(project);
    frame_.panes().showPane(pane::kPackageView);
    if (packages->packageView().project() != project)
        packages->showProject(project);
    ClassInfo* cls = nullptr;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        // Gives null both when the symbol has no class and when that is not a ClassInfo; the pane
        // then shows the project with no class picked.
        cls = dynamic_cast<ClassInfo*>(symbol.getClass());
    }
    if (cls != nullptr)
        packages->packageView().selectClass(*cls);
}

} // namespace talvor
