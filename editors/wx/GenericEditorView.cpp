#include "editors/wx/GenericEditorView.h"

#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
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
#include "project/model/AdmFile.h"
#include "project/model/AdmProject.h"
#include "project/model/AdmSource.h"
#include "project/settings/CGlobalSetting.h"
#include "project/settings/EditorTextStyle.h"
#include "project/settings/EditorTextStyles.h"
#include "project/settings/EditorTextStylesInDocuments.h"
#include "project/workspace/AdmWorkspace.h"
#include "resources/StringTable.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolsLockState.h"
#include "ui/CommandIds.h"
#include "ui/CommandRegistry.h"
#include "ui/wx/FocusedTextBox.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/docmdi.h>
#include <wx/menu.h>

#include <algorithm>

namespace talvor {

namespace {

wxColour colourOf(ColorRef colour) {
    return wxColour(static_cast<unsigned long>(colour));
}

// A small bookmark sign: a blue tag with a light edge.
const char* const kBookmarkImage[] = {
    "16 16 3 1",        "  c None",         ". c #1F4E9E",      "o c #8FB4F0",      "                ",
    "                ", "   ..........   ", "   .oooooooo.   ", "   .oooooooo.   ", "   .oooooooo.   ",
    "   .oooooooo.   ", "   .oooooooo.   ", "   .oooooooo.   ", "   .oooooooo.   ", "   .oooooooo.   ",
    "   .ooo..ooo.   ", "   .oo.  .oo.   ", "   .o.    .o.   ", "   ..      ..   ", "                ",
};

const CGlobalSetting& defaultSettings() {
    static const CGlobalSetting defaults{std::string()};
    return defaults;
}

void applyTextStyle(EditorControl& control, int style, const EditorTextStyle& text) {
    control.StyleSetForeground(style, colourOf(text.fore));
    control.StyleSetBackground(style, colourOf(text.back));
    if (text.size >= 1)
        control.StyleSetSize(style, text.size);
    control.StyleSetFaceName(style, wxString::FromUTF8(text.face));
    control.StyleSetBold(style, text.bold);
    control.StyleSetItalic(style, text.italic);
    control.StyleSetUnderline(style, text.underline);
}

void defineMarker(EditorControl& control, int marker, int symbol, ColorRef fore, ColorRef back) {
    control.MarkerDefine(marker, symbol, colourOf(fore), colourOf(back));
}

EditorTextStyle makeStyle(ColorRef fore, ColorRef back) {
    EditorTextStyle style;
    style.fore = fore;
    style.back = back;
    return style;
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
        onIdle();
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

void GenericEditorView::setUp() {
    EditorControl& c = control();
    const CGlobalSetting& s = settings();
    const EditorTextStyle lineNumberStyle = makeStyle(0x808080, 0xFFFFFF);
    const EditorTextStyle callTipStyle = makeStyle(0x555555, 0xCCFFFF);
    const EditorTextStyle placeholderStyle = makeStyle(0x808080, 0xFFFFFF);

    documentType_ = wxStaticCast(GetDocument()->GetDocumentTemplate(), CSharedDocTemplate)->documentType();
    fileIndentation_ = FileIndentation::of(c.textModel().characters());
    c.useLexer(lexer());
    c.StyleSetFaceName(wxSTC_STYLE_DEFAULT, "Courier New");
    c.StyleClearAll();
    setupStyles();
    setupKeywords();
    c.SetWhitespaceForeground(true, colourOf(0xAAAAAA));
    c.SetSelBackground(true, colourOf(0xBB5511));
    c.SetSelForeground(true, colourOf(0xFFFFFF));
    applyTextStyle(c, kLineNumberStyle, lineNumberStyle);
    c.SetHotspotActiveForeground(true, colourOf(0xFF0000));
    c.SetMouseDwellTime(500);
    c.CallTipUseStyle(c.GetTabWidth() * c.TextWidth(kLineNumberStyle, " "));
    c.StyleSetForeground(kCallTipStyle, colourOf(callTipStyle.fore));
    c.StyleSetBackground(kCallTipStyle, colourOf(callTipStyle.back));

    c.SetMarginSensitive(kLineNumberMargin, false);
    c.SetMarginType(kLineNumberMargin, wxSTC_MARGIN_NUMBER);
    c.SetMarginWidth(kBookmarkMargin, 16);
    c.SetMarginSensitive(kBookmarkMargin, true);
    c.SetMarginType(kBookmarkMargin, wxSTC_MARGIN_SYMBOL);
    // The component draws a line background only for markers some margin names: the current-line
    // marker joins the bookmark margin's mask (where a background marker draws nothing).
    c.SetMarginMask(kBookmarkMargin, 0xAAAAAA | (1 << kCurrentLineMarker));
    c.SetMarginWidth(kFoldMargin, 11);
    c.SetMarginSensitive(kFoldMargin, true);
    c.SetMarginType(kFoldMargin, wxSTC_MARGIN_SYMBOL);
    c.SetMarginMask(kFoldMargin, static_cast<int>(wxSTC_MASK_FOLDERS));
    c.SetFoldFlags(16);
    for (const int style : {39, 129, 130, 131, 132, 133, 137, 138})
        applyTextStyle(c, style, placeholderStyle);

    defineMarker(c, wxSTC_MARKNUM_FOLDEROPEN, wxSTC_MARK_BOXMINUS, 0xFFFFFF, 0xFF0000);
    defineMarker(c, wxSTC_MARKNUM_FOLDER, wxSTC_MARK_BOXPLUS, 0xFFFFFF, 0x000000);
    defineMarker(c, wxSTC_MARKNUM_FOLDERSUB, wxSTC_MARK_VLINE, 0xFFFFFF, 0x000000);
    defineMarker(c, wxSTC_MARKNUM_FOLDERTAIL, wxSTC_MARK_LCORNER, 0xFFFFFF, 0x000000);
    defineMarker(c, wxSTC_MARKNUM_FOLDEREND, wxSTC_MARK_BOXPLUSCONNECTED, 0xFFFFFF, 0x000000);
    defineMarker(c, wxSTC_MARKNUM_FOLDEROPENMID, wxSTC_MARK_BOXMINUSCONNECTED, 0xFFFFFF, 0x000000);
    defineMarker(c, wxSTC_MARKNUM_FOLDERMIDTAIL, wxSTC_MARK_TCORNER, 0xFFFFFF, 0x000000);
    c.MarkerDefinePixmap(kBookmarkMarker, kBookmarkImage);

    if (s.markCurrentLine)
        defineMarker(c, kCurrentLineMarker, wxSTC_MARK_BACKGROUND, s.curlineHighlight, s.curlineHighlight);
    else
        c.MarkerDeleteAll(kCurrentLineMarker);
    defineMarker(c, kBreakpointMarker, wxSTC_MARK_BACKGROUND, s.breakpointHighlight, s.breakpointHighlight);
    c.MarkerSetAlpha(kCurrentLineMarker, 50);
    c.MarkerSetAlpha(kBreakpointMarker, 50);

    c.IndicatorSetForeground(kOccurrenceIndicator, colourOf(0x00FFFF));
    c.IndicatorSetStyle(kOccurrenceIndicator, wxSTC_INDIC_ROUNDBOX);
    c.IndicatorSetForeground(kErrorIndicator, colourOf(0x0000FF));
    c.IndicatorSetStyle(kErrorIndicator, wxSTC_INDIC_SQUIGGLE);

    c.AutoCompSetSeparator('\n');
    c.AutoCompSetIgnoreCase(true);
    window_->setCompletionListSize(&listSize_);
    c.setFillUps(" ([.>");

    c.SetViewEOL(s.showLineBreak);
    c.SetViewWhiteSpace(s.showTabsAndSpace ? wxSTC_WS_VISIBLEALWAYS : wxSTC_WS_INVISIBLE);
    showLineNumbers(s.showLineNumber);
    markOccurrences_ = s.showOccurrenceMarker;
    applyIndentSettings();

    // Keys the application's accelerators take: the control leaves them alone.
    for (const int key : {'Q', 'W', 'E', 'R', 'T', 'D', 'G', 'K', 'B'})
        c.CmdKeyClear(key, wxSTC_KEYMOD_CTRL);
    for (const int key : {int('2'), int('6'), int(wxSTC_KEY_SUBTRACT),
                          int('Q'), int('W'), int('E'),
                          int('R'), int('Y'), int('O'),
                          int('P'), int('A'), int('S'),
                          int('D'), int('F'), int('G'),
                          int('H'), int('K'), int('Z'),
                          int('X'), int('C'), int('V'),
                          int('B'), int('N')})
        c.CmdKeyClear(key, wxSTC_KEYMOD_CTRL | wxSTC_KEYMOD_SHIFT);

    setEolModeFromText();
    checkTextCharacters();

    lastChangePos_ = -1;
    marks_.lastChangePos = -1;
    editorCommands_->setBracketFilter(bracketStyleFilter());
    {
        const TabAndIndent fallback;
        const TabAndIndent& t = s.tabAndIndent ? *s.tabAndIndent : fallback;
        editorCommands_->setIndent(
            {t.tabWidth, t.useSpace ? t.indentWidth : t.tabWidth, c.GetUseTabs(), c.GetTabIndents()});
    }
    placeCurrentLineMarker(currentLine_, s.markCurrentLine);
    dwellEnded_ = true;
    tipShown_ = false;
    c.UsePopUp(wxSTC_POPUP_NEVER);
    initialised_ = true;
    if (EditorDoc* doc = editorDoc())
        updateTabTitle(doc->document().title(), doc->document().isModified());
}

EditorLexer GenericEditorView::lexer() const {
    return wxStaticCast(GetDocument()->GetDocumentTemplate(), CSharedDocTemplate)->lexer();
}

void GenericEditorView::setupStyles() {
    // The style set of the view's document type: each category with a style number of its own.
    EditorControl& c = control();
    const CGlobalSetting& s = settings();
    if (!s.documentTextStyles)
        return;
    const EditorTextStyles* styles = s.documentTextStyles->get(documentType_);
    if (styles == nullptr)
        return;
    for (std::size_t i = 0; i < styles->size(); ++i)
        if (styles->at(i).styleNumber >= 0)
            applyTextStyle(c, styles->at(i).styleNumber, styles->at(i));
}

void GenericEditorView::applyIndentSettings() {
    EditorControl& c = control();
    const TabAndIndent fallback;
    const TabAndIndent& t = settings().tabAndIndent ? *settings().tabAndIndent : fallback;
    c.SetTabWidth(t.tabWidth);
    c.SetIndent(t.useSpace ? t.indentWidth : t.tabWidth);
    c.SetUseTabs(FileIndentation::useTabs(t.useSpace == 0, fileIndentation_));
    c.SetBackSpaceUnIndents(t.backspaceUnindent != 0);
    c.SetTabIndents(t.smartIndent != 0);
    c.CmdKeyAssign(WXK_HOME, wxSTC_KEYMOD_NORM, t.smartHome != 0 ? wxSTC_CMD_VCHOME : wxSTC_CMD_HOME);
}

void GenericEditorView::applyEditorSettings(const SettingsChange& what) {
    if (!initialised_)
        return;
    EditorControl& c = control();
    const CGlobalSetting& s = settings();
    if (what.indent) {
        applyIndentSettings();
        const TabAndIndent fallback;
        const TabAndIndent& t = s.tabAndIndent ? *s.tabAndIndent : fallback;
        editorCommands_->setIndent(
            {t.tabWidth, t.useSpace ? t.indentWidth : t.tabWidth, c.GetUseTabs(), c.GetTabIndents()});
        defineMarker(c, kBreakpointMarker, wxSTC_MARK_BACKGROUND, s.breakpointHighlight,
                     s.breakpointHighlight);
        if (s.markCurrentLine) {
            defineMarker(c, kCurrentLineMarker, wxSTC_MARK_BACKGROUND, s.curlineHighlight,
                         s.curlineHighlight);
        } else {
            c.MarkerDeleteAll(kCurrentLineMarker);
        }
    }
    if (what.styles) {
        setupStyles();
        // The line numbers take the face and size of the shared default style.
        const EditorTextStyles* shared = s.documentTextStyles ? s.documentTextStyles->get(0) : nullptr;
        if (shared != nullptr && !shared->empty()) {
            if (shared->at(0).size >= 1)
                c.StyleSetSize(kLineNumberStyle, shared->at(0).size);
            c.StyleSetFaceName(kLineNumberStyle, wxString::FromUTF8(shared->at(0).face));
        }
        if (showLineNumbers_)
            fitLineNumberMargin();
    }
    if (what.keywords)
        setupKeywords();
    if (what.styles || what.keywords)
        c.Colourise(0, -1);
    c.Refresh();
}

void GenericEditorView::setEolModeFromText() {
    EditorControl& c = control();
    const int end = c.GetLineEndPosition(0);
    const int ch = c.GetCharAt(end);
    if (ch == '\r')
        c.SetEOLMode(c.GetCharAt(end + 1) == '\n' ? wxSTC_EOL_CRLF : wxSTC_EOL_CR);
    else if (ch == '\n')
        c.SetEOLMode(wxSTC_EOL_LF);
}

bool GenericEditorView::checkTextCharacters() {
    EditorControl& c = control();
    const std::string_view text = c.textModel().characters();
    const std::size_t limit = std::min<std::size_t>(text.size(), 4096);
    bool unexpected = false;
    for (std::size_t i = 0; i < limit && !unexpected;) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\t' || byte == '\n' || byte == '\r' || (byte >= 32 && byte < 128)) {
            ++i;
            continue;
        }
        // A whole multi-byte UTF-8 character passes; anything else is no text.
        int length = byte >= 0xF0 && byte < 0xF5 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 && byte < 0xE0 ? 2 : 0;
        if (byte >= 0xF5)
            length = 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            unexpected = true;
            break;
        }
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                unexpected = true;
        i += static_cast<std::size_t>(length);
    }
    c.GotoPos(0);
    if (!unexpected)
        return true;
    EditorDoc* doc = editorDoc();
    if (doc != nullptr)
        doc->document().setTextFile(false);
    // A file whose bytes break the encoding its mark names gets the message that says so instead.
    if (doc == nullptr || doc->document().readOnlyReason().empty())
        services().prompter.inform(loadResourceString(resources::IDS_UNEXPECTED_CHARACTERS),
                                   PromptIcon::Information);
    return false;
}

void GenericEditorView::fitLineNumberMargin() {
    EditorControl& c = control();
    const wxString widest = wxString::Format("_%d", std::max(c.GetLineCount(), 1));
    c.SetMarginWidth(kLineNumberMargin, c.TextWidth(kLineNumberStyle, widest));
}

void GenericEditorView::applyViewFlags(const CGlobalSetting& flags) {
    EditorControl& c = control();
    c.SetViewWhiteSpace(flags.showTabsAndSpace ? wxSTC_WS_VISIBLEALWAYS : wxSTC_WS_INVISIBLE);
    c.SetViewEOL(flags.showLineBreak);
    showLineNumbers(flags.showLineNumber);
    markOccurrences_ = flags.showOccurrenceMarker;
    if (markOccurrences_)
        occurrenceWord_.clear(); // the next caret move marks again
    else
        clearOccurrenceMarks();
    if (flags.markCurrentLine)
        defineMarker(c, kCurrentLineMarker, wxSTC_MARK_BACKGROUND, flags.curlineHighlight,
                     flags.curlineHighlight);
    placeCurrentLineMarker(c.LineFromPosition(c.GetCurrentPos()), flags.markCurrentLine);
}

void GenericEditorView::placeCurrentLineMarker(int line, bool shown) {
    EditorControl& c = control();
    currentLine_ = line;
    c.MarkerDeleteAll(kCurrentLineMarker);
    currentLineMarker_ = shown ? c.MarkerAdd(line, kCurrentLineMarker) : -1;
}

void GenericEditorView::showLineNumbers(bool on) {
    showLineNumbers_ = on;
    if (on)
        fitLineNumberMargin();
    else
        control().SetMarginWidth(kLineNumberMargin, 0);
}

void GenericEditorView::updateTabTitle(const std::string& title, bool modified) {
    const std::string text = modified ? title + "*" : title;
    if (wxWindow* frame = GetFrame())
        frame->SetLabel(wxString::FromUTF8(text));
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
    std::vector<ShownBookmark> shown;
    shown.swap(bookmarks_);
    for (ShownBookmark& entry : shown)
        addBookmarkMarker(*entry.bookmark);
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
    const int target = now < 0 ? c.LineFromPosition(c.GetCurrentPos()) : std::min(now, c.GetLineCount() - 1);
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
    shell->setStatusText(EditorStatusPane::Position,
                         EditorStatusTexts::position(line, c.GetColumn(pos), pos));
    shell->setStatusText(EditorStatusPane::Style, EditorStatusTexts::style(c.GetStyleAt(pos)));
    shell->setStatusText(EditorStatusPane::FoldLevel, EditorStatusTexts::foldLevel(c.GetFoldLevel(line)));
    shell->setStatusText(EditorStatusPane::Overtype, EditorStatusTexts::overtype(c.GetOvertype()));
}

void GenericEditorView::addCommand(unsigned id, std::function<void()> run, std::function<bool()> enabled) {
    commands_[id] = Command{std::move(run), std::move(enabled)};
}

bool GenericEditorView::commandEnabled(unsigned id) const {
    const auto it = commands_.find(id);
    return it != commands_.end() && (!it->second.enabled || it->second.enabled());
}

bool GenericEditorView::runCommand(unsigned id) {
    const auto it = commands_.find(id);
    if (it == commands_.end())
        return false;
    if (!it->second.enabled || it->second.enabled())
        it->second.run();
    return true;
}

void GenericEditorView::registerCommands(bool active) {
    CommandRegistry* registry = editorDoc() != nullptr ? services().commands : nullptr;
    if (registry == nullptr)
        return;
    registry->removeOwner(this);
    if (!active)
        return;
    for (const auto& [id, command] : commands_) {
        CommandRegistry::Update update;
        if (command.enabled)
            update = [enabled = command.enabled](const UiState&) {
                return CommandState{enabled(), false, {}};
            };
        registry->add(id, this, command.run, update);
    }
}

void GenericEditorView::addCommands() {
    using C = EditorCommands::Case;
    EditorCommands& e = *editorCommands_;
    EditorControl& c = control();
    const auto text = [&e] { return e.hasText(); };
    const auto selection = [&e] { return e.hasSelection(); };
    addCommand(
        33006, [&e] { e.selectWord(); }, text);
    addCommand(
        32775, [&e] { e.selectLine(); }, text);
    addCommand(32777, [&e] { e.selectToClosestBraces(); });
    addCommand(
        33407, [&e] { e.selectToFoldEdge(true); }, text);
    addCommand(
        33408, [&e] { e.selectToFoldEdge(false); }, text);
    addCommand(
        32779, [&e] { e.duplicateLine(); }, text);
    addCommand(
        33010, [&e] { e.duplicateSelection(); }, selection);
    for (const unsigned id : {32940u, 33233u})
        addCommand(
            id, [&e] { e.changeCase(C::Upper); }, selection);
    for (const unsigned id : {32941u, 33234u})
        addCommand(
            id, [&e] { e.changeCase(C::Lower); }, selection);
    for (const unsigned id : {32942u, 33235u})
        addCommand(
            id, [&e] { e.changeCase(C::Capitalise); }, selection);
    addCommand(
        33012, [&e] { e.increaseIndent(true); }, selection);
    addCommand(33230, [&e] { e.increaseIndent(true); });
    addCommand(
        33013, [&e] { e.decreaseIndent(); }, selection);
    addCommand(33229, [&e] { e.decreaseIndent(); });
    addCommand(
        32987, [&e] { e.toggleFold(); }, text);
    addCommand(
        32988, [&e] { e.expandAll(); }, text);
    addCommand(
        32989, [&e] { e.collapseAll(); }, text);
    addCommand(
        32995, [this] { gotoLineDialog(); }, text);
    addCommand(
        33011, [&e] { e.gotoLastChanged(); }, [this] { return marks_.lastChangePos >= 0; });
    addCommand(
        32951, [&e] { e.gotoMatchingBrace(); }, [this] { return marks_.bracePos != -1; });
    addCommand(
        32952, [&e] { e.gotoMatchingTag(); }, [this] { return marks_.tagRange1Start != -1; });
    addCommand(33387, [&e] { e.gotoLeftBrace(); });
    addCommand(33388, [&e] { e.gotoRightBrace(); });
    addCommand(33393, [&e] { e.moveToFoldEdge(true); });
    addCommand(33394, [&e] { e.moveToFoldEdge(false); });
    addCommand(33395, [this] { paragraphUp(); });
    addCommand(33389, [this] { paragraphDown(); });
    const auto canBookmark = [this] {
        EditorDoc* doc = editorDoc();
        return doc != nullptr && services().registry.canToggleBookmark(doc->id());
    };
    for (const unsigned id : {32996u, 33186u})
        addCommand(
            id, [this, &c] { toggleBookmarkAt(c.LineFromPosition(c.GetCurrentPos()) + 1); }, canBookmark);
    addCommand(33189, [this] {
        if (services().shell != nullptr)
            services().shell->runFrameCommand(32943);
        else
            showLineNumbers(!showLineNumbers_);
    });
    // Ctrl+Z and Ctrl+Y in another text box (a field, a label editor) are that box's own.
    addCommand(
        57643, [&c] { c.Undo(); }, [&c] { return c.CanUndo() && !FocusedTextBox::otherThan(c); });
    addCommand(
        57644, [&c] { c.Redo(); }, [&c] { return c.CanRedo() && !FocusedTextBox::otherThan(c); });
    addCommand(
        57635, [&c] { c.Cut(); }, selection);
    addCommand(
        57634, [&c] { c.Copy(); }, selection);
    addCommand(
        57637, [&c] { c.Paste(); }, [&c] { return c.CanPaste(); });
    addCommand(
        57632, [&c] { c.Clear(); },
        [&c] { return c.GetLength() > 0 && c.GetSelectionStart() != c.GetLength(); });
}

void GenericEditorView::toggleBookmarkAt(int line) {
    if (EditorDoc* doc = editorDoc())
        services().registry.toggleBookmark(doc->id(), line);
}

void GenericEditorView::gotoLineDialog() {
    EditorShell* shell = services().shell;
    if (shell == nullptr)
        return;
    EditorControl& c = control();
    std::string prompt = loadResourceString(resources::IDS_PLEASE_ENTER_LINE_NUMBER_1);
    if (const std::size_t at = prompt.find("%d"); at != std::string::npos)
        prompt.replace(at, 2, std::to_string(c.GetLineCount()));
    const std::optional<int> line =
        shell->askLineNumber(c.LineFromPosition(c.GetCurrentPos()) + 1, c.GetLineCount(), prompt);
    if (line)
        editorCommands_->gotoLine(*line);
    // The keys go to the text again, as before the dialog.
    c.SetFocus();
}

std::unique_ptr<wxMenu> GenericEditorView::buildContextMenu(const wxPoint& point) {
    EditorControl& c = control();
    const int position = c.PositionFromPoint(point);
    contextLine_ = c.LineFromPosition(position);
    int margins = 0;
    for (int margin = 0; margin < 3; ++margin)
        margins += c.GetMarginWidth(margin);
    auto menu = std::make_unique<wxMenu>();
    auto item = [&](unsigned id, unsigned text) {
        menu->Append(windowIdOfCommand(id), wxString::FromUTF8(loadResourceString(text)));
        menu->Enable(windowIdOfCommand(id), commandEnabled(id));
    };
    if (point.x >= margins) {
        const int start = c.GetSelectionStart();
        const int end = c.GetSelectionEnd();
        if (position < start || position > end || start == end)
            c.GotoPos(position);
        item(57635, resources::IDS_CUT_33410);
        item(57634, resources::IDS_COPY_33411);
        item(57637, resources::IDS_PASTE_33413);
        appendContextMenuItems(*menu);
    } else {
        c.GotoPos(position);
        appendMarginContextMenuItems(*menu);
        item(33186, resources::IDS_CONTEXT_TOGGLE_BOOKMARK);
        menu->AppendSeparator();
        item(33189, resources::IDS_CONTEXT_TOGGLE_LINE_NUMBER);
    }
    return menu;
}

void GenericEditorView::showContextMenu(const wxPoint& point) {
    std::unique_ptr<wxMenu> menu = buildContextMenu(point);
    control().PopupMenu(menu.get(), point);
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
    if (BracketScanner::isBracket(static_cast<char>(c.GetCharAt(pos))))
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
        services().panes->caretMoved(doc->id(), c.LineFromPosition(pos), c.GetColumn(pos));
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
    // Bookmarks follow their markers; one whose line went is dropped.
    EditorControl& c = control();
    for (auto it = bookmarks_.begin(); it != bookmarks_.end();) {
        const int line = c.MarkerLineFromHandle(it->handle);
        if (line >= 0) {
            if (it->bookmark->line != line + 1) {
                it->bookmark->line = line + 1;
                services().registry.bookmarkMoved(*it->bookmark);
            }
            ++it;
        } else {
            Bookmark* gone = it->bookmark;
            it = bookmarks_.erase(it);
            services().registry.dropBookmark(*gone);
        }
    }
    if (event.GetLinesAdded() != 0 && showLineNumbers_)
        fitLineNumberMargin();
}

void GenericEditorView::onMarginClick(wxStyledTextEvent& event) {
    EditorControl& c = control();
    const int line = c.LineFromPosition(event.GetPosition());
    c.GotoPos(c.PositionFromLine(line));
    const bool ctrl = (event.GetModifiers() & wxSTC_KEYMOD_CTRL) != 0;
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
    EditorControl& c = control();
    const int line = std::clamp(bookmark.line - 1, 0, std::max(c.GetLineCount() - 1, 0));
    const int handle = c.MarkerAdd(line, kBookmarkMarker);
    bookmarks_.push_back({&bookmark, handle});
}

void GenericEditorView::removeBookmarkMarker(Bookmark& bookmark) {
    EditorControl& c = control();
    std::erase_if(bookmarks_, [&](const ShownBookmark& entry) {
        if (entry.bookmark != &bookmark)
            return false;
        c.MarkerDeleteHandle(entry.handle);
        return true;
    });
}

bool GenericEditorView::isBookmarkLine(int line) const {
    return (window_->control().MarkerGet(line - 1) & (1 << kBookmarkMarker)) != 0;
}

} // namespace talvor
