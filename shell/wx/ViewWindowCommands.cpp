/*
 * Ties the shell's edit, find, view, tab, window, start page and help commands to the main frame.
 * addCommands registers each action, often with a state query, while the constructor binds the
 * notebook and menu events that the destructor unbinds. Edit commands ask editFocus afresh which
 * target has the keys. The Window menu and its slots share the order given by windows(). Start
 * page links come back through runStartPageCommand, which mostly passes them on to the same
 * command registry or to the frame.
 */
#include "shell/wx/ViewWindowCommands.h"

#include "core/LogLine.h"
#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "dialogs/SearchDialogRules.h"
#include "dialogs/wx/DlgFindBase.h"
#include "dialogs/wx/DlgOptions.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/GenericEditorView.h"
#include "editors/wx/JavaEditorView.h"
#include "panes/ProjectMenuBuilder.h"
#include "panes/wx/PanProjectManager.h"
#include "panes/wx/ProjectManagerTreeCtrl.h"
#include "panes/wx/ProjectTreeCommands.h"
#include "platform/SafeFileWrite.h"
#include "platform/UserFolders.h"
#include "project/model/AdmCompiler.h"
#include "project/model/AdmFile.h"
#include "project/model/ProjectModelRoot.h"
#include "project/model/ProjectServices.h"
#include "project/settings/CGlobalSetting.h"
#include "project/workspace/PlatformDesktopIntegration.h"
#include "project/wx/SearchResultsView.h"
#include "resources/CommandId.h"
#include "resources/StringTable.h"
#include "shell/WindowMenuSlots.h"
#include "shell/wx/BrowserDocTemplate.h"
#include "shell/wx/CBrowserFrm.h"
#include "shell/wx/CChildFrame.h"
#include "shell/wx/CMainFrame.h"
#include "shell/wx/PaneGroups.h"
#include "shell/wx/StartPageFrame.h"
#include "ui/CommandIds.h"
#include "ui/DataFolder.h"
#include "ui/wx/ClipboardWatch.h"
#include "ui/wx/CommandBars.h"
#include "ui/wx/FocusedTextBox.h"
#include "ui/wx/HelpOpener.h"
#include "ui/wx/TabClickFocus.h"
#include "ui/wx/TabStripKeys.h"

#include <wx/aui/auibook.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>

namespace talvor {

namespace {

namespace cmd {
constexpr unsigned kCopy = resources::kCmdCopy;
constexpr unsigned kPaste = resources::kCmdPaste;
constexpr unsigned kCut = resources::kCmdCut;
constexpr unsigned kDelete = resources::kCmdDelete;
constexpr unsigned kSelectAll = resources::kCmdSelectAll;
constexpr unsigned kTabSelect = resources::kCmdTabSelect;
constexpr unsigned kTabClose = resources::kCmdTabClose;
constexpr unsigned kTabCloseAll = resources::kCmdTabCloseAll;
constexpr unsigned kTabCloseOthers = resources::kCmdCloseAllButThis;
constexpr unsigned kTabSave = resources::kCmdTabSave;
constexpr unsigned kHelpContents = resources::kCmdHelpContents;
constexpr unsigned kJdkReference = resources::kCmdJdkReference;
constexpr unsigned kReportBug = resources::kCmdReportBug;
constexpr unsigned kSupportCenter = resources::kCmdSupportCenter;
constexpr unsigned kFeedback = resources::kCmdFeedback;
} // namespace cmd

// addCommands turns each row into a toggle command whose check mark follows isShown.
constexpr std::pair<unsigned, int> kPaneToggles[] = {
    {resources::kCmdProjectManagerPane, pane::kProjectManager},
    {resources::kCmdOutlinePane, pane::kOutline},
    {resources::kCmdPackageViewPane, pane::kPackageView},
    {resources::kCmdAntViewPane, pane::kAntView},
    {resources::kCmdOutputsPane, pane::kOutputs},
    {resources::kCmdSearchPane, pane::kSearch},
    {resources::kCmdBookmarksPane, pane::kBookmarks},
    {resources::kCmdPropertiesPane, pane::kProperties},
};

// A window counts as within itself, and a null window is within nothing. The walk up the parents
// is needed because the focus often rests on a control nested deep inside a pane or tab.
bool isWithin(wxWindow* window, wxWindow* ancestor) {
    for (wxWindow* w = window; w != nullptr; w = w->GetParent())
        if (w == ancestor)
            return true;
    return false;
}

// Null for a null view and also for a view whose document is of another kind, so callers need one
// test for both.
EditorDoc* editorDocOf(wxView* view) {
    return view != nullptr ? dynamic_cast<EditorDoc*>(view->GetDocument()) : nullptr;
}

} // namespace

// The focused editor view's control.
class ViewWindowCommands::EditorTarget : public EditTarget {
public:
    // Borrowed, and set by editFocus each time before this target is handed out. runEdit and
    // canEdit use it without a null check, so reach them only through the EditFocus that editFocus
    // returns.
    wxStyledTextCtrl* control = nullptr;
    void runEdit(EditCommand command) override {
        switch (command) {
        case EditCommand::Copy:
            control->Copy();
            break;
        case EditCommand::Cut:
            control->Cut();
            break;
        case EditCommand::Paste:
            control->Paste();
            break;
        case EditCommand::Delete:
            // The control's Clear removes the selection, or the character after the caret when
            // nothing is selected; it does not empty the document.
            control->Clear();
            break;
        case EditCommand::SelectAll:
            control->SelectAll();
            break;
        }
    }
    bool canEdit(EditCommand command) const override {
        const bool selection = control->GetSelectionStart() != control->GetSelectionEnd();
        switch (command) {
        case EditCommand::Copy:
            return selection;
        case EditCommand::Cut:
            return selection && !control->GetReadOnly();
        // In a ten-character text, a caret at 10 gives false, as nothing follows it, while a
        // selection from 8 to 10 starts at 8 and gives true.
        case EditCommand::Delete:
            // Without a selection Delete takes the character after the caret.
            return !control->GetReadOnly() && control->GetLength() > 0 &&
                   control->GetSelectionStart() != control->GetLength();
        case EditCommand::Paste:
            return !control->GetReadOnly() && ClipboardWatch::hasText();
        case EditCommand::SelectAll:
            return true;
        }
        return false;
    }
};

// A text box other than an editor view: an output pane's text, a tree's label editor, a field.
class ViewWindowCommands::TextBoxTarget : public EditTarget {
public:
    // Borrowed like the editor target's control: editFocus points it at the focused box on each
    // call, and it is null before that.
    wxTextEntryBase* text = nullptr;
    void runEdit(EditCommand command) override {
        switch (command) {
        case EditCommand::Copy:
            text->Copy();
            break;
        case EditCommand::Cut:
            text->Cut();
            break;
        case EditCommand::Paste:
            text->Paste();
            break;
        case EditCommand::Delete:
            // Removes the selection without touching the clipboard. Unlike in an editor, nothing
            // happens without a selection, so Delete shares the enabling rule of Cut.
            text->RemoveSelection();
            break;
        case EditCommand::SelectAll:
            text->SetSelection(0, text->GetLastPosition());
            break;
        }
    }
    bool canEdit(EditCommand command) const override {
        switch (command) {
        case EditCommand::Copy:
            return text->CanCopy();
        case EditCommand::Cut:
        case EditCommand::Delete:
            return text->CanCut();
        case EditCommand::Paste:
            // The box's own answer asks the clipboard's owner on every idle call (a round trip
            // that took up to 230 ms while a build wrote to the focused output pane).
            return text->IsEditable() && ClipboardWatch::hasText();
        case EditCommand::SelectAll:
            return true;
        }
        return false;
    }
};

// The project tree: Copy and Paste through its clipboard of items, Cut and Delete as the pane's own
// commands, each enabled by the pane's rule.
class ViewWindowCommands::TreeTarget : public TreeClipboardTarget {
public:
    TreeTarget(CMainFrame& frame, PanProjectManager& pane) : frame_(frame), pane_(pane) {}
    // A copy clears the cut flag itself: the clipboard no longer holds the cut items.
    void copyToClipboard() override { pane_.copyToClipboard(false); }
    void clearCutFlag() override {}
    void pasteFromClipboard() override { pane_.pasteFromClipboard(); }
    // This id goes to the project tree's own commands, not to the command registry. Sending it
    // through the registry's edit command would lead back to editFocus and this target.
    void cutSelection() override { run(kCmdCut); }
    void deleteSelection() override { run(kCmdDelete); }
    bool canEdit(EditCommand command) const override {
        // Asked for on each call and may be null; every edit is then disabled, Select All
        // included.
        ProjectTreeCommands* commands = frame_.projectCommands();
        if (commands == nullptr)
            return false;
        switch (command) {
        case EditCommand::Copy:
            return commands->state(kCmdCopy).enabled;
        case EditCommand::Cut:
            return commands->state(kCmdCut).enabled;
        case EditCommand::Paste:
            return commands->state(kCmdPaste).enabled;
        case EditCommand::Delete:
            return commands->state(kCmdDelete).enabled;
        case EditCommand::SelectAll:
            return true;
        }
        return false;
    }

private:
    // Does nothing while the frame has no project commands, matching canEdit, which reports them
    // disabled then.
    void run(unsigned command) {
        if (ProjectTreeCommands* commands = frame_.projectCommands())
            commands->run(command);
    }

    CMainFrame& frame_;
    PanProjectManager& pane_;
};

// The history hooks and command lambdas capture this object and run later, so it must stay in
// place for as long as they can be called. Without a project manager no tree target is made, and
// editFocus then never reports the tree.
ViewWindowCommands::ViewWindowCommands(CMainFrame& frame, ShellContext& context,
                                       PanProjectManager* projectManager)
    : CommandArea(context.commands), frame_(frame), context_(context), projectManager_(projectManager),
      history_(NavigationHistory::Hooks{
          [this]() -> std::optional<NavigationHistory::Location> {
              // The current place is recorded only for an editor whose document has a file name
              // and is linked to at least one item that is not a loose file. Otherwise nullopt is
              // returned and there is no location to record.
              GenericEditorView* view = activeView();
              EditorDoc* doc = view != nullptr ? editorDocOf(view) : nullptr;
              if (doc == nullptr || doc->GetFilename().empty())
                  return std::nullopt;
              const std::string path = doc->GetFilename().utf8_string();
              NavigationHistory::Location location{path, 0};
              location.line = view->control().LineFromPosition(view->control().GetCurrentPos());
              const auto& items = context_.documents.linkedItems(doc->id());
              for (AdmFile* item : items)
                  if (item != nullptr && item->getKind() != AdmFile::kLooseFile)
                      return location;
              return std::nullopt;
          },
          [this](const std::string& path) {
              // An id of 0 stands for a path that is not open. An open document follows the same
              // rule as the current place: one linked item that is not a loose file is enough.
              const DocumentHost::DocumentId id = context_.documents.findOpen(path);
              if (id == 0)
                  return true; // a closed file is recorded by whoever names it
              for (AdmFile* item : context_.documents.linkedItems(id))
                  if (item != nullptr && item->getKind() != AdmFile::kLooseFile)
                      return true;
              return false;
          },
          [](const std::string& path) {
              // The overload with an error code turns a path that cannot be examined into false
              // instead of an exception.
              std::error_code error;
              return std::filesystem::is_regular_file(path, error);
          },
          [this](const NavigationHistory::Location& location) {
              // Opening comes first because the line can only be set on a document id. A 0 means
              // the open failed, and false reports that to the history.
              const DocumentHost::DocumentId id = context_.documents.open(location.path, "", nullptr);
              if (id == 0)
                  return false;
              context_.documents.gotoLine(id, location.line);
              if (GenericEditorView* view = activeView())
                  view->control().SetFocus();
              return true;
          },
          [this](const std::string& path) {
              context_.prompter.inform(
                  formatMessageString(loadResourceString(resources::IDS_ERROR_1_NOT_FOUND), {path}),
                  PromptIcon::Error);
          },
      }),
      editorTarget_(std::make_unique<EditorTarget>()), textBoxTarget_(std::make_unique<TextBoxTarget>()) {
    if (projectManager_ != nullptr)
        treeTarget_ = std::make_unique<TreeTarget>(frame_, *projectManager_);
    targets_ = std::make_unique<EditorTargetProvider>(*this, context_);
    addCommands();
    if (wxAuiNotebook* notebook = tabs()) {
        notebook->Bind(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, &ViewWindowCommands::onTabRightUp, this);
        notebook->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &ViewWindowCommands::onPageChanged, this);
        // On the strip the arrows go from tab to tab and the menu key opens the front tab's menu.
        TabStripKeys::watch(*notebook, [this](int page, const wxPoint& screenPoint) {
            setClickedTab(page);
            std::unique_ptr<wxMenu> menu(CommandBars::createMenu(kMenuTab));
            if (menu != nullptr)
                frame_.PopupMenu(menu.get(), frame_.ScreenToClient(screenPoint));
        });
        // A click on a document's tab puts the keys into its text, where its caret and selection are.
        TabClickFocus::watch(*notebook, [](wxWindow& page) {
            // Pages without an editor window, such as the start page, take the focus themselves;
            // an editor passes it to its text control.
            auto* child = dynamic_cast<CChildFrame*>(&page);
            GenericEditorView* view = child != nullptr ? child->editorView() : nullptr;
            if (view != nullptr && view->window() != nullptr)
                view->control().SetFocus();
            else
                page.SetFocus();
        });
    }
    frame_.Bind(wxEVT_MENU_OPEN, &ViewWindowCommands::onMenuOpen, this);
    // A help request that no window inside took (F1 on a web page) is the frame's Help Contents.
    frame_.Bind(wxEVT_HELP, &ViewWindowCommands::onHelp, this);
    // Binds the whole span of slot ids, both ends included, hence the -1: with a slot count of 9
    // the last id would be kFirstId + 8. This relies on windowIdOfCommand keeping consecutive
    // commands consecutive. The destructor has to name the same span.
    frame_.Bind(wxEVT_MENU, &ViewWindowCommands::onWindowSlot, this,
                windowIdOfCommand(WindowMenuSlots::kFirstId),
                windowIdOfCommand(WindowMenuSlots::kFirstId + WindowMenuSlots::kSlotCount - 1));
}

// Connects the results view both ways: its model reports the running search to the status bar, and
// a chosen result comes back here to be opened. The callbacks hold the status bar by reference and
// this object by pointer, so both must outlive any call the view still makes.
void ViewWindowCommands::attachSearchResults(SearchResultsView& results) {
    results.model().setReport([&bar = frame_.statusBar()](bool running, const std::string& text) {
        if (running)
            bar.jobStarted(JobStatus::Job::Search, text);
        else
            bar.jobEnded(JobStatus::Job::Search, text);
    });
    results.setOpener([this](const OutputSearchLine& place) {
        // The || stops at a failed open, so no position is asked of id 0. Either failure returns
        // false, and the focus stays where it was.
        const DocumentHost::DocumentId id = context_.documents.open(place.path, "", nullptr);
        // The match where it is now: moved by what was typed or deleted before it since the search.
        if (id == 0 || !context_.documents.gotoReportedPosition(id, place.position, place.timeMs))
            return false;
        // Asked for only after the open, so that it is the view of the document just brought up.
        if (SearchView* view = targets_->activeView())
            view->focus();
        return true;
    });
}

// The find dialog goes first, since its host callbacks capture this object; Destroy is the
// wxWidgets way to delete a top-level window. The Unbind calls repeat the event, method, object
// and id range of the constructor, because one that differs would match nothing and leave a
// handler pointing to a dead object.
ViewWindowCommands::~ViewWindowCommands() {
    if (findDialog_ != nullptr)
        findDialog_->Destroy();
    if (wxAuiNotebook* notebook = tabs()) {
        notebook->Unbind(wxEVT_AUINOTEBOOK_TAB_RIGHT_UP, &ViewWindowCommands::onTabRightUp, this);
        notebook->Unbind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &ViewWindowCommands::onPageChanged, this);
    }
    frame_.Unbind(wxEVT_MENU_OPEN, &ViewWindowCommands::onMenuOpen, this);
    frame_.Unbind(wxEVT_HELP, &ViewWindowCommands::onHelp, this);
    frame_.Unbind(wxEVT_MENU, &ViewWindowCommands::onWindowSlot, this,
                  windowIdOfCommand(WindowMenuSlots::kFirstId),
                  windowIdOfCommand(WindowMenuSlots::kFirstId + WindowMenuSlots::kSlotCount - 1));
}

// Skip leaves the event to the notebook's other handlers as well.
void ViewWindowCommands::onPageChanged(wxAuiNotebookEvent& event) {
    event.Skip();
    refreshTabTips();
}

// Goes over all tabs, so titles opened or renamed since the last change are caught too. The origin
// of a document's text is shown when there is one, else its file name; the start page and web
// pages are not CChildFrame here and keep their tooltips unless they derive from it.
void ViewWindowCommands::refreshTabTips() {
    wxAuiNotebook* book = tabs();
    if (book == nullptr)
        return;
    for (size_t page = 0; page < book->GetPageCount(); ++page)
        if (auto* child = dynamic_cast<CChildFrame*>(book->GetPage(page)))
            if (wxDocument* doc = child->GetDocument()) {
                auto* editor = dynamic_cast<EditorDoc*>(doc);
                const bool fromOrigin = editor != nullptr && !editor->document().origin().empty();
                book->SetPageToolTip(page, fromOrigin ? wxString::FromUTF8(editor->document().origin())
                                                      : doc->GetFilename());
            }
}

void ViewWindowCommands::closePages() {
    // Counts down because a closed page drops out and moves the later ones forward; three pages
    // are visited as 2, 1, 0, and an empty notebook gives no step. Only start and web pages are
    // closed, and Close(true) means they cannot refuse.
    if (wxAuiNotebook* notebook = tabs())
        for (size_t page = notebook->GetPageCount(); page-- > 0;)
            if (wxWindow* window = notebook->GetPage(page);
                dynamic_cast<StartPageFrame*>(window) != nullptr ||
                dynamic_cast<CBrowserFrm*>(window) != nullptr)
                window->Close(true);
}

// Goes through the registry, so a help request behaves just like the Help Contents command.
void ViewWindowCommands::onHelp(wxHelpEvent&) {
    context_.commands.execute(cmd::kHelpContents);
}

// The Window menu is known by its first slot, not by its title or place, so that item must stay in
// the menu at all times. Other menus pass through untouched.
void ViewWindowCommands::onMenuOpen(wxMenuEvent& event) {
    event.Skip();
    wxMenu* menu = event.GetMenu();
    if (menu != nullptr && menu->FindItem(windowIdOfCommand(WindowMenuSlots::kFirstId)) != nullptr)
        fillWindowMenu(*menu);
}

// Turns the window id back into a command and that into a position in windows(). An id that stands
// for no document gives no index and is ignored.
void ViewWindowCommands::onWindowSlot(wxCommandEvent& event) {
    if (const auto index = WindowMenuSlots::documentIndex(static_cast<int>(commandOfWindowId(event.GetId()))))
        activateWindow(*index);
}

// Does for the whole menu bar what onMenuOpen does for one menu, so the slots can be brought up to
// date without the menu being opened.
void ViewWindowCommands::refreshWindowMenu() {
    if (wxMenuBar* bar = frame_.GetMenuBar())
        for (size_t i = 0; i < bar->GetMenuCount(); ++i)
            if (wxMenu* menu = bar->GetMenu(i);
                menu != nullptr && menu->FindItem(windowIdOfCommand(WindowMenuSlots::kFirstId)) != nullptr)
                fillWindowMenu(*menu);
}

// Tab order, which is also the slot order of the Window menu: fillWindowMenu and activateWindow
// must both use this list, or an entry would bring up the wrong window. The vector is a copy, so
// callers can close windows while walking it.
std::vector<wxAuiMDIChildFrame*> ViewWindowCommands::windows() const {
    std::vector<wxAuiMDIChildFrame*> frames;
    if (wxAuiNotebook* notebook = tabs())
        for (size_t page = 0; page < notebook->GetPageCount(); ++page)
            if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(notebook->GetPage(page)))
                frames.push_back(child);
    return frames;
}

void ViewWindowCommands::activateWindow(std::size_t index) {
    const std::vector<wxAuiMDIChildFrame*> frames = windows();
    // The menu may have been filled before a window closed: slot index 4 with four windows left
    // falls out here.
    if (index >= frames.size())
        return;
    frames[index]->Activate();
    // The keys go to the document's text: the notebook gives a page chosen again its tab strip.
    frames[index]->SetFocus();
}

wxAuiNotebook* ViewWindowCommands::tabs() const {
    return frame_.GetNotebook();
}

// The services give the frame callbacks instead of copies, so the UI state and the status bar are
// looked up at the time of use. The status bar may be absent, in which case the text is dropped.
// The new frame is created under the main frame, which manages its life as a child window.
CChildFrame* ViewWindowCommands::makeChildFrame(wxDocument* document, wxView* view) {
    CChildFrame::Services services{context_.commands, [this]() -> const UiState& { return frame_.uiState(); },
                                   history_, context_.settings,
                                   [this](const std::string& text) {
                                       if (wxStatusBar* bar = frame_.GetStatusBar())
                                           bar->SetStatusText(wxString::FromUTF8(text),
                                                              CMainFrame::kMessageField);
                                   }};
    return new CChildFrame(document, view, &frame_, std::move(services));
}

// Narrower than windows(): pages of other frame types are left out, so an index into this list is
// no tab or slot index.
std::vector<CChildFrame*> ViewWindowCommands::childFrames() const {
    std::vector<CChildFrame*> frames;
    for (wxAuiMDIChildFrame* window : windows())
        if (auto* child = dynamic_cast<CChildFrame*>(window))
            frames.push_back(child);
    return frames;
}

// Null when no tab is active, when the active one is not a CChildFrame, and when it has no editor
// view. Callers have to test it each time.
GenericEditorView* ViewWindowCommands::activeView() const {
    auto* child = dynamic_cast<CChildFrame*>(frame_.GetActiveChild());
    return child != nullptr ? child->editorView() : nullptr;
}

void ViewWindowCommands::applyChildFrameToolbarSetting() {
    for (CChildFrame* child : childFrames())
        child->setToolbarShown(context_.settings.showChildFrameToolbar);
}

// Needs the views to be initialised, and takes the flags from the shared settings, which must hold
// the new values by now.
void ViewWindowCommands::applyViewFlags() {
    for (CChildFrame* child : childFrames())
        if (GenericEditorView* view = child->editorView(); view != nullptr && view->initialised())
            view->applyViewFlags(context_.settings);
}

// Picks the desktop integration in three steps: the one in the services, then the help system's,
// and last one made here for this dialog only. That last one is declared before the dialog and so
// is destroyed after it. ShowModal blocks, which keeps these locals valid while the dialog uses
// them.
void ViewWindowCommands::showOptions() {
    DesktopIntegration* desktop =
        context_.services.desktop != nullptr ? context_.services.desktop : helpDesktop();
    std::unique_ptr<PlatformDesktopIntegration> own;
    if (desktop == nullptr) {
        platform::DesktopProgram program;
        program.executable = wxStandardPaths::Get().GetExecutablePath().utf8_string();
        own = std::make_unique<PlatformDesktopIntegration>(program);
        desktop = own.get();
    }
    DlgOptions dialog(&frame_, {context_.settings, context_.model.fileTypes(), *desktop, context_.ui,
                                context_.prompter, [this](unsigned changes) { applyOptions(changes); }});
    dialog.ShowModal();
}

// The bits of the mask are independent, and each sets off only its own refresh. With the indent
// and tab width bits set, what.indent is true, keywords and styles stay false, and the source
// views are refreshed, while the frame, toolbars and project tree are left alone.
void ViewWindowCommands::applyOptions(unsigned changes) {
    // Comes before the refreshes below, several of which read the settings again.
    context_.takeSettings();
    if (changes & (kOptionsChangeDocking | kOptionsChangeTabClose))
        frame_.applyFrameOptions();
    if (changes & kOptionsChangeChildToolbar)
        applyChildFrameToolbarSetting();
    GenericEditorView::SettingsChange what;
    what.indent = (changes & kOptionsChangeIndent) != 0;
    what.keywords = (changes & kOptionsChangeKeywords) != 0;
    what.styles = (changes & kOptionsChangeStyles) != 0;
    for (CChildFrame* child : childFrames())
        if (GenericEditorView* view = child->editorView())
            view->applyEditorSettings(what);
    if (changes & kOptionsChangeTabWidth)
        frame_.refreshSourceViews();
    // The tree is rebuilt only with a workspace open. The builder gets both filter settings first,
    // because the two refreshes that follow list files by them.
    if ((changes & kOptionsChangeProjectTree) && projectManager_ != nullptr &&
        frame_.workspace() != nullptr) {
        projectManager_->builder().setShowCompatibleOnly(context_.settings.showCompatibleFiles);
        projectManager_->builder().setShowExternalFiles(context_.settings.showExternalFiles);
        projectManager_->refreshExpandedFolders();
        projectManager_->refreshExternalFiles();
    }
}

// Flips the setting in place through the reference, then lets the open editors read it.
void ViewWindowCommands::toggleFlag(bool& flag) {
    flag = !flag;
    applyViewFlags();
}

// Showing and hiding are not symmetrical: only a pane being shown takes the focus, and it does so
// in a deferred call that looks the window up again, as the pane may be hidden by then.
void ViewWindowCommands::togglePane(int paneId) {
    PaneGroups& panes = frame_.panes();
    if (!panes.isShown(paneId)) {
        panes.showPane(paneId);
        // The pane takes the keys once the layout has shown it: a focus given to a window the layout
        // has not shown yet lands nowhere.
        frame_.CallAfter([&panes, paneId] {
            if (wxWindow* window = panes.made(paneId); window != nullptr && window->IsShownOnScreen())
                window->SetFocus();
        });
    } else {
        panes.hidePane(paneId);
    }
}

void ViewWindowCommands::showProgress(long long done, long long total, int messageId) {
    // Turns the counts into a step on a scale of ten. It is called before the gauge is checked, so
    // its state moves on even when the frame has no gauge. No step means there is nothing to
    // redraw.
    const std::optional<ProgressTenths::Step> step = progress_.update(done, total, messageId);
    wxGauge* gauge = frame_.progress();
    if (!step || gauge == nullptr)
        return;
    if (step->createBar) {
        gauge->SetRange(10);
        gauge->Show();
    }
    gauge->SetValue(step->position);
    // The last position is set first, then the bar is hidden. A negative message id leaves the
    // status text alone.
    if (step->removeBar)
        gauge->Hide();
    if (step->messageId >= 0)
        frame_.GetStatusBar()->SetStatusText(
            wxString::FromUTF8(loadResourceString(static_cast<unsigned>(step->messageId))),
            CMainFrame::kMessageField);
}

// Decides which target gets the edit commands, from the focus at this moment. The order of the
// tests matters: an editor first, then any other text box, then the project tree. The label editor
// lies inside the tree, so testing the tree earlier would send its Copy to the tree items. Both
// the action and the state query call this, so neither relies on an older answer.
EditFocus ViewWindowCommands::editFocus() {
    EditFocus focus;
    wxWindow* focused = wxWindow::FindFocus();
    // The active view is filled in even when nothing has the focus. One EditorTarget serves both
    // fields: if a focused control is found below, it replaces the active view's control for
    // activeView as well.
    if (GenericEditorView* view = activeView())
        editorTarget_->control = &view->control();
    focus.activeView = activeView() != nullptr ? editorTarget_.get() : nullptr;
    if (focused == nullptr)
        return focus;
    // A styled text control outside every child frame is not treated as an editor and goes on to
    // the text box test.
    if (auto* control = dynamic_cast<wxStyledTextCtrl*>(focused)) {
        for (CChildFrame* child : childFrames())
            if (isWithin(control, child)) {
                focus.kind = EditFocusKind::Editor;
                editorTarget_->control = control;
                focus.text = editorTarget_.get();
                return focus;
            }
    }
    // Any other text box takes its own edits, also one inside the tree (its label editor).
    if (auto* text = dynamic_cast<wxTextEntryBase*>(FocusedTextBox::get())) {
        focus.kind = EditFocusKind::TextBox;
        textBoxTarget_->text = text;
        focus.text = textBoxTarget_.get();
        return focus;
    }
    if (projectManager_ != nullptr && treeTarget_ != nullptr && isWithin(focused, &projectManager_->tree())) {
        focus.kind = EditFocusKind::ProjectTree;
        focus.tree = treeTarget_.get();
    }
    return focus;
}

// Two kinds of window qualify: a text control inside the outputs pane, and a focused search
// results view, which is accepted wherever it stands. Anything else, including no focus, gives
// null.
wxTextEntryBase* ViewWindowCommands::getFocusedOutputEdit() const {
    wxWindow* focused = wxWindow::FindFocus();
    if (focused == nullptr)
        return nullptr;
    wxWindow* outputs = frame_.panes().paneWindow(pane::kOutputs);
    if (auto* text = dynamic_cast<wxTextCtrl*>(focused);
        text != nullptr && outputs != nullptr && isWithin(text, outputs))
        return text;
    if (auto* results = dynamic_cast<SearchResultsView*>(focused))
        return results;
    return nullptr;
}

// Rebuilds the window entries from the current titles. The first slot is a fixed row and is only
// relabelled; the others are destroyed and appended again in order. Going from five windows to
// three, slots 2 to 5 are removed and only 2 and 3 come back.
void ViewWindowCommands::fillWindowMenu(wxMenu& menu) {
    // Every window of the tabs, the start page and web pages too.
    std::vector<std::string> titles;
    for (wxAuiMDIChildFrame* window : windows())
        titles.push_back(window->GetTitle().utf8_string());
    for (const WindowMenuSlots::Slot& slot : WindowMenuSlots::fill(titles)) {
        const int id = windowIdOfCommand(static_cast<unsigned>(slot.commandId));
        wxMenuItem* item = menu.FindItem(id);
        // The first slot must survive, since onMenuOpen and refreshWindowMenu find the menu by it.
        // The pointer is cleared after Destroy so that the code below appends a new item instead
        // of using the deleted one.
        if (slot.commandId != WindowMenuSlots::kFirstId && item != nullptr) {
            menu.Destroy(id);
            item = nullptr;
        }
        // Only the first slot can still have an item at this point, so with no windows it stays
        // visible but disabled.
        if (!slot.shown) {
            if (item != nullptr)
                item->Enable(false);
            continue;
        }
        if (item != nullptr)
            item->SetItemLabel(wxString::FromUTF8(slot.caption));
        else
            menu.Append(id, wxString::FromUTF8(slot.caption));
        // A first slot disabled while no window was open has to be switched on again.
        menu.Enable(id, true);
    }
}

// Collects the windows before closing any, and fixes the tab to keep as a window pointer, since
// its index would no longer hold once others are gone. With tab 2 of four kept, the order is 3, 1,
// 0. Windows may refuse to close, and the loop still goes on.
void ViewWindowCommands::closeTabs(bool keepClicked) {
    // Every tab's window: editors, the start page and web pages alike.
    const std::vector<wxAuiMDIChildFrame*> frames = windows();
    wxWindow* kept = nullptr;
    if (keepClicked && clickedTab_ >= 0 && tabs() != nullptr &&
        static_cast<size_t>(clickedTab_) < tabs()->GetPageCount())
        kept = tabs()->GetPage(static_cast<size_t>(clickedTab_));
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
        if (*it != kept)
            (*it)->Close();
}

void ViewWindowCommands::onTabRightUp(wxAuiNotebookEvent& event) {
    setClickedTab(event.GetSelection());
    // The menu stays ours after PopupMenu, which returns once it is dismissed; the unique_ptr then
    // deletes it.
    std::unique_ptr<wxMenu> menu(CommandBars::createMenu(kMenuTab));
    if (menu != nullptr)
        frame_.PopupMenu(menu.get());
}

// Takes over the selected text, then shows the one find dialog, which is made on first use and
// reused for both Find and Replace.
void ViewWindowCommands::find(bool replace) {
    if (GenericEditorView* view = activeView()) {
        view->control().SetFocus();
        // No value means the selection gives no usable search text; the text of the last search
        // then stays in both option sets.
        if (const auto text =
                SearchDialogRules::textFromSelection(view->control().GetSelectedText().utf8_string())) {
            findOptions_.findText = *text;
            symbolOptions_.pattern = *text;
        }
    }
    if (findDialog_ == nullptr) {
        // The dialog works on the model of the results view, so without that view it cannot be
        // made. Nothing is stored then, and the next call tries again.
        SearchResultsView* results = frame_.searchResults();
        if (results == nullptr)
            return;
        // The callbacks look up the active view when called, not now. That lets a dialog made once
        // follow the user from tab to tab.
        FindDialogHost host;
        host.activeView = [this] { return targets_->activeView(); };
        host.javaDocumentActive = [this] { return dynamic_cast<JavaEditorView*>(activeView()) != nullptr; };
        host.addEditorFindHistory = [this](const std::string& text) {
            if (auto* child = dynamic_cast<CChildFrame*>(frame_.GetActiveChild()))
                child->addFindHistory(text);
        };
        host.selectionScreenRect = [this]() -> wxRect {
            GenericEditorView* view = activeView();
            if (view == nullptr)
                return {};
            EditorControl& c = view->control();
            const wxPoint start = c.ClientToScreen(c.PointFromPosition(c.GetSelectionStart()));
            const wxPoint end = c.ClientToScreen(c.PointFromPosition(c.GetSelectionEnd()));
            return wxRect(start,
                          wxPoint(std::max(start.x, end.x), std::max(start.y, end.y) + c.TextHeight(0)));
        };
        host.showResults = [this] { frame_.panes().showPane(pane::kSearch); };
        findDialog_ = new DlgFindBase(&frame_, findOptions_, symbolOptions_, *targets_, context_.prompter,
                                      results->model(), &context_.ui, std::move(host));
    }
    findDialog_->present(replace ? 0 : -1);
}

// Lies in the user's configuration folder. showStartPage compares this string with the path of an
// open tab, so both must come from here.
std::string ViewWindowCommands::startPagePath() {
    return (platform::UserFolders::config() / "StartPage" / "start.htm").string();
}

// Fills the installed template with the recent files and workspaces and writes the result to the
// given path. The template is read first, so a missing one fails before anything is written. The
// path decides where the images go: start.htm in a folder gets its pictures in the images folder
// beside it.
bool ViewWindowCommands::generateStartPage(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(dataFolder()) / "StartPage";
    // Logs the reason, shows it in the status bar and returns false, so a failing step can simply
    // return its result.
    const auto fail = [this](const std::string& why) {
        TLOG_WARNING(logcat::GuiConsistency, "start page: " << why);
        frame_.GetStatusBar()->SetStatusText(wxString::FromUTF8(why), CMainFrame::kMessageField);
        return false;
    };
    std::ifstream in(source / "startTemplate.htm", std::ios::binary);
    if (!in)
        return fail(loadResourceString(resources::IDS_STARTPAGE_TEMPLATE_NOT_FOUND));
    const std::string pageTemplate((std::istreambuf_iterator<char>(in)), {});
    StartPageSettings settings;
    settings.maxRecentFiles = context_.settings.maxRecentFile;
    settings.maxRecentWorkspaces = context_.settings.maxRecentWorkspace;
    settings.showStartUpPage = context_.settings.showStartUpPage;
    const std::string page = StartPage::generateStartPage(pageTemplate, context_.recentFiles.entries(),
                                                          context_.recentWorkspaces.entries(), settings);
    // Used so that the calls do not throw; its value is not examined. A picture that cannot be
    // copied therefore does not keep the page from being written.
    std::error_code error;
    const fs::path target(path);
    fs::create_directories(target.parent_path() / "images", error);
    // The page's images lie beside it, copied from the installed ones.
    for (const char* image : {"space.gif", "img08.gif"})
        fs::copy_file(source / "images" / image, target.parent_path() / "images" / image,
                      fs::copy_options::overwrite_existing, error);
    std::string writeError;
    if (!platform::writeFileSafely(target.string(), page, &writeError))
        return fail(writeError);
    return true;
}

// Finds the template for a page kind and sets its callbacks on each call. Only the start page gets
// a generator and a command runner. Null without a document manager or a matching template, so
// callers must test it.
BrowserDocTemplate* ViewWindowCommands::pageTemplate(int id) {
    wxDocManager* manager = frame_.GetDocumentManager();
    BrowserDocTemplate* pages = manager != nullptr ? BrowserDocTemplate::find(*manager, id) : nullptr;
    if (pages == nullptr)
        return nullptr;
    // The pages reach the status bar's progress, the start page's writer and its commands.
    pages->busy = [this](bool loading) { showProgress(loading ? 1 : 10, 10, -1); };
    pages->toolbarShown = [this] { return context_.settings.showChildFrameToolbar; };
    if (id == BrowserDocTemplate::kStartPage) {
        // Used when the page is written again, as by a refresh. The recent list is cleaned whether
        // or not the writing succeeded, and the result of the writing is passed on.
        pages->generate = [this](const std::string& target) {
            const bool written = generateStartPage(target);
            // The page itself is no recent file.
            context_.recentFiles.remove(target);
            return written;
        };
        pages->run = [this](const StartPageCommand& command) { runStartPageCommand(command); };
    }
    return pages;
}

// Brings an open start page to the front as it stands, without writing it anew; otherwise it
// generates the file and opens it. The result is false when the template is missing, the writing
// fails or the page cannot be opened.
bool ViewWindowCommands::showStartPage() {
    const std::string path = startPagePath();
    bool shown = false;
    if (wxAuiNotebook* notebook = tabs())
        for (size_t page = notebook->GetPageCount(); page-- > 0 && !shown;)
            if (auto* start = dynamic_cast<StartPageFrame*>(notebook->GetPage(page));
                start != nullptr && start->path() == path) {
                start->Activate();
                shown = true;
            }
    BrowserDocTemplate* pages = pageTemplate(BrowserDocTemplate::kStartPage);
    // The && order matters: an open page is not written over, and no file is made without a
    // template to show it.
    if (!shown && pages != nullptr && generateStartPage(path)) {
        shown = pages->openPage(path) != nullptr;
        TLOG_INFO(logcat::GuiConsistency, "start page " << (shown ? "opened: " : "not opened: ") << path);
    }
    // The page itself is no recent file.
    context_.recentFiles.remove(path);
    return shown;
}

// Returns the frame that shows the file, or null if it could not be opened. An open page is
// matched by comparing paths as plain strings, so the same file named in two ways opens twice.
CBrowserFrm* ViewWindowCommands::openInBrowser(const std::string& path) {
    // An open page of the same file is loaded afresh in place.
    if (wxAuiNotebook* notebook = tabs())
        for (size_t page = notebook->GetPageCount(); page-- > 0;)
            if (auto* browser = dynamic_cast<CBrowserFrm*>(notebook->GetPage(page));
                browser != nullptr && browser->GetDocument() != nullptr &&
                browser->GetDocument()->GetFilename().utf8_string() == path) {
                browser->Activate();
                browser->refreshPage();
                return browser;
            }
    BrowserDocTemplate* pages = pageTemplate(BrowserDocTemplate::kBrowserPage);
    wxDocument* document = pages != nullptr ? pages->openPage(path) : nullptr;
    if (document == nullptr)
        return nullptr;
    TLOG_INFO(logcat::GuiConsistency, "page opened: " << path);
    // Still null if the document's frame is of another type, so the result needs a check even
    // after a successful open.
    return dynamic_cast<CBrowserFrm*>(document->GetFirstView()->GetFrame());
}

// Carries out what a link on the start page asks for. New and open links without a path go through
// the registry and so act like the menu commands; links with a path use command.argument directly.
// The two start-up choices only change the setting here: StartPageFrame draws the page again after
// this returns, and the new page reads the value just set.
void ViewWindowCommands::runStartPageCommand(const StartPageCommand& command) {
    using Kind = StartPageCommand::Kind;
    switch (command.kind) {
    case Kind::DoNotShowStartUpPage:
        context_.settings.showStartUpPage = false;
        context_.prompter.inform(loadResourceString(resources::IDS_STARTUP_PAGE_WILL_NOT_APPEAR),
                                 PromptIcon::Information);
        break;
    case Kind::ShowStartUpPage:
        context_.settings.showStartUpPage = true;
        break;
    case Kind::FileOpenExisting:
        context_.commands.execute(resources::kCmdOpen);
        break;
    case Kind::ProjectOpenExisting:
        context_.commands.execute(resources::kCmdOpenWorkspace);
        break;
    case Kind::FileNew:
        context_.commands.execute(resources::kCmdNewFileFromTemplate);
        break;
    case Kind::ProjectNew:
        context_.commands.execute(resources::kCmdNewProject);
        break;
    case Kind::OpenFile:
        // As from File > Recent Files: the file leaves the list while it is open and comes back
        // on top when its document closes.
        frame_.openPath(command.argument);
        context_.recentFiles.remove(command.argument);
        break;
    case Kind::OpenProject:
        // The open workspace closes with its prompts first; a cancel there keeps it.
        if (frame_.closeWorkspace())
            frame_.openWorkspaceFile(command.argument);
        break;
    case Kind::None:
        break;
    }
}

// Registers all commands of this class. State queries can be asked very often, also while idle, so
// they should stay cheap and change nothing the user sees. The lambdas outlive this call and
// capture this object, not locals by reference, apart from s, which refers to the shared settings.
void ViewWindowCommands::addCommands() {
    addCommand(resources::kCmdStartPage, [this] { showStartPage(); });
    // The Window menu's first slot is a row of the menu table; the others are added as it opens.
    addCommand(
        WindowMenuSlots::kFirstId, [this] { activateWindow(0); },
        [this](const UiState&) {
            return CommandState{tabs() != nullptr && tabs()->GetPageCount() > 0, false, {}};
        });
    addCommand(resources::kCmdFind, [this] { find(); });
    addCommand(resources::kCmdReplace, [this] { find(true); });
    for (const auto& [command, paneId] : kPaneToggles) {
        // The lambdas need a plain variable: C++17 does not allow capturing a structured binding.
        const int id = paneId;
        addCommand(
            command, [this, id] { togglePane(id); },
            [this, id](const UiState&) {
                return CommandState{true, frame_.panes().isShown(id), {}};
            });
    }
    CGlobalSetting& s = context_.settings;
    // Each pointer to member names a setting without binding to an object, so the same two lambdas
    // can flip and report any of the five.
    const std::pair<unsigned, bool CGlobalSetting::*> flags[] = {
        {resources::kCmdTabsAndSpaces, &CGlobalSetting::showTabsAndSpace},
        {resources::kCmdLineBreaks, &CGlobalSetting::showLineBreak},
        {resources::kCmdLineNumber, &CGlobalSetting::showLineNumber},
        {resources::kCmdOccurrenceMarker, &CGlobalSetting::showOccurrenceMarker},
        {resources::kCmdCurrentLineMarker, &CGlobalSetting::markCurrentLine},
    };
    for (const auto& [command, member] : flags) {
        bool CGlobalSetting::*flag = member;
        addCommand(
            command, [this, &s, flag] { toggleFlag(s.*flag); },
            [&s, flag](const UiState&) {
                return CommandState{true, s.*flag, {}};
            });
    }
    const std::pair<unsigned, EditCommand> edits[] = {
        {cmd::kCopy, EditCommand::Copy},
        {cmd::kPaste, EditCommand::Paste},
        {cmd::kCut, EditCommand::Cut},
        {cmd::kDelete, EditCommand::Delete},
        {cmd::kSelectAll, EditCommand::SelectAll},
    };
    // Action and state both route through editFocus, so an entry enabled for one window still acts
    // on whichever has the keys when it is run.
    for (const auto& [command, edit] : edits) {
        const EditCommand e = edit;
        addCommand(
            command, [this, e] { EditRouting::run(editFocus(), e); },
            [this, e](const UiState&) {
                return CommandState{EditRouting::isEnabled(editFocus(), e), false, {}};
            });
    }

    addCommand(cmd::kTabClose, [this] {
        if (wxAuiMDIChildFrame* child = frame_.GetActiveChild())
            child->Close();
    });
    addCommand(cmd::kTabCloseAll, [this] { closeTabs(false); });
    addCommand(cmd::kTabCloseOthers, [this] { closeTabs(true); });
    // Captured by value in the lambdas below; it holds only this, so the copies stay usable after
    // addCommands returns. The index is checked each time, as it starts at -1 and tabs may have
    // closed since the menu was opened.
    const auto clickedDoc = [this]() -> EditorDoc* {
        if (tabs() == nullptr || clickedTab_ < 0 ||
            static_cast<size_t>(clickedTab_) >= tabs()->GetPageCount())
            return nullptr;
        auto* child = dynamic_cast<CChildFrame*>(tabs()->GetPage(static_cast<size_t>(clickedTab_)));
        return child != nullptr ? editorDocOf(child->GetView()) : nullptr;
    };
    addCommand(
        cmd::kTabSave,
        [this, clickedDoc] {
            if (EditorDoc* doc = clickedDoc())
                context_.documents.save(doc->id(), doc->GetFilename().empty());
        },
        [this, clickedDoc](const UiState&) {
            EditorDoc* doc = clickedDoc();
            // Save is enabled only for a clicked document that has unsaved changes.
            return CommandState{doc != nullptr && context_.documents.isModified(doc->id()), false, {}};
        });
    // Gives the first linked item that is not a loose file. A document open without belonging to a
    // project has none, which disables Select.
    const auto clickedItem = [this, clickedDoc]() -> AdmFile* {
        EditorDoc* doc = clickedDoc();
        if (doc == nullptr)
            return nullptr;
        for (AdmFile* item : context_.documents.linkedItems(doc->id()))
            if (item != nullptr && item->getKind() != AdmFile::kLooseFile)
                return item;
        return nullptr;
    };
    addCommand(
        cmd::kTabSelect,
        [this, clickedItem] {
            AdmFile* item = clickedItem();
            if (item == nullptr || projectManager_ == nullptr)
                return;
            frame_.panes().showPane(pane::kProjectManager);
            projectManager_->selectItemOf(*item);
        },
        [clickedItem](const UiState&) {
            return CommandState{clickedItem() != nullptr, false, {}};
        });

    // Does nothing while Ctrl is held down. Help requests that reach onHelp come through here as
    // well and follow the same rule.
    addCommand(cmd::kHelpContents, [] {
        if (!wxGetKeyState(WXK_CONTROL))
            openHelpTopic("Welcome.html");
    });
    addCommand(cmd::kJdkReference, [this] {
        DesktopIntegration* desktop = helpDesktop();
        if (desktop == nullptr)
            return;
        // The page of the JDK class at the Java editor's caret, else the index; the default JDK's
        // own pages when they are installed, else the online ones.
        ApiDocPage::Page page;
        if (auto* java = dynamic_cast<JavaEditorView*>(activeView()))
            page = java->getApiDocPageAtCaret();
        // Without a default JDK the address is built from an empty home path. A default page is
        // passed when no Java editor is active.
        AdmCompiler* jdk = context_.model.profiles().defaultCompiler();
        desktop->openUrl(ApiDocPage::address(page, jdk != nullptr ? jdk->getHomePath() : std::string()),
                         nullptr);
    });
    addCommand(resources::kCmdOptions, [this] { showOptions(); });
    addCommand(cmd::kReportBug, [] { openHelpTopic("ReportBug.html"); });
    addCommand(cmd::kSupportCenter, [] { openHelpTopic("SupportCenter.html"); });
    addCommand(cmd::kFeedback, [] { openHelpTopic("Feedback.html"); });
}

} // namespace talvor
