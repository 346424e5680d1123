/*
 * Frames one editor view: a toolbar with a find box on top, the view in a splitter that can show a
 * second pane, and a ruler column beside it. The constructor builds the empty layout, and
 * placeView later puts the editor window into it. The commands listed in ChildFrameCommandRules
 * pass TryBefore first, while navigation, search and split commands stand in the shared registry
 * only while the frame is active. Typing in the find box, picking from its list, F3 and the search
 * commands all lead to search(), which colours the box by the result.
 */
#include "shell/wx/CChildFrame.h"

#include "core/ResourceStrings.h"
#include "dialogs/SearchDialogRules.h"
#include "editors/search/ViewSearch.h"
#include "editors/wx/ControlSearchView.h"
#include "editors/wx/GenericEditorView.h"
#include "editors/wx/GenericEditorWindow.h"
#include "editors/wx/JavaEditorView.h"
#include "editors/wx/JavaEditorWindow.h"
#include "editors/wx/OverviewRuler.h"
#include "project/settings/CGlobalSetting.h"
#include "resources/CommandId.h"
#include "resources/StringTable.h"
#include "shell/ChildFrameCommandRules.h"
#include "shell/NavigationHistory.h"
#include "ui/CommandIds.h"
#include "ui/CommandRegistry.h"
#include "ui/wx/AccessibleParts.h"
#include "ui/wx/HelpOpener.h"

#include <wx/combobox.h>

#include <algorithm>
#include <wx/sizer.h>
#include <wx/splitter.h>

namespace talvor {

namespace {

namespace cmd {
constexpr unsigned kBack = resources::kCmdNavigateBackward;
constexpr unsigned kForward = resources::kCmdNavigateForward;
// First of a run of consecutive ids: entry k of the Back list, counted from 0, has this id plus k.
constexpr unsigned kBackFirst = resources::kCmdBackFirst;
// Has to lie above the ids used for the Back list, since the toolbar's menu handler tells the two
// lists apart by comparing with this one.
constexpr unsigned kForwardFirst = resources::kCmdForwardFirst;
constexpr unsigned kSearchNext = resources::kCmdSearchNext;
constexpr unsigned kSearchPrevious = resources::kCmdSearchPrevious;
constexpr unsigned kFindCommand = resources::kCmdFind; // Search > Find: the search dialog
constexpr unsigned kSplit = resources::kCmdSplit;
} // namespace cmd

} // namespace

const wxColour CChildFrame::kRulerBackground(0xE4, 0xE8, 0xF0);
const wxColour CChildFrame::kNotFoundBackground(0xFF, 0x99, 0x99);

CChildFrame::CChildFrame(wxDocument* document, wxView* view, wxAuiMDIParentFrame* parent, Services services)
    : DocumentChildFrame(document, view, parent, document->GetUserReadableName()),
      services_(std::move(services)), bars_(services_.commands, services_.state) {
    bars_.setDropDownMenuFactory([this](unsigned id) { return dropDownMenu(id); });
    toolbar_ =
        bars_.createToolBar(this, kToolbarEditor, [this](wxWindow* parentWindow, unsigned id) -> wxControl* {
            // Null for an id this frame has no control for. findCombo_ is set only if the toolbar
            // asks for the find box, which is why the methods below test it.
            if (id != kFindCombo)
                return nullptr;
            findCombo_ = new wxComboBox(parentWindow, windowIdOfCommand(kFindCombo), wxEmptyString,
                                        wxDefaultPosition, wxSize(180, -1), 0, nullptr, wxCB_DROPDOWN);
            return findCombo_;
        });
    AccessibleParts::nameToolBar(*toolbar_, wxString::FromUTF8(loadResourceString(resources::IDS_EDITOR)));
    bars_.attach(*this);
    if (findCombo_ != nullptr) {
        findCombo_->Bind(wxEVT_SET_FOCUS, &CChildFrame::onFindFocus, this);
        findCombo_->Bind(wxEVT_KILL_FOCUS, &CChildFrame::onFindLeft, this);
        findCombo_->Bind(wxEVT_TEXT, &CChildFrame::onFindEdited, this);
        findCombo_->Bind(wxEVT_COMBOBOX, &CChildFrame::onFindPicked, this);
    }
    // Handles the entries of both drop-down lists. The id's distance from the start of its list,
    // plus one, is the number of steps: the third Back entry has kBackFirst + 2 and goes back 3.
    // The range ends at kForwardFirst + 9, so it covers ten Forward entries.
    toolbar_->Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& event) {
            const unsigned id = commandOfWindowId(event.GetId());
            if (id >= cmd::kForwardFirst)
                services_.history.navigateForward(static_cast<int>(id - cmd::kForwardFirst + 1), true);
            else
                services_.history.navigateBack(static_cast<int>(id - cmd::kBackFirst + 1), true);
        },
        windowIdOfCommand(cmd::kBackFirst), windowIdOfCommand(cmd::kForwardFirst + 9));

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    splitter_ = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxSP_LIVE_UPDATE | wxSP_NOBORDER | wxSP_3DSASH);
    // With a minimum above zero the user cannot drag a pane away or close it by a double click on
    // the sash. The split ends through splitView alone, which also destroys the second control.
    splitter_->SetMinimumPaneSize(10);
    rulerColumn_ = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxSize(kRulerWidth, -1));
    // The ruler is clicked, never typed into: Tab passes it by.
    rulerColumn_->DisableFocusFromKeyboard();
    rulerColumn_->SetMinSize(wxSize(kRulerWidth, -1));
    rulerColumn_->SetMaxSize(wxSize(kRulerWidth, -1));
    rulerColumn_->SetBackgroundColour(kRulerBackground);
    // Empty until placeView adds a Java editor's ruler; for other editors the column stays blank
    // at its fixed width.
    rulerColumn_->SetSizer(new wxBoxSizer(wxVERTICAL));
    row->Add(splitter_, 1, wxEXPAND);
    row->Add(rulerColumn_, 0, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(toolbar_, 0, wxEXPAND);
    column->Add(row, 1, wxEXPAND);
    SetSizer(column);
    setToolbarShown(services_.settings.showChildFrameToolbar);

    Bind(wxEVT_ACTIVATE, &CChildFrame::onActivate, this);
    Bind(wxEVT_CHAR_HOOK, &CChildFrame::onCharHook, this);
    // The frame was made the active child while it was being created, before the binding above:
    // its commands (Back, Forward, ...) are registered now, not at the next tab change.
    if (GetMDIParentFrame() != nullptr && GetMDIParentFrame()->GetActiveChild() == this)
        registerCommands(true);
}

// Called before the normal handlers see an event, and true ends its way. Events other than the
// listed commands pass on untouched, and so do allowed commands that the view handles itself. What
// remains is answered here: a command that is not allowed, or one of the four this window runs.
bool CChildFrame::TryBefore(wxEvent& event) {
    using Rules = ChildFrameCommandRules;
    const wxEventType type = event.GetEventType();
    const unsigned id = commandOfWindowId(event.GetId());
    const auto& ids = Rules::commands();
    if ((type != wxEVT_UPDATE_UI && type != wxEVT_MENU) || std::find(ids.begin(), ids.end(), id) == ids.end())
        return DocumentChildFrame::TryBefore(event);
    // What the document does not allow is off whatever the view says, by menu, button or key.
    const bool allowed = Rules::allowed(id, services_.state().document);
    // The view has handlers of indent, outdent and bookmark; the window runs the other four.
    const bool ours = id == Rules::kComment || id == Rules::kUncomment || id == Rules::kCollapseComments ||
                      id == Rules::kExpandComments;
    if (allowed && !ours)
        return DocumentChildFrame::TryBefore(event);
    if (type == wxEVT_UPDATE_UI) {
        static_cast<wxUpdateUIEvent&>(event).Enable(allowed);
        return true;
    }
    if (allowed)
        runDocumentCommand(id);
    // A command that is not allowed is also reported as handled, so no handler further on can run
    // it.
    return true;
}

// Does nothing without an editor view, and the two fold commands need a Java view. Both go through
// one call: its first argument is true to collapse and false to expand.
void CChildFrame::runDocumentCommand(unsigned id) {
    using Rules = ChildFrameCommandRules;
    GenericEditorView* view = editorView();
    auto* java = dynamic_cast<JavaEditorView*>(view);
    if (view != nullptr && id == Rules::kComment)
        view->commentSelection();
    else if (view != nullptr && id == Rules::kUncomment)
        view->uncommentSelection();
    else if (java != nullptr && (id == Rules::kCollapseComments || id == Rules::kExpandComments))
        java->foldBlocksByKind(id == Rules::kCollapseComments, Rules::kCommentFoldMask);
}

CChildFrame::~CChildFrame() {
    // The registered actions hold a pointer to this frame, so they must leave the registry before
    // it is gone.
    services_.commands.removeOwner(this);
}

// The editor window has to be created under this parent: placeView hands it to the splitter, which
// takes only its own children as panes.
wxWindow* CChildFrame::viewParent() {
    return splitter_;
}

void CChildFrame::placeView(GenericEditorWindow& window) {
    splitter_->Initialize(&window);
    if (auto* java = dynamic_cast<JavaEditorWindow*>(&window)) {
        // The ruler must become a child of the column before the column's sizer can lay it out.
        // Outside the splitter it keeps the full height when the view is split.
        java->moveRulerTo(rulerColumn_);
        java->ruler().SetMinSize(wxSize(kRulerWidth, -1));
        java->ruler().SetBackgroundColour(kRulerBackground);
        rulerColumn_->GetSizer()->Add(&java->ruler(), 1, wxEXPAND);
    }
    Layout();
}

// Null while there is no view or the view is no GenericEditorView. The view's window can be
// missing too, so callers that use the control test both.
GenericEditorView* CChildFrame::editorView() const {
    return dynamic_cast<GenericEditorView*>(GetView());
}

void CChildFrame::setToolbarShown(bool shown) {
    toolbar_->Show(shown);
    // A hidden toolbar takes no room in the sizer, but the editor gets that room only with a new
    // layout.
    Layout();
}

void CChildFrame::refreshToolbar() {
    if (!toolbar_->IsShown())
        return;
    toolbar_->Refresh();
    if (findCombo_ != nullptr)
        findCombo_->Update();
}

void CChildFrame::addFindHistory(const std::string& text) {
    if (text.empty() || findCombo_ == nullptr)
        return;
    // The list is filled again from history_, and the box's text is set last because Clear may
    // empty it as well. SetValue sends a text event; settingText_ keeps onFindEdited from taking
    // it for typing and starting a search.
    history_.add(text);
    settingText_ = true;
    findCombo_->Clear();
    for (const std::string& entry : history_.entries())
        findCombo_->Append(wxString::FromUTF8(entry));
    findCombo_->SetValue(wxString::FromUTF8(text));
    settingText_ = false;
}

// A start of -1 means Search Next or Search Previous; any other value is the position an
// incremental search begins at. False is returned for no view, for nothing found and when the
// search dialog is opened instead; in that last case the box keeps its colour.
bool CChildFrame::search(const std::string& text, int start, bool forward) {
    GenericEditorView* view = editorView();
    if (view == nullptr || view->window() == nullptr)
        return false;
    ControlSearchView target(*view);
    // Search Next says when nothing more is found; a search as the box is typed in only colours it.
    ViewSearch search(start == -1 ? &view->services().prompter : nullptr, services_.status);
    const ViewSearch::NextResult result = search.findNext(target, true, text, start, forward);
    if (result == ViewSearch::NextResult::OpenSearchDialog) {
        services_.commands.execute(cmd::kFindCommand);
        return false;
    }
    const bool found = result == ViewSearch::NextResult::Found;
    showFound(found);
    return found;
}

bool CChildFrame::searchNext(bool forward) {
    if (findCombo_ == nullptr)
        return false;
    // An empty box opens the search dialog.
    return search(findCombo_->GetValue().utf8_string(), -1, forward);
}

void CChildFrame::showFound(bool found) {
    notFound_ = !found;
    if (findCombo_ == nullptr)
        return;
    // The null colour gives the box its default background back.
    findCombo_->SetBackgroundColour(found ? wxNullColour : kNotFoundBackground);
    findCombo_->Refresh();
}

// Focus given to the frame goes on to the text control, so that typing works at once. Before the
// view has a window the frame takes it in the base class's way.
void CChildFrame::SetFocus() {
    GenericEditorView* view = editorView();
    if (view != nullptr && view->window() != nullptr)
        view->control().SetFocus();
    else
        DocumentChildFrame::SetFocus();
}

// Answers whether the key was taken; onCharHook passes the others on. F3 first settles which text
// to look for: the box's own if the focus is there, otherwise the editor's selection. Shift+F3
// searches backwards, and Ctrl+F3 is not taken.
bool CChildFrame::handleKey(int keyCode, bool shift, bool control) {
    if (keyCode == WXK_F3 && !control) {
        GenericEditorView* view = editorView();
        // The focus may be on an inner part of the combo box, not on the box itself, so its
        // descendants count too.
        if (findCombo_ != nullptr && wxWindow::FindFocus() != nullptr &&
            (wxWindow::FindFocus() == findCombo_ || findCombo_->IsDescendant(wxWindow::FindFocus()))) {
            // Leaving the box puts its text into the list.
            addFindHistory(findCombo_->GetValue().utf8_string());
            if (view != nullptr && view->window() != nullptr)
                view->control().SetFocus();
        } else if (view != nullptr && view->window() != nullptr) {
            view->control().SetFocus();
            // If the selection yields no search text, the box keeps what it had and F3 repeats
            // that search.
            if (const auto text =
                    SearchDialogRules::textFromSelection(view->control().GetSelectedText().utf8_string()))
                addFindHistory(*text);
        }
        // Reads its text from the box, so the branches above must have filled it by now.
        searchNext(!shift);
        return true;
    }
    if (keyCode == WXK_F1) {
        // Ctrl+F1 goes on to the frame's key table: the JDK Reference.
        if (control)
            return false;
        openHelpTopic("CodeEditing.html");
        return true;
    }
    if ((keyCode == 'I' || keyCode == 'i') && control && !shift && findCombo_ != nullptr) {
        // The focus event that follows records the caret as the start of the incremental search.
        findCombo_->SetFocus();
        return true;
    }
    return false;
}

void CChildFrame::onCharHook(wxKeyEvent& event) {
    if (!handleKey(event.GetKeyCode(), event.ShiftDown(), event.ControlDown()))
        event.Skip();
}

// The caret's position on entering the box stays the start for everything typed there. With the
// caret at 120, typing "f", "o", "r" searches "f", "fo" and "for", each from 120, so a match can
// grow in place; starting from the last match would skip past it.
void CChildFrame::onFindFocus(wxFocusEvent& event) {
    event.Skip();
    if (GenericEditorView* view = editorView(); view != nullptr && view->window() != nullptr)
        incrementalStart_ = view->control().GetCurrentPos();
}

void CChildFrame::onFindLeft(wxFocusEvent& event) {
    event.Skip();
    if (findCombo_ != nullptr)
        addFindHistory(findCombo_->GetValue().utf8_string());
}

void CChildFrame::onFindEdited(wxCommandEvent& event) {
    event.Skip();
    // Besides refills by addFindHistory, an edit that leaves the insertion point at 0, such as
    // emptying the box, starts no search.
    if (settingText_ || findCombo_ == nullptr || findCombo_->GetInsertionPoint() <= 0)
        return;
    search(findCombo_->GetValue().utf8_string(), incrementalStart_, true);
}

void CChildFrame::onFindPicked(wxCommandEvent& event) {
    event.Skip();
    if (settingText_ || findCombo_ == nullptr)
        return;
    // A picked entry is searched from the same start as typed text.
    search(findCombo_->GetStringSelection().utf8_string(), incrementalStart_, true);
}

// Null, for other buttons or an empty history, means there is no menu to show. The menu is
// allocated here and handed to the caller. Its entries carry the ids that the handler in the
// constructor turns back into a number of steps.
wxMenu* CChildFrame::dropDownMenu(unsigned id) {
    if (id != cmd::kBack && id != cmd::kForward)
        return nullptr;
    const bool back = id == cmd::kBack;
    const std::vector<std::string> captions =
        back ? services_.history.backCaptions() : services_.history.forwardCaptions();
    if (captions.empty())
        return nullptr;
    auto* menu = new wxMenu;
    const unsigned first = back ? cmd::kBackFirst : cmd::kForwardFirst;
    for (std::size_t k = 0; k < captions.size(); ++k)
        menu->Append(windowIdOfCommand(first + static_cast<unsigned>(k)), wxString::FromUTF8(captions[k]));
    return menu;
}

void CChildFrame::registerCommands(bool active) {
    CommandRegistry& r = services_.commands;
    // Removing first makes a repeated call harmless: the constructor and a later activation may
    // both register, and no command stands twice.
    r.removeOwner(this);
    if (!active)
        return;
    // The lambdas below outlive this call. Capturing this reference binds them to the history
    // object itself, not to the local name, so the object has to last as long as they stay
    // registered.
    NavigationHistory& history = services_.history;
    r.add(
        cmd::kBack, this, [&history] { history.navigateBack(1, false); },
        [&history](const UiState&) {
            return CommandState{history.canGoBack(), false, {}};
        });
    r.add(
        cmd::kForward, this, [&history] { history.navigateForward(1, false); },
        [&history](const UiState&) {
            return CommandState{history.canGoForward(), false, {}};
        });
    // An empty box turns both search commands off in the registry. F3 does not pass this test, as
    // handleKey calls searchNext directly, and can still open the search dialog.
    const auto hasText = [this](const UiState&) {
        return CommandState{findCombo_ != nullptr && !findCombo_->GetValue().empty(), false, {}};
    };
    r.add(
        cmd::kSearchNext, this, [this] { searchNext(true); }, hasText);
    r.add(
        cmd::kSearchPrevious, this, [this] { searchNext(false); }, hasText);
    // Window > Split: the view in two panes one above the other, or one again.
    r.add(
        cmd::kSplit, this, [this] { splitView(!isSplit()); },
        [this](const UiState&) {
            return CommandState{editorView() != nullptr, isSplit(), {}};
        });
}

void CChildFrame::onActivate(wxActivateEvent& event) {
    event.Skip();
    // Several frames share one registry, so a frame that loses activation takes its commands out;
    // otherwise Back or Search Next could still act on a window in the background.
    registerCommands(event.GetActive());
}

// Asking for the state the frame is already in does nothing, so a second control is never made
// over an existing one. The first pane is always the view's own window; only the second comes and
// goes.
void CChildFrame::splitView(bool split) {
    GenericEditorView* view = editorView();
    if (view == nullptr || view->window() == nullptr || split == isSplit())
        return;
    wxWindow* first = view->window();
    if (!split) {
        wxStyledTextCtrl* second = second_;
        second_ = nullptr;
        // Unsplit only hides the pane it takes out, so the control has to be destroyed separately.
        splitter_->Unsplit(second);
        // The document stays with the view's control; the second pane lets go of its reference.
        second->Destroy();
        return;
    }
    EditorControl& control = view->control();
    second_ = new wxStyledTextCtrl(splitter_, wxID_ANY);
    // Both controls now show one document: an edit in either pane appears in the other, while
    // caret and scroll position stay separate. The looks are not shared, so they are copied below,
    // as they stand at this moment.
    second_->SetDocPointer(control.GetDocPointer());
    wxStyledTextCtrl& source = control;
    // Style definitions belong to a control, not to the document: the lower pane shows the same. The
    // face goes by its name: a font object made of it may resolve to another face.
    for (int style = 0; style <= wxSTC_STYLE_MAX; ++style) {
        second_->StyleSetForeground(style, source.StyleGetForeground(style));
        second_->StyleSetBackground(style, source.StyleGetBackground(style));
        second_->StyleSetFaceName(style, source.StyleGetFaceName(style));
        second_->StyleSetSizeFractional(style, source.StyleGetSizeFractional(style));
        second_->StyleSetWeight(style, source.StyleGetWeight(style));
        second_->StyleSetItalic(style, source.StyleGetItalic(style));
    }
    // The margins show the same markers, drawn alike; an undefined marker would draw as a circle.
    for (int margin = 0; margin < 5; ++margin) {
        second_->SetMarginWidth(margin, source.GetMarginWidth(margin));
        second_->SetMarginType(margin, source.GetMarginType(margin));
        second_->SetMarginMask(margin, source.GetMarginMask(margin));
    }
    for (int marker = 0; marker <= wxSTC_MARKER_MAX; ++marker)
        second_->MarkerDefine(marker, source.GetMarkerSymbolDefined(marker));
    second_->SetTabWidth(source.GetTabWidth());
    second_->SetReadOnly(control.GetReadOnly());
    splitter_->SplitHorizontally(first, second_);
    // The panes start out equal: a client height of 600 puts the sash at 300.
    splitter_->SetSashPosition(splitter_->GetClientSize().GetHeight() / 2);
}

bool CChildFrame::isSplit() const {
    // The splitter is the one source of this state, so the menu's mark and splitView cannot
    // disagree.
    return splitter_->IsSplit();
}

} // namespace talvor
