/*
 * Runs the main window from its construction to the end of the program, and passes most work to
 * helper objects that it owns. The constructor makes only what needs no window parts. create()
 * then builds panes, bars and command objects in an order where each finds what it is given, and
 * returns false if the status bar or menu bar is wanting. Callbacks may run before or between
 * these steps, so many methods test a helper for null first. Idle events follow the active window,
 * a timer drives saving and queued symbol changes, and onClose ends everything in order, with
 * closing_ holding off other work meanwhile.
 */
#include "shell/wx/CMainFrame.h"

#include "core/LogLine.h"
#include "core/ResourceStrings.h"
#include "core/Version.h"
#include "core/WorkerRegistry.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/DocumentChildFrame.h"
#include "editors/wx/SaveFilesPrompt.h"
#include "panes/ProjectTreeBuilder.h"
#include "panes/wx/PanAntView.h"
#include "panes/wx/PanBookmark.h"
#include "panes/wx/PanOutlines.h"
#include "panes/wx/PanPackageFrame.h"
#include "panes/wx/PanProjectManager.h"
#include "panes/wx/PanProperties.h"
#include "panes/wx/ProjectTreeCommands.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmFolder.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmRunProfile.h"
#include "project/model/AdmSource.h"
#include "project/model/ProjectModelRoot.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/settings/CGlobalSetting.h"
#include "project/workspace/AdmWorkspace.h"
#include "project/wx/OutputsView.h"
#include "project/wx/SearchResultsView.h"
#include "resources/CommandId.h"
#include "resources/CommandTable.h"
#include "resources/StringTable.h"
#include "shell/wx/BrowserPages.h"
#include "shell/wx/BuildCommands.h"
#include "shell/wx/CChildFrame.h"
#include "shell/wx/DocumentWindows.h"
#include "shell/wx/DynamicMenus.h"
#include "shell/wx/EditCommands.h"
#include "shell/wx/FileCommands.h"
#include "shell/wx/FindCommands.h"
#include "shell/wx/HelpCommands.h"
#include "shell/wx/MainFrameCommands.h"
#include "shell/wx/OptionsCommand.h"
#include "shell/wx/OutlineSwitches.h"
#include "shell/wx/PackagePaneChanges.h"
#include "shell/wx/PaneGroups.h"
#include "shell/wx/PlaceholderPane.h"
#include "shell/wx/ProfileCommands.h"
#include "shell/wx/ProjectPropertiesCommand.h"
#include "shell/wx/ProjectTools.h"
#include "shell/wx/TabCommands.h"
#include "shell/wx/ViewToggles.h"
#include "shell/wx/WindowMenu.h"
#include "shell/wx/WizardCommands.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolsDatabase.h"
#include "ui/CommandIds.h"
#include "ui/CommandRegistry.h"
#include "ui/wx/AccessibleParts.h"
#include "ui/wx/BusyWindowPaint.h"
#include "ui/wx/DlgGotoLine.h"
#include "ui/wx/DlgProgressBar.h"
#include "ui/wx/FramePlacement.h"
#include "ui/wx/InputMethodFirst.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include <algorithm>

namespace talvor {

namespace {

// The id binds onTimer to this frame's own timer, so the handler is not run for other timers whose
// events reach the frame.
constexpr int kTimerId = 99000;
// With 5000 ms, onTimer runs about every five seconds. That is also the finest step in which
// auto-save can act and queued symbol changes are taken up.
constexpr int kTimerPeriodMs = 5000;
// How long the close waits for the background workers it asked to stop: a stopped tool has two
// seconds before it is killed. Workers still running then are joined by their owners at exit.
constexpr std::uint32_t kWorkerDrainMs = 3000;

} // namespace

// The state source given to the command bars is a lambda, so uiState() is worked out anew at each
// request and not once here. Panes, menus and commands do not exist until create() has run, and a
// frame whose create() returned false must not be used as a finished one.
CMainFrame::CMainFrame(wxDocManager* manager, ShellContext& context, LayoutFile layoutFile)
    : wxDocParentFrameAny<wxAuiMDIParentFrame>(manager, nullptr, wxID_ANY, kProductName, wxDefaultPosition,
                                               wxSize(1000, 760)),
      context_(context), bars_(context.commands, [this]() -> const UiState& { return uiState(); }),
      timer_(this, kTimerId), symbolChanges_(std::make_unique<SymbolChangeRouter>(deltaQueue_)),
      autoSave_(std::make_unique<AutoSaveScheduler>(context.settings,
                                                    [] { return AutoSaveScheduler::Clock::now(); })) {
    statusBar_ = std::make_unique<FrameStatusBar>(*this);
    layouts_ = std::make_unique<FrameLayouts>(*this, std::move(layoutFile), context.settings);
    // The hooks capture this and look up the panes and document windows when they run. Those
    // members are still null here and are filled in by create(), hence the null tests inside the
    // hooks.
    FrameWorkspace::Hooks hooks{
        .show = [this](AdmWorkspace* shown) { showWorkspace(shown); },
        .phaseEnded = [this](const char* name) { endStartPhase(name); },
        .documentsOpened =
            [this] {
                if (bookmarks_ != nullptr)
                    bookmarks_->reloadRows();
            },
        .closed =
            [this] {
                if (documentWindows_ != nullptr)
                    documentWindows_->history().clear();
                if (searchResults_ != nullptr)
                    searchResults_->clearOutput();
            },
    };
    workspace_ = std::make_unique<FrameWorkspace>(*this, context, *layouts_, std::move(hooks));
    // The opener gets a function for the file commands because addCommandAreas() makes them much
    // later. A pointer taken now would stay null.
    opener_ =
        std::make_unique<PathOpener>(*this, context, *workspace_, [this] { return fileCommands_.get(); });
    // Our close runs first and decides; the base classes' own close handlers are not reached.
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::onClose, this);
    SetMinSize(wxSize(400, 300));
}

CMainFrame::~CMainFrame() {
    // The timer stops first, so no tick can reach the helpers that are taken apart below.
    timer_.Stop();
    if (wxTheApp != nullptr) {
        wxTheApp->Unbind(wxEVT_ACTIVATE_APP, &CMainFrame::onActivateApp, this);
    }
    // Listening ends before the outlines are taken off the router, and the outlines lose their
    // pointers to the symbol pass and the switch pane before the objects behind them go.
    symbolChanges_->listenToSymbolChanges(false);
    if (outline_ != nullptr) {
        symbolChanges_->removeTarget(*outline_);
        outline_->setSymbolPass(nullptr);
        outline_->setSwitchPane(nullptr);
    }
    symbolChanges_->setPackageTarget(nullptr);
    if (packagePane_ != nullptr) {
        packagePane_->outline().setSymbolPass(nullptr);
        packagePane_->outline().setSwitchPane(nullptr);
    }
    // Users go before what they use. The project tree's commands call the wizard, menu and browser
    // objects, the dynamic menus hold the build commands, and those hold the file commands. The
    // document windows go last because the edit, tab, find, view, option, help and window menu
    // objects were all built with a reference to them. Keep this order when adding a helper.
    projectProperties_.reset();
    frameCommands_.reset();
    profileCommands_.reset();
    projectCommands_.reset();
    dynamicMenus_.reset();
    wizardCommands_.reset();
    buildCommands_.reset();
    fileCommands_.reset();
    helpCommands_.reset();
    optionsCommand_.reset();
    viewToggles_.reset();
    browserPages_.reset();
    findCommands_.reset();
    windowMenu_.reset();
    tabCommands_.reset();
    editCommands_.reset();
    documentWindows_.reset();
    // The context is only referenced by the frame and can outlive it. From here on every callback
    // or link that was put into it and leads back to this frame is taken out, such as the change
    // filter, which captures this and uses ownSaves_.
    context_.commands.removeOwner(this);
    context_.tools.setOutput(nullptr);
    context_.tools.setChangeFilter(nullptr);
    context_.documents.setSaveModifiedDialog(nullptr);
    context_.documents.setPaneLinks(nullptr);
    context_.services.activeProjectChanged = nullptr;
    context_.services.openClassFile = nullptr;
    // The observer is cleared only while it is still this frame's tree builder; one set by
    // somebody else stays in place.
    if (projectManager_ != nullptr && context_.services.observer == &projectManager_->builder()) {
        context_.services.observer = nullptr;
    }
    // The docking manager has hooked itself into the frame's event handling and must let go while
    // the frame is still a window, so this belongs in the destructor's body.
    manager_.UnInit();
}

void CMainFrame::applyFrameOptions() {
    // The hint styles are alternatives. All three bits are cleared before one is set, so changing
    // the option at run time does not leave the old style on beside the new one; flags that have
    // nothing to do with hints are kept.
    long flags = manager_.GetFlags() &
                 ~(wxAUI_MGR_TRANSPARENT_HINT | wxAUI_MGR_VENETIAN_BLINDS_HINT | wxAUI_MGR_RECTANGLE_HINT);
    flags |=
        context_.settings.useZemitDockingStyle ? wxAUI_MGR_VENETIAN_BLINDS_HINT : wxAUI_MGR_TRANSPARENT_HINT;
    manager_.SetFlags(flags);
    manager_.Update();
    if (wxAuiNotebook* tabs = GetNotebook()) {
        // The same pattern for the tabs: every close button bit is cleared, and the button on the
        // active tab comes back only if the setting asks for it. With the setting off, no tab has
        // a button.
        long style = tabs->GetWindowStyleFlag() &
                     ~(wxAUI_NB_CLOSE_ON_ACTIVE_TAB | wxAUI_NB_CLOSE_BUTTON | wxAUI_NB_CLOSE_ON_ALL_TABS);
        if (context_.settings.enableTabCloseButton)
            style |= wxAUI_NB_CLOSE_ON_ACTIVE_TAB;
        tabs->SetWindowStyleFlag(style);
        tabs->Refresh();
    }
}

// Builds the window in stages and names each finished one through endStartPhase(). It returns
// false as soon as the status bar has the wrong number of fields or no menu bar exists; the
// command objects, event handlers and timer are then not set up.
bool CMainFrame::create() {
    // The manager must know its window before any pane is added to it or a layout is applied.
    manager_.SetManagedWindow(this);
    panes_ = std::make_unique<PaneGroups>(*this, manager_);
    layouts_->setPanes(*panes_);
    // A pane shown in maximized edit ends it, without a layout reloaded.
    panes_->setBeforeShow([this] { layouts_->maximizedEditEnded(); });
    // The panes come before the command objects, because several of those are handed
    // projectManager_ as it is at that moment, and the outlines and search results are connected
    // further down only if they exist by then.
    createPanes();
    endStartPhase("panes");
    // Saves ask about several documents in one dialog; the watcher's reports of our own saves are
    // dropped before they reach the model.
    SaveFilesPrompt::install(context_.documents, [this]() -> wxWindow* { return this; });
    ownSaves_ = std::make_unique<OwnSaveFilter>(context_.documents);
    // Returning true drops the report, and false lets it go on to the model. The frame looks at a
    // foreign change itself first, to check open documents for it.
    context_.tools.setChangeFilter([this](const platform::FolderChange& change) {
        if (ownSaves_->isOwnSave(change)) {
            return true;
        }
        fileChangedOnDisk(change);
        return false;
    });
    outlineSwitches_ = std::make_unique<OutlineSwitches>(*this, context_.documents);
    statusBar_->create();
    if (GetStatusBar() == nullptr || GetStatusBar()->GetFieldsCount() != kStatusFieldCount) {
        return false;
    }
    endStartPhase("status bar");
    createBars();
    if (GetMenuBar() == nullptr) {
        return false;
    }
    endStartPhase("menus and tool bars");
    manager_.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("documents").CenterPane().PaneBorder(false));
    const DockLayout layout = layouts_->startLayout();
    panes_->apply(layout);
    endStartPhase("pane layout");
    TLOG_INFO(logcat::GuiConsistency, "main frame: " << DockLayout::paneIds().size() << " panes in "
                                                     << layout.groups().size() << " groups, "
                                                     << GetStatusBar()->GetFieldsCount() << " status fields");
    frameCommands_ = std::make_unique<MainFrameCommands>(*this, context_);
    // The document windows come before the objects below, which take a reference to them. The
    // outlines also get the address of their navigation history, so that history has to stay in
    // one place.
    documentWindows_ = std::make_unique<DocumentWindows>(*this, context_);
    editCommands_ =
        std::make_unique<EditCommands>(*this, context_.commands, projectManager_, *documentWindows_);
    tabCommands_ = std::make_unique<TabCommands>(*this, context_, projectManager_, *documentWindows_);
    windowMenu_ = std::make_unique<WindowMenu>(*this, context_.commands, *documentWindows_);
    findCommands_ = std::make_unique<FindCommands>(*this, context_, *documentWindows_);
    browserPages_ = std::make_unique<BrowserPages>(*this, context_, *documentWindows_);
    viewToggles_ = std::make_unique<ViewToggles>(*this, context_, *documentWindows_);
    optionsCommand_ = std::make_unique<OptionsCommand>(*this, context_, projectManager_, *documentWindows_);
    helpCommands_ = std::make_unique<HelpCommands>(*this, context_, *documentWindows_);
    if (searchResults_ != nullptr)
        findCommands_->attachSearchResults(*searchResults_);
    // Jumps from the outlines go into the navigation history, as go to definition's do.
    if (outline_ != nullptr)
        outline_->setNavigation(&documentWindows_->history());
    if (packagePane_ != nullptr)
        packagePane_->outline().setNavigation(&documentWindows_->history());
    // This makes buildCommands_, which the next statement uses without a test, so the two cannot
    // change places.
    addCommandAreas();
    // Nothing builds yet: the Build menu starts without Cancel Build.
    buildCommands_->updateBuildMenu(*GetMenuBar());
    endStartPhase("commands");
    // The handlers are bound after the command objects exist, since an opening menu, an idle
    // moment or a timer tick leads straight into them.
    Bind(wxEVT_MENU_OPEN, &CMainFrame::onMenuOpen, this);
    Bind(wxEVT_MENU_CLOSE, [this](wxMenuEvent& event) {
        if (event.GetMenu() != nullptr && buildCommands_ != nullptr) {
            buildCommands_->menuShown(*event.GetMenu(), false);
        }
        event.Skip();
    });
    // A key the input method takes ends here. Any other key is skipped on, otherwise accelerators
    // and the focused control would not get it.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (!InputMethodFirst::offerCurrentKey(*this))
            event.Skip();
    });
    Bind(wxEVT_IDLE, &CMainFrame::onIdle, this);
    Bind(wxEVT_TIMER, &CMainFrame::onTimer, this, kTimerId);
    timer_.Start(kTimerPeriodMs);
    return true;
}

void CMainFrame::endStartPhase(const char* name) {
    if (startPhase_)
        startPhase_(name);
}

// Makes the menu bar, the three tool bars and the accelerators. The bars are added as panes, so
// the docking manager must already manage the frame.
void CMainFrame::createBars() {
    // Our Window menu is our own; the MDI frame would otherwise add (and at the end remove) one.
    SetWindowMenu(nullptr);
    SetMenuBar(CommandBars::createMenuBar());
    int position = 0;
    // Each bar is read by what its tools do: the one captioned Debug runs programs and scripts.
    struct Bar {
        unsigned root;
        const char* name;
        const char* spoken;
    };
    // All three bars share row 0 and are placed by the counter: File gets position 0, Debug 1 and
    // Build 2. The pane names become toolbarFile, toolbarDebug and toolbarBuild, and the docking
    // manager finds a pane by its name, so they have to stay unique.
    for (const Bar& row : {Bar{kToolbarFile, "File", "File and Edit"}, Bar{kToolbarDebug, "Debug", "Run"},
                           Bar{kToolbarBuild, "Build", "Build"}}) {
        wxAuiToolBar* bar = bars_.createToolBar(this, row.root);
        AccessibleParts::nameToolBar(*bar, row.spoken);
        manager_.AddPane(bar, wxAuiPaneInfo()
                                  .Name(wxString("toolbar") + row.name)
                                  .Caption(row.name)
                                  .ToolbarPane()
                                  .Top()
                                  .Row(0)
                                  .Position(position++));
    }
    bars_.attach(*this);
    SetAcceleratorTable(bars_.createAccelerators());
}

// Rebuilds state_ from nothing on each call and returns a reference to that one member. A caller
// that keeps the reference sees it change with the next call, so copy the value if it has to last.
const UiState& CMainFrame::uiState() {
    state_ = UiState{};
    AdmWorkspace* open = workspace();
    state_.workspaceOpen = open != nullptr;
    state_.projectActive = open != nullptr && open->getActiveProject() != nullptr;
    // The modified flag is that of the active document alone. Without an active document both
    // flags keep the default of a fresh UiState, even if other open documents have changes.
    for (DocumentHost::DocumentId id : context_.documents.documents()) {
        if (context_.documents.isActive(id)) {
            state_.documentActive = true;
            state_.documentModified = context_.documents.isModified(id);
        }
    }
    if (fileCommands_ != nullptr) {
        fileCommands_->fillState(state_);
        buildCommands_->fillState(state_);
    }
    return state_;
}

// Makes the command objects that depend on each other: the build commands take the file commands,
// and the dynamic menus take the build commands. The project tree's commands come last because
// their callbacks lead into the objects made before them.
void CMainFrame::addCommandAreas() {
    fileCommands_ = std::make_unique<FileCommands>(*this, context_);
    buildCommands_ = std::make_unique<BuildCommands>(*this, context_, *fileCommands_);
    dynamicMenus_ = std::make_unique<DynamicMenus>(*this, context_, *buildCommands_);
    wizardCommands_ = std::make_unique<WizardCommands>(*this, context_);
    if (packagePane_ != nullptr)
        wizardCommands_->attachPackagePane(*packagePane_);
    // The callback leaves its window argument unused, as the wizard commands already know the
    // frame. runNewProjectDialog() goes through this callback and does nothing while none is set.
    setNewProjectDialog(
        [this](wxWindow&, bool addToWorkspace) { wizardCommands_->runNewProjectDialog(addToWorkspace); });
    profileCommands_ = std::make_unique<ProfileCommands>(*this, context_);
    projectProperties_ = std::make_unique<ProjectPropertiesCommand>(*this, context_);
    // Run is the one button whose list is made here; null tells the bars that this factory has no
    // menu for the id.
    bars_.setDropDownMenuFactory([this](unsigned id) -> wxMenu* {
        return id == resources::kCmdRun ? dynamicMenus_->createRunMenu() : nullptr;
    });
    if (wxTheApp != nullptr) {
        // Activation is an event of the application object and not of this frame, so it is bound
        // there and unbound in the destructor.
        wxTheApp->Bind(wxEVT_ACTIVATE_APP, &CMainFrame::onActivateApp, this);
    }
    symbolChanges_->listenToSymbolChanges(true);
    context_.services.openClassFile = [this](const std::string& path) { return openClassFile(path); };
    if (projectManager_ != nullptr) {
        // The tree's commands get functions for whatever can change or be made later, such as the
        // workspace and the package pane, and each function reads the member when it is called.
        ProjectTreeCommands::Host host{
            .services = context_.services,
            .output = context_.tools.output(),
            .runner = context_.tools.runner(),
            .ant = context_.tools.ant(),
            .settings = context_.settings,
            .uiState = [this]() -> const UiState& { return uiState(); },
            .workspace = [this] { return workspace(); },
            .addExistingProjects = [this] { addExistingProjects(); },
            .addNewProject = [this] { runNewProjectDialog(true); },
            .closeWorkspace = [this] { closeWorkspace(); },
            .reopenWorkspace =
                [this] {
                    // The path is copied because closing does away with the workspace it comes
                    // from. If the user cancels the close, nothing is opened again; an untitled
                    // workspace is not closed in the first place.
                    if (AdmWorkspace* open = workspace(); open != nullptr && !open->isUntitled()) {
                        const std::string path = open->getPath();
                        if (closeWorkspace()) {
                            openWorkspaceFile(path);
                        }
                    }
                },
            .showOutline = [this] { panes_->showPane(pane::kOutline); },
            .showProjectInPackages =
                [this](AdmProject* project) {
                    // A package pane not made yet shows the active project when it is.
                    if (packagePane_ != nullptr)
                        packagePane_->showProject(project);
                },
            .locateInPackages =
                [this](AdmProject& project, const AdmFolder* folder) {
                    outlineSwitches_->toPackageView(project, folder);
                },
            .newType =
                [this](bool isInterface) {
                    // Without a folder to put the new type in, the command ends without opening
                    // the dialog.
                    if (AdmFolder* target = wizardCommands_->newTypeTarget())
                        wizardCommands_->runNewClassDialog(isInterface, *target);
                },
            .newPackage = [this](AdmProject& project) { wizardCommands_->runNewPackageDialog(project); },
            .properties = [this] { runFrameCommand(resources::kCmdProjectProperties); },
            .openPage = [this](const std::string& path) { browserPages_->openInBrowser(path); },
        };
        projectCommands_ = std::make_unique<ProjectTreeCommands>(*projectManager_, std::move(host));
    }
}

// ---- workspace and documents ----

void CMainFrame::updateTitle() {
    // The active window's document names the frame.
    wxString document;
    // The name is tried in two steps: the document's readable name, then the child frame's own
    // title if there is no document or its name is empty. With Main.java in front the title is
    // "Main.java - " and the product name; with no such child it is the product name alone.
    if (auto* child = dynamic_cast<DocumentChildFrame*>(GetActiveChild())) {
        if (wxDocument* doc = child->GetDocument())
            document = doc->GetUserReadableName();
        if (document.empty())
            document = child->GetTitle();
    }
    const wxString title = document.empty() ? wxString::FromUTF8(kProductName)
                                            : document + " - " + wxString::FromUTF8(kProductName);
    // Idle handling and tab changes call this often, so an unchanged title costs neither a redraw
    // nor an update of the menus.
    if (GetTitle() != title) {
        SetTitle(title);
        // Entries that name the document (Close, Save) take the name now: set as a menu opens, a
        // name in a script with taller glyphs would grow rows the menu was already sized without.
        if (wxMenuBar* bar = GetMenuBar())
            bar->UpdateMenus();
    }
}

// Notices a change of window by comparing with what was seen last, so it works however the change
// came about. Nothing is done before the file commands exist or while the frame closes.
void CMainFrame::onIdle(wxIdleEvent& event) {
    event.Skip();
    if (fileCommands_ == nullptr || closing_)
        return;
    const DocumentHost::DocumentId active = fileCommands_->activeDocument();
    const wxWindow* child = GetActiveChild();
    // Both values are compared because two windows can give the same document id, for example 0
    // when neither has an active document. The new values are stored before the call, so an idle
    // event that arrives during it does not start the same work again.
    if (active != shownActive_ || child != shownChild_) {
        shownActive_ = active;
        shownChild_ = child;
        activeDocumentChanged(active);
    }
    showPendingProperties();
    if (buildCommands_ != nullptr && GetMenuBar() != nullptr) {
        buildCommands_->updateBuildMenu(*GetMenuBar());
    }
}

void CMainFrame::activeDocumentChanged(DocumentHost::DocumentId active) {
    updateTitle();
    if (auto* child = dynamic_cast<CChildFrame*>(GetActiveChild()))
        child->broughtForward();
    if (windowMenu_ != nullptr)
        windowMenu_->refresh();
    // Id 0 means no active document. An editor shows its project item, or its path if it belongs
    // to no project; anything else empties the properties and the editor's status fields.
    const bool editor = active != 0 && context_.documents.kind(active) == DocumentHost::Kind::Editor;
    // The properties follow the window brought forward, by a tab as well as by the keyboard focus.
    if (!editor) {
        showProperties(static_cast<AdmBase*>(nullptr));
    } else if (AdmFile* item = context_.documents.item(active)) {
        showProperties(item);
        // What the file uses from its project resolves once that project's sources are parsed,
        // also when another project is the active one.
        if (AdmProject* project = item->getProject())
            project->parseForEditing();
    } else {
        showProperties(context_.documents.path(active));
    }
    // The editor's fields say nothing without an editor.
    if (!editor) {
        for (const EditorStatusPane pane : {EditorStatusPane::Position, EditorStatusPane::Style,
                                            EditorStatusPane::FoldLevel, EditorStatusPane::Overtype})
            setStatusText(pane, "");
    }
}

// Drops the parsed models and builds them again: first those of the project items linked to open
// documents, then those under every source root, then each open document is parsed and the active
// one's outline redrawn. Without a workspace only the last two steps are done.
void CMainFrame::refreshSourceViews() {
    if (AdmWorkspace* open = workspace()) {
        for (DocumentHost::DocumentId id : context_.documents.documents()) {
            for (AdmFile* item : context_.documents.linkedItems(id)) {
                if (item != nullptr && item->getSourceModel()) {
                    item->getSourceModel()->clear(false);
                }
            }
        }
        for (const auto& project : open->getProjects()) {
            for (const auto& source : project->getSourceRoots()) {
                source->walkFiles(AdmFolder::kWalkClear, "", false, false);
            }
        }
    }
    // Parsing starts only after all the clearing is finished, since a clear that came later could
    // drop a model just made.
    for (const DocumentHost::DocumentId document : context_.documents.documents())
        context_.documents.reparse(document);
    const DocumentHost::DocumentId active = fileCommands_ != nullptr ? fileCommands_->activeDocument() : 0;
    if (active != 0 && outline_ != nullptr) {
        // The rebuilt outline must not meet changes queued for the old models.
        symbolChanges_->listenToSymbolChanges(false);
        // Listening is off only for the rebuild and must come back on afterwards, or the outline
        // would miss every later edit.
        outline_->showDocument(active);
        symbolChanges_->listenToSymbolChanges(true);
    }
}

void CMainFrame::runNewProjectDialog(bool addToWorkspace) {
    if (newProjectDialog_) {
        // The wish to add to the workspace counts only if one is open; otherwise the dialog is
        // told false.
        newProjectDialog_(*this, addToWorkspace && workspace() != nullptr);
    }
}

wxTextEntryBase* CMainFrame::getFocusedOutputEdit() const {
    return editCommands_ != nullptr ? editCommands_->focusedOutputEdit() : nullptr;
}

// ---- EditorShell ----

void CMainFrame::setStatusText(EditorStatusPane pane, const std::string& value) {
    statusBar_->setText(pane, value);
}

void CMainFrame::flushStatusTexts() {
    statusBar_->flush();
}

void CMainFrame::startProgress(const std::string& value, int range) {
    statusBar_->startProgress(value, range);
}

void CMainFrame::stepProgress(int position) {
    statusBar_->stepProgress(position);
}

void CMainFrame::endProgress(const std::string& finalText) {
    statusBar_->endProgress(finalText);
}

void CMainFrame::setTabText(DocumentHost::DocumentId document, const std::string& value) {
    // The editor is looked at as a wxDocument to reach its first view and that view's frame. If
    // any link is missing, the label is left alone, but the tab tips and the title are still
    // brought up to date.
    auto* doc = dynamic_cast<wxDocument*>(context_.documents.editor(document));
    const wxString label = wxString::FromUTF8(value);
    wxWindow* frame =
        doc != nullptr && doc->GetFirstView() != nullptr ? doc->GetFirstView()->GetFrame() : nullptr;
    // A label set again still redraws the tab strip and waits for the display.
    if (frame != nullptr && frame->GetLabel() != label) {
        frame->SetLabel(label);
    }
    // The tab's tip follows the document's path or origin.
    if (tabCommands_)
        tabCommands_->refreshTabTips();
    // A document saved under a new name renames the frame too.
    if (context_.documents.isActive(document))
        updateTitle();
}

void CMainFrame::activate(DocumentHost::DocumentId document) {
    if (OpenEditor* editor = context_.documents.editor(document)) {
        editor->activate();
    }
}

void CMainFrame::runFrameCommand(int commandId) {
    context_.commands.execute(static_cast<unsigned>(commandId));
}

UserPrompter& CMainFrame::prompter() {
    return context_.prompter;
}

std::optional<int> CMainFrame::askLineNumber(int current, int lineCount, const std::string&) {
    // A cancelled dialog gives an empty result, so the caller can tell it from any line number.
    DlgGotoLine dialog(this, current, lineCount);
    if (dialog.ShowModal() != wxID_OK) {
        return std::nullopt;
    }
    return dialog.line();
}

wxAuiMDIChildFrame* CMainFrame::makeEditorFrame(wxDocument* document, wxView* view) {
    // Null until create() has made the document windows.
    return documentWindows_ != nullptr ? documentWindows_->makeChildFrame(document, view) : nullptr;
}

// ---- events ----

void CMainFrame::onClose(wxCloseEvent& event) {
    // Prompts and the wait for workers can let events through, so a second close may arrive while
    // the first is still at work. It is refused here, and the first one decides.
    if (closing_) {
        event.Veto();
        return;
    }
    // Set before the first prompt, because idle handling, file reports and activation look at it
    // and keep still during the close.
    closing_ = true;
    WindowPlacement& placement = context_.settings.startupWindowPlacement;
    // A maximized or minimized window does not overwrite the stored rectangle, so the last normal
    // size survives for the next start.
    placement.showCmd = IsMaximized() ? 3 : 1;
    if (!IsMaximized() && !IsIconized()) {
        const wxRect rect = FramePlacement::normalRect(*this);
        // wxRect's right and bottom are the last pixels inside, while the stored edges lie one
        // past them. With x 100 and width 1000, GetRight() is 1099 and 1100 is stored.
        placement.normalPosition = WindowRect{rect.x, rect.y, rect.GetRight() + 1, rect.GetBottom() + 1};
    }
    // A cancel in any prompt keeps the program open, as it was.
    if ((!quietClose_ && !settingsKept()) || !workspace_->close(!quietClose_) ||
        !workspace_->closeAllDocuments(quietClose_)) {
        // Settings, workspace and documents are asked in that order, and the first refusal stops
        // the rest. The flag is taken back so that the frame works on and can be closed later.
        closing_ = false;
        event.Veto();
        return;
    }
    endStepDone("workspace and documents closed");
    if (browserPages_ != nullptr) {
        browserPages_->closePages();
    }
    // The arrangement during maximized edit is a passing one, so it is not written over the saved
    // layout.
    if (!layouts_->isMaximizedEdit()) {
        layouts_->save();
    }
    // Stopped before the wait below, so that no auto-save starts while the workers are ending.
    timer_.Stop();
    endStepDone("pages closed, layout saved");
    // Running tools, searches, copies and browser steps end now, while the panes they write to exist.
    WorkerRegistry& workers = WorkerRegistry::global();
    // Stays empty in a quiet close, and then drain() gets no window to show.
    std::function<void()> shownWait;
    if (!quietClose_) {
        // Asked to stop; the wait shows as it goes.
        shownWait = [this, &workers] {
            DlgProgressBar progress(this);
            progress.setMessage(wxString::FromUTF8(loadResourceString(resources::IDS_CLOSING_PROJECT)));
            BusyWindowPaint::show(progress);
            // The step answers true as long as workers remain, which keeps the progress window
            // going, and looks again with each call.
            progress.runReleaseSteps([&workers] { return !workers.waitUntilEmpty(200); });
        };
    }
    workers.drain(kWorkerDrainMs, shownWait);
    endStepDone("running tools ended");
    TLOG_INFO(logcat::GuiConsistency, "main frame closed");
    // The base classes' close handlers do not run, so the frame has to destroy itself. wxWidgets
    // puts off the deletion of a top-level window, so this handler can still return normally.
    Destroy();
}

void CMainFrame::endStepDone(const char* name) {
    TLOG_INFO(logcat::GuiConsistency, "main frame closing: " << name);
    if (endStep_)
        endStep_(name);
}

// Tries to save until it works or the user gives up. Yes goes round the loop and tries again, No
// returns true and lets the program close without those settings, and Cancel returns false, which
// makes onClose stay open.
bool CMainFrame::settingsKept() {
    std::string why;
    while (!context_.settings.saveUnsavedElements(&why)) {
        const PromptAnswer answer =
            context_.prompter.ask(formatResourceString(resources::IDS_SETTINGS_UNSAVED_AT_EXIT,
                                                       {context_.settings.settingsPath(), why}),
                                  PromptButtons::YesNoCancel, PromptIcon::Exclamation);
        if (answer == PromptAnswer::No) {
            return true;
        }
        if (answer == PromptAnswer::Cancel) {
            return false;
        }
    }
    return true;
}

// Closes without a question when the session ends. Changes are discarded first, so no document is
// left that would ask to be saved, and a second call does nothing because quietClose_ stays set.
void CMainFrame::endSession() {
    if (quietClose_) {
        return;
    }
    TLOG_INFO(logcat::GuiConsistency, "the session ends: closing without questions");
    for (DocumentHost::DocumentId id : context_.documents.documents()) {
        if (context_.documents.isModified(id)) {
            context_.documents.discardChanges(id);
        }
    }
    quietClose_ = true;
    // An earlier close may still be waiting in a prompt with this flag set, and onClose would then
    // refuse the close requested here.
    closing_ = false;
    Close(true);
}

void CMainFrame::onMenuOpen(wxMenuEvent& event) {
    wxMenu* menu = event.GetMenu();
    // Each helper gets the chance to fill or adjust the menu before it is shown. The skip at the
    // end lets wxWidgets do its own work for an opening menu, such as updating the items.
    if (menu != nullptr && frameCommands_ != nullptr) {
        frameCommands_->menuOpened(*menu);
    }
    if (menu != nullptr && dynamicMenus_ != nullptr) {
        dynamicMenus_->menuOpened(*menu);
    }
    if (menu != nullptr && buildCommands_ != nullptr) {
        buildCommands_->menuShown(*menu, true);
    }
    event.Skip();
}

void CMainFrame::onTimer(wxTimerEvent&) {
    AdmWorkspace* open = workspace();
    // The first argument says whether a workspace with a file of its own is open. The first action
    // relies on it, as it uses the pointer without a test; the second saves the documents.
    autoSave_->tick(open != nullptr && !open->isUntitled(), {[open] {
                                                                 open->save(false);
                                                                 open->saveWorkspaceInfo();
                                                             },
                                                             [this] { fileCommands_->saveAll(false); }});
    // Changes wait in the queue until a workspace with an active project is open.
    if (workspace() != nullptr && workspace()->getActiveProject() != nullptr) {
        // One call is made per tick, so a long queue is worked off over several ticks and does not
        // hold up the window at once.
        symbolChanges_->applyOldest();
    }
    SymbolsDatabase::global().expireCacheEntries();
}

// Collects the open documents touched by a report and checks them once, after the current events.
// Reports for files that are not open are passed over.
void CMainFrame::fileChangedOnDisk(const platform::FolderChange& change) {
    // While the program is in the background, its activation checks every document.
    if (closing_ || wxTheApp == nullptr || !wxTheApp->IsActive()) {
        return;
    }
    // Taken before the list grows: a list that already has entries means a check is on its way.
    // Three reports for one file in a row thus leave one entry and one check.
    const bool waiting = !changedOnDisk_.empty();
    // A rename carries two paths, and a document may be open under either one. An empty path is
    // skipped.
    for (const std::string* path : {&change.path, &change.newPath}) {
        if (!path->empty() && context_.documents.findOpen(*path) != 0 &&
            std::find(changedOnDisk_.begin(), changedOnDisk_.end(), *path) == changedOnDisk_.end()) {
            changedOnDisk_.push_back(*path);
        }
    }
    if (waiting || changedOnDisk_.empty()) {
        return;
    }
    // One check per burst of reports: a program's write is several of them.
    CallAfter([this] {
        // The list is emptied before the checks, which may ask the user something. A report that
        // comes in meanwhile then finds it empty and arranges a check of its own.
        const std::vector<std::string> paths = std::move(changedOnDisk_);
        changedOnDisk_.clear();
        // The close may have begun between the report and this call, so the flag is tested again.
        if (closing_) {
            return;
        }
        for (const std::string& path : paths) {
            context_.documents.checkFileChangedOutside(path);
        }
    });
}

void CMainFrame::onActivateApp(wxActivateEvent& event) {
    // Catches up on the reports that fileChangedOnDisk() ignored while the program was in the
    // background. Losing the focus checks nothing, and the event is passed on in both cases.
    if (event.GetActive() && !closing_) {
        context_.documents.checkFilesChangedOutside();
    }
    event.Skip();
}

} // namespace talvor
