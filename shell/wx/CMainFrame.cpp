#include "shell/wx/CMainFrame.h"

#include "core/LogLine.h"
#include "core/Version.h"
#include "editing/wx/EditorControl.h"
#include "editing/wx/EditorViewBase.h"
#include "project/files/ProjectFileOpen.h"
#include "project/model/AdmProject.h"
#include "project/model/ProjectModelRoot.h"
#include "project/model/ProjectServices.h"
#include "project/model/UserPrompter.h"
#include "project/settings/CGlobalSetting.h"
#include "project/workspace/AdmWorkspace.h"
#include "shell/PathOpenRules.h"
#include "shell/wx/FrameDocuments.h"
#include "shell/wx/MainMenus.h"
#include "shell/wx/PaneGroups.h"
#include "shell/wx/PlaceholderPane.h"
#include "shell/wx/SourceChildFrame.h"
#include "symbols/SymbolsDatabase.h"

#include <wx/aui/auibar.h>
#include <wx/filedlg.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/wupdlock.h>

#include <filesystem>

namespace talvor {

namespace {

constexpr int kTimerId = 99000;
constexpr int kTimerPeriodMs = 5000;

struct PaneTitle {
    int id;
    const char* title;
};
// The panes in the order they are made.
constexpr PaneTitle kPaneTitles[] = {
    {pane::kProjectManager, "Project Manager"},
    {pane::kOutline, "Outline"},
    {pane::kPackageView, "Package View"},
    {pane::kProperties, "Properties"},
    {pane::kSearch, "Search"},
    {pane::kBookmarks, "Bookmarks"},
    {pane::kAntView, "Ant View"},
    {pane::kOutputs, "Outputs"},
};

bool fileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

CMainFrame::CMainFrame(wxDocManager* manager, ShellContext& context, LayoutFile layoutFile)
    : wxDocParentFrameAny<wxAuiMDIParentFrame>(manager, nullptr, wxID_ANY, kProductName, wxDefaultPosition,
                                               wxSize(1000, 760)),
      context_(context), layoutFile_(std::move(layoutFile)), timer_(this, kTimerId) {
    // Our close runs first and decides; the base classes' own close handlers are not reached.
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::onClose, this);
}

CMainFrame::~CMainFrame() {
    timer_.Stop();
    manager_.UnInit();
}

bool CMainFrame::create() {
    manager_.SetManagedWindow(this);
    panes_ = std::make_unique<PaneGroups>(*this, manager_);
    documents_ = std::make_unique<FrameDocuments>(*this, context_.settings, context_.services.prompter);
    documents_->onOpened = [this](const std::string& path) { context_.recentFiles.add(path); };
    context_.services.documents = documents_.get();

    createPanes();
    createStatusBar();
    if (GetStatusBar() == nullptr || GetStatusBar()->GetFieldsCount() != kStatusFieldCount) {
        return false;
    }
    createBars();
    if (GetMenuBar() == nullptr) {
        return false;
    }
    manager_.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("documents").CenterPane().PaneBorder(false));
    const DockLayout layout = layoutFile_.readOrDefault(DockLayout::kNormal);
    panes_->apply(layout);
    TLOG_INFO(logcat::GuiConsistency, "main frame: " << DockLayout::paneIds().size() << " panes in "
                                                     << layout.groups().size() << " groups, "
                                                     << GetStatusBar()->GetFieldsCount() << " status fields");
    bindCommands();
    timer_.Start(kTimerPeriodMs);
    return true;
}

void CMainFrame::createPanes() {
    for (const PaneTitle& p : kPaneTitles) {
        panes_->addPane(p.id, new PlaceholderPane(this, p.title), p.title);
    }
}

void CMainFrame::createStatusBar() {
    wxStatusBar* bar = CreateStatusBar(kStatusFieldCount);
    const auto width = [bar](const char* text) { return bar->GetTextExtent(text).x + 16; };
    const int widths[kStatusFieldCount] = {-1,
                                           width("Connected to: 255.255.255.255:99999 (Suspended)"),
                                           width("Progress Bar ---------"),
                                           width("9999"),
                                           width("9999"),
                                           width("Line: 999, Col: 999, Character: 999"),
                                           width("OVR"),
                                           width("CAP"),
                                           width("NUM"),
                                           width("SCRL")};
    bar->SetStatusWidths(kStatusFieldCount, widths);
    bar->SetStatusText("Ready", kMessageField);
    bar->SetStatusText("Connected to: -", kConnectionField);
    gauge_ = new wxGauge(bar, wxID_ANY, 100);
    gauge_->Hide();
    bar->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        placeGauge();
        event.Skip();
    });
    placeGauge();
}

void CMainFrame::placeGauge() {
    wxRect rect;
    if (gauge_ != nullptr && GetStatusBar()->GetFieldRect(kProgressField, rect)) {
        gauge_->SetSize(rect);
    }
}

void CMainFrame::createBars() {
    // Our Window menu is our own; the MDI frame would otherwise add (and at the end remove) one.
    SetWindowMenu(nullptr);
    SetMenuBar(MainMenus::createMenuBar());
    manager_.AddPane(
        MainMenus::createFileToolbar(this),
        wxAuiPaneInfo().Name("toolbarFile").Caption("File").ToolbarPane().Top().Row(0).Position(0));
    manager_.AddPane(
        MainMenus::createDebugToolbar(this),
        wxAuiPaneInfo().Name("toolbarDebug").Caption("Debug").ToolbarPane().Top().Row(0).Position(1));
    manager_.AddPane(
        MainMenus::createBuildToolbar(this),
        wxAuiPaneInfo().Name("toolbarBuild").Caption("Build").ToolbarPane().Top().Row(0).Position(2));
}

void CMainFrame::bindCommands() {
    Bind(wxEVT_MENU, &CMainFrame::onCommand, this);
    Bind(wxEVT_UPDATE_UI, &CMainFrame::onUpdateUi, this);
    Bind(wxEVT_MENU_OPEN, &CMainFrame::onMenuOpen, this);
    Bind(wxEVT_TIMER, &CMainFrame::onTimer, this, kTimerId);
    manager_.Bind(wxEVT_AUI_PANE_CLOSE, &CMainFrame::onPaneClose, this);
}

// ---- workspace and documents ----

bool CMainFrame::openWorkspaceFile(const std::string& requested) {
    const std::string path = PathOpenRules::workspaceFileFor(requested);
    if (maximizedEdit_) {
        setMaximizedEdit(false);
    }
    if (!closeWorkspace()) {
        return false;
    }
    auto workspace = std::make_unique<AdmWorkspace>(context_.services);
    if (PathOpenRules::isProjectFile(path)) {
        std::unique_ptr<AdmProject> project = openProjectFile(path, context_.services);
        if (project == nullptr || !workspace->addProject(project, true)) {
            context_.services.prompter.inform("Error: cannot open the project " + path, PromptIcon::Error);
            return false;
        }
    } else {
        workspace->setFullPath(path);
        if (!fileExists(path) || !workspace->load()) {
            context_.services.prompter.inform("Error: cannot open the workspace " + path, PromptIcon::Error);
            return false;
        }
    }
    AdmWorkspace* opened = workspace.get();
    context_.model.setWorkspace(std::move(workspace));
    SetTitle(wxString::FromUTF8(opened->getName() + " - " + kProductName));
    TLOG_INFO(logcat::GuiConsistency, "workspace opened: " << path);
    if (!opened->isUntitled()) {
        opened->loadWorkspaceInfo();
        context_.recentWorkspaces.add(path);
    }
    return true;
}

bool CMainFrame::closeWorkspace() {
    auto* workspace = dynamic_cast<AdmWorkspace*>(context_.model.workspace());
    if (workspace == nullptr) {
        return true;
    }
    if (!workspace->closeWithPrompts()) {
        return false;
    }
    if (!workspace->isUntitled()) {
        context_.recentWorkspaces.add(workspace->getPath());
    }
    // The prompts settled every document; the workspace's tabs go with it.
    for (DocumentHost::DocumentId id : documents_->documents()) {
        documents_->setModified(id, false);
        documents_->close(id);
    }
    context_.model.setWorkspace(nullptr);
    SetTitle(kProductName);
    return true;
}

bool CMainFrame::openPath(const std::string& path) {
    if (PathOpenRules::isWorkspaceFile(path)) {
        return openWorkspaceFile(path);
    }
    const std::string file = PathOpenRules::documentPath(path, fileExists);
    if (!fileExists(file)) {
        context_.services.prompter.inform("Error: " + file + " not found.", PromptIcon::Error);
        return false;
    }
    return documents_->open(file, "", nullptr) != 0;
}

void CMainFrame::receiveHandOver(const std::vector<std::string>& paths) {
    if (IsIconized()) {
        Iconize(false);
    }
    Show();
    Raise();
    TLOG_INFO(logcat::GuiConsistency, "hand-over of " << paths.size() << " paths");
    for (const std::string& path : paths) {
        openPath(path);
    }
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
    if (!closeWorkspace()) {
        closing_ = false;
        event.Veto();
        return;
    }
    // Files outside a workspace ask one by one; a cancel keeps the program open.
    for (DocumentHost::DocumentId id : documents_->documents()) {
        SourceChildFrame* child = documents_->child(id);
        if (child != nullptr && !child->Close(false)) {
            closing_ = false;
            event.Veto();
            return;
        }
    }
    if (!maximizedEdit_) {
        saveDockingLayout();
    }
    timer_.Stop();
    context_.services.documents = nullptr;
    TLOG_INFO(logcat::GuiConsistency, "main frame closed");
    Destroy();
}

void CMainFrame::fillRecentMenu(wxMenu& menu, int firstId, int lastId, const RecentList& list, int max,
                                const char* emptyText) {
    for (int id = firstId; id <= lastId; ++id) {
        if (menu.FindItem(id) != nullptr) {
            menu.Destroy(id);
        }
    }
    const int count =
        std::min<int>(static_cast<int>(list.entries().size()), std::min(max, lastId - firstId + 1));
    if (count == 0) {
        menu.Append(firstId, emptyText)->Enable(false);
        return;
    }
    for (int i = 0; i < count; ++i) {
        menu.Append(
            firstId + i,
            wxString::Format("&%d %s", i + 1, wxString::FromUTF8(RecentList::menuText(list.entries()[i]))));
    }
}

void CMainFrame::onMenuOpen(wxMenuEvent& event) {
    wxMenu* menu = event.GetMenu();
    if (menu != nullptr && menu->FindItem(windowId(cmd::kRecentWorkspaceFirst)) != nullptr) {
        fillRecentMenu(*menu, windowId(cmd::kRecentWorkspaceFirst), windowId(cmd::kRecentWorkspaceLast),
                       context_.recentWorkspaces, context_.settings.maxRecentWorkspace, "Recent Project");
    }
    if (menu != nullptr && menu->FindItem(windowId(cmd::kRecentFileFirst)) != nullptr) {
        fillRecentMenu(*menu, windowId(cmd::kRecentFileFirst), windowId(cmd::kRecentFileLast),
                       context_.recentFiles, context_.settings.maxRecentFile, "Recent File");
    }
    event.Skip();
}

void CMainFrame::onUpdateUi(wxUpdateUIEvent& event) {
    const int id = event.GetId();
    if (id == windowId(cmd::kMaximizedEdit)) {
        event.Check(maximizedEdit_);
        return;
    }
    const bool workspaceOpen = context_.model.workspace() != nullptr;
    const bool documentOpen = documents_->count() != 0;
    if (id == windowId(cmd::kSaveWorkspace) || id == windowId(cmd::kCloseWorkspace)) {
        event.Enable(workspaceOpen);
    } else if (id == windowId(cmd::kSave) || id == windowId(cmd::kClose) || id == wxID_UNDO ||
               id == wxID_REDO || id == wxID_CUT || id == wxID_COPY || id == wxID_PASTE ||
               id == wxID_SELECTALL || id == windowId(cmd::kSaveAll)) {
        event.Enable(documentOpen);
    } else if ((id >= cmd::kRecentWorkspaceFirst && id <= cmd::kRecentWorkspaceLast) ||
               (id >= windowId(cmd::kRecentFileFirst) && id <= windowId(cmd::kRecentFileLast))) {
        event.Skip();
    } else if (id >= windowId(32768) && id < windowId(41000)) {
        event.Enable(MainMenus::isBuilt(id));
    } else {
        event.Skip();
    }
}

void CMainFrame::onCommand(wxCommandEvent& event) {
    const int id = event.GetId();
    auto* child = dynamic_cast<SourceChildFrame*>(GetActiveChild());
    if (id >= windowId(cmd::kRecentWorkspaceFirst) && id <= windowId(cmd::kRecentWorkspaceLast)) {
        const auto index = static_cast<std::size_t>(id - windowId(cmd::kRecentWorkspaceFirst));
        if (index < context_.recentWorkspaces.entries().size()) {
            const std::string path = context_.recentWorkspaces.entries()[index];
            if (closeWorkspace()) {
                openWorkspaceFile(path);
            }
        }
        return;
    }
    if (id >= windowId(cmd::kRecentFileFirst) && id <= windowId(cmd::kRecentFileLast)) {
        const auto index = static_cast<std::size_t>(id - windowId(cmd::kRecentFileFirst));
        if (index < context_.recentFiles.entries().size()) {
            const std::string path = context_.recentFiles.entries()[index];
            if (!openPath(path)) {
                context_.recentFiles.remove(path);
            }
        }
        return;
    }
    switch (id) {
    case windowId(cmd::kOpen): {
        wxFileDialog dialog(
            this, "Open", wxEmptyString, wxEmptyString,
            "Java Files (*.java)|*.java|Workspaces (*.cws)|*.cws|Projects (*.cpj)|*.cpj|All Files|*",
            wxFD_OPEN | wxFD_FILE_MUST_EXIST | wxFD_MULTIPLE);
        if (dialog.ShowModal() == wxID_OK) {
            wxArrayString paths;
            dialog.GetPaths(paths);
            for (const wxString& path : paths) {
                openPath(path.utf8_string());
            }
        }
        return;
    }
    case windowId(cmd::kOpenWorkspace): {
        wxFileDialog dialog(this, "Open Workspace", wxEmptyString, wxEmptyString,
                            "Workspaces (*.cws)|*.cws|Projects (*.cpj)|*.cpj",
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (dialog.ShowModal() == wxID_OK) {
            openWorkspaceFile(dialog.GetPath().utf8_string());
        }
        return;
    }
    case windowId(cmd::kSaveWorkspace):
        if (auto* workspace = dynamic_cast<AdmWorkspace*>(context_.model.workspace())) {
            workspace->save(false);
        }
        return;
    case windowId(cmd::kCloseWorkspace):
        closeWorkspace();
        return;
    case windowId(cmd::kClose):
        if (child != nullptr) {
            child->Close();
        }
        return;
    case windowId(cmd::kSave):
        if (child != nullptr) {
            std::string error;
            if (!child->save(&error)) {
                context_.services.prompter.inform(error, PromptIcon::Error);
            }
        }
        return;
    case windowId(cmd::kSaveAll):
        documents_->saveAll();
        return;
    case windowId(cmd::kExit):
        Close();
        return;
    case windowId(cmd::kMaximizedEdit):
        setMaximizedEdit(!maximizedEdit_);
        return;
    case windowId(cmd::kRestoreDefaultLayout):
        applyDefaultLayout(layoutId_);
        return;
    default:
        break;
    }
    if (child != nullptr) {
        EditorControl& control = child->view().control();
        switch (id) {
        case wxID_UNDO:
            control.Undo();
            return;
        case wxID_REDO:
            control.Redo();
            return;
        case wxID_CUT:
            control.Cut();
            return;
        case wxID_COPY:
            control.Copy();
            return;
        case wxID_PASTE:
            control.Paste();
            return;
        case wxID_SELECTALL:
            control.SelectAll();
            return;
        default:
            break;
        }
    }
    event.Skip();
}

void CMainFrame::onPaneClose(wxAuiManagerEvent& event) {
    // A closed group is hidden, with its tabs kept for the next time it is shown.
    event.Skip();
}

void CMainFrame::onTimer(wxTimerEvent&) {
    SymbolsDatabase::global().expireCacheEntries();
}

} // namespace talvor
