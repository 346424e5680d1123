#include "shell/wx/CMainFrame.h"

#include "classpath/PackageManager.h"
#include "core/BoundedXml.h"
#include "core/FileUtils.h"
#include "core/LogLine.h"
#include "core/ResourceStrings.h"
#include "core/Version.h"
#include "core/WorkerRegistry.h"
#include "dialogs/FileTemplateCatalog.h"
#include "editing/TextModel.h"
#include "editors/EditorDocument.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/DocumentChildFrame.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/GenericEditorView.h"
#include "editors/wx/SaveFilesPrompt.h"
#include "panes/ProjectTreeBuilder.h"
#include "panes/wx/PanAntView.h"
#include "panes/wx/PanBookmark.h"
#include "panes/wx/PanOutlines.h"
#include "panes/wx/PanPackageFrame.h"
#include "panes/wx/PanProjectManager.h"
#include "panes/wx/PanProperties.h"
#include "panes/wx/ProjectTreeCommands.h"
#include "project/files/ProjectFileOpen.h"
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
#include "resources/CommandTable.h"
#include "resources/StringTable.h"
#include "shell/ClassFileStub.h"
#include "shell/PathOpenRules.h"
#include "shell/RecoveryOffer.h"
#include "shell/RecoveryStore.h"
#include "shell/StartupArguments.h"
#include "shell/wx/BuildCommands.h"
#include "shell/wx/CChildFrame.h"
#include "shell/wx/DynamicMenus.h"
#include "shell/wx/FileCommands.h"
#include "shell/wx/OutlineSwitches.h"
#include "shell/wx/PackagePaneChanges.h"
#include "shell/wx/PaneGroups.h"
#include "shell/wx/PlaceholderPane.h"
#include "shell/wx/ProfileCommands.h"
#include "shell/wx/ProjectPropertiesCommand.h"
#include "shell/wx/ProjectTools.h"
#include "shell/wx/ViewWindowCommands.h"
#include "shell/wx/WizardCommands.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolsDatabase.h"
#include "ui/CommandIds.h"
#include "ui/CommandRegistry.h"
#include "ui/wx/CMessageBoxDialog.h"
#include "ui/wx/DlgGotoLine.h"
#include "ui/wx/DlgProgressBar.h"

#include <tinyxml.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/wupdlock.h>

#include <algorithm>
#include <filesystem>

namespace talvor {

namespace {

constexpr int kTimerId = 99000;
constexpr int kTimerPeriodMs = 5000;
// How long the close waits for the background workers it asked to stop: a stopped tool has two
// seconds before it is killed. Workers still running then are joined by their owners at exit.
constexpr std::uint32_t kWorkerDrainMs = 3000;

// The frame's commands (the table's ids).
namespace cmd {
constexpr unsigned kOpen = 33299;
constexpr unsigned kOpenWorkspace = 32983;
constexpr unsigned kExit = 57665;
constexpr unsigned kMaximizedEdit = 33170;
constexpr unsigned kRestoreDefaultLayout = 33192;
constexpr unsigned kRecentWorkspaceFirst = 101;
constexpr unsigned kRecentWorkspaceLast = 116;
constexpr unsigned kRecentFileFirst = 33123;
constexpr unsigned kRecentFileLast = 33138;
constexpr unsigned kNextBookmark = 32997;
constexpr unsigned kPreviousBookmark = 32998;
constexpr unsigned kRemoveAllBookmarks = 32999;
} // namespace cmd

// The panes in the order they are made, with their titles' string ids.
struct PaneTitle {
    int id;
    unsigned title;
};
constexpr PaneTitle kPaneTitles[] = {
    {pane::kProjectManager, 33752}, {pane::kOutline, 34017}, {pane::kPackageView, 33755},
    {pane::kProperties, 33434},     {pane::kSearch, 33757},  {pane::kBookmarks, 33761},
    {pane::kAntView, 33754},        {pane::kOutputs, 33762},
};

CommandState enabledWhen(bool enabled, bool checked = false) {
    CommandState state;
    state.enabled = enabled;
    state.checked = checked;
    return state;
}

bool regularFileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string text(unsigned id) {
    return loadResourceString(id);
}

// Why a path did not open, as the user sees it: a folder, what else stands there (a pipe, a link
// loop), a missing file, or the reason it gave.
std::string notOpenedText(const std::string& path, const std::string& reason) {
    if (isDirectory(path))
        return formatResourceString(resources::IDS_PATH_IS_FOLDER, {path});
    if (const std::string why = PathOpenRules::whyNotAFile(path); !why.empty())
        return formatResourceString(resources::IDS_FILE_NOT_OPENED, {path, why});
    if (!fileExists(path) || reason.empty())
        return formatMessageString(text(33493), {path});
    return formatResourceString(resources::IDS_FILE_NOT_OPENED, {path, reason});
}

} // namespace

CMainFrame::CMainFrame(wxDocManager* manager, ShellContext& context, LayoutFile layoutFile)
    : wxDocParentFrameAny<wxAuiMDIParentFrame>(manager, nullptr, wxID_ANY, kProductName, wxDefaultPosition,
                                               wxSize(1000, 760)),
      context_(context), layoutFile_(std::move(layoutFile)),
      bars_(context.commands, [this]() -> const UiState& { return uiState(); }), timer_(this, kTimerId),
      symbolChanges_(std::make_unique<SymbolChangeRouter>(deltaQueue_)),
      autoSave_(std::make_unique<AutoSaveScheduler>(context.settings,
                                                    [] { return AutoSaveScheduler::Clock::now(); })) {
    // Our close runs first and decides; the base classes' own close handlers are not reached.
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::onClose, this);
    SetMinSize(wxSize(400, 300));
}

CMainFrame::~CMainFrame() {
    timer_.Stop();
    if (wxTheApp != nullptr) {
        wxTheApp->Unbind(wxEVT_ACTIVATE_APP, &CMainFrame::onActivateApp, this);
    }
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
    projectProperties_.reset();
    profileCommands_.reset();
    projectCommands_.reset();
    dynamicMenus_.reset();
    wizardCommands_.reset();
    buildCommands_.reset();
    fileCommands_.reset();
    viewCommands_.reset();
    context_.commands.removeOwner(this);
    context_.tools.setOutput(nullptr);
    context_.tools.setChangeFilter(nullptr);
    context_.documents.setSaveModifiedDialog(nullptr);
    context_.documents.setPaneLinks(nullptr);
    context_.services.activeProjectChanged = nullptr;
    context_.services.openClassFile = nullptr;
    if (projectManager_ != nullptr && context_.services.observer == &projectManager_->builder()) {
        context_.services.observer = nullptr;
    }
    manager_.UnInit();
}

void CMainFrame::applyFrameOptions() {
    long flags = manager_.GetFlags() &
                 ~(wxAUI_MGR_TRANSPARENT_HINT | wxAUI_MGR_VENETIAN_BLINDS_HINT | wxAUI_MGR_RECTANGLE_HINT);
    flags |=
        context_.settings.useZemitDockingStyle ? wxAUI_MGR_VENETIAN_BLINDS_HINT : wxAUI_MGR_TRANSPARENT_HINT;
    manager_.SetFlags(flags);
    manager_.Update();
    if (wxAuiNotebook* tabs = GetNotebook()) {
        long style = tabs->GetWindowStyleFlag() &
                     ~(wxAUI_NB_CLOSE_ON_ACTIVE_TAB | wxAUI_NB_CLOSE_BUTTON | wxAUI_NB_CLOSE_ON_ALL_TABS);
        if (context_.settings.enableTabCloseButton)
            style |= wxAUI_NB_CLOSE_ON_ACTIVE_TAB;
        tabs->SetWindowStyleFlag(style);
        tabs->Refresh();
    }
}

bool CMainFrame::create() {
    manager_.SetManagedWindow(this);
    panes_ = std::make_unique<PaneGroups>(*this, manager_);
    // A pane shown in maximized edit ends it, without a layout reloaded.
    panes_->setBeforeShow([this] {
        maximizedEdit_ = false;
        context_.settings.isFullScreenMode = false;
    });
    createPanes();
    endStartPhase("panes");
    // Saves ask about several documents in one dialog; the watcher's reports of our own saves are
    // dropped before they reach the model.
    SaveFilesPrompt::install(context_.documents, [this]() -> wxWindow* { return this; });
    ownSaves_ = std::make_unique<OwnSaveFilter>(context_.documents);
    context_.tools.setChangeFilter(
        [this](const platform::FolderChange& change) { return ownSaves_->isOwnSave(change); });
    outlineSwitches_ = std::make_unique<OutlineSwitches>(*this, context_.documents);
    createStatusBar();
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
    const DockLayout layout = layoutFile_.readOrDefault(DockLayout::kNormal);
    panes_->apply(layout);
    endStartPhase("pane layout");
    TLOG_INFO(logcat::GuiConsistency, "main frame: " << DockLayout::paneIds().size() << " panes in "
                                                     << layout.groups().size() << " groups, "
                                                     << GetStatusBar()->GetFieldsCount() << " status fields");
    addCommands();
    viewCommands_ = std::make_unique<ViewWindowCommands>(*this, context_, projectManager_);
    if (searchResults_ != nullptr)
        viewCommands_->attachSearchResults(*searchResults_);
    // Jumps from the outlines go into the navigation history, as go to definition's do.
    if (outline_ != nullptr)
        outline_->setNavigation(&viewCommands_->history());
    if (packagePane_ != nullptr)
        packagePane_->outline().setNavigation(&viewCommands_->history());
    addCommandAreas();
    // Nothing builds yet: the Build menu starts without Cancel Build.
    buildCommands_->updateBuildMenu(*GetMenuBar());
    endStartPhase("commands");
    Bind(wxEVT_MENU_OPEN, &CMainFrame::onMenuOpen, this);
    Bind(wxEVT_MENU_CLOSE, [this](wxMenuEvent& event) {
        if (event.GetMenu() != nullptr && buildCommands_ != nullptr) {
            buildCommands_->menuShown(*event.GetMenu(), false);
        }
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
            projectManager_->setItemRemovedHandler([this](const AdmBase& item) {
                if (properties_ != nullptr) {
                    properties_->itemRemoved(item);
                } else if (propertiesItem_ == &item) {
                    propertiesItem_ = nullptr;
                }
            });
            context_.services.observer = &projectManager_->builder();
            window = projectManager_;
        } else if (p.id == pane::kOutputs) {
            auto* outputs = new OutputsView(this, context_.tools.host());
            context_.tools.setOutput(outputs);
            outputs->setLocationOpener(
                [this](const OutputLocation& location) { openOutputLocation(location); });
            window = outputs;
        } else if (p.id == pane::kSearch) {
            panes_->addLazyPane(
                p.id, [this](wxWindow& parent) { return makeSearchResults(parent); }, text(p.title));
            continue;
        } else if (p.id == pane::kProperties) {
            panes_->addLazyPane(
                p.id, [this](wxWindow& parent) { return makeProperties(parent); }, text(p.title));
            continue;
        } else if (p.id == pane::kOutline) {
            panes_->addLazyPane(
                p.id, [this](wxWindow& parent) { return makeOutline(parent); }, text(p.title));
            continue;
        } else if (p.id == pane::kPackageView) {
            panes_->addLazyPane(
                p.id, [this](wxWindow& parent) { return makePackagePane(parent); }, text(p.title));
            continue;
        } else if (p.id == pane::kBookmarks) {
            panes_->addLazyPane(
                p.id, [this](wxWindow& parent) { return makeBookmarks(parent); }, text(p.title));
            context_.documents.setPaneLinks(this);
            continue;
        } else if (p.id == pane::kAntView) {
            panes_->addLazyPane(
                p.id, [this](wxWindow& parent) { return makeAntView(parent); }, text(p.title));
            context_.services.activeProjectChanged = [this] {
                if (antView_ != nullptr)
                    antView_->refresh();
            };
            continue;
        } else {
            window = new PlaceholderPane(this, text(p.title));
        }
        panes_->addPane(p.id, window, text(p.title));
    }
}

wxWindow* CMainFrame::makeOutline(wxWindow& parent) {
    outline_ = new PanOutlines(&parent, &context_.documents, false);
    symbolChanges_->addTarget(*outline_);
    outline_->setSymbolPass([this] { applySymbolChanges(); });
    if (outlineSwitches_ != nullptr)
        outlineSwitches_->attachOutline(*outline_);
    if (viewCommands_ != nullptr)
        outline_->setNavigation(&viewCommands_->history());
    // The document in front now, not at the next idle call.
    if (const DocumentHost::DocumentId active =
            fileCommands_ != nullptr ? fileCommands_->activeDocument() : 0)
        outline_->showDocument(active);
    return outline_;
}

wxWindow* CMainFrame::makePackagePane(wxWindow& parent) {
    packagePane_ = new PanPackageFrame(&parent, &context_.documents, [this]() -> AdmProject* {
        AdmWorkspace* open = workspace();
        return open != nullptr ? open->getActiveProject() : nullptr;
    });
    packageChanges_ = std::make_unique<PackagePaneChanges>(*packagePane_);
    symbolChanges_->setPackageTarget(packageChanges_.get());
    packagePane_->outline().setSymbolPass([this] { applySymbolChanges(); });
    if (outlineSwitches_ != nullptr)
        outlineSwitches_->attachPackagePane(*packagePane_);
    if (wizardCommands_ != nullptr)
        wizardCommands_->attachPackagePane(*packagePane_);
    if (viewCommands_ != nullptr)
        packagePane_->outline().setNavigation(&viewCommands_->history());
    AdmWorkspace* open = workspace();
    packagePane_->showProject(open != nullptr ? open->getActiveProject() : nullptr);
    return packagePane_;
}

wxWindow* CMainFrame::makeProperties(wxWindow& parent) {
    properties_ = new PanProperties(&parent, context_.prompter);
    PropertyContext propertyContext;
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

wxWindow* CMainFrame::makeAntView(wxWindow& parent) {
    PanAntView::Hooks hooks;
    hooks.activeProject = [this]() -> AdmProject* {
        AdmWorkspace* open = workspace();
        return open != nullptr ? open->getActiveProject() : nullptr;
    };
    hooks.showAntOutput = [this] {
        panes_->showPane(pane::kOutputs);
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

void CMainFrame::applySymbolChanges() {
    // The outlines' focus step applies what the symbol database changed meanwhile.
    for (int applied = 0; applied < 64 && workspace() != nullptr && symbolChanges_->applyOldest();
         ++applied) {
    }
}

wxWindow* CMainFrame::makeSearchResults(wxWindow& parent) {
    searchResults_ = new SearchResultsView(&parent);
    if (viewCommands_ != nullptr)
        viewCommands_->attachSearchResults(*searchResults_);
    return searchResults_;
}

wxWindow* CMainFrame::makeBookmarks(wxWindow& parent) {
    bookmarks_ = new PanBookmark(&parent, context_.documents, [this] { context_.commands.execute(32996); });
    bookmarks_->setWorkspace(workspace());
    return bookmarks_;
}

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

void CMainFrame::createStatusBar() {
    wxStatusBar* bar = CreateStatusBar(kStatusFieldCount);
    const auto width = [bar](const std::string& sample) {
        return bar->GetTextExtent(wxString::FromUTF8(sample)).x + 16;
    };
    // Each field is as wide as its longest text; on a narrow bar the connection field gives room down
    // to its idle text and the progress field down to half, so the message field stays readable.
    const int connection = width(text(33211));
    const int progress = width(text(33379));
    statusFields_ = {{connection, std::min(connection, width(text(33844)))}, {progress, progress / 2}};
    for (const std::string& sample : {text(32969), text(32967), text(32965), std::string("OVR"),
                                      std::string("CAP"), std::string("NUM"), std::string("SCRL")}) {
        statusFields_.push_back({width(sample), width(sample)});
    }
    fitStatusFields();
    bar->SetStatusText("Ready", kMessageField);
    bar->SetStatusText(wxString::FromUTF8(text(33844)), kConnectionField);
    gauge_ = new wxGauge(bar, wxID_ANY, 100);
    gauge_->Hide();
    bar->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        fitStatusFields();
        placeGauge();
        event.Skip();
    });
    placeGauge();
}

void CMainFrame::fitStatusFields() {
    wxStatusBar* bar = GetStatusBar();
    const int barWidth = bar->GetClientSize().x;
    const std::vector<int> fixed = StatusFieldWidths::fit(statusFields_, barWidth, barWidth / 4);
    std::vector<int> widths{-1};
    widths.insert(widths.end(), fixed.begin(), fixed.end());
    bar->SetStatusWidths(static_cast<int>(widths.size()), widths.data());
}

void CMainFrame::placeGauge() {
    wxRect rect;
    // While the window is first laid out the bar can be narrower than its fields: GTK refuses the
    // negative size such a field has.
    if (gauge_ != nullptr && GetStatusBar()->GetFieldRect(kProgressField, rect) && rect.width > 0 &&
        rect.height > 0) {
        gauge_->SetSize(rect);
    }
}

void CMainFrame::createBars() {
    // Our Window menu is our own; the MDI frame would otherwise add (and at the end remove) one.
    SetWindowMenu(nullptr);
    SetMenuBar(CommandBars::createMenuBar());
    int position = 0;
    for (const auto& [root, name] : {std::pair{kToolbarFile, "File"}, std::pair{kToolbarDebug, "Debug"},
                                     std::pair{kToolbarBuild, "Build"}}) {
        manager_.AddPane(bars_.createToolBar(this, root), wxAuiPaneInfo()
                                                              .Name(wxString("toolbar") + name)
                                                              .Caption(name)
                                                              .ToolbarPane()
                                                              .Top()
                                                              .Row(0)
                                                              .Position(position++));
    }
    bars_.attach(*this);
    SetAcceleratorTable(bars_.createAccelerators());
}

const UiState& CMainFrame::uiState() {
    state_ = UiState{};
    AdmWorkspace* open = workspace();
    state_.workspaceOpen = open != nullptr;
    state_.projectActive = open != nullptr && open->getActiveProject() != nullptr;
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

void CMainFrame::addCommands() {
    CommandRegistry& r = context_.commands;
    const auto always = CommandRegistry::Update{};
    r.add(
        cmd::kOpen, this,
        [this] {
            wxFileDialog dialog(this, wxString::FromUTF8(text(33299)),
                                wxString::FromUTF8(context_.settings.getDefaultFolder()), wxEmptyString,
                                "TALVOR Compatible Files (*.cpj;*.cws;*.java;*.jsp;*.html;*.htm;*.txt;*.xml)|"
                                "*.cpj;*.cws;*.java;*.jsp;*.html;*.htm;*.txt;*.xml|"
                                "TALVOR Documents (*.java;*.jsp;*.txt)|*.java;*.jsp;*.txt|"
                                "TALVOR Project/Workspaces (*.cpj,*.cws)|*.cpj;*.cws|ALL Files (*.*)|*",
                                wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
            if (dialog.ShowModal() == wxID_OK) {
                wxArrayString paths;
                dialog.GetPaths(paths);
                for (const wxString& path : paths) {
                    openPath(path.utf8_string());
                }
            }
        },
        always);
    r.add(
        cmd::kOpenWorkspace, this,
        [this] {
            wxFileDialog dialog(this, wxString::FromUTF8(text(32983)),
                                wxString::FromUTF8(context_.settings.getDefaultFolder()), wxEmptyString,
                                "Text Files (*.cws,*.cpj)|*.cws;*.cpj", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
            if (dialog.ShowModal() == wxID_OK) {
                openWorkspaceFile(dialog.GetPath().utf8_string());
            }
        },
        always);
    r.add(
        cmd::kExit, this, [this] { Close(); }, always);
    r.add(
        cmd::kMaximizedEdit, this, [this] { setMaximizedEdit(!maximizedEdit_); },
        [this](const UiState&) { return enabledWhen(true, maximizedEdit_); });
    r.add(
        cmd::kRestoreDefaultLayout, this, [this] { applyDefaultLayout(layoutId_); }, always);
    // Search > Next, Previous and Remove All Bookmarks, served by the bookmark pane.
    const auto withBookmarks = [this](const UiState&) {
        return enabledWhen(workspace() != nullptr && !workspace()->getBookmarks().empty());
    };
    r.add(
        cmd::kNextBookmark, this, [this] { bookmarks()->gotoNextBookmark(); }, withBookmarks);
    r.add(
        cmd::kPreviousBookmark, this, [this] { bookmarks()->gotoPreviousBookmark(); }, withBookmarks);
    r.add(
        cmd::kRemoveAllBookmarks, this, [this] { bookmarks()->deleteAllBookmarks(); }, withBookmarks);
    for (unsigned id = cmd::kRecentWorkspaceFirst; id <= cmd::kRecentWorkspaceLast; ++id) {
        r.add(
            id, this,
            [this, id] { openRecent(context_.recentWorkspaces, id - cmd::kRecentWorkspaceFirst, true); },
            [this, id](const UiState&) {
                return enabledWhen(id - cmd::kRecentWorkspaceFirst <
                                   context_.recentWorkspaces.entries().size());
            });
    }
    for (unsigned id = cmd::kRecentFileFirst; id <= cmd::kRecentFileLast; ++id) {
        r.add(
            id, this, [this, id] { openRecent(context_.recentFiles, id - cmd::kRecentFileFirst, false); },
            [this, id](const UiState&) {
                return enabledWhen(id - cmd::kRecentFileFirst < context_.recentFiles.entries().size());
            });
    }
    // Items past the table's first of each recent list come to the registry from here.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        const unsigned id = commandOfWindowId(event.GetId());
        if ((id > cmd::kRecentWorkspaceFirst && id <= cmd::kRecentWorkspaceLast) ||
            (id > cmd::kRecentFileFirst && id <= cmd::kRecentFileLast)) {
            context_.commands.execute(id);
        } else {
            event.Skip();
        }
    });
}

void CMainFrame::addCommandAreas() {
    fileCommands_ = std::make_unique<FileCommands>(*this, context_);
    buildCommands_ = std::make_unique<BuildCommands>(*this, context_, *fileCommands_);
    dynamicMenus_ = std::make_unique<DynamicMenus>(*this, context_, *buildCommands_);
    wizardCommands_ = std::make_unique<WizardCommands>(*this, context_);
    if (packagePane_ != nullptr)
        wizardCommands_->attachPackagePane(*packagePane_);
    setNewProjectDialog(
        [this](wxWindow&, bool addToWorkspace) { wizardCommands_->runNewProjectDialog(addToWorkspace); });
    profileCommands_ = std::make_unique<ProfileCommands>(*this, context_);
    projectProperties_ = std::make_unique<ProjectPropertiesCommand>(*this, context_);
    bars_.setDropDownMenuFactory(
        [this](unsigned id) -> wxMenu* { return id == 33028 ? dynamicMenus_->createRunMenu() : nullptr; });
    if (wxTheApp != nullptr) {
        wxTheApp->Bind(wxEVT_ACTIVATE_APP, &CMainFrame::onActivateApp, this);
    }
    symbolChanges_->listenToSymbolChanges(true);
    context_.services.openClassFile = [this](const std::string& path) { return openClassFile(path); };
    if (projectManager_ != nullptr) {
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
                    if (AdmFolder* target = wizardCommands_->newTypeTarget())
                        wizardCommands_->runNewClassDialog(isInterface, *target);
                },
            .newPackage = [this](AdmProject& project) { wizardCommands_->runNewPackageDialog(project); },
            .properties = [this] { runFrameCommand(32791); },
            .openPage = [this](const std::string& path) { viewCommands_->openInBrowser(path); },
        };
        projectCommands_ = std::make_unique<ProjectTreeCommands>(*projectManager_, std::move(host));
    }
}

void CMainFrame::openRecent(RecentList& list, std::size_t index, bool asWorkspace) {
    if (index >= list.entries().size()) {
        return;
    }
    const std::string path = list.entries()[index];
    if (!asWorkspace) {
        // The file leaves the list while it is open; closing its document puts it back on top.
        list.remove(path);
        openPath(path);
        return;
    }
    // The open workspace closes with its prompts first; a cancel there keeps it.
    if (!closeWorkspace()) {
        return;
    }
    const bool opened = openWorkspaceFile(path);
    if (!opened && !regularFileExists(PathOpenRules::documentPath(path, regularFileExists))) {
        list.remove(path);
    }
}

// ---- workspace and documents ----

AdmWorkspace* CMainFrame::workspace() const {
    return dynamic_cast<AdmWorkspace*>(context_.model.workspace());
}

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
    showProperties(shown);
    if (bookmarks_ != nullptr) {
        bookmarks_->setWorkspace(shown);
    }
    if (antView_ != nullptr) {
        antView_->refresh();
    }
    updateTitle();
}

void CMainFrame::updateTitle() {
    // The active window's document names the frame.
    wxString document;
    if (auto* child = dynamic_cast<DocumentChildFrame*>(GetActiveChild())) {
        if (wxDocument* doc = child->GetDocument())
            document = doc->GetUserReadableName();
        if (document.empty())
            document = child->GetTitle();
    }
    const wxString title = document.empty() ? wxString::FromUTF8(kProductName)
                                            : document + " - " + wxString::FromUTF8(kProductName);
    if (GetTitle() != title)
        SetTitle(title);
}

void CMainFrame::onIdle(wxIdleEvent& event) {
    event.Skip();
    if (fileCommands_ == nullptr || closing_)
        return;
    const DocumentHost::DocumentId active = fileCommands_->activeDocument();
    const wxWindow* child = GetActiveChild();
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
    if (viewCommands_ != nullptr)
        viewCommands_->refreshWindowMenu();
    const bool editor = active != 0 && context_.documents.kind(active) == DocumentHost::Kind::Editor;
    // The properties follow the window brought forward, by a tab as well as by the keyboard focus.
    if (!editor) {
        showProperties(static_cast<AdmBase*>(nullptr));
    } else if (AdmFile* item = context_.documents.item(active)) {
        showProperties(item);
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

bool CMainFrame::workspaceFileReadable(const std::string& path) {
    // A file that is not there or holds no XML is refused before the open workspace closes for it.
    TiXmlDocument document;
    const XmlLoadResult loaded = regularFileExists(path) ? loadXmlFile(path, document) : XmlLoadResult{};
    if (regularFileExists(path) && loaded.loaded()) {
        return true;
    }
    context_.prompter.inform(notOpenedText(path, loaded.error), PromptIcon::Error);
    return false;
}

bool CMainFrame::openWorkspaceFile(const std::string& requested) {
    const std::string path = PathOpenRules::workspaceFileFor(requested);
    if (!workspaceFileReadable(path)) {
        return false;
    }
    // A workspace with something to lose (changes, or a file of its own) goes only when the user
    // agrees; with saveBeforeExit on, its close saves without asking.
    if (AdmWorkspace* open = workspace(); open != nullptr && !context_.settings.saveBeforeExit &&
                                          (open->isModified() || regularFileExists(open->getPath())) &&
                                          context_.prompter.ask(text(33515), PromptButtons::OkCancel,
                                                                PromptIcon::Question) != PromptAnswer::Ok) {
        return false;
    }
    if (!closeWorkspace()) {
        return false;
    }
    if (maximizedEdit_) {
        setMaximizedEdit(false);
    }
    auto opened = std::make_unique<AdmWorkspace>(context_.services);
    if (PathOpenRules::isProjectFile(path)) {
        std::string error;
        bool answered = false;
        std::unique_ptr<AdmProject> project =
            regularFileExists(path) ? openProjectFile(path, context_.services, &error, &answered) : nullptr;
        if (project == nullptr) {
            // A newer file was refused, an older one declined: the user has heard of it already.
            if (!answered)
                context_.prompter.inform(notOpenedText(path, error), PromptIcon::Error);
            return false;
        }
        if (!opened->addProject(project, true)) {
            return false;
        }
        // The project only opened: nothing of the new workspace is changed yet.
        opened->setModified(false);
    } else {
        opened->setFullPath(path);
        if (!regularFileExists(path) || !opened->load()) {
            context_.prompter.inform(notOpenedText(path, opened->getLoadError()), PromptIcon::Error);
            return false;
        }
    }
    AdmWorkspace* shown = opened.get();
    context_.model.setWorkspace(std::move(opened));
    showWorkspace(shown);
    TLOG_INFO(logcat::GuiConsistency, "workspace opened: " << path);
    endStartPhase("workspace open");
    if (!shown->isUntitled()) {
        shown->loadWorkspaceInfo();
        endStartPhase("editor creation");
        if (bookmarks_ != nullptr) {
            bookmarks_->reloadRows();
        }
        context_.recentWorkspaces.add(path);
        for (DocumentHost::DocumentId id : context_.documents.documents()) {
            TLOG_INFO(logcat::GuiConsistency, "document opened: " << context_.documents.path(id));
        }
    }
    return true;
}

bool CMainFrame::closeWorkspace() {
    return closeWorkspace(true);
}

bool CMainFrame::closeWorkspace(bool ask) {
    AdmWorkspace* open = workspace();
    if (open == nullptr) {
        return true;
    }
    if (ask ? !open->closeWithPrompts() : !open->closeNow()) {
        if (ask) {
            return false;
        }
        TLOG_WARNING(logcat::GuiConsistency, "the workspace's interface file was not written");
    }
    if (!open->isUntitled()) {
        context_.recentWorkspaces.add(open->getPath());
    }
    // A compile of one of its projects stops: its end must not reach a project that is gone.
    for (const auto& project : open->getProjects()) {
        context_.tools.builder().forgetProject(*project);
    }
    // The prompts settled every document; the workspace's editors go with it.
    for (DocumentHost::DocumentId id : context_.documents.documents()) {
        context_.documents.close(id);
    }
    showWorkspace(nullptr);
    context_.model.setWorkspace(nullptr);
    if (viewCommands_ != nullptr) {
        viewCommands_->history().clear();
    }
    // What the panes said was about the workspace that went.
    for (const OutputPane pane : {OutputPane::Build, OutputPane::Run, OutputPane::Ant}) {
        context_.tools.output().clear(pane);
    }
    if (searchResults_ != nullptr) {
        searchResults_->clearOutput();
    }
    return true;
}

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
    for (const DocumentHost::DocumentId document : context_.documents.documents())
        context_.documents.reparse(document);
    const DocumentHost::DocumentId active = fileCommands_ != nullptr ? fileCommands_->activeDocument() : 0;
    if (active != 0 && outline_ != nullptr) {
        // The rebuilt outline must not meet changes queued for the old models.
        symbolChanges_->listenToSymbolChanges(false);
        outline_->showDocument(active);
        symbolChanges_->listenToSymbolChanges(true);
    }
}

int CMainFrame::addExistingProjects(const std::vector<std::string>& paths) {
    AdmWorkspace* open = workspace();
    if (open == nullptr) {
        return 0;
    }
    int added = 0;
    for (const std::string& path : paths) {
        std::string error;
        bool answered = false;
        std::unique_ptr<AdmProject> project =
            regularFileExists(path) ? openProjectFile(path, context_.services, &error, &answered) : nullptr;
        if (project == nullptr) {
            if (!answered)
                context_.prompter.inform(notOpenedText(path, error), PromptIcon::Error);
            continue;
        }
        // The workspace refuses a name it has, and says so.
        if (open->addProject(project, true)) {
            ++added;
        }
    }
    if (added > 0) {
        showWorkspace(open);
    }
    return added;
}

bool CMainFrame::addProjectToWorkspace(std::unique_ptr<AdmProject>& project) {
    AdmWorkspace* open = workspace();
    if (open == nullptr || !open->addProject(project, true)) {
        project.reset();
        return false;
    }
    if (open->isUntitled() && open->getProjects().size() < 2) {
        open->setModified(false);
    }
    showWorkspace(open);
    return true;
}

void CMainFrame::addExistingProjects() {
    if (workspace() == nullptr) {
        return;
    }
    wxFileDialog dialog(this, wxString::FromUTF8(text(32983)),
                        wxString::FromUTF8(context_.settings.getDefaultFolder()), wxEmptyString,
                        "Text Files (*.cpj)|*.cpj", wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
    if (dialog.ShowModal() != wxID_OK) {
        return;
    }
    wxArrayString chosen;
    dialog.GetPaths(chosen);
    std::vector<std::string> paths;
    for (const wxString& path : chosen) {
        paths.push_back(path.utf8_string());
    }
    addExistingProjects(paths);
}

void CMainFrame::runNewProjectDialog(bool addToWorkspace) {
    if (newProjectDialog_) {
        newProjectDialog_(*this, addToWorkspace && workspace() != nullptr);
    }
}

wxTextEntryBase* CMainFrame::getFocusedOutputEdit() const {
    return viewCommands_ != nullptr ? viewCommands_->getFocusedOutputEdit() : nullptr;
}

bool CMainFrame::closeAllDocuments() {
    if (quietClose_) {
        // Their changes were kept apart: the documents close without a question.
        for (DocumentHost::DocumentId id : context_.documents.documents()) {
            context_.documents.close(id);
        }
        return true;
    }
    std::vector<DocumentHost::DocumentId> modified;
    for (DocumentHost::DocumentId id : context_.documents.documents()) {
        if (context_.documents.isModified(id)) {
            modified.push_back(id);
        }
    }
    if (!context_.documents.saveModifiedWithDialog(modified)) {
        return false;
    }
    for (DocumentHost::DocumentId id : context_.documents.documents()) {
        context_.documents.close(id);
    }
    return true;
}

bool CMainFrame::openPath(const std::string& path) {
    if (PathOpenRules::isWorkspaceFile(path)) {
        return openWorkspaceFile(path);
    }
    const std::string file = PathOpenRules::documentPath(path, regularFileExists);
    if (!regularFileExists(file)) {
        context_.prompter.inform(notOpenedText(file, {}), PromptIcon::Error);
        return false;
    }
    if (PathOpenRules::isClassFile(file)) {
        return openClassFile(file) != 0;
    }
    const DocumentHost::DocumentId id = context_.documents.open(file, "", nullptr);
    if (id != 0) {
        TLOG_INFO(logcat::GuiConsistency, "document opened: " << file);
    }
    return id != 0;
}

void CMainFrame::openOutputLocation(const OutputLocation& location) {
    std::string path;
    AdmWorkspace* open = workspace();
    if (location.belowSourceRoot) {
        // A stack frame: the class's source in one of the projects, the active one first.
        std::vector<AdmProject*> projects;
        if (open != nullptr) {
            if (open->getActiveProject() != nullptr) {
                projects.push_back(open->getActiveProject());
            }
            for (const auto& project : open->getProjects()) {
                projects.push_back(project.get());
            }
        }
        for (AdmProject* project : projects) {
            for (const auto& root : project->getSourceRoots()) {
                const std::string candidate =
                    (std::filesystem::path(root->getPath()) / location.path).string();
                if (path.empty() && regularFileExists(candidate)) {
                    path = candidate;
                }
            }
        }
    } else if (std::filesystem::path(location.path).is_absolute()) {
        path = location.path;
    } else if (open != nullptr && open->getActiveProject() != nullptr) {
        // A tool ran in its project's folder.
        path = (std::filesystem::path(open->getActiveProject()->getProjectFolder()) / location.path).string();
    }
    if (path.empty() || !regularFileExists(path)) {
        return;
    }
    const DocumentHost::DocumentId id = context_.documents.open(path, "", nullptr);
    OpenEditor* editor = context_.documents.editor(id);
    if (editor == nullptr) {
        return;
    }
    // The line as it is now, moved by the lines typed or deleted since the command started.
    editor->gotoReportedLine(location.line - 1, location.commandStartMs);
    editor->activate();
}

DocumentHost::DocumentId CMainFrame::openClassFile(const std::string& path) {
    // The index the class's types resolve in: the active project's, else the shared one.
    AdmWorkspace* open = workspace();
    AdmProject* project = open != nullptr ? open->getActiveProject() : nullptr;
    PackageManager& index = project != nullptr ? project->getPackageManager() : PackageManager::shared();
    const std::string name = ClassFileStub::documentName(path);
    for (DocumentHost::DocumentId id : context_.documents.documents()) {
        if (context_.documents.title(id) == name) {
            activate(id);
            return id;
        }
    }
    std::string error;
    const std::optional<std::string> source = ClassFileStub::sourceOf(path, index, &error);
    if (!source) {
        context_.prompter.inform(error, PromptIcon::Error);
        return 0;
    }
    const DocumentHost::DocumentId id = context_.documents.openFromMemory(*source, name);
    auto* doc = dynamic_cast<EditorDoc*>(context_.documents.editor(id));
    if (doc == nullptr || doc->editorView() == nullptr) {
        return 0;
    }
    // Made from the class file: nothing typed there could be saved back into it.
    doc->editorView()->control().SetReadOnly(true);
    TLOG_INFO(logcat::GuiConsistency, "class file opened as source: " << path);
    return id;
}

void CMainFrame::receiveHandOver(const std::vector<std::string>& paths, std::size_t dropped) {
    if (IsIconized()) {
        Iconize(false);
    }
    Show();
    Raise();
    TLOG_INFO(logcat::GuiConsistency, "hand-over of " << paths.size() << " paths");
    for (const std::string& path : paths) {
        // A workspace handed over replaces the open one after its prompts; one that cannot be read
        // leaves it open.
        if (PathOpenRules::isWorkspaceFile(path)) {
            if (!workspaceFileReadable(PathOpenRules::workspaceFileFor(path))) {
                continue;
            }
            closeWorkspace();
        }
        openPath(path);
    }
    tellPathsNotOpened(dropped);
}

void CMainFrame::tellPathsNotOpened(std::size_t dropped) {
    if (dropped == 0) {
        return;
    }
    TLOG_WARNING(logcat::GuiConsistency,
                 dropped << " paths beyond the first " << StartupArguments::kMaxPaths << " not opened");
    context_.prompter.inform(
        formatResourceString(resources::IDS_PATHS_NOT_OPENED,
                             {std::to_string(dropped), std::to_string(StartupArguments::kMaxPaths)}),
        PromptIcon::Exclamation);
}

// ---- layout ----

void CMainFrame::saveDockingLayout() {
    std::string error;
    if (!layoutFile_.writeCurrent(layoutId_, panes_->capture(), &error)) {
        TLOG_WARNING(logcat::GuiConsistency, "layout not saved: " << error);
    }
}

void CMainFrame::loadDockingLayout(int id) {
    saveDockingLayout();
    if (const auto stored = layoutFile_.read(id)) {
        panes_->apply(*stored);
        layoutId_ = id;
    }
}

void CMainFrame::applyDefaultLayout(int id) {
    if (id != DockLayout::kNormal && id != DockLayout::kRun) {
        return;
    }
    wxWindowUpdateLocker noRedraw(this);
    panes_->apply(DockLayout::defaults(id));
}

void CMainFrame::setMaximizedEdit(bool on) {
    if (on == maximizedEdit_) {
        return;
    }
    if (on) {
        saveDockingLayout();
        panes_->hideAll();
    } else {
        panes_->apply(layoutFile_.readOrDefault(layoutId_));
    }
    maximizedEdit_ = on;
    context_.settings.isFullScreenMode = on;
}

// ---- EditorShell ----

void CMainFrame::setStatusText(EditorStatusPane pane, const std::string& value) {
    int field = kPositionField;
    switch (pane) {
    case EditorStatusPane::Position:
        field = kPositionField;
        break;
    case EditorStatusPane::Style:
        field = kStyleField;
        break;
    case EditorStatusPane::FoldLevel:
        field = kFoldLevelField;
        break;
    case EditorStatusPane::Overtype:
        field = kOverwriteField;
        break;
    case EditorStatusPane::Message:
        field = kMessageField;
        break;
    }
    // The views report from the editing control's update notice, which can come while a window
    // paints; the bar repaints at once on each change (GTK), and a repaint inside a paint crashes in
    // cairo. So the texts are shown after the event, the last one of each field only.
    pendingStatus_[field] =
        pane == EditorStatusPane::Message && value.empty() ? wxString("Ready") : wxString::FromUTF8(value);
    if (!statusFlushQueued_) {
        statusFlushQueued_ = true;
        CallAfter([this] { flushStatusTexts(); });
    }
}

void CMainFrame::flushStatusTexts() {
    statusFlushQueued_ = false;
    wxStatusBar* bar = GetStatusBar();
    std::map<int, wxString> pending;
    pending.swap(pendingStatus_);
    if (bar == nullptr || IsBeingDeleted())
        return;
    for (const auto& [field, text] : pending)
        if (bar->GetStatusText(field) != text)
            bar->SetStatusText(text, field);
}

void CMainFrame::startProgress(const std::string& value, int range) {
    GetStatusBar()->SetStatusText(wxString::FromUTF8(value), kMessageField);
    gauge_->SetRange(std::max(range, 1));
    gauge_->SetValue(0);
    placeGauge();
    gauge_->Show();
}

void CMainFrame::stepProgress(int position) {
    gauge_->SetValue(std::clamp(position, 0, gauge_->GetRange()));
}

void CMainFrame::endProgress() {
    gauge_->Hide();
    GetStatusBar()->SetStatusText("Ready", kMessageField);
}

void CMainFrame::setTabText(DocumentHost::DocumentId document, const std::string& value) {
    auto* doc = dynamic_cast<wxDocument*>(context_.documents.editor(document));
    if (doc != nullptr && doc->GetFirstView() != nullptr && doc->GetFirstView()->GetFrame() != nullptr) {
        doc->GetFirstView()->GetFrame()->SetLabel(wxString::FromUTF8(value));
    }
    // The tab's tip follows the document's path or origin.
    if (viewCommands_)
        viewCommands_->refreshTabTips();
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
    DlgGotoLine dialog(this, current, lineCount);
    if (dialog.ShowModal() != wxID_OK) {
        return std::nullopt;
    }
    return dialog.line();
}

wxAuiMDIChildFrame* CMainFrame::makeEditorFrame(wxDocument* document, wxView* view) {
    return viewCommands_ != nullptr ? viewCommands_->makeChildFrame(document, view) : nullptr;
}

// ---- events ----

void CMainFrame::onClose(wxCloseEvent& event) {
    if (closing_) {
        event.Veto();
        return;
    }
    closing_ = true;
    WindowPlacement& placement = context_.settings.startupWindowPlacement;
    placement.showCmd = IsMaximized() ? 3 : 1;
    if (!IsMaximized() && !IsIconized()) {
        const wxRect rect = GetRect();
        placement.normalPosition = WindowRect{rect.x, rect.y, rect.GetRight() + 1, rect.GetBottom() + 1};
    }
    // A cancel in either prompt keeps the program open, as it was.
    if (!closeWorkspace(!quietClose_) || !closeAllDocuments()) {
        closing_ = false;
        event.Veto();
        return;
    }
    if (viewCommands_ != nullptr) {
        viewCommands_->closePages();
    }
    if (!maximizedEdit_) {
        saveDockingLayout();
    }
    timer_.Stop();
    // Running tools, searches, copies and browser steps end now, while the panes they write to exist.
    WorkerRegistry& workers = WorkerRegistry::global();
    if (workers.runningCount() > 0 && !quietClose_) {
        // Asked to stop; the wait shows as it goes.
        workers.drain(0);
        DlgProgressBar progress(this);
        progress.setMessage(wxString::FromUTF8(text(34051)));
        progress.Show();
        progress.runReleaseSteps([&workers] { return !workers.waitUntilEmpty(200); });
    }
    workers.drain(kWorkerDrainMs);
    TLOG_INFO(logcat::GuiConsistency, "main frame closed");
    Destroy();
}

void CMainFrame::saveWorkspaceQuietly() {
    // The workspace and its projects are written as they are; the documents' own files are not.
    if (AdmWorkspace* open = workspace()) {
        if (!open->isUntitled() && open->isModified() && !open->save(false)) {
            TLOG_ERROR(logcat::GuiConsistency, "workspace not saved: " << open->getPath());
        }
        for (const auto& project : open->getProjects()) {
            if (project->isModified() && !project->save(false)) {
                TLOG_ERROR(logcat::GuiConsistency, "project not saved: " << project->getPath());
            }
        }
    }
}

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
    closing_ = false;
    Close(true);
}

void CMainFrame::offerRecoveredDocuments(RecoveryStore& store) {
    const std::vector<RecoveryOffer::Entry> offered = RecoveryOffer::of(store.read());
    if (offered.empty()) {
        store.clear();
        return;
    }
    const PromptAnswer answer =
        context_.prompter.ask(RecoveryOffer::question(offered), PromptButtons::YesNo, PromptIcon::Question);
    // Not answered: the program is ending again before the user could. The copies wait.
    if (CMessageBoxDialog::refusing())
        return;
    if (answer == PromptAnswer::Yes) {
        for (const RecoveryOffer::Entry& entry : offered) {
            reopenRecovered(entry);
        }
    }
    store.clear();
}

void CMainFrame::reopenRecovered(const RecoveryOffer::Entry& entry) {
    const RecoveryStore::Document& document = entry.document;
    DocumentHost::DocumentId id = 0;
    if (entry.state == RecoveryOffer::FileState::Unchanged ||
        entry.state == RecoveryOffer::FileState::Changed) {
        id = context_.documents.open(document.path, "", nullptr);
    } else if (fileCommands_ != nullptr) {
        const std::string extension = std::filesystem::path(document.title).extension().string();
        id = fileCommands_->newUntitledDocument(FileTemplateCatalog::kindFor(extension), extension);
        // A file deleted since keeps its name: Save writes it there again.
        if (id != 0 && entry.state == RecoveryOffer::FileState::Gone) {
            context_.documents.setPath(id, document.path);
        }
    }
    OpenEditor* editor = context_.documents.editor(id);
    if (editor == nullptr) {
        context_.prompter.inform(formatMessageString(text(33493), {document.path}), PromptIcon::Error);
        return;
    }
    // The kept text replaces the file's as one change, which Undo takes back.
    TextModel& shown = editor->document().text();
    shown.beginUndoGroup();
    shown.deleteRange(0, shown.length());
    shown.insertText(0, document.text);
    shown.endUndoGroup();
    // Its edits are edits of the file as it was then: a save asks before it writes over a change
    // another program made since.
    if (document.stamp && entry.state != RecoveryOffer::FileState::Gone) {
        editor->document().setRecordedStamp(*document.stamp);
    }
}

void CMainFrame::fillRecentMenu(wxMenu& opened, int firstId, int lastId, const RecentList& list, int max,
                                const std::string& emptyText) {
    // The list lies in a submenu of the menu that opened: the entries go into the first one's menu.
    wxMenuItem* first = DynamicMenus::clearAfterPlaceholder(opened, firstId, lastId);
    if (first == nullptr) {
        return;
    }
    wxMenu& menu = *first->GetMenu();
    const int count =
        std::min<int>(static_cast<int>(list.entries().size()), std::min(max, lastId - firstId + 1));
    if (count == 0) {
        first->SetItemLabel(wxString::FromUTF8(emptyText));
        return;
    }
    first->SetItemLabel(
        wxString::Format("&1 %s", wxString::FromUTF8(RecentList::menuText(list.entries()[0]))));
    for (int i = 1; i < count; ++i) {
        menu.Append(
            windowIdOfCommand(firstId + i),
            wxString::Format("&%d %s", i + 1, wxString::FromUTF8(RecentList::menuText(list.entries()[i]))));
    }
}

void CMainFrame::onMenuOpen(wxMenuEvent& event) {
    wxMenu* menu = event.GetMenu();
    if (menu != nullptr && menu->FindItem(windowIdOfCommand(cmd::kRecentWorkspaceFirst)) != nullptr) {
        fillRecentMenu(*menu, cmd::kRecentWorkspaceFirst, cmd::kRecentWorkspaceLast,
                       context_.recentWorkspaces, context_.settings.maxRecentWorkspace, text(33710));
    }
    if (menu != nullptr && menu->FindItem(windowIdOfCommand(cmd::kRecentFileFirst)) != nullptr) {
        fillRecentMenu(*menu, cmd::kRecentFileFirst, cmd::kRecentFileLast, context_.recentFiles,
                       context_.settings.maxRecentFile, text(36013));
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
    autoSave_->tick(open != nullptr && !open->isUntitled(), {[open] {
                                                                 open->save(false);
                                                                 open->saveWorkspaceInfo();
                                                             },
                                                             [this] { fileCommands_->saveAll(false); }});
    // Changes wait in the queue until a workspace with an active project is open.
    if (workspace() != nullptr && workspace()->getActiveProject() != nullptr) {
        symbolChanges_->applyOldest();
    }
    SymbolsDatabase::global().expireCacheEntries();
}

void CMainFrame::caretMoved(DocumentHost::DocumentId document, int line, int column) {
    if (outline_ != nullptr)
        outline_->followCaret(document, line, column);
}

void CMainFrame::pageReparsed(DocumentHost::DocumentId document) {
    if (outline_ != nullptr)
        outline_->pageReparsed(document);
}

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

void CMainFrame::showPendingProperties() {
    const DocumentHost::DocumentId document = propertiesOf_;
    propertiesOf_ = 0;
    if (document == 0)
        return;
    const std::vector<DocumentHost::DocumentId> open = context_.documents.documents();
    if (std::find(open.begin(), open.end(), document) == open.end())
        return;
    if (AdmFile* item = context_.documents.item(document))
        showProperties(item);
    else
        showProperties(context_.documents.path(document));
}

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

void CMainFrame::showBuildReport(const std::vector<std::string>& lines) {
    panes().showPane(pane::kOutputs);
    OutputSink& output = context_.tools.output();
    output.show(OutputPane::Build);
    for (const std::string& line : lines)
        output.append(OutputPane::Build, ">" + line + "\n", TextKind::Success);
}

void CMainFrame::showFolderOfSavedFile(AdmFolder& folder) {
    if (projectManager_ == nullptr)
        return;
    ProjectTreeBuilder& tree = projectManager_->builder();
    if (const TreePort::Node node = tree.ensureTreeItem(folder); node != TreePort::kNone)
        tree.expandNode(node);
}

void CMainFrame::refreshExternalFiles() {
    if (projectManager_ != nullptr && workspace() != nullptr)
        projectManager_->refreshExternalFiles();
}

void CMainFrame::onActivateApp(wxActivateEvent& event) {
    if (event.GetActive() && !closing_) {
        context_.documents.checkFilesChangedOutside();
    }
    event.Skip();
}

} // namespace talvor
