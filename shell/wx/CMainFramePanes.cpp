/*
 * Wires each tool pane to the commands, documents and workspace, and keeps the pane's pointer in a
 * member that stays null until the pane exists. createPanes builds two panes at once and registers
 * a maker for the others, which runs when the pane is first shown or when an accessor such as
 * outline() asks for it. Calls that merely refresh a pane test the member and do nothing while it
 * is null, so each maker must bring its new pane up to date itself. Property rows asked for by an
 * editor wait in propertiesOf_ until showPendingProperties takes them, while a click in the
 * project tree shows its rows directly and drops the waiting request.
 */
#include "shell/wx/CMainFrame.h"

// The main frame's tool panes: made at start or when first shown, what the properties pane shows,
// and what the editors tell the panes (the frame forwards each to the pane that shows it).

#include "core/ResourceStrings.h"
#include "editors/OpenDocumentRegistry.h"
#include "panes/ProjectTreeBuilder.h"
#include "panes/wx/PanAntView.h"
#include "panes/wx/PanBookmark.h"
#include "panes/wx/PanOutlines.h"
#include "panes/wx/PanPackageFrame.h"
#include "panes/wx/PanProjectManager.h"
#include "panes/wx/PanProperties.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmProject.h"
#include "project/model/ProjectModelRoot.h"
#include "project/model/ProjectServices.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/wx/OutputsView.h"
#include "project/wx/SearchResultsView.h"
#include "resources/CommandId.h"
#include "resources/StringTable.h"
#include "shell/wx/BuildCommands.h"
#include "shell/wx/DocumentWindows.h"
#include "shell/wx/FileCommands.h"
#include "shell/wx/FindCommands.h"
#include "shell/wx/OutlineSwitches.h"
#include "shell/wx/PackagePaneChanges.h"
#include "shell/wx/PaneGroups.h"
#include "shell/wx/PlaceholderPane.h"
#include "shell/wx/ProjectTools.h"
#include "shell/wx/WizardCommands.h"

#include <algorithm>

namespace talvor {

namespace {

// The panes in the order they are made, with their titles' string ids.
struct PaneTitle {
    int id;
    unsigned title;
};
// An id listed here needs its own branch in createPanes, either building a window or registering a
// maker; an id without one gets a PlaceholderPane.
constexpr PaneTitle kPaneTitles[] = {
    {pane::kProjectManager, resources::IDS_PROJECT_MANAGER_33752},
    {pane::kOutline, resources::IDS_OUTLINE_34017},
    {pane::kPackageView, resources::IDS_PACKAGE_VIEW_33755},
    {pane::kProperties, resources::IDS_PROPERTIES_33434},
    {pane::kSearch, resources::IDS_SEARCH_33757},
    {pane::kBookmarks, resources::IDS_BOOKMARKS_33761},
    {pane::kAntView, resources::IDS_ANT_VIEW_33754},
    {pane::kOutputs, resources::IDS_OUTPUTS_33762},
};

} // namespace

// Needs panes_ to exist. A branch that builds its window now falls through to addPane at the end
// of the loop; a lazy branch registers its maker and continues, since there is no window to add
// yet.
void CMainFrame::createPanes() {
    // Panes the start shows are made now; those behind another tab or in a hidden group when first
    // shown (or asked for).
    for (const PaneTitle& p : kPaneTitles) {
        wxWindow* window = nullptr;
        if (p.id == pane::kProjectManager) {
            projectManager_ = new PanProjectManager(this, context_.prompter, &context_.ui);
            projectManager_->setFileTypes(&context_.model.fileTypes());
            projectManager_->setItemClickHandler([this](AdmBase* item) {
                // A click after an editor's focus wins over the editor's rows still to come.
                propertiesOf_ = 0;
                showProperties(item);
            });
            // The remembered item is a plain pointer. With no properties pane to tell, it is
            // cleared here when its item goes, or makeProperties would later show an item that no
            // longer exists.
            projectManager_->setItemRemovedHandler([this](const AdmBase& item) {
                if (properties_ != nullptr) {
                    properties_->itemRemoved(item);
                } else if (propertiesItem_ == &item) {
                    propertiesItem_ = nullptr;
                }
                // packageChanges_ is created together with the package pane. Until then changes
                // can be ignored, because makePackagePane reads the active project afresh.
                if (packageChanges_ != nullptr)
                    packageChanges_->itemRemoved(item);
            });
            projectManager_->setItemChangedHandler([this](const AdmBase& item) {
                if (packageChanges_ != nullptr)
                    packageChanges_->itemChanged(item);
            });
            // Stores the address of the builder the pane hands out, so the observer is good only
            // as long as that builder lives.
            context_.services.observer = &projectManager_->builder();
            window = projectManager_;
        } else if (p.id == pane::kOutputs) {
            auto* outputs = new OutputsView(this, context_.tools.host());
            context_.tools.setOutput(outputs);
            outputs->setLocationOpener(
                [this](const OutputLocation& location) { openOutputLocation(location); });
            // A tool's output shown comes to the front of the pane's group (over the Search results).
            outputs->setShowHook([this] { panes_->bringToFront(pane::kOutputs); });
            window = outputs;
        } else if (p.id == pane::kSearch) {
            panes_->addLazyPane(
                p.id, [this](wxWindow& parent) { return makeSearchResults(parent); },
                loadResourceString(p.title));
            continue;
        } else if (p.id == pane::kProperties) {
            panes_->addLazyPane(
                p.id, [this](wxWindow& parent) { return makeProperties(parent); },
                loadResourceString(p.title));
            continue;
        } else if (p.id == pane::kOutline) {
            panes_->addLazyPane(
                p.id, [this](wxWindow& parent) { return makeOutline(parent); }, loadResourceString(p.title));
            continue;
        } else if (p.id == pane::kPackageView) {
            panes_->addLazyPane(
                p.id, [this](wxWindow& parent) { return makePackagePane(parent); },
                loadResourceString(p.title));
            continue;
        } else if (p.id == pane::kBookmarks) {
            panes_->addLazyPane(
                p.id, [this](wxWindow& parent) { return makeBookmarks(parent); },
                loadResourceString(p.title));
            // The frame is registered instead of the pane, and already now, so that bookmark calls
            // from editors arrive before the pane exists; addBookmark then makes it.
            context_.documents.setPaneLinks(this);
            continue;
        } else if (p.id == pane::kAntView) {
            panes_->addLazyPane(
                p.id, [this](wxWindow& parent) { return makeAntView(parent); }, loadResourceString(p.title));
            // Set at start although the pane may come much later: changes of the active project
            // before that are skipped, and makeAntView makes up for them with its own refresh.
            context_.services.activeProjectChanged = [this] {
                if (antView_ != nullptr)
                    antView_->refresh();
            };
            continue;
        } else {
            window = new PlaceholderPane(this, loadResourceString(p.title));
        }
        panes_->addPane(p.id, window, loadResourceString(p.title));
    }
}

// Runs once the outline is first needed, which may be before or after the other parts of the frame
// are made; hence the null checks on them. symbolChanges_ is not checked and must exist by then.
wxWindow* CMainFrame::makeOutline(wxWindow& parent) {
    outline_ = new PanOutlines(&parent, &context_.documents, false);
    symbolChanges_->addTarget(*outline_);
    outline_->setSymbolPass([this] { applySymbolChanges(); });
    if (outlineSwitches_ != nullptr)
        outlineSwitches_->attachOutline(*outline_);
    if (documentWindows_ != nullptr)
        outline_->setNavigation(&documentWindows_->history());
    // The document in front now, not at the next idle call.
    if (const DocumentHost::DocumentId active =
            fileCommands_ != nullptr ? fileCommands_->activeDocument() : 0)
        outline_->showDocument(active);
    return outline_;
}

// Like makeOutline, needs symbolChanges_ to exist and joins the other parts only if they do.
wxWindow* CMainFrame::makePackagePane(wxWindow& parent) {
    // The project is looked up at each call instead of being captured, so the pane follows a
    // change of workspace or active project; the answer is null when no workspace is open.
    packagePane_ = new PanPackageFrame(&parent, &context_.documents, [this]() -> AdmProject* {
        AdmWorkspace* open = workspace();
        return open != nullptr ? open->getActiveProject() : nullptr;
    });
    // From here on the tree's removed and changed handlers set in createPanes have something to
    // forward to.
    packageChanges_ = std::make_unique<PackagePaneChanges>(*packagePane_);
    symbolChanges_->setPackageTarget(packageChanges_.get());
    packagePane_->outline().setSymbolPass([this] { applySymbolChanges(); });
    if (outlineSwitches_ != nullptr)
        outlineSwitches_->attachPackagePane(*packagePane_);
    if (wizardCommands_ != nullptr)
        wizardCommands_->attachPackagePane(*packagePane_);
    if (documentWindows_ != nullptr)
        packagePane_->outline().setNavigation(&documentWindows_->history());
    AdmWorkspace* open = workspace();
    packagePane_->showProject(open != nullptr ? open->getActiveProject() : nullptr);
    return packagePane_;
}

// Shows what was last asked for while the pane did not exist. The two showProperties overloads
// keep at most one of propertiesPath_ and propertiesItem_ set, so a path that is not empty
// decides; with neither set, the null item gives an empty pane.
wxWindow* CMainFrame::makeProperties(wxWindow& parent) {
    properties_ = new PanProperties(&parent, context_.prompter);
    PropertyContext propertyContext;
    // The workspace as it is now; showWorkspace hands over a new context whenever it changes.
    propertyContext.workspace = workspace();
    propertyContext.documents = &context_.documents;
    propertyContext.fileTypes = &context_.model.fileTypes();
    properties_->setContext(propertyContext);
    if (!propertiesPath_.empty())
        properties_->showDocumentProperties(propertiesPath_);
    else
        properties_->showItemProperties(propertiesItem_);
    return properties_;
}

// The hooks look up the workspace and the commands when they are called, so the pane holds no
// pointer to a project or to buildCommands_ that could go stale. A target started before
// buildCommands_ exists does nothing.
wxWindow* CMainFrame::makeAntView(wxWindow& parent) {
    PanAntView::Hooks hooks;
    hooks.activeProject = [this]() -> AdmProject* {
        AdmWorkspace* open = workspace();
        return open != nullptr ? open->getActiveProject() : nullptr;
    };
    // The run is watched, not typed into: the keys stay with the targets.
    hooks.showAntOutput = [this] {
        panes_->showPane(pane::kOutputs, false);
        context_.tools.output().show(OutputPane::Ant);
    };
    hooks.runTarget = [this](const std::string& target) {
        if (buildCommands_ != nullptr) {
            buildCommands_->runAntTarget(target);
        }
    };
    hooks.antRunning = [this] { return context_.tools.runner().isRunning(OutputPane::Ant); };
    antView_ = new PanAntView(&parent, context_.documents, std::move(hooks));
    antView_->refresh();
    return antView_;
}

// Stops when no workspace is open, when nothing is left to apply, or after 64 rounds, so a long
// queue cannot hold up the focus change. With 100 changes waiting, the loop ends at 64 and the
// rest stay for a later call. The workspace is tested again before each round.
void CMainFrame::applySymbolChanges() {
    // The outlines' focus step applies what the symbol database changed meanwhile.
    for (int applied = 0; applied < 64 && workspace() != nullptr && symbolChanges_->applyOldest();
         ++applied) {
    }
}

wxWindow* CMainFrame::makeSearchResults(wxWindow& parent) {
    searchResults_ = new SearchResultsView(&parent);
    if (findCommands_ != nullptr)
        findCommands_->attachSearchResults(*searchResults_);
    return searchResults_;
}

wxWindow* CMainFrame::makeBookmarks(wxWindow& parent) {
    // Toggling goes through the command table, so the pane runs the same command as any other
    // caller of kCmdToggleBookmark.
    bookmarks_ = new PanBookmark(&parent, context_.documents,
                                 [this] { context_.commands.execute(resources::kCmdToggleBookmark); });
    bookmarks_->setWorkspace(workspace());
    return bookmarks_;
}

// `pane` is a reference to the frame's member, not a copy: made() runs the maker, which assigns
// that member, and the return then reads the new value. For bookmarks(), the member is null on
// entry and set by makeBookmarks before the return. Taken by value, the first call would still
// answer null. The answer is also null while panes_ does not exist, so callers check it.
template <class Pane>
Pane* CMainFrame::madePane(Pane* const& pane, int id) {
    if (pane == nullptr && panes_ != nullptr)
        panes_->made(id);
    return pane;
}

SearchResultsView* CMainFrame::searchResults() {
    return madePane(searchResults_, pane::kSearch);
}

PanBookmark* CMainFrame::bookmarks() {
    return madePane(bookmarks_, pane::kBookmarks);
}

PanOutlines* CMainFrame::outline() {
    return madePane(outline_, pane::kOutline);
}

PanPackageFrame* CMainFrame::packagePane() {
    return madePane(packagePane_, pane::kPackageView);
}

PanProperties* CMainFrame::properties() {
    return madePane(properties_, pane::kProperties);
}

PanAntView* CMainFrame::antView() {
    return madePane(antView_, pane::kAntView);
}

// Remembers the item even when there is no pane, and clears the path so that makeProperties does
// not prefer an older document.
void CMainFrame::showProperties(AdmBase* item) {
    propertiesItem_ = item;
    propertiesPath_.clear();
    if (properties_ != nullptr)
        properties_->showItemProperties(item);
}

void CMainFrame::showProperties(const std::string& documentPath) {
    propertiesItem_ = nullptr;
    propertiesPath_ = documentPath;
    if (properties_ != nullptr)
        properties_->showDocumentProperties(documentPath);
}

// Passing null empties the panes after a close. Panes not made yet are skipped, as their makers
// ask workspace() themselves.
void CMainFrame::showWorkspace(AdmWorkspace* shown) {
    context_.documents.setWorkspace(shown);
    context_.tools.watchWorkspace(shown);
    if (projectManager_ != nullptr) {
        projectManager_->refreshTree(shown);
    }
    if (properties_ != nullptr) {
        PropertyContext propertyContext;
        propertyContext.workspace = shown;
        propertyContext.documents = &context_.documents;
        propertyContext.fileTypes = &context_.model.fileTypes();
        properties_->setContext(propertyContext);
    }
    // Comes after setContext so that the rows are built against the new workspace. Called without
    // a check for the pane, because it also replaces a remembered item that may belong to the
    // workspace just closed.
    showProperties(shown);
    if (bookmarks_ != nullptr) {
        bookmarks_->setWorkspace(shown);
    }
    if (antView_ != nullptr) {
        antView_->refresh();
    }
    updateTitle();
}

// Tests the member instead of calling outline(), which would make the pane on the first caret
// move.
void CMainFrame::caretMoved(DocumentHost::DocumentId document, int line, int column) {
    if (outline_ != nullptr)
        outline_->followCaret(document, line, column);
}

void CMainFrame::pageReparsed(DocumentHost::DocumentId document) {
    if (outline_ != nullptr)
        outline_->pageReparsed(document);
}

// Finds the open document of the item and queues its rows like an editor's own request; when no
// open document belongs to the item, the properties stay as they are.
void CMainFrame::showItemProperties(AdmFile* item) {
    for (const DocumentHost::DocumentId document : context_.documents.documents())
        if (context_.documents.item(document) == item)
            showDocumentProperties(document);
}

void CMainFrame::showDocumentProperties(DocumentHost::DocumentId document) {
    // An editor asks on its focus, in the middle of a tab switch: the rows follow on the next idle
    // call, once the switched-to text is painted.
    propertiesOf_ = document;
}

// The request is taken and cleared first, so it is served once and the following idle calls return
// at the zero test.
void CMainFrame::showPendingProperties() {
    const DocumentHost::DocumentId document = propertiesOf_;
    propertiesOf_ = 0;
    if (document == 0)
        return;
    // The document may have been closed between the request and this idle call, so its id is
    // looked up among the open ones before it is used.
    const std::vector<DocumentHost::DocumentId> open = context_.documents.documents();
    if (std::find(open.begin(), open.end(), document) == open.end())
        return;
    // A document that belongs to a project shows its item's rows; one without an item is shown by
    // its path.
    if (AdmFile* item = context_.documents.item(document))
        showProperties(item);
    else
        showProperties(context_.documents.path(document));
}

// Uses bookmarks(), which makes the pane if needed, since adding has to reach it; the two row
// updates below leave an unmade pane unmade.
void CMainFrame::addBookmark(const std::string& path, int line) {
    if (PanBookmark* pane = bookmarks())
        pane->addBookmark(path, line);
}

void CMainFrame::deleteBookmarkAt(const std::string& path, int line) {
    if (PanBookmark* pane = bookmarks())
        pane->deleteBookmarkAt(path, line);
}

void CMainFrame::updateBookmarkRow(const Bookmark& bookmark) {
    if (bookmarks_ != nullptr)
        bookmarks_->updateBookmarkRow(bookmark);
}

void CMainFrame::removeBookmarkRow(const Bookmark& bookmark) {
    if (bookmarks_ != nullptr)
        bookmarks_->removeBookmarkRow(bookmark);
}

// Shows the pane first, then selects its Build page. Each line is appended with a leading mark and
// its own line end: "a" becomes ">a" and a line break. An empty list still brings the page up.
void CMainFrame::showBuildReport(const std::vector<std::string>& lines) {
    // A report (Organize Imports') is read, not typed into: the keys stay with the editor that asked
    // for it, or the next Ctrl+S would go to the pane.
    panes().showPane(pane::kOutputs, false);
    OutputSink& output = context_.tools.output();
    output.show(OutputPane::Build);
    for (const std::string& line : lines)
        output.append(OutputPane::Build, ">" + line + "\n", TextKind::Success);
}

void CMainFrame::showFolderOfSavedFile(AdmFolder& folder) {
    if (projectManager_ == nullptr)
        return;
    ProjectTreeBuilder& tree = projectManager_->builder();
    // kNone means the tree has no node for the folder, and then nothing is expanded.
    if (const TreePort::Node node = tree.ensureTreeItem(folder); node != TreePort::kNone)
        tree.expandNode(node);
}

// Needs both the tree and an open workspace; otherwise the request is dropped.
void CMainFrame::refreshExternalFiles() {
    if (projectManager_ != nullptr && workspace() != nullptr)
        projectManager_->refreshExternalFiles();
}

} // namespace talvor
