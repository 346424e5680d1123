#include "editing/wx/EditorControl.h"

#include "editing/CompletionListSize.h"
#include "editing/CppFolder.h"
#include "editing/CssFolder.h"
#include "editing/FoldData.h"
#include "editing/FoldKind.h"
#include "editing/MarkupFolder.h"
#include "editing/wx/CompletionListGrip.h"
#include "editing/wx/EditorControlEvent.h"

#include <wx/dcclient.h>
#include <wx/log.h>
#include <wx/popupwin.h>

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
    : wxStyledTextCtrl(parent, id, pos, size, style), model_(*this, false) {
    model_.addListener(&feed_);
    model_.addListener(&styler_);
    styler_.useJavaKeywords();
    attachFolds();
    // Fill-ups are ours (see onChar): the stock list must not complete on them by itself.
    AutoCompSetFillUps(wxEmptyString);
    // Folding goes through the views' own path; the stock automatic folding stays off.
    SetAutomaticFold(0);
    FoldDisplayTextSetStyle(wxSTC_FOLDDISPLAYTEXT_HIDDEN);
    // The stock markers' shapes until a view defines them.
    for (int marker = 0; marker < static_cast<int>(markers_.size()); ++marker)
        markers_[static_cast<std::size_t>(marker)].symbol = GetMarkerSymbolDefined(marker);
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
    Bind(wxEVT_LEFT_DOWN, &EditorControl::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &EditorControl::onLeftUp, this);
    Bind(wxEVT_STC_UPDATEUI, &EditorControl::onUpdateUi, this);
    caretBlink_.SetOwner(this);
    Bind(wxEVT_TIMER, &EditorControl::onCaretBlink, this, caretBlink_.GetId());
}

const wxColour EditorControl::kFoldHoverColour(255, 128, 0);

EditorControl::~EditorControl() {
    detachFolds();
    model_.removeListener(&styler_);
    model_.removeListener(&feed_);
}

bool EditorControl::TryBefore(wxEvent& event) {
    // The text model, and through it the fold data and the styler, hears of a change before any
    // handler (the views' included, whatever the order they bound in) reads them.
    if (event.GetEventType() == wxEVT_STC_MODIFIED)
        model_.modified(static_cast<const wxStyledTextEvent&>(event));
    return wxStyledTextCtrl::TryBefore(event);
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
    if (!placeholders_ && hovered_ < 0)
        return;
    wxPaintDC dc(this);
    if (placeholders_)
        paintPlaceholders(dc);
    if (hovered_ >= 0)
        paintHoveredBlock(dc);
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

int EditorControl::rowTop(int line) {
    return PointFromPosition(PositionFromLine(line)).y;
}

FoldRowLayout EditorControl::rowLayout(const FoldCaretRules::Block& block) {
    const int kind = folds_->foldKind(block.header);
    const wxString placeholder = shownPlaceholder(kind);
    // The box: the placeholder with a little room inside its frame, and one blank column after it
    // where a caret before the tail stands.
    const int boxWidth = TextWidth(placeholderStyle(kind), placeholder) + 5;
    const int origin = PointFromPosition(PositionFromLine(block.header)).x;
    const int tab = GetTabWidth() * TextWidth(wxSTC_STYLE_DEFAULT, " ");
    return FoldRowLayout(
        model_, block, PointFromPosition(block.foldStart).x, boxWidth,
        [this](int style, std::string_view text) {
            return TextWidth(style, wxString::FromUTF8(text.data(), text.size()));
        },
        tab, origin);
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
    const FoldCaretRules rules = foldRules();
    int previous = -1;
    for (int row = first; row <= last; ++row) {
        const int line = DocLineFromVisible(row);
        // A wrapped line has several rows; its line end follows the last.
        if (line < 0 || line >= GetLineCount() || line == previous || !GetLineVisible(line))
            continue;
        previous = line;
        const int lineEnd = GetLineEndPosition(line);
        const wxPoint end = PointFromPosition(lineEnd);
        const int height = TextHeight(line);
        if (!collapsedNow(line)) {
            if (lineEndMarks_ && endsWithLineEnd(line))
                paintLineEndArrow(dc, end.x, end.y, height);
            continue;
        }
        int right = end.x;
        if (const std::optional<FoldCaretRules::Block> block = rules.collapsedBlock(line)) {
            paintCollapsedRow(dc, line, *block);
            right = rowLayout(*block).right();
        } else {
            // Fold data that does not fit the header (yet): the header stays whole, and a box after
            // it says that lines are hidden below.
            const int kind = folds_->foldKind(line);
            const int style = placeholderStyle(kind);
            const wxString text = shownPlaceholder(kind);
            const wxRect box(end.x + gap, end.y + 1, TextWidth(style, text) + 4, height - 2);
            dc.SetPen(wxPen(StyleGetForeground(style)));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.DrawRectangle(box);
            dc.SetFont(StyleGetFont(style));
            dc.SetTextForeground(StyleGetForeground(style));
            dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
            dc.DrawText(text, box.x + 2, end.y + (height - dc.GetCharHeight()) / 2);
            right = box.GetRight() + 1;
        }
        // The block's last line decides whether a line end follows the composed line.
        const int lastLine = FoldData::lastChild(model_, line);
        if (lineEndMarks_ && endsWithLineEnd(std::max(line, lastLine)))
            paintLineEndArrow(dc, right, end.y, height);
    }
    dc.DestroyClippingRegion();
}

wxString EditorControl::shownPlaceholder(int kind) const {
    return wxString::FromUTF8(foldPlaceholderText(kind)).Strip(wxString::both);
}

int EditorControl::placeholderStyle(int kind) const {
    // The box takes the style numbered as its fold kind (the plain block's for a kind without a
    // placeholder of its own).
    const bool own = std::any_of(kPlaceholders.begin(), kPlaceholders.end(),
                                 [&](const Placeholder& p) { return p.kind == kind; });
    return own ? kind : wxSTC_STYLE_FOLDDISPLAYTEXT;
}

void EditorControl::paintCollapsedRow(wxDC& dc, int line, const FoldCaretRules::Block& block) {
    const FoldRowLayout layout = rowLayout(block);
    const int top = rowTop(line);
    const int height = TextHeight(line);
    const int gap = std::max(1, TextWidth(wxSTC_STYLE_DEFAULT, "n"));
    const int headerEnd = PointFromPosition(GetLineEndPosition(line)).x;
    const int right = std::max(headerEnd, layout.right()) + gap;
    const int caret = GetCurrentPos();
    const bool caretInTail = block.tailStart >= 0 && caret >= block.tailStart && caret <= block.tailEnd &&
                             LineFromPosition(caret) == block.lastLine;
    // What the stock control lays under a row's text: an opaque line background (a marker, the caret
    // line) or each character's style; translucent ones go over the text afterwards.
    int lineMarkers = 0;
    for (int margin = 0; margin < 5; ++margin)
        if (GetMarginWidth(margin) > 0)
            lineMarkers |= GetMarginMask(margin);
    lineMarkers &= MarkerGet(line);
    std::optional<wxColour> opaque;
    std::vector<std::pair<wxColour, int>> translucent;
    for (int marker = 0; marker < static_cast<int>(markers_.size()); ++marker) {
        const MarkerLook& look = markers_[static_cast<std::size_t>(marker)];
        if ((lineMarkers & (1 << marker)) == 0 || look.symbol != wxSTC_MARK_BACKGROUND)
            continue;
        if (look.alpha >= wxSTC_ALPHA_NOALPHA)
            opaque = look.back;
        else
            translucent.emplace_back(look.back, look.alpha);
    }
    const bool caretRow = LineFromPosition(caret) == line || caretInTail;
    if (GetCaretLineVisible() && caretRow) {
        if (GetCaretLineBackAlpha() >= wxSTC_ALPHA_NOALPHA)
            opaque = GetCaretLineBackground();
        else
            translucent.emplace_back(GetCaretLineBackground(), GetCaretLineBackAlpha());
    }
    const int selStart = GetSelectionStart();
    const int selEnd = GetSelectionEnd();
    const bool selectionOpaque = selectionBack_ && GetSelAlpha() >= wxSTC_ALPHA_NOALPHA;
    const auto backOf = [&](int position, int style) {
        if (selectionOpaque && position >= selStart && position < selEnd)
            return *selectionBack_;
        return opaque ? *opaque : StyleGetBackground(style);
    };
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The header's own text from the fold start on is covered; the box takes the fold start's
    // background.
    dc.SetBrush(wxBrush(backOf(block.foldStart, model_.styleAt(block.foldStart))));
    dc.DrawRectangle(wxRect(layout.boxLeft(), top, right - layout.boxLeft(), height));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    const int kind = folds_->foldKind(line);
    const int style = placeholderStyle(kind);
    const wxString placeholder = shownPlaceholder(kind);
    const wxRect box(layout.boxLeft(), top + 1, layout.boxRight() - layout.boxLeft() - 1, height - 2);
    dc.SetPen(wxPen(StyleGetForeground(style)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(box);
    dc.SetFont(StyleGetFont(style));
    dc.SetTextForeground(StyleGetForeground(style));
    dc.DrawText(placeholder, box.x + 2, top + (height - dc.GetCharHeight()) / 2);

    // The tail in its own styles, a selected part as the selection shows.
    for (const FoldRowLayout::Run& run : layout.runs()) {
        std::vector<int> cuts{run.start};
        for (int cut : {selStart, selEnd})
            if (cut > run.start && cut < run.end)
                cuts.push_back(cut);
        cuts.push_back(run.end);
        std::sort(cuts.begin(), cuts.end());
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            const int from = cuts[i];
            const int to = cuts[i + 1];
            const int left = layout.caretX(from);
            const int width = layout.caretX(to) - left;
            const bool selected = from >= selStart && from < selEnd;
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(backOf(from, run.style)));
            dc.DrawRectangle(wxRect(left, top, width, height));
            if (model_.charAt(from) == '\t')
                continue;
            dc.SetFont(StyleGetFont(run.style));
            dc.SetTextForeground(selected && selectionFore_ ? *selectionFore_
                                                            : StyleGetForeground(run.style));
            const std::string piece = model_.textRange(from, to);
            dc.DrawText(wxString::FromUTF8(piece.data(), piece.size()), left,
                        top + (height - dc.GetCharHeight()) / 2);
        }
    }
    // Translucent line backgrounds over it all, as the stock control draws them over its text.
    if (!selectionOpaque && selectionBack_ && block.foldStart >= selStart && block.foldStart < selEnd)
        translucent.emplace_back(*selectionBack_, GetSelAlpha());
    if (!translucent.empty()) {
        // Drawn as the stock control draws them, across the whole row (its edges included), here
        // only where this row was drawn over.
        const wxDCClipper clip(dc, wxRect(layout.boxLeft(), top, right - layout.boxLeft(), height));
        const int textLeft =
            GetMarginWidth(0) + GetMarginWidth(1) + GetMarginWidth(2) + GetMarginWidth(3) + GetMarginWidth(4);
        dc.SetPen(*wxTRANSPARENT_PEN);
        for (const auto& [colour, alpha] : translucent) {
            const auto tinted = [&](int a) {
                return wxBrush(
                    wxColour(colour.Red(), colour.Green(), colour.Blue(), static_cast<unsigned char>(a)));
            };
            const int width = GetClientSize().x - textLeft;
            dc.SetBrush(tinted(alpha));
            dc.DrawRectangle(wxRect(textLeft, top, width, height));
            // The stock rectangle's frame lies half on the row's first and last pixel rows.
            dc.SetBrush(tinted(alpha / 2));
            dc.DrawRectangle(wxRect(textLeft, top, width, 1));
            dc.DrawRectangle(wxRect(textLeft, top + height - 1, width, 1));
        }
    }
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The caret in the tail: the stock control draws none on a hidden line.
    if (caretInTail && caretOn_ && HasFocus()) {
        const int x = layout.caretX(caret);
        dc.SetBrush(wxBrush(GetCaretForeground()));
        dc.DrawRectangle(wxRect(x - 1, top, std::max(1, GetCaretWidth()), height));
    }
}

void EditorControl::paintHoveredBlock(wxDC& dc) {
    if (hovered_ < 0 || hovered_ >= GetLineCount())
        return;
    const int last =
        GetFoldExpanded(hovered_) ? std::max(hovered_, FoldData::lastChild(model_, hovered_)) : hovered_;
    const auto marker = [&](int number) -> const MarkerLook& {
        return markers_[static_cast<std::size_t>(number)];
    };
    // As the stock margin chooses them: the connected forms stand in for the plain ones when defined.
    const int openMid = marker(wxSTC_MARKNUM_FOLDEROPENMID).symbol == wxSTC_MARK_EMPTY
                            ? wxSTC_MARKNUM_FOLDEROPEN
                            : wxSTC_MARKNUM_FOLDEROPENMID;
    const int closedMid = marker(wxSTC_MARKNUM_FOLDEREND).symbol == wxSTC_MARK_EMPTY
                              ? wxSTC_MARKNUM_FOLDER
                              : wxSTC_MARKNUM_FOLDEREND;
    const int base = wxSTC_FOLDLEVELBASE;
    int left = 0;
    for (int margin = 0; margin < 5; ++margin) {
        const int width = GetMarginWidth(margin);
        const int mask = GetMarginMask(margin);
        if (width > 0 && (mask & wxSTC_MASK_FOLDERS) != 0 && GetMarginType(margin) == wxSTC_MARGIN_SYMBOL) {
            for (int line = hovered_; line <= last; ++line) {
                if (!GetLineVisible(line))
                    continue;
                const int level = GetFoldLevel(line);
                const int number = level & wxSTC_FOLDLEVELNUMBERMASK;
                const int next =
                    line + 1 < GetLineCount() ? GetFoldLevel(line + 1) & wxSTC_FOLDLEVELNUMBERMASK : base;
                int shown = -1;
                if ((level & wxSTC_FOLDLEVELHEADERFLAG) != 0) {
                    if (number < next) {
                        if (GetFoldExpanded(line))
                            shown = number == base ? wxSTC_MARKNUM_FOLDEROPEN : openMid;
                        else
                            shown = number == base ? wxSTC_MARKNUM_FOLDER : closedMid;
                    } else if (number > base) {
                        shown = wxSTC_MARKNUM_FOLDERSUB;
                    }
                } else if (number > base) {
                    if (next < number)
                        shown = next > base ? wxSTC_MARKNUM_FOLDERMIDTAIL : wxSTC_MARKNUM_FOLDERTAIL;
                    else
                        shown = wxSTC_MARKNUM_FOLDERSUB;
                }
                if (shown < 0 || (mask & (1 << shown)) == 0)
                    continue;
                const int part = line == hovered_ ? 0 : (line == last ? 2 : 1);
                paintFoldMarker(dc, marker(shown), wxRect(left, rowTop(line), width, TextHeight(line)), part);
            }
        }
        left += width;
    }
}

void EditorControl::paintFoldMarker(wxDC& dc, const MarkerLook& look, const wxRect& cell, int part) {
    // The stock box-tree shapes, with the lines of the hovered block (head, body, tail) in the hover
    // colour: what lies outside the block keeps the marker's own.
    wxColour head = look.back;
    wxColour body = look.back;
    wxColour tail = look.back;
    if (part == 0)
        head = tail = kFoldHoverColour;
    else if (part == 1)
        head = body = kFoldHoverColour;
    else
        body = tail = kFoldHoverColour;
    const int wholeTop = cell.GetTop();
    const int wholeBottom = cell.GetTop() + cell.GetHeight();
    const int top = wholeTop + 1;
    const int bottom = wholeBottom - 1;
    const int leftEdge = cell.GetLeft();
    const int rightEdge = cell.GetLeft() + cell.GetWidth();
    const int minDim = std::min(rightEdge - leftEdge, bottom - top) - 1;
    const int centreX = (rightEdge + leftEdge) / 2;
    const int centreY = (bottom + top) / 2;
    const int blob = minDim / 2 - 1;
    const auto line = [&](const wxColour& colour, int x1, int y1, int x2, int y2) {
        dc.SetPen(wxPen(colour));
        dc.DrawLine(x1, y1, x2, y2);
    };
    const auto box = [&] {
        dc.SetPen(wxPen(head));
        dc.SetBrush(wxBrush(look.fore));
        dc.DrawRectangle(wxRect(centreX - blob, centreY - blob, 2 * blob + 1, 2 * blob + 1));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(tail));
        dc.DrawRectangle(wxRect(centreX - blob + 2, centreY, 2 * blob - 3, 1));
    };
    const auto plus = [&] {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(tail));
        dc.DrawRectangle(wxRect(centreX, centreY - blob + 2, 1, 2 * blob - 3));
    };
    switch (look.symbol) {
    case wxSTC_MARK_VLINE:
        line(body, centreX, wholeTop, centreX, wholeBottom);
        break;
    case wxSTC_MARK_LCORNER:
        line(tail, centreX, wholeTop, centreX, centreY);
        line(tail, centreX, centreY, rightEdge - 1, centreY);
        break;
    case wxSTC_MARK_TCORNER:
        line(tail, centreX, centreY, rightEdge - 1, centreY);
        line(body, centreX, wholeTop, centreX, centreY + 1);
        line(head, centreX, centreY + 1, centreX, wholeBottom);
        break;
    case wxSTC_MARK_BOXPLUS:
        box();
        plus();
        break;
    case wxSTC_MARK_BOXPLUSCONNECTED:
        line(body, centreX, centreY + blob, centreX, wholeBottom);
        line(body, centreX, wholeTop, centreX, centreY - blob);
        box();
        plus();
        break;
    case wxSTC_MARK_BOXMINUS:
        box();
        line(head, centreX, centreY + blob, centreX, wholeBottom);
        break;
    case wxSTC_MARK_BOXMINUSCONNECTED:
        box();
        line(head, centreX, centreY + blob, centreX, wholeBottom);
        line(body, centreX, wholeTop, centreX, centreY - blob);
        break;
    default:
        break; // other shapes keep their stock look
    }
}

bool EditorControl::collapsedNow(int line) {
    if (line < 0 || line + 1 >= GetLineCount())
        return false;
    return (GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG) != 0 && !GetFoldExpanded(line) &&
           !GetLineVisible(line + 1);
}

int EditorControl::afterBlock(const FoldCaretRules::Block& block) {
    return block.lastLine + 1 < GetLineCount() ? PositionFromLine(block.lastLine + 1) : GetLength();
}

std::optional<FoldCaretRules::Block> EditorControl::collapsedRowAt(int line) {
    if (!placeholders_ || line < 0 || line >= GetLineCount() || !GetLineVisible(line) || !collapsedNow(line))
        return std::nullopt;
    return foldRules().collapsedBlock(line);
}

int EditorControl::lineAtPoint(const wxPoint& point) {
    if (point.y < 0)
        return -1;
    return DocLineFromVisible(GetFirstVisibleLine() + point.y / std::max(1, TextHeight(0)));
}

int EditorControl::positionInRow(int line, int x) {
    if (const std::optional<FoldCaretRules::Block> block = collapsedRowAt(line)) {
        const FoldRowLayout layout = rowLayout(*block);
        if (x >= layout.boxLeft())
            return layout.positionAt(x, afterBlock(*block));
    }
    const int position = PositionFromPoint(wxPoint(x, rowTop(line) + TextHeight(line) / 2));
    return std::clamp(position, PositionFromLine(line), GetLineEndPosition(line));
}

std::optional<int> EditorControl::positionOnCollapsedRow(const wxPoint& point) {
    const std::optional<FoldCaretRules::Block> block = collapsedRowAt(lineAtPoint(point));
    if (!block)
        return std::nullopt;
    const FoldRowLayout layout = rowLayout(*block);
    if (point.x < layout.boxLeft())
        return std::nullopt;
    return layout.positionAt(point.x, afterBlock(*block));
}

int EditorControl::placeholderAt(const wxPoint& point) {
    const std::optional<FoldCaretRules::Block> block = collapsedRowAt(lineAtPoint(point));
    if (!block)
        return -1;
    const FoldRowLayout layout = rowLayout(*block);
    return point.x >= layout.boxLeft() && point.x < layout.boxRight() ? block->header : -1;
}

std::optional<wxRect> EditorControl::characterBox(int position) {
    const FoldCaretRules rules = foldRules();
    const FoldCaretRules::Place place = placeholders_ ? rules.placeOf(position) : FoldCaretRules::Place{};
    const int n = TextWidth(wxSTC_STYLE_DEFAULT, "n");
    switch (place.kind) {
    case FoldCaretRules::Place::Hidden:
        return std::nullopt;
    case FoldCaretRules::Place::Tail:
    case FoldCaretRules::Place::Header: {
        const std::optional<FoldCaretRules::Block> block = rules.collapsedBlock(place.header);
        if (!block)
            return std::nullopt;
        const FoldRowLayout layout = rowLayout(*block);
        const int top = rowTop(place.header);
        const int height = TextHeight(place.header);
        if (place.kind == FoldCaretRules::Place::Header && position < block->foldStart) {
            const int x = PointFromPosition(position).x;
            return wxRect(x, top, std::max(1, PointFromPosition(PositionAfter(position)).x - x), height);
        }
        // The fold start's character is the box.
        if (position == block->foldStart)
            return wxRect(layout.boxLeft(), top, layout.boxRight() - layout.boxLeft(), height);
        const int x = layout.caretX(position);
        const int next = position < block->tailEnd ? layout.caretX(PositionAfter(position)) : -1;
        return wxRect(x, top, next > x ? next - x : n, height);
    }
    case FoldCaretRules::Place::Plain:
        break;
    }
    const int line = LineFromPosition(position);
    if (!GetLineVisible(line))
        return std::nullopt;
    const wxPoint at = PointFromPosition(position);
    const int next = PointFromPosition(PositionAfter(position)).x;
    return wxRect(at.x, at.y, next > at.x ? next - at.x : n, TextHeight(line));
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
    AutoCompSetMaxWidth(0);
    AutoCompSetMaxHeight(5);
    AutoCompShow(lengthEntered, items);
    wxWindow* popup = completionPopup();
    if (popup == nullptr)
        return;
    const int width = listSize_ != nullptr ? listSize_->completionListWidth() : 0;
    const int height = listSize_ != nullptr ? listSize_->completionListHeight() : 0;
    if (width > 0 && height > 0) {
        // The size the user left the last list at. Below the caret's line as the stock list opens,
        // or above it when the stock list went there for want of room.
        const wxRect stock = popup->GetScreenRect();
        const wxPoint caret = ClientToScreen(PointFromPosition(GetCurrentPos()));
        const bool above = stock.GetBottom() < caret.y;
        const int top = above ? caret.y - height : caret.y + TextHeight(GetCurrentLine());
        popup->SetSize(stock.x, top, width, height);
        popup->Layout();
    }
    auto* grip = new CompletionListGrip(popup, [this](const wxSize& size) { completionResized(size); });
    grip->place();
}

wxWindow* EditorControl::completionPopup() {
    if (!AutoCompActive())
        return nullptr;
    // The stock list is a popup window whose parent is the control.
    for (wxWindow* child : GetChildren())
        if (dynamic_cast<wxPopupWindow*>(child) != nullptr && child->IsShown())
            return child;
    return nullptr;
}

void EditorControl::completionResized(const wxSize& size) {
    if (listSize_ != nullptr)
        listSize_->rememberCompletionListSize(size.x, size.y);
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
    // An entry's name runs from the typed word on to the end of its word ("size" of "size  -  int",
    // "get" of "get(int)").
    const auto nameOf = [&](const std::string& entry) {
        std::size_t end = typed.size();
        while (end < entry.size() && wordChar(entry[end]))
            ++end;
        return std::string_view(entry).substr(0, end);
    };
    int exact = -1;
    int byPrefix = -1;
    std::string_view prefixedName;
    bool oneName = true;
    for (std::size_t i = 0; i < listEntries_.size(); ++i) {
        const std::string& entry = listEntries_[i];
        if (entry.compare(0, typed.size(), typed) != 0)
            continue;
        const std::string_view name = nameOf(entry);
        if (exact < 0 && name.size() == typed.size())
            exact = static_cast<int>(i);
        // Overloads share one name: they count as one entry.
        if (byPrefix < 0) {
            byPrefix = static_cast<int>(i);
            prefixedName = name;
        } else if (name != prefixedName) {
            oneName = false;
        }
    }
    if (exact >= 0)
        return exact;
    return oneName ? byPrefix : -1;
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
    // The stock fold text stays hidden: the control draws the box and the tail itself.
    ToggleFoldShowText(header, wxString::FromUTF8(foldPlaceholderText(folds_->foldKind(header))));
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
    // With no line hidden there is nothing to show, however many lines the change spans.
    if (GetAllLinesVisible())
        return;
    for (const int header : foldRules().collapsedHeadersHiding(firstLine, lastLine))
        if (!GetFoldExpanded(header))
            expand(header);
}

void EditorControl::onModified(wxStyledTextEvent& event) {
    event.Skip();
    const int type = event.GetModificationType();
    if ((type & wxSTC_MOD_CONTAINER) != 0 && (type & wxSTC_PERFORMED_UNDO) != 0)
        recollapseAfterUndo(event.GetToken());
    if ((type & wxSTC_MOD_BEFOREDELETE) != 0)
        showForDeletion(event.GetPosition(), event.GetLength());
    else if ((type & wxSTC_MOD_BEFOREINSERT) != 0)
        showForInsertion(event.GetPosition());
    else
        takePendingShown();
    // A change on a hidden line is drawn on its collapsed header's row, which the stock control does
    // not repaint for it; one on the header moves the box and the tail, which the stock control
    // repaints only in part.
    if (placeholders_ && (type & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)) != 0) {
        const int line = LineFromPosition(event.GetPosition());
        if (!GetLineVisible(line) || collapsedNow(line))
            Refresh(false);
    }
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

void EditorControl::showForInsertion(int position) {
    pendingShown_ = {-1, 0};
    // Text that goes before a box or into a tail shows where it went; into hidden text, the block
    // opens first.
    for (int header = foldRules().expandBeforeInsert(position); header >= 0;
         header = foldRules().expandBeforeInsert(position)) {
        expand(header);
        if (!GetFoldExpanded(header))
            break;
    }
}

void EditorControl::showForDeletion(int position, int length) {
    pendingShown_ = {-1, 0};
    const FoldCaretRules rules = foldRules();
    const FoldCaretRules::Place from = rules.placeOf(position);
    const FoldCaretRules::Place to = rules.placeOf(position + length);
    // Within a tail the deletion shows where it went.
    if (from.kind == FoldCaretRules::Place::Tail && to.kind == FoldCaretRules::Place::Tail &&
        from.header == to.header)
        return;
    const int first = LineFromPosition(position);
    const int last = LineFromPosition(position + length);
    showHidden(first, last);
    // Hidden text of a collapsed header's own line.
    for (const FoldCaretRules::Place& place : {from, to})
        if (place.kind == FoldCaretRules::Place::Hidden && place.header >= 0 &&
            !GetFoldExpanded(place.header))
            expand(place.header);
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
    const bool vertical =
        (key == WXK_UP || key == WXK_DOWN) && (plain || event.GetModifiers() == wxMOD_SHIFT) && placeholders_;
    std::optional<wxRect> from;
    if (vertical) {
        // Up and down go by the rows as they show, from the column the caret is drawn at: from a
        // tail, the row is its header's (the stock control takes the hidden line's place instead).
        from = characterBox(caret);
        const FoldCaretRules::Place place = rules.placeOf(caret);
        if (from && place.kind == FoldCaretRules::Place::Tail) {
            const int row = VisibleFromDocLine(place.header) + (key == WXK_UP ? -1 : 1);
            if (row >= 0 && row < GetLineCount() && VisibleFromDocLine(GetLineCount() - 1) >= row) {
                const int target = positionInRow(DocLineFromVisible(row), from->x);
                if (event.ShiftDown())
                    SetCurrentPos(target);
                else
                    SetEmptySelection(target);
                EnsureCaretVisible();
            }
            return;
        }
    }
    // The stock handling, then the caret is kept out of collapsed blocks.
    const int anchor = GetAnchor();
    wxStyledTextCtrl::OnKeyDown(event);
    const int moved = GetCurrentPos();
    if (moved == caret)
        return;
    int corrected = foldRules().afterMove(caret, moved);
    const FoldCaretRules::Place landed = foldRules().placeOf(moved);
    if (vertical && from && landed.kind == FoldCaretRules::Place::Hidden &&
        LineFromPosition(moved) == landed.header)
        corrected = positionInRow(landed.header, from->x);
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
    if (header != hovered_) {
        hovered_ = header;
        EditorControlEvent hover(EVT_EDITOR_FOLD_HOVER, GetId());
        hover.SetEventObject(this);
        hover.setLine(header);
        ProcessWindowEvent(hover);
    }
    // A drag that selects: the stock move first, then the caret where the row shows the point.
    if (placeholders_ && event.Dragging() && event.LeftIsDown() && HasCapture()) {
        wxStyledTextCtrl::OnMouseMove(event);
        placeCaretAt(at, true);
        return;
    }
    event.Skip();
}

void EditorControl::onLeftDown(wxMouseEvent& event) {
    const std::optional<int> target = positionOnCollapsedRow(event.GetPosition());
    if (!target) {
        event.Skip();
        return;
    }
    // The stock press (focus, the click count, the capture for a drag), then the caret where the
    // collapsed row shows the point: the stock control takes the point for the header's hidden text.
    wxStyledTextCtrl::OnMouseLeftDown(event);
    if (event.ShiftDown())
        SetCurrentPos(*target);
    else
        SetEmptySelection(*target);
    Refresh(false);
}

void EditorControl::onLeftUp(wxMouseEvent& event) {
    if (!placeholders_ || !HasCapture()) {
        event.Skip();
        return;
    }
    wxStyledTextCtrl::OnMouseLeftUp(event);
    placeCaretAt(event.GetPosition(), true);
}

void EditorControl::placeCaretAt(const wxPoint& point, bool extend) {
    const int caret = GetCurrentPos();
    int target = caret;
    if (const std::optional<int> onRow = positionOnCollapsedRow(point)) {
        target = *onRow;
    } else {
        const FoldCaretRules rules = foldRules();
        if (rules.placeOf(caret).kind == FoldCaretRules::Place::Hidden)
            target = rules.afterMove(GetAnchor(), caret);
    }
    if (target == caret)
        return;
    if (extend)
        SetCurrentPos(target);
    else
        SetEmptySelection(target);
    Refresh(false);
}

void EditorControl::onUpdateUi(wxStyledTextEvent& event) {
    event.Skip();
    const FoldCaretRules::Place place =
        placeholders_ ? foldRules().placeOf(GetCurrentPos()) : FoldCaretRules::Place{};
    const int row = place.kind == FoldCaretRules::Place::Tail ? place.header : -1;
    if (row >= 0 || tailCaretRow_ >= 0) {
        // Shown at once where it went, then blinking as the stock caret does.
        caretOn_ = true;
        Refresh(false);
    }
    tailCaretRow_ = row;
    if (row >= 0 && GetCaretPeriod() > 0)
        caretBlink_.Start(GetCaretPeriod());
    else
        caretBlink_.Stop();
}

void EditorControl::onCaretBlink(wxTimerEvent&) {
    if (tailCaretRow_ < 0 || !GetLineVisible(tailCaretRow_)) {
        caretBlink_.Stop();
        return;
    }
    caretOn_ = !caretOn_;
    const int textLeft =
        GetMarginWidth(0) + GetMarginWidth(1) + GetMarginWidth(2) + GetMarginWidth(3) + GetMarginWidth(4);
    RefreshRect(
        wxRect(textLeft, rowTop(tailCaretRow_), GetClientSize().x - textLeft, TextHeight(tailCaretRow_)),
        false);
}

void EditorControl::MarkerDefine(int markerNumber, int markerSymbol, const wxColour& foreground,
                                 const wxColour& background) {
    wxStyledTextCtrl::MarkerDefine(markerNumber, markerSymbol, foreground, background);
    if (markerNumber < 0 || markerNumber >= static_cast<int>(markers_.size()))
        return;
    MarkerLook& look = markers_[static_cast<std::size_t>(markerNumber)];
    look.symbol = markerSymbol;
    if (foreground.IsOk())
        look.fore = foreground;
    if (background.IsOk())
        look.back = background;
}

void EditorControl::MarkerSetForeground(int markerNumber, const wxColour& fore) {
    wxStyledTextCtrl::MarkerSetForeground(markerNumber, fore);
    if (markerNumber >= 0 && markerNumber < static_cast<int>(markers_.size()))
        markers_[static_cast<std::size_t>(markerNumber)].fore = fore;
}

void EditorControl::MarkerSetBackground(int markerNumber, const wxColour& back) {
    wxStyledTextCtrl::MarkerSetBackground(markerNumber, back);
    if (markerNumber >= 0 && markerNumber < static_cast<int>(markers_.size()))
        markers_[static_cast<std::size_t>(markerNumber)].back = back;
}

void EditorControl::MarkerSetAlpha(int markerNumber, int alpha) {
    wxStyledTextCtrl::MarkerSetAlpha(markerNumber, alpha);
    if (markerNumber >= 0 && markerNumber < static_cast<int>(markers_.size()))
        markers_[static_cast<std::size_t>(markerNumber)].alpha = alpha;
}

void EditorControl::SetSelBackground(bool useSetting, const wxColour& back) {
    wxStyledTextCtrl::SetSelBackground(useSetting, back);
    selectionBack_ = useSetting ? std::optional<wxColour>(back) : std::nullopt;
}

void EditorControl::SetSelForeground(bool useSetting, const wxColour& fore) {
    wxStyledTextCtrl::SetSelForeground(useSetting, fore);
    selectionFore_ = useSetting ? std::optional<wxColour>(fore) : std::nullopt;
}

} // namespace talvor
