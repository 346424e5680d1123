#include "editing/wx/EditorControl.h"

#include "editing/CompletionListSize.h"
#include "editing/CppFolder.h"
#include "editing/CssFolder.h"
#include "editing/FoldData.h"
#include "editing/FoldDisplayText.h"
#include "editing/FoldKind.h"
#include "editing/MarkupFolder.h"
#include "editing/wx/EditorControlEvent.h"

#include <wx/dcclient.h>
#include <wx/log.h>

#include <algorithm>
#include <array>
#include <exception>
#include <vector>

namespace talvor {

namespace {

// Fold data per document, shared by the controls showing it. The first of them keeps it in step
// with the text, so that a change shifts it once however many views see the change.
struct SharedFolds {
    std::shared_ptr<FoldData> data = std::make_shared<FoldData>();
    std::vector<const EditorControl*> controls;
};

std::map<void*, SharedFolds>& sharedFolds() {
    static std::map<void*, SharedFolds> folds;
    return folds;
}

struct Placeholder {
    int kind;
    const char* text;
};
constexpr std::array<Placeholder, 8> kPlaceholders = {{{FoldKind::kBlock, "..."},
                                                       {FoldKind::kComment, "Comment"},
                                                       {FoldKind::kDocComment, "Doc Comment"},
                                                       {FoldKind::kImports, "imports"},
                                                       {FoldKind::kInnerClass, "class"},
                                                       {FoldKind::kMethod, "method"},
                                                       {FoldKind::kCData, nullptr},
                                                       {FoldKind::kServerDocComment, nullptr}}};

// A position after a change: moved by an insertion before it, pulled to the start of a deletion
// that covered it.
int shifted(int position, const TextChange& change) {
    if (position < 0 || position < change.position)
        return position;
    if (change.inserted)
        return position + change.length;
    return std::max(change.position, position - change.length);
}

} // namespace

EditorControl::EditorControl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                             long style)
    : wxStyledTextCtrl(parent, id, pos, size, style), model_(*this) {
    model_.addListener(&feed_);
    model_.addListener(&styler_);
    styler_.useJavaKeywords();
    attachFolds();
    // Fill-ups are ours (see onChar): the stock list must not complete on them by itself.
    AutoCompSetFillUps(wxEmptyString);
    // Folding goes through the views' own path; the stock automatic folding stays off.
    SetAutomaticFold(0);
    FoldDisplayTextSetStyle(wxSTC_FOLDDISPLAYTEXT_HIDDEN);
    MarkerDefine(kFoldHoverMarker, wxSTC_MARK_FULLRECT, wxColour(255, 128, 0), wxColour(255, 128, 0));
    SetMarginType(kFoldHoverMargin, wxSTC_MARGIN_SYMBOL);
    SetMarginMask(kFoldHoverMargin, 1 << kFoldHoverMarker);
    SetMarginWidth(kFoldHoverMargin, 3);
    for (int margin = 0; margin < kFoldHoverMargin; ++margin)
        SetMarginMask(margin, GetMarginMask(margin) & ~(1 << kFoldHoverMarker));
    IndicatorSetStyle(kTagIndicator, wxSTC_INDIC_STRAIGHTBOX);
    IndicatorSetForeground(kTagIndicator, wxColour(0x00, 0x80, 0xC0));
    IndicatorSetAlpha(kTagIndicator, 80);
    IndicatorSetUnder(kTagIndicator, true);
    IndicatorSetStyle(kTagBadIndicator, wxSTC_INDIC_STRAIGHTBOX);
    IndicatorSetForeground(kTagBadIndicator, wxColour(0xE0, 0x00, 0x00));
    IndicatorSetAlpha(kTagBadIndicator, 80);
    IndicatorSetUnder(kTagBadIndicator, true);
    for (const Placeholder& p : kPlaceholders)
        if (p.text != nullptr)
            placeholderTexts_[p.kind] = p.text;

    Bind(wxEVT_STC_STYLENEEDED, &EditorControl::onStyleNeeded, this);
    Bind(wxEVT_STC_AUTOCOMP_SELECTION, &EditorControl::onCompletionSelection, this);
    Bind(wxEVT_CHAR, &EditorControl::onChar, this);
    Bind(wxEVT_MOUSEWHEEL, &EditorControl::onWheel, this);
    Bind(wxEVT_STC_MARGINCLICK, &EditorControl::onMarginClick, this);
    Bind(wxEVT_STC_NEEDSHOWN, &EditorControl::onNeedShown, this);
    Bind(wxEVT_STC_MODIFIED, &EditorControl::onModified, this);
    Bind(wxEVT_PAINT, &EditorControl::onPaint, this);
    // Bound handlers run before the control's own: these see keys and moves first.
    Bind(wxEVT_KEY_DOWN, &EditorControl::onKeyDownFirst, this);
    Bind(wxEVT_MOTION, &EditorControl::onMotion, this);
}

EditorControl::~EditorControl() {
    detachFolds();
    model_.removeListener(&styler_);
    model_.removeListener(&feed_);
}

void EditorControl::SetLexer(int lexer) {
    wxCHECK_RET(lexer != wxSTC_LEX_TXT2TAGS, "the stock lexer 99 is not used by the editor");
    wxStyledTextCtrl::SetLexer(lexer);
}

void EditorControl::attachFolds() {
    document_ = GetDocPointer();
    SharedFolds& shared = sharedFolds()[document_];
    shared.controls.push_back(this);
    folds_ = shared.data;
}

void EditorControl::detachFolds() {
    auto it = sharedFolds().find(document_);
    if (it == sharedFolds().end())
        return;
    auto& controls = it->second.controls;
    controls.erase(std::remove(controls.begin(), controls.end(), this), controls.end());
    if (controls.empty())
        sharedFolds().erase(it);
}

void EditorControl::FoldFeed::textChanged(const TextChange& change) {
    auto it = sharedFolds().find(control.document_);
    if (it != sharedFolds().end() && !it->second.controls.empty() && it->second.controls.front() == &control)
        control.folds_->textChanged(change);
    for (HighlightRange* range : {&control.range1_, &control.range2_}) {
        range->start = shifted(range->start, change);
        range->end = shifted(range->end, change);
    }
}

void EditorControl::setDocument(void* document) {
    detachFolds();
    SetDocPointer(document);
    attachFolds();
    // The ranges belonged to the other text; the highlight style is the view's and stays.
    range1_ = {};
    range2_ = {};
}

void EditorControl::useLexer(EditorLexer lexer) {
    lexer_ = lexer;
    switch (lexer) {
    case EditorLexer::Java:
        SetLexer(wxSTC_LEX_CONTAINER);
        break;
    case EditorLexer::Html:
        SetLexerLanguage("hypertext");
        break;
    case EditorLexer::Xml:
        SetLexerLanguage("xml");
        break;
    case EditorLexer::Cpp:
        SetLexerLanguage("cpp");
        // Braces and block comments only, as our C-family folder records them.
        SetProperty("fold.cpp.comment.explicit", "0");
        SetProperty("fold.preprocessor", "0");
        break;
    case EditorLexer::Css:
        SetLexer(wxSTC_LEX_CSS);
        break;
    case EditorLexer::None:
        SetLexer(wxSTC_LEX_NULL);
        break;
    }
    if (lexer != EditorLexer::Java && lexer != EditorLexer::None)
        for (const auto& [name, value] : properties_.all())
            SetProperty(wxString::FromUTF8(name), wxString::FromUTF8(value));
    folds_->clear();
    ClearDocumentStyle();
}

void EditorControl::setLexerProperties(std::string_view list) {
    LexerProperties parsed;
    if (!parsed.setFromList(list))
        return;
    for (const auto& [name, value] : parsed.all())
        setLexerProperty(name, value);
}

void EditorControl::setLexerProperty(std::string_view name, std::string_view value) {
    properties_.set(name, value);
    styler_.properties().set(name, value);
    if (lexer_ != EditorLexer::Java && lexer_ != EditorLexer::None)
        SetProperty(wxString::FromUTF8(name.data(), name.size()),
                    wxString::FromUTF8(value.data(), value.size()));
    // Everything is styled again when next shown.
    StartStyling(0);
}

void EditorControl::setKeywordList(int list, std::string_view words) {
    if (lexer_ == EditorLexer::Java)
        styler_.setKeywords(list, words);
    else
        SetKeyWords(list, wxString::FromUTF8(words.data(), words.size()));
    StartStyling(0);
}

void EditorControl::styleAll() {
    Colourise(GetEndStyled(), -1);
}

void EditorControl::onStyleNeeded(wxStyledTextEvent& event) {
    if (lexer_ != EditorLexer::Java || styling_)
        return;
    // Setting levels and styles from here must not ask for styling again.
    styling_ = true;
    try {
        const int start = PositionFromLine(LineFromPosition(GetEndStyled()));
        styler_.style(model_, *folds_, start, std::max(event.GetPosition(), start));
    } catch (const std::exception& e) {
        wxLogDebug("Java styling failed: %s", e.what());
    }
    styling_ = false;
    if (orphanCheckPending_)
        showOrphanedLines();
}

int EditorControl::refreshBlockFolds(int line) {
    if (line < 0 || line >= GetLineCount())
        return -1;
    Colourise(GetEndStyled(), GetLineEndPosition(line) + 1);
    const int header = (GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG) != 0 ? line : GetFoldParent(line);
    if (header < 0)
        return -1;
    // Styles on demand as far as the block reaches.
    const int last = std::max(header, GetLastChild(header, -1));
    const int start = PositionFromLine(header);
    const int end = GetLineEndPosition(last);
    if (lexer_ == EditorLexer::Html || lexer_ == EditorLexer::Xml)
        foldHtmlXmlDoc(model_, start, end - start, *folds_, lexer_ == EditorLexer::Xml);
    else if (lexer_ == EditorLexer::Cpp)
        foldCppDoc(model_, start, end - start, *folds_, properties_, false);
    else if (lexer_ == EditorLexer::Css)
        foldCssDoc(model_, start, end - start, *folds_, properties_);
    return header;
}

void EditorControl::tagHighlight(int start, int end) {
    if (range1_ == HighlightRange{start, end} && highlightStyle_ == kTagLightStyle)
        return;
    range1_ = {start, end};
    highlightStyle_ = kTagLightStyle;
    paintRanges();
}

void EditorControl::tagHighlight2(int start, int end) {
    if (range2_ == HighlightRange{start, end} && highlightStyle_ == kTagLightStyle)
        return;
    range2_ = {start, end};
    highlightStyle_ = kTagLightStyle;
    paintRanges();
}

void EditorControl::tagBadLight(int start, int end) {
    if (range1_ == HighlightRange{start, end} && range2_ == HighlightRange{} &&
        highlightStyle_ == kTagBadStyle)
        return;
    range1_ = {start, end};
    range2_ = {};
    highlightStyle_ = kTagBadStyle;
    paintRanges();
}

void EditorControl::braceHighlight(int first, int second) {
    BraceHighlight(first, second);
    highlightStyle_ = kBraceLightStyle;
    range1_ = {};
    range2_ = {};
    paintRanges();
}

void EditorControl::braceBadLight(int position) {
    BraceBadLight(position);
    highlightStyle_ = kBraceBadStyle;
    range1_ = {};
    range2_ = {};
    paintRanges();
}

void EditorControl::paintRanges() {
    const int length = GetLength();
    for (int indicator : {kTagIndicator, kTagBadIndicator}) {
        SetIndicatorCurrent(indicator);
        IndicatorClearRange(0, length);
    }
    if (highlightStyle_ != kTagLightStyle && highlightStyle_ != kTagBadStyle)
        return;
    SetIndicatorCurrent(highlightStyle_ == kTagLightStyle ? kTagIndicator : kTagBadIndicator);
    for (const HighlightRange& range : {range1_, range2_}) {
        const int start = std::clamp(range.start, 0, length);
        const int end = std::clamp(range.end, 0, length);
        if (range.start >= 0 && end > start)
            IndicatorFillRange(start, end - start);
    }
}

void EditorControl::setFoldPlaceholders(bool on) {
    placeholders_ = on;
    // The stock box has one style for every block; the boxes are painted here instead, per kind.
    FoldDisplayTextSetStyle(wxSTC_FOLDDISPLAYTEXT_HIDDEN);
    wxStyledTextCtrl::SetViewEOL(lineEndMarks_ && !on);
    Refresh(false);
}

void EditorControl::SetViewEOL(bool visible) {
    lineEndMarks_ = visible;
    // With placeholders the arrows are ours: the stock marks would stand inside a collapsed line.
    wxStyledTextCtrl::SetViewEOL(visible && !placeholders_);
    Refresh(false);
}

void EditorControl::SetWhitespaceForeground(bool useSetting, const wxColour& fore) {
    whitespaceFore_ = useSetting ? std::optional<wxColour>(fore) : std::nullopt;
    wxStyledTextCtrl::SetWhitespaceForeground(useSetting, fore);
}

void EditorControl::onPaint(wxPaintEvent& event) {
    wxStyledTextCtrl::OnPaint(event);
    if (!placeholders_)
        return;
    wxPaintDC dc(this);
    paintPlaceholders(dc);
}

wxColour EditorControl::backgroundAt(int line, int position) {
    if (GetCaretLineVisible() && GetCurrentLine() == line)
        return GetCaretLineBackground();
    return StyleGetBackground(position < GetLength() ? GetStyleAt(position) : wxSTC_STYLE_DEFAULT);
}

void EditorControl::paintLineEndArrow(wxDC& dc, int x0, int top, int height) {
    // A return arrow at the start of the line-end area, as wide as an average character.
    const wxString sample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const int w = std::max(2, TextWidth(wxSTC_STYLE_DEFAULT, sample) / 52 - 2);
    const int dy = height / 5;
    const int y = top + height / 2 + dy;
    dc.SetPen(wxPen(whitespaceFore_ ? *whitespaceFore_ : StyleGetForeground(wxSTC_STYLE_DEFAULT)));
    dc.DrawLine(x0 + 1, y, x0 + 1 + 2 * w / 3, y - dy);
    dc.DrawLine(x0 + 1, y, x0 + 1 + 2 * w / 3, y + dy);
    dc.DrawLine(x0 + 1, y, x0 + 1 + w, y);
    dc.DrawLine(x0 + 1 + w, y, x0 + 1 + w, y - 2 * dy);
}

void EditorControl::paintPlaceholders(wxDC& dc) {
    const int first = GetFirstVisibleLine();
    const int last = first + LinesOnScreen() + 1;
    const int gap = std::max(1, TextWidth(wxSTC_STYLE_DEFAULT, "n"));
    const int textLeft =
        GetMarginWidth(0) + GetMarginWidth(1) + GetMarginWidth(2) + GetMarginWidth(3) + GetMarginWidth(4);
    const wxSize client = GetClientSize();
    if (client.x <= textLeft || client.y <= 0)
        return;
    const auto endsWithLineEnd = [&](int line) {
        const int end = GetLineEndPosition(line);
        const int ch = end < GetLength() ? GetCharAt(end) : 0;
        return ch == '\r' || ch == '\n';
    };
    dc.SetClippingRegion(wxRect(textLeft, 0, client.x - textLeft, client.y));
    placeholderBoxes_.clear();
    int previous = -1;
    for (int row = first; row <= last; ++row) {
        const int line = DocLineFromVisible(row);
        // A wrapped line has several rows; its line end follows the last.
        if (line < 0 || line >= GetLineCount() || line == previous || !GetLineVisible(line))
            continue;
        previous = line;
        const int lineEnd = GetLineEndPosition(line);
        const wxPoint end = PointFromPosition(lineEnd);
        if (!collapsedNow(line)) {
            if (lineEndMarks_ && endsWithLineEnd(line))
                paintLineEndArrow(dc, end.x, end.y, TextHeight(line));
            continue;
        }
        // The box takes the style numbered as its fold kind (the plain block's for a kind without
        // a placeholder of its own).
        const int kind = folds_->foldKind(line);
        const bool own = std::any_of(kPlaceholders.begin(), kPlaceholders.end(),
                                     [&](const Placeholder& p) { return p.kind == kind; });
        const int style = own ? kind : wxSTC_STYLE_FOLDDISPLAYTEXT;
        const wxColour fore = StyleGetForeground(style);
        const wxColour back = StyleGetBackground(style);
        dc.SetFont(StyleGetFont(style));
        const wxString text =
            wxString::FromUTF8(foldDisplayText(model_, *folds_, line, foldPlaceholderText(kind)));
        // The header's text from its fold start on stands for the block: covered, the box drawn there.
        const int hiddenFrom = foldHiddenFrom(model_, *folds_, line);
        const bool boxed = hiddenFrom >= 0 && folds_->foldStart(line) == hiddenFrom;
        int x = end.x + gap;
        if (hiddenFrom >= 0) {
            const wxPoint from = PointFromPosition(hiddenFrom);
            x = from.x;
            const wxColour cover = backgroundAt(line, hiddenFrom);
            dc.SetPen(wxPen(cover));
            dc.SetBrush(wxBrush(cover));
            dc.DrawRectangle(wxRect(from.x, from.y, std::max(0, end.x - from.x) + gap, TextHeight(line)));
        }
        const int height = TextHeight(line);
        int right = x;
        if (!text.empty()) {
            const wxSize extent = dc.GetTextExtent(text);
            const wxRect box(x, end.y, extent.x + 4, height);
            placeholderBoxes_.emplace_back(line, box);
            if (boxed) {
                dc.SetPen(wxPen(fore));
                dc.SetBrush(wxBrush(back));
                dc.DrawRectangle(box);
                dc.SetTextBackground(back);
            }
            dc.SetTextForeground(boxed ? fore : StyleGetForeground(wxSTC_STYLE_DEFAULT));
            dc.DrawText(text, box.x + 2, box.y + (box.height - extent.y) / 2);
            right = box.GetRight() + 1;
        }
        // The block's last line decides whether a line end follows the composed line.
        const int lastLine = FoldData::lastChild(model_, line);
        if (lineEndMarks_ && endsWithLineEnd(std::max(line, lastLine)))
            paintLineEndArrow(dc, right, end.y, height);
    }
    dc.DestroyClippingRegion();
}

bool EditorControl::collapsedNow(int line) {
    if (line < 0 || line + 1 >= GetLineCount())
        return false;
    return (GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG) != 0 && !GetFoldExpanded(line) &&
           !GetLineVisible(line + 1);
}

int EditorControl::placeholderAt(const wxPoint& point) {
    for (const auto& [line, box] : placeholderBoxes_)
        if (box.Contains(point))
            return collapsedNow(line) ? line : -1;
    return -1;
}

bool EditorControl::setFoldPlaceholderText(int kind, std::string_view text) {
    const bool known = std::any_of(kPlaceholders.begin(), kPlaceholders.end(),
                                   [&](const Placeholder& p) { return p.kind == kind; });
    if (!known)
        return false;
    placeholderTexts_[kind] = std::string(text);
    return true;
}

std::string EditorControl::foldPlaceholderText(int kind) const {
    auto it = placeholderTexts_.find(kind);
    if (it == placeholderTexts_.end())
        it = placeholderTexts_.find(FoldKind::kBlock);
    return it == placeholderTexts_.end() ? std::string() : it->second;
}

void EditorControl::showCompletionList(int lengthEntered, const wxString& items) {
    AutoCompSetFillUps(wxEmptyString);
    // The list's own start is the caret's place when it opened, after the word entered so far.
    listWordStart_ = std::max(0, GetCurrentPos() - std::max(0, lengthEntered));
    listEntries_.clear();
    const std::string all(items.utf8_str());
    const char separator = static_cast<char>(AutoCompGetSeparator());
    const char image = static_cast<char>(AutoCompGetTypeSeparator());
    for (std::size_t from = 0; from <= all.size();) {
        std::size_t to = all.find(separator, from);
        if (to == std::string::npos)
            to = all.size();
        std::string entry = all.substr(from, to - from);
        if (const std::size_t mark = entry.find(image); mark != std::string::npos)
            entry.erase(mark);
        listEntries_.push_back(std::move(entry));
        from = to + 1;
    }
    const int width = listSize_ != nullptr ? listSize_->completionListWidth() : 0;
    const int height = listSize_ != nullptr ? listSize_->completionListHeight() : 0;
    if (width > 0 && height > 0) {
        // The stock list takes its size in rows and characters.
        const wxString sample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        const int charWidth = std::max(1, TextWidth(wxSTC_STYLE_DEFAULT, sample) / 52);
        const int rowHeight = std::max(1, TextHeight(GetCurrentLine()));
        AutoCompSetMaxWidth(std::max(1, width / charWidth));
        AutoCompSetMaxHeight(std::max(1, height / rowHeight));
    } else {
        AutoCompSetMaxWidth(0);
        AutoCompSetMaxHeight(5);
    }
    AutoCompShow(lengthEntered, items);
}

void EditorControl::onCompletionSelection(wxStyledTextEvent& event) {
    EditorControlEvent chosen(EVT_EDITOR_COMPLETION_CHOSEN, GetId());
    chosen.SetEventObject(this);
    chosen.setText(std::string(event.GetText().utf8_str()));
    chosen.setPosition(event.GetPosition());
    int ch = 0;
    if (pendingFillUp_ >= 0)
        ch = pendingFillUp_;
    else if (event.GetListCompletionMethod() == wxSTC_AC_TAB)
        ch = '\t';
    else if (event.GetListCompletionMethod() == wxSTC_AC_NEWLINE)
        ch = '\n';
    chosen.setCh(ch);
    ProcessWindowEvent(chosen);
    if (pendingFillUp_ >= 0)
        fillUpConsumed_ = chosen.fillUpConsumed();
}

void EditorControl::onChar(wxKeyEvent& event) {
    const int ch =
        event.GetUnicodeKey() != WXK_NONE ? static_cast<int>(event.GetUnicodeKey()) : event.GetKeyCode();
    const bool fillUp = ch > 0 && ch < 128 && fillUps_.find(static_cast<char>(ch)) != std::string::npos;
    if (!fillUp || !AutoCompActive()) {
        event.Skip();
        return;
    }
    const int entry = fillUpEntry();
    if (entry < 0) {
        AutoCompCancel();
        event.Skip();
        return;
    }
    // The list shows the first entry the word matches, perhaps ignoring case: the one chosen goes.
    for (int at = AutoCompGetCurrent(); at != entry && AutoCompActive(); at = AutoCompGetCurrent()) {
        if (at < entry)
            LineDown();
        else
            LineUp();
        if (AutoCompGetCurrent() == at)
            break; // the list stops moving (filtered): leave it to the stock choice
    }
    pendingFillUp_ = ch;
    fillUpConsumed_ = false;
    AutoCompComplete();
    pendingFillUp_ = -1;
    // Not consumed: the stock handling types the character after the entry.
    if (!fillUpConsumed_)
        event.Skip();
}

int EditorControl::fillUpEntry() {
    const int start = listWordStart_;
    const int caret = GetCurrentPos();
    if (caret <= start)
        return -1;
    const std::string typed = model_.textRange(start, caret);
    const auto wordChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '$' || (static_cast<unsigned char>(c) & 0x80) != 0;
    };
    int exact = -1;
    int byPrefix = -1;
    int prefixed = 0;
    for (std::size_t i = 0; i < listEntries_.size(); ++i) {
        const std::string& entry = listEntries_[i];
        if (entry.compare(0, typed.size(), typed) != 0)
            continue;
        ++prefixed;
        byPrefix = static_cast<int>(i);
        // The entry's name is the typed word whole ("size  -  int", "get(int)").
        if (exact < 0 && (entry.size() == typed.size() || !wordChar(entry[typed.size()])))
            exact = static_cast<int>(i);
    }
    if (exact >= 0)
        return exact;
    return prefixed == 1 ? byPrefix : -1;
}

void EditorControl::CallTipShow(int position, const wxString& text) {
    callTipPosition_ = position;
    wxStyledTextCtrl::CallTipShow(position, text);
}

bool EditorControl::lineOnScreen(int line) {
    const int first = GetFirstVisibleLine();
    const int top = DocLineFromVisible(first);
    const int bottom = DocLineFromVisible(first + std::max(1, LinesOnScreen()) - 1);
    return line >= top && line <= bottom;
}

void EditorControl::onWheel(wxMouseEvent& event) {
    if (!AutoCompActive()) {
        event.Skip();
        return;
    }
    // One step of the wheel setting's lines per turn, whatever its size; the list stops at its ends.
    const int lines = std::max(0, event.GetLinesPerAction());
    for (int i = 0; i < lines; ++i) {
        if (event.GetWheelRotation() < 0)
            LineDown();
        else
            LineUp();
    }
}

FoldCaretRules EditorControl::foldRules() const {
    return FoldCaretRules(const_cast<EditorControl*>(this)->model_, *folds_, expanded_);
}

int EditorControl::lastLineOf(int header) {
    return std::max(header, GetLastChild(header, -1));
}

void EditorControl::collapse(int header) {
    if (header < 0 || header >= GetLineCount())
        return;
    refreshBlockFolds(header);
    if ((GetFoldLevel(header) & wxSTC_FOLDLEVELHEADERFLAG) == 0 || !GetFoldExpanded(header))
        return;
    const int last = lastLineOf(header);
    const int depth = (GetFoldLevel(header) & wxSTC_FOLDLEVELNUMBERMASK) - wxSTC_FOLDLEVELBASE;
    // The text is kept per line; the view's display switch decides whether it is shown.
    const std::string text =
        foldDisplayText(model_, *folds_, header, foldPlaceholderText(folds_->foldKind(header)));
    ToggleFoldShowText(header, wxString::FromUTF8(text));
    folds_->markFoldEnd(last, depth, false);
    // The stock collapse leaves the caret where it was, possibly on a hidden line.
    const auto [anchor, caret] = foldRules().selectionAfterCollapse(header, GetAnchor(), GetCurrentPos());
    if (anchor != GetAnchor() || caret != GetCurrentPos())
        SetSelection(anchor, caret);
}

void EditorControl::expand(int header) {
    if (header < 0 || header >= GetLineCount() || GetFoldExpanded(header))
        return;
    const int depth = (GetFoldLevel(header) & wxSTC_FOLDLEVELNUMBERMASK) - wxSTC_FOLDLEVELBASE;
    // Stored levels only: an expansion may run inside the control's change notices, where nothing
    // may be styled.
    folds_->markFoldEnd(FoldData::lastChild(model_, header), depth, true);
    FoldLine(header, wxSTC_FOLDACTION_EXPAND);
}

void EditorControl::toggle(int line) {
    if (line < 0 || line >= GetLineCount())
        return;
    const int header = (GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG) != 0 ? line : GetFoldParent(line);
    if (header < 0)
        return;
    if (GetFoldExpanded(header))
        collapse(header);
    else
        expand(header);
}

void EditorControl::showHidden(int firstLine, int lastLine) {
    const FoldCaretRules rules = foldRules();
    for (int line = std::max(0, firstLine); line <= lastLine && line < GetLineCount(); ++line) {
        for (int hiding = rules.hidingHeader(line); hiding >= 0; hiding = rules.hidingHeader(line)) {
            expand(hiding);
            if (!GetFoldExpanded(hiding))
                break;
        }
    }
}

void EditorControl::onModified(wxStyledTextEvent& event) {
    event.Skip();
    const int type = event.GetModificationType();
    if ((type & wxSTC_MOD_CONTAINER) != 0 && (type & wxSTC_PERFORMED_UNDO) != 0)
        recollapseAfterUndo(event.GetToken());
    if ((type & wxSTC_MOD_BEFOREDELETE) != 0)
        showForDeletion(event.GetPosition(), event.GetLength());
    else
        takePendingShown();
    bool check = false;
    if ((type & wxSTC_MOD_CHANGEFOLD) != 0) {
        const bool wasHeader = (event.GetFoldLevelPrev() & wxSTC_FOLDLEVELHEADERFLAG) != 0;
        const bool isHeader = (event.GetFoldLevelNow() & wxSTC_FOLDLEVELHEADERFLAG) != 0;
        // A header that comes or goes starts expanded: a new one must not show as collapsed over
        // shown lines, a lost one must not keep hiding its lines.
        if (wasHeader != isHeader && !GetFoldExpanded(event.GetLine())) {
            SetFoldExpanded(event.GetLine(), true);
            check = wasHeader;
        }
    }
    if ((type & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)) != 0 && event.GetLinesAdded() != 0)
        check = true;
    if (check)
        showOrphanedLines();
}

void EditorControl::showOrphanedLines() {
    // The stock automatic folding is off, so nothing else shows the lines of a collapsed header
    // that stopped being one (its "{" commented out, its line deleted, undone or replaced): without
    // a fold box they could never be opened again.
    if (GetAllLinesVisible())
        return;
    if (styling_) {
        // A styling pass changes the levels of many lines: one check after it, not one per line.
        orphanCheckPending_ = true;
        return;
    }
    orphanCheckPending_ = false;
    const std::vector<bool> shown = foldRules().visibleLines();
    const int count = std::min(GetLineCount(), static_cast<int>(shown.size()));
    for (int line = 0; line < count; ++line) {
        if (shown[static_cast<std::size_t>(line)] && !GetLineVisible(line))
            ShowLines(line, line);
    }
}

void EditorControl::onMarginClick(wxStyledTextEvent& event) {
    event.Skip();
    // A plain (or Shift) click beside a fold header toggles its block; Ctrl+click is the view's,
    // which toggles every block inside it too. Beside any other line the click folds nothing.
    const int line = LineFromPosition(event.GetPosition());
    if ((GetMarginMask(event.GetMargin()) & wxSTC_MASK_FOLDERS) != 0 &&
        (event.GetModifiers() & wxSTC_KEYMOD_CTRL) == 0 &&
        (GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG) != 0)
        toggle(line);
}

void EditorControl::onNeedShown(wxStyledTextEvent& event) {
    // An edit, an undo or a replace reached hidden text: it is shown before anyone works on it. The
    // stock control widens a deletion's range to the whole block of a header line it touches, so the
    // range is only kept here; the edit's own notice that follows at once decides.
    event.Skip();
    takePendingShown();
    pendingShown_ = {event.GetPosition(), event.GetLength()};
}

void EditorControl::takePendingShown() {
    if (pendingShown_.first < 0)
        return;
    const auto [position, length] = pendingShown_;
    pendingShown_ = {-1, 0};
    showHidden(LineFromPosition(position), LineFromPosition(position + length));
}

void EditorControl::showForDeletion(int position, int length) {
    pendingShown_ = {-1, 0};
    const int first = LineFromPosition(position);
    const int last = LineFromPosition(position + length);
    showHidden(first, last);
    // A deletion that reaches into a collapsed header's line past its fold start takes hidden text.
    if (last != first && (GetFoldLevel(last) & wxSTC_FOLDLEVELHEADERFLAG) != 0 && !GetFoldExpanded(last)) {
        const int foldStart = folds_->foldStart(last);
        if (foldStart >= 0 && foldStart < position + length)
            expand(last);
    }
}

void EditorControl::onKeyDownFirst(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool plain = event.GetModifiers() == wxMOD_NONE;
    const bool empty = GetSelectionEmpty();
    const FoldCaretRules rules = foldRules();
    const int caret = GetCurrentPos();
    if (key == WXK_DELETE && plain) {
        // Delete on a collapsed header takes the block, as one undoable step.
        if (const auto range = rules.widenDeletion(caret, 1, HasFocus(), empty)) {
            deleteCollapsedBlock(range->first, range->second);
            return;
        }
    } else if (key == WXK_BACK && plain && empty) {
        if (const int header = rules.expandBeforeDeleteBack(caret); header >= 0)
            expand(header);
    } else if (key == WXK_END && plain) {
        if (const auto end = rules.lineEndOfCollapsed(caret)) {
            SetEmptySelection(*end);
            EnsureCaretVisible();
            return;
        }
    } else if (key == WXK_HOME && plain) {
        if (const auto home = rules.homeFromHidden(caret)) {
            SetEmptySelection(*home);
            EnsureCaretVisible();
            return;
        }
    }
    // The stock handling, then the caret is kept out of collapsed blocks.
    const int anchor = GetAnchor();
    wxStyledTextCtrl::OnKeyDown(event);
    const int moved = GetCurrentPos();
    if (moved == caret)
        return;
    const int corrected = foldRules().afterMove(caret, moved);
    if (corrected == moved)
        return;
    if (GetAnchor() == anchor && anchor != moved)
        SetCurrentPos(corrected); // an extending move keeps its anchor
    else
        SetEmptySelection(corrected);
    EnsureCaretVisible();
}

void EditorControl::deleteCollapsedBlock(int first, int after) {
    const int header = LineFromPosition(first);
    const int last = std::max(header, FoldData::lastChild(model_, header));
    DeletedBlock block{header, {}};
    for (int line = header; line <= last; ++line)
        if ((GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG) != 0 && !GetFoldExpanded(line))
            block.collapsed.push_back(line);
    const int token = ++lastBlockToken_;
    deletedBlocks_[token] = std::move(block);
    // The container step comes first: an undo reaches it after the text is back.
    BeginUndoAction();
    AddUndoAction(token, 0);
    DeleteRange(first, after - first);
    EndUndoAction();
    EditorControlEvent deleted(EVT_EDITOR_BLOCK_DELETED, GetId());
    deleted.SetEventObject(this);
    deleted.setLine(header);
    deleted.setLines(last - header + 1);
    ProcessWindowEvent(deleted);
}

void EditorControl::recollapseAfterUndo(int token) {
    const auto it = deletedBlocks_.find(token);
    if (it == deletedBlocks_.end())
        return;
    const DeletedBlock block = it->second;
    // Inside the undo's notice nothing may be styled: the blocks fold once the undo is done.
    CallAfter([this, block] {
        if (IsBeingDeleted())
            return;
        // Inner blocks first, the outer one last, as the folds were before the deletion.
        for (auto line = block.collapsed.rbegin(); line != block.collapsed.rend(); ++line)
            if (*line < GetLineCount())
                collapse(*line);
        // The caret where the Delete was pressed.
        if (collapsedNow(block.header) && folds_->foldStart(block.header) >= 0) {
            SetEmptySelection(folds_->foldStart(block.header));
            EnsureCaretVisible();
        }
        // Whoever opens blocks that edits reach must not take these for such.
        EditorControlEvent restored(EVT_EDITOR_FOLDS_RESTORED, GetId());
        restored.SetEventObject(this);
        restored.setLine(block.header);
        ProcessWindowEvent(restored);
    });
}

void EditorControl::onMotion(wxMouseEvent& event) {
    event.Skip();
    const wxPoint at = event.GetPosition();
    bool inFoldMargin = false;
    int left = 0;
    for (int margin = 0; margin < 5; ++margin) {
        const int width = GetMarginWidth(margin);
        if ((GetMarginMask(margin) & wxSTC_MASK_FOLDERS) != 0 && at.x > left && at.x < left + width)
            inFoldMargin = true;
        left += width;
    }
    int header = -1;
    const int lineHeight = std::max(1, TextHeight(0));
    const int line = at.y < 0 ? -1 : DocLineFromVisible(GetFirstVisibleLine() + at.y / lineHeight);
    if (inFoldMargin && line >= 0 && line < GetLineCount())
        header = (GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG) != 0 ? line : GetFoldParent(line);
    if (header == hovered_)
        return;
    hovered_ = header;
    markHovered();
    EditorControlEvent hover(EVT_EDITOR_FOLD_HOVER, GetId());
    hover.SetEventObject(this);
    hover.setLine(header);
    ProcessWindowEvent(hover);
}

void EditorControl::markHovered() {
    MarkerDeleteAll(kFoldHoverMarker);
    if (hovered_ < 0)
        return;
    // From the stored levels only: hovering styles nothing.
    const int last = FoldData::lastChild(model_, hovered_);
    for (int line = hovered_; line <= last; ++line)
        MarkerAdd(line, kFoldHoverMarker);
}

} // namespace talvor
