#pragma once

#include "editors/EditorPaneLinks.h"
#include "editors/EditorShell.h"
#include "editors/OwnSaveFilter.h"
#include "editors/wx/EditorFrameMaker.h"
#include "project/output/OutputLocation.h"
#include "shell/AutoSaveScheduler.h"
#include "shell/LayoutFile.h"
#include "shell/RecoveryStore.h"
#include "shell/SymbolChangeRouter.h"
#include "shell/wx/FrameLayouts.h"
#include "shell/wx/FrameStatusBar.h"
#include "shell/wx/FrameWorkspace.h"
#include "shell/wx/PathOpener.h"
#include "shell/wx/ShellContext.h"
#include "ui/UiState.h"
#include "ui/wx/CommandBars.h"

#include <wx/aui/aui.h>
#include <wx/docview.h>
#include <wx/timer.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class wxGauge;
class wxTextEntryBase;
class wxIdleEvent;
class wxMenuEvent;

// The main window: menus and toolbars from the command table, the tool panes in their docked groups
// around the editor tabs, the status bar with its ten fields, the docking layouts in
// "NormalLayout.xml", maximized edit, the open workspace and the order in which the window closes.
// The editors reach it as their EditorShell. Its parts of one job each are classes it owns: the
// status bar (FrameStatusBar), the layouts (FrameLayouts), the workspace (FrameWorkspace), what is
// opened from paths and hand-overs (PathOpener), the windows of its tabs (DocumentWindows), its own
// commands (MainFrameCommands) and each menu's command areas; its tool panes are made in
// CMainFramePanes.cpp.
namespace talvor {

class AdmBase;
class AdmWorkspace;
class BuildCommands;
class ProfileCommands;
class DynamicMenus;
class WizardCommands;
class FileCommands;
class PanAntView;
class PanBookmark;
class PaneGroups;
class PanOutlines;
class PanPackageFrame;
class PackagePaneChanges;
class PanProjectManager;
class PanProperties;
class ProjectPropertiesCommand;
class ProjectTreeCommands;
class SearchResultsView;
class BrowserPages;
class DocumentWindows;
class EditCommands;
class FindCommands;
class HelpCommands;
class OptionsCommand;
class TabCommands;
class ViewToggles;
class WindowMenu;
class OutlineSwitches;
class MainFrameCommands;

class CMainFrame : public wxDocParentFrameAny<wxAuiMDIParentFrame>,
                   public EditorShell,
                   public EditorPaneLinks,
                   public EditorFrameMaker {
public:
    // The status bar's fields, in order.
    using enum FrameStatusBar::Field;

    CMainFrame(wxDocManager* manager, ShellContext& context, LayoutFile layoutFile);
    ~CMainFrame() override;

    // Builds bars, panes and layout; false when a part cannot be made.
    bool create();

    // ---- workspace and documents ----
    // Opens a ".cws" (a ".cwi" opens its ".cws") or a ".cpj" in a new untitled workspace, after
    // closing the open one. False when the open one stays or the file does not open.
    bool openWorkspaceFile(const std::string& path) { return workspace_->open(path); }
    // Told when a part of the frame's making or of a workspace's opening ends ("panes", "workspace
    // open", "editor creation"): the start's log of where its time goes. Empty: nobody listens.
    void setStartPhase(std::function<void(const char*)> ended) { startPhase_ = std::move(ended); }
    // Called as each step of the close is done (logged with its name).
    void setEndStep(std::function<void(const char*)> done) { endStep_ = std::move(done); }
    // Closes the workspace with its prompts; false when the user cancelled.
    bool closeWorkspace() { return workspace_->close(true); }
    bool agreesToCloseWorkspace() { return workspace_->agreesToClose(); }
    // The program ends without questions (a signal, the display gone): the workspace and its
    // projects are written as they are; the documents' own files are not. Neither draws nor asks.
    void saveWorkspaceQuietly() { workspace_->saveQuietly(); }
    // The desktop session ends: the program ends as File > Exit does but asks nothing; the text of
    // every modified document was kept for the next start. The layout and settings are written.
    void endSession();
    // At start: the documents a program that ended without asking left in the store are offered back
    // with their text (those whose file now holds the same text are not); the store is emptied.
    void offerRecoveredDocuments(RecoveryStore& store) { opener_->offerRecoveredDocuments(store); }
    // Opens a path as a workspace or a document by its extension; false when nothing opened.
    bool openPath(const std::string& path) { return opener_->openPath(path); }
    // A place an output pane's line names: the file at the line, moved by the edits made since the
    // command started; a stack frame's source is looked for below the projects' source roots.
    void openOutputLocation(const OutputLocation& location) { opener_->openOutputLocation(location); }
    // A compiled class opens as the read-only source made of it; 0 when it could not be read.
    DocumentHost::DocumentId openClassFile(const std::string& path) { return opener_->openClassFile(path); }
    // A later start handed its paths over: come to the front, then open them in order; `dropped`
    // more were given than one hand-over takes.
    void receiveHandOver(const std::vector<std::string>& paths, std::size_t dropped = 0) {
        opener_->receiveHandOver(paths, dropped);
    }
    // Says how many paths given at once were left unopened beyond the limit; nothing for none.
    void tellPathsNotOpened(std::size_t dropped) { opener_->tellPathsNotOpened(dropped); }
    AdmWorkspace* workspace() const { return workspace_->workspace(); }
    // The chosen project files join the open workspace (the first of an empty one active); a file that
    // does not open, or a project whose name the workspace has, is left out and said. Answers how
    // many joined.
    int addExistingProjects(const std::vector<std::string>& paths) {
        return workspace_->addExistingProjects(paths);
    }
    // The same after the open dialog for project files.
    void addExistingProjects() { workspace_->addExistingProjects(); }
    // A project made here joins the open workspace, which the panes show again; an untitled workspace
    // holding only it stays unmodified. False (the project deleted) when there is no workspace or it
    // refuses the name, which it says.
    bool addProjectToWorkspace(std::unique_ptr<AdmProject>& project) {
        return workspace_->addProject(project);
    }
    // The new-project wizard, provided by its own work: `addToWorkspace` adds the new project to the
    // open workspace instead of making a workspace of its own.
    using NewProjectDialog = std::function<void(wxWindow& parent, bool addToWorkspace)>;
    void setNewProjectDialog(NewProjectDialog dialog) { newProjectDialog_ = std::move(dialog); }
    bool hasNewProjectDialog() const { return static_cast<bool>(newProjectDialog_); }
    // Runs the wizard (nothing without one); the project manager's New Project adds to the workspace.
    void runNewProjectDialog(bool addToWorkspace = true);
    // The editor options changed (a tab width moves columns): every source model is parsed afresh
    // (open documents' and the projects' source folders'), and the outline shows the active document
    // rebuilt.
    void refreshSourceViews();
    // The output pane's text that has the keyboard focus; null when none has.
    wxTextEntryBase* getFocusedOutputEdit() const;

    // ---- layout ----
    int layoutId() const { return layouts_->id(); }
    // Stores the current arrangement, then applies the stored arrangement of the id.
    void loadDockingLayout(int id) { layouts_->load(id); }
    // Writes both layouts (the current one as it is now) without applying the other.
    void saveDockingLayout() { layouts_->save(); }
    void applyDefaultLayout(int id) { layouts_->applyDefault(id); }
    bool isMaximizedEdit() const { return layouts_->isMaximizedEdit(); }
    void setMaximizedEdit(bool on) { layouts_->setMaximizedEdit(on); }
    PaneGroups& panes() { return *panes_; }
    // The outline pane and the package pane; both SymbolChangeTargets. The panes hidden at start
    // are made when first shown; asking for one here makes it.
    PanOutlines* outline();
    PanPackageFrame* packagePane();
    wxGauge* progress() const { return statusBar_->gauge(); }
    FrameStatusBar& statusBar() { return *statusBar_; }
    SearchResultsView* searchResults();
    const UiState& uiState();
    bool isClosing() const { return closing_; }
    PanProjectManager* projectManager() const { return projectManager_; }
    // The project tree's context menus and their commands.
    ProjectTreeCommands* projectCommands() const { return projectCommands_.get(); }
    PanProperties* properties();
    // What the properties pane shows: the item's rows (none for null), or the document's by its path.
    // A pane not made yet shows it once made.
    void showProperties(AdmBase* item);
    void showProperties(const std::string& documentPath);
    PanBookmark* bookmarks();
    PanAntView* antView();

    // ---- options ----
    // The docking style and the editor tabs' close buttons as the settings hold them, set directly.
    void applyFrameOptions();

    // ---- the command areas and the timer's duties ----
    FileCommands& fileCommands() { return *fileCommands_; }
    BuildCommands& buildCommands() { return *buildCommands_; }
    DynamicMenus& dynamicMenus() { return *dynamicMenus_; }
    WizardCommands& wizardCommands() { return *wizardCommands_; }
    ProfileCommands& profileCommands() { return *profileCommands_; }
    // The outline and class views take the symbol changes of the file they show from here.
    SymbolChangeRouter& symbolChanges() { return *symbolChanges_; }

    // ---- EditorShell ----
    void setStatusText(EditorStatusPane pane, const std::string& text) override;
    void flushStatusTexts();
    void startProgress(const std::string& text, int range) override;
    void stepProgress(int position) override;
    void endProgress(const std::string& finalText) override;
    void setTabText(DocumentHost::DocumentId document, const std::string& text) override;
    void activate(DocumentHost::DocumentId document) override;
    void runFrameCommand(int commandId) override;
    UserPrompter& prompter() override;
    std::optional<int> askLineNumber(int current, int lineCount, const std::string& prompt) override;

    // ---- what the editors tell the panes (the frame forwards to the pane that shows it) ----
    void caretMoved(DocumentHost::DocumentId document, int line, int column) override;
    void pageReparsed(DocumentHost::DocumentId document) override;
    void showItemProperties(AdmFile* item) override;
    void showDocumentProperties(DocumentHost::DocumentId document) override;
    void addBookmark(const std::string& path, int line) override;
    void deleteBookmarkAt(const std::string& path, int line) override;
    void updateBookmarkRow(const Bookmark& bookmark) override;
    void removeBookmarkRow(const Bookmark& bookmark) override;
    void refreshExternalFiles() override;
    void showBuildReport(const std::vector<std::string>& lines) override;
    void showFolderOfSavedFile(AdmFolder& folder) override;

    // ---- editor windows, view and window commands ----
    wxAuiMDIChildFrame* makeEditorFrame(wxDocument* document, wxView* view) override;
    // The windows of the tabs, with the navigation history across them.
    DocumentWindows& documentWindows() { return *documentWindows_; }
    EditCommands& editCommands() { return *editCommands_; }
    TabCommands& tabCommands() { return *tabCommands_; }
    WindowMenu& windowMenu() { return *windowMenu_; }
    FindCommands& findCommands() { return *findCommands_; }
    // The start page and the web pages.
    BrowserPages& browserPages() { return *browserPages_; }
    OptionsCommand& optionsCommand() { return *optionsCommand_; }

private:
    void createPanes();
    // The makers of the panes made when first shown.
    wxWindow* makeOutline(wxWindow& parent);
    wxWindow* makePackagePane(wxWindow& parent);
    wxWindow* makeProperties(wxWindow& parent);
    wxWindow* makeAntView(wxWindow& parent);
    wxWindow* makeSearchResults(wxWindow& parent);
    wxWindow* makeBookmarks(wxWindow& parent);
    // `pane`, made first when its pane `id` was never shown.
    template <class Pane>
    Pane* madePane(Pane* const& pane, int id);
    void applySymbolChanges();
    void createBars();
    void addCommandAreas();
    // Tells the start-phase listener, if any, that the phase `name` has ended.
    void endStartPhase(const char* name);
    // The panes and the title show the workspace (null: none).
    void showWorkspace(AdmWorkspace* workspace);

    // The frame's title: the active window's document and the program.
    void updateTitle();
    // Another window came to the front (or the last went): title, properties and status fields.
    void activeDocumentChanged(DocumentHost::DocumentId active);
    void showPendingProperties();
    void onIdle(wxIdleEvent& event);
    void onClose(wxCloseEvent& event);
    // Settings whose write failed are written again, asking while they cannot be; false when the
    // user went back.
    bool settingsKept();
    // One step of the close done: logged, and the end is told it moves on.
    void endStepDone(const char* name);
    void onMenuOpen(wxMenuEvent& event);
    void onTimer(wxTimerEvent& event);
    void onActivateApp(wxActivateEvent& event);
    // The folder watcher saw another program change or delete a file: its open document compares
    // its file as on activation, once the model has taken the change.
    void fileChangedOnDisk(const platform::FolderChange& change);

    ShellContext& context_;
    wxAuiManager manager_;
    CommandBars bars_;
    UiState state_;
    std::unique_ptr<PaneGroups> panes_;
    std::unique_ptr<DocumentWindows> documentWindows_;
    std::unique_ptr<EditCommands> editCommands_;
    std::unique_ptr<TabCommands> tabCommands_;
    std::unique_ptr<WindowMenu> windowMenu_;
    std::unique_ptr<FindCommands> findCommands_;
    std::unique_ptr<BrowserPages> browserPages_;
    std::unique_ptr<ViewToggles> viewToggles_;
    std::unique_ptr<OptionsCommand> optionsCommand_;
    std::unique_ptr<HelpCommands> helpCommands_;
    PanProjectManager* projectManager_ = nullptr;
    PanProperties* properties_ = nullptr;
    // What the properties pane shows, kept for a pane not made yet: an item (null: nothing), or a
    // document by its path when the path is not empty.
    AdmBase* propertiesItem_ = nullptr;
    std::string propertiesPath_;
    PanBookmark* bookmarks_ = nullptr;
    PanAntView* antView_ = nullptr;
    SearchResultsView* searchResults_ = nullptr;
    NewProjectDialog newProjectDialog_;
    PanOutlines* outline_ = nullptr;
    PanPackageFrame* packagePane_ = nullptr;
    wxTimer timer_;
    std::unique_ptr<FrameStatusBar> statusBar_;
    std::unique_ptr<FrameLayouts> layouts_;
    std::unique_ptr<FrameWorkspace> workspace_;
    std::unique_ptr<PathOpener> opener_;
    bool closing_ = false;
    // The session ends: the close asks nothing.
    bool quietClose_ = false;
    // The document whose window was in front at the last idle time (0: none).
    DocumentHost::DocumentId shownActive_ = 0;
    std::function<void(const char*)> startPhase_;
    std::function<void(const char*)> endStep_;
    // The document whose rows the properties pane shows on the next idle call; 0: none asked.
    DocumentHost::DocumentId propertiesOf_ = 0;
    const wxWindow* shownChild_ = nullptr; // compared only, never used
    DeltaQueue deltaQueue_;
    std::unique_ptr<SymbolChangeRouter> symbolChanges_;
    std::unique_ptr<PackagePaneChanges> packageChanges_;
    std::unique_ptr<AutoSaveScheduler> autoSave_;
    std::unique_ptr<MainFrameCommands> frameCommands_;
    std::unique_ptr<FileCommands> fileCommands_;
    std::unique_ptr<BuildCommands> buildCommands_;
    std::unique_ptr<DynamicMenus> dynamicMenus_;
    std::unique_ptr<ProjectTreeCommands> projectCommands_;
    std::unique_ptr<WizardCommands> wizardCommands_;
    std::unique_ptr<OutlineSwitches> outlineSwitches_;
    std::unique_ptr<OwnSaveFilter> ownSaves_;
    // Paths the watcher reported changed, waiting for their documents' check.
    std::vector<std::string> changedOnDisk_;
    std::unique_ptr<ProfileCommands> profileCommands_;
    std::unique_ptr<ProjectPropertiesCommand> projectProperties_;
};

} // namespace talvor
