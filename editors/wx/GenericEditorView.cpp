#include "editors/wx/GenericEditorView.h"

#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "editing/LongLines.h"
#include "editors/EditorPaneLinks.h"
#include "editors/EditorServices.h"
#include "editors/EditorShell.h"
#include "editors/EditorStatusTexts.h"
#include "editors/FileIndentation.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/TagHighlighter.h"
#include "editors/search/ViewSearch.h"
#include "editors/wx/CSharedDocTemplate.h"
#include "editors/wx/ControlSearchView.h"
#include "editors/wx/DocumentChildFrame.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/EditorFrameHost.h"
#include "editors/wx/EditorFrameMaker.h"
#include "editors/wx/GenericEditorWindow.h"
#include "platform/Clock.h"
#include "platform/SingleLock.h"
#include "platform/wx/ContextMenuKey.h"
#include "project/model/AdmFile.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "project/settings/CGlobalSetting.h"
#include "resources/StringTable.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolsLockState.h"
#include "ui/CommandIds.h"
#include "ui/CommandRegistry.h"
#include "ui/wx/IdleBudget.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/docmdi.h>

#include <algorithm>

namespace talvor {

namespace {

const CGlobalSetting& defaultSettings() {
    static const CGlobalSetting defaults{std::string()};
    return defaults;
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(GenericEditorView, wxView);

GenericEditorView::GenericEditorView()
    : lastModifyMs_(platform::monotonicMilliseconds()), lastOccurrenceMs_(lastModifyMs_),
      clock_([] { return platform::monotonicMilliseconds(); }) {}

GenericEditorView::~GenericEditorView() {
    if (EditorDoc* doc = editorDoc(); doc != nullptr && doc->GetDocumentTemplate() != nullptr)
        if (CommandRegistry* registry = services().commands)
            registry->removeOwner(this);
    if (window_ != nullptr) {
        // The window goes later, with its frame at idle time: until then the control's timers (the
        // mouse dwell) and posted calls must not reach this view.
        window_->control().SetEvtHandlerEnabled(false);
        window_->SetEvtHandlerEnabled(false);
    }
}

EditorControl& GenericEditorView::control() {
    return window_->control();
}

EditorDoc* GenericEditorView::editorDoc() const {
    return wxDynamicCast(GetDocument(), EditorDoc);
}

EditorServices& GenericEditorView::services() const {
    return editorDoc()->services();
}

const CGlobalSetting& GenericEditorView::settings() const {
    const CGlobalSetting* settings = services().settings;
    return settings != nullptr ? *settings : defaultSettings();
}

void GenericEditorView::SettingsListSize::rememberCompletionListSize(int width, int height) {
    if (CGlobalSetting* settings = view.services().settings) {
        settings->autoCompleteWidth = width;
        settings->autoCompleteHeight = height;
    }
}

wxAuiMDIParentFrame* GenericEditorView::parentFrame() const {
    return wxDynamicCast(wxTheApp->GetTopWindow(), wxAuiMDIParentFrame);
}

GenericEditorWindow* GenericEditorView::createWindow(wxWindow* parent) {
    return new GenericEditorWindow(parent, *this);
}

bool GenericEditorView::OnCreate(wxDocument* doc, long flags) {
    if (!wxView::OnCreate(doc, flags))
        return false;
    wxAuiMDIParentFrame* parent = parentFrame();
    if (parent == nullptr)
        return false;
    wxAuiMDIChildFrame* frame = nullptr;
    if (auto* maker = dynamic_cast<EditorFrameMaker*>(parent))
        frame = maker->makeEditorFrame(doc, this);
    if (frame == nullptr)
        frame = new DocumentChildFrame(doc, this, parent, doc->GetUserReadableName());
    auto* host = dynamic_cast<EditorFrameHost*>(frame);
    window_ = createWindow(host != nullptr ? host->viewParent() : frame);
    if (host != nullptr)
        host->placeView(*window_);
    SetFrame(frame);
    viewState_ = std::make_unique<ControlViewState>(control());
    editorCommands_ = std::make_unique<EditorCommands>(control().textModel(), *viewState_, marks_);
    addCommands();
    window_->Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        // A view behind waits for an idle call with time left; the one in front never waits.
        if (!active_ && !IdleBudget::allows()) {
            wxWakeUpIdle();
            return;
        }
        const std::uint64_t start = platform::monotonicMilliseconds();
        onIdle();
        IdleBudget::spent(start);
    });
    control().Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        event.Skip();
        keyPressed();
        // Insert switches overtype without moving the caret: the status bar follows at once.
        if (event.GetKeyCode() == WXK_INSERT || event.GetKeyCode() == WXK_NUMPAD_INSERT)
            window_->CallAfter([this] {
                if (initialised_)
                    updateStatusTexts();
            });
    });
    control().Bind(EVT_EDITOR_BLOCK_DELETED, [this](EditorControlEvent& event) {
        if (services().shell != nullptr)
            services().shell->setStatusText(EditorStatusPane::Message,
                                            formatResourceString(resources::IDS_DELETED_COLLAPSED_BLOCK,
                                                                 {std::to_string(event.lines())}));
    });
    control().Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        wxPoint point = event.GetPosition();
        point = point == wxDefaultPosition ? control().PointFromPosition(control().GetCurrentPos())
                                           : control().ScreenToClient(point);
        showContextMenu(point);
    });
    ContextMenuKey::watch(control());
    // Commands reach the view from its own context menu (through the window) and from the frame's
    // menus, keys and toolbars (through the document manager while the view is active).
    const auto onCommand = [this](wxCommandEvent& event) {
        if (!runCommand(commandOfWindowId(event.GetId())))
            event.Skip();
    };
    window_->Bind(wxEVT_MENU, onCommand);
    Bind(wxEVT_MENU, onCommand);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        if (commands_.count(commandOfWindowId(event.GetId())) != 0)
            event.Enable(commandEnabled(commandOfWindowId(event.GetId())));
        else
            event.Skip();
    });
    if (EditorDoc* editor = editorDoc())
        editor->attachView(*this);
    frame->Show(true);
    return true;
}

bool GenericEditorView::OnClose(bool deleteWindow) {
    if (!wxView::OnClose(deleteWindow))
        return false;
    Activate(false);
    // The window stays, hidden, until idle time: its member list (a window of its own) goes now.
    if (window_ != nullptr && control().AutoCompActive())
        control().AutoCompCancel();
    if (deleteWindow && GetFrame() != nullptr) {
        GetFrame()->Destroy();
        SetFrame(nullptr);
    }
    return true;
}

void GenericEditorView::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) {
    wxView::OnActivateView(activate, activeView, deactiveView);
    active_ = activate;
    registerCommands(activate);
    if (!activate) {
        cancelCallTip();
    } else if (window_ != nullptr && initialised_) {
        updateStatusTexts();
        // What another view's search or edit said there does not hold for this one.
        if (services().shell != nullptr)
            services().shell->setStatusText(EditorStatusPane::Message, "");
    }
}

void GenericEditorView::updateTabTitle(const std::string& title, bool modified) {
    const std::string text = modified ? title + "*" : title;
    const wxString label = wxString::FromUTF8(text);
    if (wxWindow* frame = GetFrame(); frame != nullptr && frame->GetLabel() != label)
        frame->SetLabel(label);
    EditorDoc* doc = editorDoc();
    if (doc != nullptr && services().shell != nullptr)
        services().shell->setTabText(doc->id(), text);
}

void GenericEditorView::textReplaced() {
    EditorControl& c = control();
    modelCurrent_ = true;
    c.EmptyUndoBuffer();
    if (initialised_) {
        fileIndentation_ = FileIndentation::of(c.textModel().characters());
        applyEditorSettings(SettingsChange{true, false, false});
    }
    // The markers went with the old text: each bookmark goes back to its recorded line.
    bookmarks_.placeAgain(c);
    lastCaretPos_ = -1;
}

void GenericEditorView::cancelCallTip() {
    EditorControl& c = control();
    if (c.CallTipActive())
        c.CallTipCancel();
    tipShown_ = false;
}

void GenericEditorView::paragraphUp() {
    control().ParaUp();
}
void GenericEditorView::paragraphDown() {
    control().ParaDown();
}

void GenericEditorView::onIdle() {
    if (!initialised_)
        return;
    const std::uint64_t now = clock_();
    if (markOccurrences_ && now - lastOccurrenceMs_ > 1500) {
        markWordAtCaret();
        lastOccurrenceMs_ = now;
    }
    writeBackupIfDue();
    if (services().panes != nullptr)
        modifications_.forgetThrough(services().panes->oldestReportTimeMs());
}

void GenericEditorView::gotoReportedPosition(int position, std::uint64_t timeMs) {
    EditorControl& c = control();
    const int now = modifications_.reportedPosition(position, timeMs);
    const int target = now < 0 ? 0 : std::min(now, c.GetLength());
    c.EnsureVisibleEnforcePolicy(c.LineFromPosition(target));
    c.GotoPos(target);
}

void GenericEditorView::gotoReportedLine(int line, std::uint64_t timeMs) {
    EditorControl& c = control();
    const int now = modifications_.reportedLine(line, timeMs);
    // A line deleted since has no place to go to: the caret stays where it is, column and all.
    if (now < 0) {
        c.EnsureVisibleEnforcePolicy(c.LineFromPosition(c.GetCurrentPos()));
        return;
    }
    const int target = std::min(now, c.GetLineCount() - 1);
    c.EnsureVisibleEnforcePolicy(target);
    c.GotoPos(c.PositionFromLine(target));
}

void GenericEditorView::keyPressed() {
    keyPressed_ = true;
    lastKeyMs_ = clock_();
}

bool GenericEditorView::writeBackupIfDue() {
    // A key press holds the backup back until the typing pauses for a second.
    if (keyPressed_ && clock_() - lastKeyMs_ >= 1000)
        keyPressed_ = false;
    EditorDoc* doc = editorDoc();
    if (doc == nullptr || keyPressed_ || wxWindow::FindFocus() != &control())
        return false;
    EditorDocument& document = doc->document();
    if (!document.isModified() || !document.changedSinceBackup() || document.isInMemory())
        return false;
    AdmFile* item = services().registry.item(doc->id());
    if (item == nullptr || item->getKind() != AdmFile::kSourceFile)
        return false;
    AdmSource* root = item->getSourceRoot();
    AdmProject* project = item->getProject();
    if (root == nullptr || project == nullptr)
        return false;
    std::string relative = toRelativePath(item->getPath(), root->getPath());
    if (relative.rfind("./", 0) == 0)
        relative.erase(0, 2);
    const std::string path = getDirectoryPart(project->getPath()) + "backup/" + relative;
    std::string error;
    if (document.writeBackup(path, &error))
        return true;
    // Reported once: the copy is tried again only after the next change.
    if (!error.empty())
        services().prompter.inform(formatResourceString(resources::IDS_BACKUP_FAILED, {path, error}),
                                   PromptIcon::Error);
    return false;
}

void GenericEditorView::clearOccurrenceMarks() {
    EditorControl& c = control();
    c.SetIndicatorCurrent(kOccurrenceIndicator);
    c.IndicatorClearRange(0, c.GetLength());
    occurrenceWord_.clear();
}

void GenericEditorView::markWordAtCaret() {
    EditorControl& c = control();
    if (c.SelectionIsRectangle())
        return;
    const int pos = c.GetCurrentPos();
    // The word at a caret in a long line may be the whole line: it is not marked.
    if (isLongLine(c.textModel(), c.LineFromPosition(pos)))
        return;
    const int start = c.WordStartPosition(pos, true);
    const int end = c.WordEndPosition(pos, true);
    // A selection other than the word at the caret leaves the marks as they are.
    if (c.GetSelectionStart() != c.GetSelectionEnd() &&
        (c.GetSelectionStart() != start || c.GetSelectionEnd() != end))
        return;
    std::string word = start < end ? c.textModel().textRange(start, end) : std::string();
    // After an edit the marks are made again: typed text may hold new occurrences.
    const bool changed = lastModifyMs_ > lastOccurrenceMs_;
    if (word.empty()) {
        if (!changed || occurrenceWord_.empty())
            return;
        word = occurrenceWord_;
    } else if (word == occurrenceWord_ && !changed) {
        return;
    }
    FindOptions options;
    options.findText = word;
    options.matchCase = true;
    options.wholeWord = true;
    ViewSearch search(nullptr, {});
    search.setClock(clock_);
    search.markAllOccurrences(searchView(), options);
    occurrenceWord_ = word;
}

SearchView& GenericEditorView::searchView() {
    if (!searchView_)
        searchView_ = std::make_unique<ControlSearchView>(*this);
    return *searchView_;
}

void GenericEditorView::updateStatusTexts() {
    EditorShell* shell = services().shell;
    // Only the view in front speaks for the status bar: a view behind it (one restored with the
    // workspace, say) has its caret moved and is painted later, and would put its line there.
    if (shell == nullptr || !active_)
        return;
    EditorControl& c = control();
    const int pos = c.GetCurrentPos();
    const int line = c.LineFromPosition(pos);
    shell->setStatusText(EditorStatusPane::Position, EditorStatusTexts::position(line, c.columnOf(pos), pos));
    shell->setStatusText(EditorStatusPane::Style, EditorStatusTexts::style(c.GetStyleAt(pos)));
    shell->setStatusText(EditorStatusPane::FoldLevel, EditorStatusTexts::foldLevel(c.GetFoldLevel(line)));
    shell->setStatusText(EditorStatusPane::Overtype, EditorStatusTexts::overtype(c.GetOvertype()));
}

void GenericEditorView::onCharAdded(wxStyledTextEvent& event) {
    // A new line keeps the indentation of the line before it.
    if (!autoIndent_ || event.GetKey() != '\n')
        return;
    EditorControl& c = control();
    autoIndentLines(c.LineFromPosition(c.GetCurrentPos()), c.LineFromPosition(c.GetCurrentPos()));
}

void GenericEditorView::autoIndentLines(int first, int last) {
    EditorControl& c = control();
    const int indentation = first > 0 ? c.GetLineIndentation(first - 1) : 0;
    for (int line = first; line <= last && line < c.GetLineCount(); ++line)
        c.SetLineIndentation(line, indentation);
    c.GotoPos(c.GetLineIndentPosition(std::min(last, c.GetLineCount() - 1)));
}

void GenericEditorView::onSavePointReached(wxStyledTextEvent&) {
    if (EditorDoc* doc = editorDoc())
        doc->document().setModified(EditorDocument::kUnmodified);
}

void GenericEditorView::onSavePointLeft(wxStyledTextEvent&) {
    if (EditorDoc* doc = editorDoc())
        doc->document().setModified(EditorDocument::kModified);
}

void GenericEditorView::onDoubleClick(wxStyledTextEvent& event) {
    EditorControl& c = control();
    if (marks_.bracePos != -1 && marks_.braceMatchPos != -1) {
        // The highlighted pair with everything between, the caret on the match's side.
        viewState_->ensureVisible(c.LineFromPosition(marks_.braceMatchPos));
        if (marks_.bracePos < marks_.braceMatchPos)
            editorCommands_->selectAndReveal(marks_.bracePos, marks_.braceMatchPos + 1);
        else
            editorCommands_->selectAndReveal(marks_.bracePos + 1, marks_.braceMatchPos);
        return;
    }
    const int position = event.GetPosition() >= 0 ? event.GetPosition() : c.GetCurrentPos();
    c.SetSelectionStart(c.WordStartPosition(position, true));
    c.SetSelectionEnd(c.WordEndPosition(position, true));
}

void GenericEditorView::onUpdateUI(wxStyledTextEvent&) {
    EditorControl& c = control();
    // A tip stays where it was drawn while the text scrolls: once its place left the screen, it goes.
    if (const int tip = c.callTipPosition(); tip >= 0 && !c.lineOnScreen(c.LineFromPosition(tip)))
        cancelCallTip();
    const int pos = c.GetCurrentPos();
    if (pos == lastCaretPos_)
        return;
    lastCaretPos_ = pos;
    int visibleLine = c.LineFromPosition(pos);
    while (visibleLine > 0 && !c.GetLineVisible(visibleLine))
        visibleLine = c.GetFoldParent(visibleLine);
    if (visibleLine < 0)
        visibleLine = 0;
    // An edit may have carried the marker off its line (a case change replaces the lines).
    if (visibleLine != currentLine_ ||
        (settings().markCurrentLine && c.MarkerLineFromHandle(currentLineMarker_) != currentLine_))
        placeCurrentLineMarker(visibleLine, settings().markCurrentLine);
    // Brackets: styled as far as the match will read, then highlighted.
    const int previous = marks_.bracePos;
    const int endStyled = c.GetEndStyled();
    int bracket = -1;
    // Brackets in a long line are not matched (LongLines.h).
    if (isLongLine(c.textModel(), c.LineFromPosition(pos)))
        bracket = -1;
    else if (BracketScanner::isBracket(static_cast<char>(c.GetCharAt(pos))))
        bracket = pos;
    else if (pos > 0 && BracketScanner::isBracket(static_cast<char>(c.GetCharAt(pos - 1))))
        bracket = pos - 1;
    if (bracket != -1 && endStyled < c.GetLength()) {
        int start = bracket;
        int limit = bracket + 1;
        if (BracketScanner::isOpening(static_cast<char>(c.GetCharAt(bracket)))) {
            if (previous != -1 && start <= previous && previous < marks_.braceMatchPos)
                start = marks_.braceMatchPos;
            const int below = c.LineFromPosition(start) + 301;
            limit =
                below < c.GetLineCount() ? std::max(c.PositionFromLine(below), start + 4097) : c.GetLength();
        }
        if (endStyled < limit)
            c.Colourise(c.PositionFromLine(c.LineFromPosition(endStyled)),
                        std::min({limit, endStyled + 20000, c.GetLength()}));
    }
    const bool tagFound = updateTagHighlight(pos);
    const BraceHighlight brace = editorCommands_->updateBraceHighlight(pos, tagFound);
    if (tagFound) {
        // The tag's highlight stays; a brace highlight would clear it.
    } else if (brace.first != -1 && brace.second != -1) {
        c.braceHighlight(brace.first, brace.second);
    } else if (brace.first != -1) {
        c.braceBadLight(brace.first);
    } else {
        c.braceBadLight(-1);
    }
    updateStatusTexts();
    if (EditorDoc* doc = editorDoc(); doc != nullptr && services().panes != nullptr)
        services().panes->caretMoved(doc->id(), c.LineFromPosition(pos), c.columnOf(pos));
}

MarkupTags* GenericEditorView::markupTags() const {
    EditorDoc* doc = editorDoc();
    AdmFile* item = doc != nullptr ? services().registry.item(doc->id()) : nullptr;
    SourceFileInfo* model = item != nullptr ? item->getSourceModel().get() : nullptr;
    return model != nullptr ? model->getTagTree() : nullptr;
}

void GenericEditorView::pageReparsed() {
    modelCurrent_ = true;
    if (EditorDoc* doc = editorDoc(); doc != nullptr && services().panes != nullptr)
        services().panes->pageReparsed(doc->id());
    // The caret's tag and the outline's selection as after a caret move.
    lastCaretPos_ = -1;
    wxStyledTextEvent event;
    GenericEditorView::onUpdateUI(event);
}

bool GenericEditorView::updateTagHighlight(int caret) {
    MarkupTags* tags = markupTags();
    if (tags == nullptr)
        return false;
    EditorControl& c = control();
    TagHighlighter::Result found;
    // Only a tree parsed from the text as it is now gives the right places; a parse that holds the
    // database meanwhile leaves this update without a highlight rather than waiting for it.
    if (modelCurrent_) {
        platform::SingleLock reading(SymbolsLockState::global().writeMutex);
        if (reading.lock(20))
            found = TagHighlighter::at(c.textModel(), *tags, caret);
    }
    marks_.tagRange1Start = found.start1;
    marks_.tagRange1End = found.end1;
    marks_.tagRange2Start = found.start2;
    marks_.tagRange2End = found.end2;
    if (!found.found) {
        c.tagBadLight(-1, -1);
        return false;
    }
    c.braceBadLight(-1);
    if (found.bad) {
        c.tagBadLight(found.start1, found.end1);
    } else {
        c.tagHighlight(found.start1, found.end1);
        c.tagHighlight2(found.start2, found.end2);
    }
    return true;
}

void GenericEditorView::onModified(wxStyledTextEvent& event) {
    if (!initialised_)
        return;
    const int type = event.GetModificationType();
    if ((type & wxSTC_MOD_BEFOREDELETE) != 0) {
        // A bookmark goes with its line; the text replaced whole keeps them where they were.
        EditorDoc* doc = editorDoc();
        if (doc == nullptr || !doc->document().isLoading())
            bookmarks_.beforeDelete(control(), event.GetPosition(), event.GetLength());
    }
    if ((type & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)) == 0)
        return;
    lastChangePos_ = event.GetPosition();
    marks_.lastChangePos = lastChangePos_;
    // The page's tag tree no longer matches the text until it is parsed again.
    modelCurrent_ = false;
    lastModifyMs_ = clock_();
    const int changeLine = control().LineFromPosition(event.GetPosition());
    modifications_.record(
        {static_cast<unsigned>(type) & (DocumentModification::kInsertion | DocumentModification::kDeletion |
                                        DocumentModification::kUndo),
         event.GetPosition(), event.GetLength(), changeLine, event.GetLinesAdded(), lastModifyMs_,
         control().PositionFromLine(changeLine) == event.GetPosition()});
    lastCaretPos_ = -1;
    if (EditorDoc* doc = editorDoc())
        doc->document().textChanged();
    // Bookmarks follow their markers; one whose line went is dropped. Markers move only with line
    // breaks, and finding their lines walks the whole text.
    if (event.GetLinesAdded() != 0)
        bookmarks_.follow(control(), services().registry);
    if (event.GetLinesAdded() != 0 && showLineNumbers_)
        fitLineNumberMargin();
}

void GenericEditorView::onMarginClick(wxStyledTextEvent& event) {
    EditorControl& c = control();
    const int line = c.LineFromPosition(event.GetPosition());
    const bool ctrl = (event.GetModifiers() & wxSTC_KEYMOD_CTRL) != 0;
    const bool foldBox =
        event.GetMargin() == kFoldMargin && (c.GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG) != 0;
    // A fold box folds and leaves the selection to the fold (moved out of what it hides), as the
    // fold command does; a click elsewhere in the margins puts the caret at the line's start.
    if (!foldBox)
        c.GotoPos(c.PositionFromLine(line));
    if (event.GetMargin() == kBookmarkMargin && ctrl) {
        toggleBookmarkAt(line + 1);
    } else if (event.GetMargin() == kFoldMargin && ctrl &&
               (c.GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG) != 0) {
        // A plain or Shift click the control has toggled already, before the view heard of it.
        editorCommands_->toggleFoldsInBlock(line);
    }
}

void GenericEditorView::onNeedShown(wxStyledTextEvent&) {}
void GenericEditorView::onDwellStart(wxStyledTextEvent&) {
    dwellEnded_ = false;
}

void GenericEditorView::onDwellEnd(wxStyledTextEvent&) {
    dwellEnded_ = true;
    if (tipShown_) {
        control().CallTipCancel();
        tipShown_ = false;
    }
}

void GenericEditorView::onSetFocus() {
    EditorDoc* doc = editorDoc();
    if (doc == nullptr || services().panes == nullptr)
        return;
    if (AdmFile* item = services().registry.item(doc->id()))
        services().panes->showItemProperties(item);
    else
        services().panes->showDocumentProperties(doc->id());
}
void GenericEditorView::onKillFocus() {
    // A tip belongs to the text the user is in; it does not stay over another window.
    cancelCallTip();
}
bool GenericEditorView::onMousePress(wxMouseEvent&) {
    return false;
}

void GenericEditorView::addBookmarkMarker(Bookmark& bookmark) {
    bookmarks_.add(control(), bookmark);
}

void GenericEditorView::removeBookmarkMarker(Bookmark& bookmark) {
    bookmarks_.remove(control(), bookmark);
}

bool GenericEditorView::isBookmarkLine(int line) const {
    return (window_->control().MarkerGet(line - 1) & (1 << kBookmarkMarker)) != 0;
}

} // namespace talvor
