#include "editors/wx/GenericEditorView.h"

#include "core/ResourceStrings.h"
#include "editors/EditorPaneLinks.h"
#include "editors/EditorServices.h"
#include "editors/EditorShell.h"
#include "editors/OpenDocumentRegistry.h"
#include "editors/wx/EditorDoc.h"
#include "editors/wx/GenericEditorWindow.h"
#include "platform/Clock.h"
#include "project/settings/CGlobalSetting.h"
#include "project/settings/EditorTextStyle.h"
#include "project/workspace/AdmWorkspace.h"
#include "resources/StringTable.h"

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/docmdi.h>

#include <algorithm>

namespace talvor {

namespace {

using EditorChildFrame = wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame>;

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

GenericEditorView::GenericEditorView() : lastModifyMs_(platform::monotonicMilliseconds()) {}

GenericEditorView::~GenericEditorView() = default;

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
    auto* frame = new EditorChildFrame(doc, this, parent, wxID_ANY, doc->GetUserReadableName());
    window_ = createWindow(frame);
    SetFrame(frame);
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
    if (!activate)
        cancelCallTip();
}

void GenericEditorView::setUp() {
    EditorControl& c = control();
    const CGlobalSetting& s = settings();
    const EditorTextStyle lineNumberStyle = makeStyle(0x808080, 0xFFFFFF);
    const EditorTextStyle callTipStyle = makeStyle(0x555555, 0xCCFFFF);
    const EditorTextStyle placeholderStyle = makeStyle(0x808080, 0xFFFFFF);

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
    c.SetMarginMask(kBookmarkMargin, 0xAAAAAA);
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
    c.MarkerDeleteAll(kCurrentLineMarker);
    if (s.markCurrentLine)
        c.MarkerAdd(currentLine_, kCurrentLineMarker);
    dwellEnded_ = true;
    tipShown_ = false;
    c.UsePopUp(wxSTC_POPUP_NEVER);
    initialised_ = true;
    if (EditorDoc* doc = editorDoc())
        updateTabTitle(doc->document().title(), doc->document().isModified());
}

void GenericEditorView::setupStyles() {
    // The plain-text view: the generic style set's default style for the whole text.
    EditorControl& c = control();
    const CGlobalSetting& s = settings();
    (void)s;
    c.StyleSetFaceName(wxSTC_STYLE_DEFAULT, "Courier New");
}

void GenericEditorView::applyIndentSettings() {
    EditorControl& c = control();
    const TabAndIndent fallback;
    const TabAndIndent& t = settings().tabAndIndent ? *settings().tabAndIndent : fallback;
    c.SetTabWidth(t.tabWidth);
    c.SetIndent(t.useSpace ? t.indentWidth : t.tabWidth);
    c.SetUseTabs(t.useSpace == 0);
    c.SetBackSpaceUnIndents(t.backspaceUnindent != 0);
    c.SetTabIndents(t.smartIndent != 0);
    c.CmdKeyAssign(WXK_HOME, wxSTC_KEYMOD_NORM, t.smartHome != 0 ? wxSTC_CMD_VCHOME : wxSTC_CMD_HOME);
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
    if (EditorDoc* doc = editorDoc())
        doc->document().setTextFile(false);
    services().prompter.inform(loadResourceString(resources::IDS_UNEXPECTED_CHARACTERS),
                               PromptIcon::Information);
    return false;
}

void GenericEditorView::fitLineNumberMargin() {
    EditorControl& c = control();
    const wxString widest = wxString::Format("_%d", std::max(c.GetLineCount(), 1));
    c.SetMarginWidth(kLineNumberMargin, c.TextWidth(kLineNumberStyle, widest));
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
    c.EmptyUndoBuffer();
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

void GenericEditorView::onIdle() {}

void GenericEditorView::onCharAdded(wxStyledTextEvent&) {}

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
    const int position = event.GetPosition() >= 0 ? event.GetPosition() : c.GetCurrentPos();
    c.SetSelectionStart(c.WordStartPosition(position, true));
    c.SetSelectionEnd(c.WordEndPosition(position, true));
}

void GenericEditorView::onUpdateUI(wxStyledTextEvent&) {
    EditorControl& c = control();
    const int pos = c.GetCurrentPos();
    if (pos == lastCaretPos_)
        return;
    lastCaretPos_ = pos;
    int visibleLine = c.LineFromPosition(pos);
    while (visibleLine > 0 && !c.GetLineVisible(visibleLine))
        visibleLine = c.GetFoldParent(visibleLine);
    if (visibleLine < 0)
        visibleLine = 0;
    if (visibleLine != currentLine_) {
        currentLine_ = visibleLine;
        c.MarkerDeleteAll(kCurrentLineMarker);
        if (settings().markCurrentLine)
            c.MarkerAdd(currentLine_, kCurrentLineMarker);
    }
}

void GenericEditorView::onModified(wxStyledTextEvent& event) {
    if (!initialised_)
        return;
    const int type = event.GetModificationType();
    if ((type & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)) == 0)
        return;
    lastChangePos_ = event.GetPosition();
    lastModifyMs_ = platform::monotonicMilliseconds();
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
                if (services().panes != nullptr)
                    services().panes->updateBookmarkRow(*it->bookmark);
            }
            ++it;
        } else {
            it = bookmarks_.erase(it);
        }
    }
    if (event.GetLinesAdded() != 0 && showLineNumbers_)
        fitLineNumberMargin();
}

void GenericEditorView::onMarginClick(wxStyledTextEvent& event) {
    EditorControl& c = control();
    const int line = c.LineFromPosition(event.GetPosition());
    if (event.GetMargin() == kFoldMargin && (c.GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG) != 0)
        c.toggle(line);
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

void GenericEditorView::onSetFocus() {}
void GenericEditorView::onKillFocus() {}
void GenericEditorView::onMousePress(wxMouseEvent&) {}

void GenericEditorView::addBookmarkMarker(Bookmark& bookmark) {
    EditorControl& c = control();
    const int line = std::clamp(bookmark.line - 1, 0, std::max(c.GetLineCount() - 1, 0));
    const int handle = c.MarkerAdd(line, kBookmarkMarker);
    bookmarks_.push_back({&bookmark, handle});
}

void GenericEditorView::removeBookmarkMarker(int line) {
    EditorControl& c = control();
    c.MarkerDelete(line - 1, kBookmarkMarker);
    std::erase_if(bookmarks_, [line](const ShownBookmark& entry) { return entry.bookmark->line == line; });
}

bool GenericEditorView::isBookmarkLine(int line) const {
    return (window_->control().MarkerGet(line - 1) & (1 << kBookmarkMarker)) != 0;
}

} // namespace talvor
