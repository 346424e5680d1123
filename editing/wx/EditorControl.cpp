#include "editing/wx/EditorControl.h"

#include "editing/CompletionListSize.h"
#include "editing/CppFolder.h"
#include "editing/CssFolder.h"
#include "editing/FoldData.h"
#include "editing/FoldKind.h"
#include "editing/LongLines.h"
#include "editing/MarkupFolder.h"
#include "editing/PositionRuns.h"
#include "editing/wx/EditorControlEvent.h"
#include "editing/wx/FoldPainter.h"
#include "editing/wx/TagBandPainter.h"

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
    : wxStyledTextCtrl(parent, id, pos, size, style), model_(*this, false) {
    model_.addListener(&feed_);
    model_.addListener(&styler_);
    model_.addListener(&columns_);
    styler_.useJavaKeywords();
    styler_.setHiddenStyle(kHiddenStyle);
    hideLongLineStyle();
    // The stock cache keeps one line's layout, whichever line was laid out last: painting the rows
    // after the caret's threw the caret line's away, and its next layout took new buffers of the
    // line's size (60 MB for a line of 10 MB, at each key). Per page, the caret line keeps a slot.
    SetLayoutCache(wxSTC_CACHE_PAGE);
    attachFolds();
    // Fill-ups are ours (see onChar): the stock list must not complete on them by itself.
    AutoCompSetFillUps(wxEmptyString);
    // Folding goes through the views' own path; the stock automatic folding stays off.
    SetAutomaticFold(0);
    FoldDisplayTextSetStyle(wxSTC_FOLDDISPLAYTEXT_HIDDEN);
    // The stock markers' shapes until a view defines them.
    for (int marker = 0; marker < static_cast<int>(looks_.markers.size()); ++marker)
        looks_.markers[static_cast<std::size_t>(marker)].symbol = GetMarkerSymbolDefined(marker);
    // A tag highlight is drawn as its style: the background under the text, the text in its colour,
    // underlined when the style is.
    for (int indicator : {kTagIndicator, kTagBadIndicator}) {
        IndicatorSetStyle(indicator, wxSTC_INDIC_FULLBOX);
        IndicatorSetAlpha(indicator, 255);
        IndicatorSetOutlineAlpha(indicator, 255);
        IndicatorSetUnder(indicator, true);
    }
    for (int indicator : {kTagTextIndicator, kTagBadTextIndicator})
        IndicatorSetStyle(indicator, wxSTC_INDIC_TEXTFORE);
    for (int indicator : {kTagUnderlineIndicator, kTagBadUnderlineIndicator})
        IndicatorSetStyle(indicator, wxSTC_INDIC_PLAIN);
    takeTagLooks();
    for (const Placeholder& p : kPlaceholders)
        if (p.text != nullptr)
            placeholderTexts_[p.kind] = p.text;

    Bind(wxEVT_STC_STYLENEEDED, &EditorControl::onStyleNeeded, this);
    Bind(wxEVT_STC_AUTOCOMP_SELECTION, [this](wxStyledTextEvent& event) { completion_.onSelection(event); });
    Bind(wxEVT_CHAR, [this](wxKeyEvent& event) { completion_.onChar(event); });
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) { completion_.onWheel(event); });
    Bind(wxEVT_STC_MARGINCLICK, [this](wxStyledTextEvent& event) { folding_.onMarginClick(event); });
    Bind(wxEVT_STC_NEEDSHOWN, [this](wxStyledTextEvent& event) { folding_.onNeedShown(event); });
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
    model_.removeListener(&columns_);
    model_.removeListener(&styler_);
    model_.removeListener(&feed_);
}

bool EditorControl::TryBefore(wxEvent& event) {
    // The text model, and through it the fold data and the styler, hears of a change before any
    // handler (the views' included, whatever the order they bound in) reads them.
    if (event.GetEventType() == wxEVT_STC_MODIFIED) {
        const int type = static_cast<const wxStyledTextEvent&>(event).GetModificationType();
        if ((type & wxSTC_MOD_BEFOREINSERT) != 0)
            insertionUnderway_ = true;
        if ((type & wxSTC_MOD_INSERTTEXT) != 0) {
            insertionUnderway_ = false;
            if (paintHeld_) {
                paintHeld_ = false;
                Refresh(false);
            }
        }
        model_.modified(static_cast<const wxStyledTextEvent&>(event));
    }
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
    styler_.stylesCleared();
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

void EditorControl::StyleClearAll() {
    wxStyledTextCtrl::StyleClearAll();
    hideLongLineStyle();
}

void EditorControl::hideLongLineStyle() {
    StyleSetVisible(kHiddenStyle, false);
    // The smallest size: the style never makes a row taller.
    StyleSetSize(kHiddenStyle, 1);
}

void EditorControl::steadyCaretInLongLine() {
    // The control lays out the caret's whole line at each blink: in a long line, seconds of every
    // second in the test build. There the caret stays on.
    const bool inLongLine = isLongLine(model_, LineFromPosition(GetCurrentPos()));
    if (inLongLine && blinkPeriod_ < 0) {
        blinkPeriod_ = GetCaretPeriod();
        SetCaretPeriod(0);
    } else if (!inLongLine && blinkPeriod_ >= 0) {
        SetCaretPeriod(blinkPeriod_);
        blinkPeriod_ = -1;
    }
}

void EditorControl::followCaretInLongLine() {
    const int caret = GetCurrentPos();
    if (lexer_ != EditorLexer::Java || styler_.showsLongLineAround(model_, caret))
        return;
    styler_.setLongLineFocus(caret);
    // The line styled again around the caret; the styled extent after it stays as it was.
    const int line = LineFromPosition(caret);
    const int endStyled = GetEndStyled();
    const int start = PositionFromLine(line);
    if (endStyled > start) {
        StartStyling(start);
        Colourise(start, GetLineEndPosition(line));
        StartStyling(std::max(endStyled, GetEndStyled()));
    }
    // The scroll was set for the caret's x in the line as it was shown before: the hidden text
    // before the caret is now shown, or the other way round, and the caret was left out of view.
    EnsureCaretVisible();
}

void EditorControl::setClientScriptKeywords(std::string_view words) {
    if (words.empty())
        scriptKeywords_.reset();
    else
        scriptKeywords_.emplace(wxSTC_HJ_WORD, wxSTC_HJ_KEYWORD, words);
    restyle_ = {0, GetLength()};
    Refresh(false);
}

void EditorControl::restyleScriptKeywords() {
    if (!scriptKeywords_ || lexer_ != EditorLexer::Html)
        return;
    // What the paint is about to show is styled first (the stock paint would style it itself),
    // so that it is drawn with the keywords in their style at once.
    const int last = DocLineFromVisible(GetFirstVisibleLine() + LinesOnScreen() + 1);
    const int shownEnd = GetLineEndPosition(std::min(last, GetLineCount() - 1));
    // Only what is not styled yet: styling redraws the whole window, so from here it would ask for
    // the next paint, and that for the next, for as long as the editor is shown.
    if (GetEndStyled() < shownEnd)
        styleTo(shownEnd);
    if (restyle_.first < 0)
        return;
    const int endStyled = GetEndStyled();
    const auto [start, end] = restyle_;
    restyle_ = {-1, -1};
    restyling_ = true;
    scriptKeywords_->restyle(model_, start, std::min(end, endStyled));
    // Restyling moved the styled end back to the last word: the lexer must not start over there.
    StartStyling(endStyled);
    restyling_ = false;
}

void EditorControl::styleAll() {
    styleTo(-1);
}

void EditorControl::styleTo(int end) {
    // From the start of a line, as the stock styling starts: a lexer takes its state and the fold
    // level from there, and started further on would miss a closing tag earlier on the line.
    Colourise(PositionFromLine(LineFromPosition(GetEndStyled())), end);
}

void EditorControl::onStyleNeeded(wxStyledTextEvent& event) {
    if (lexer_ != EditorLexer::Java || styling_)
        return;
    // Setting levels and styles from here must not ask for styling again.
    styling_ = true;
    try {
        const int start = PositionFromLine(LineFromPosition(GetEndStyled()));
        styler_.style(model_, *folds_, start, std::max(event.GetPosition(), start));
        if (styler_.takeLongLineSeen())
            longLinesPlain_ = true;
    } catch (const std::exception& e) {
        wxLogDebug("Java styling failed: %s", e.what());
    }
    styling_ = false;
    folding_.stylingEnded();
}

void EditorControl::onModified(wxStyledTextEvent& event) {
    const int type = event.GetModificationType();
    if ((type & wxSTC_MOD_CHANGESTYLE) != 0 && scriptKeywords_ && !restyling_) {
        const int start = event.GetPosition();
        const int end = start + event.GetLength();
        restyle_ = restyle_.first < 0
                       ? std::pair{start, end}
                       : std::pair{std::min(restyle_.first, start), std::max(restyle_.second, end)};
    }
    folding_.onModified(event);
}

int EditorControl::refreshBlockFolds(int line) {
    if (line < 0 || line >= GetLineCount())
        return -1;
    styleTo(GetLineEndPosition(line) + 1);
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

void EditorControl::takeTagLooks() {
    const int styles[] = {kTagLightStyle, kTagBadStyle};
    const int bands[] = {kTagIndicator, kTagBadIndicator};
    const int texts[] = {kTagTextIndicator, kTagBadTextIndicator};
    const int underlines[] = {kTagUnderlineIndicator, kTagBadUnderlineIndicator};
    for (std::size_t kind = 0; kind < 2; ++kind) {
        const wxColour back = StyleGetBackground(styles[kind]);
        const wxColour fore = StyleGetForeground(styles[kind]);
        if (IndicatorGetForeground(bands[kind]) != back)
            IndicatorSetForeground(bands[kind], back);
        if (IndicatorGetForeground(texts[kind]) != fore)
            IndicatorSetForeground(texts[kind], fore);
        if (IndicatorGetForeground(underlines[kind]) != fore)
            IndicatorSetForeground(underlines[kind], fore);
        tagUnderlined_[kind] = StyleGetUnderline(styles[kind]);
    }
    paintRanges();
}

void EditorControl::paintRanges() {
    const int length = GetLength();
    Runs tag;
    Runs band;
    if (highlightStyle_ == kTagLightStyle || highlightStyle_ == kTagBadStyle) {
        for (const HighlightRange& range : {range1_, range2_})
            if (range.start >= 0)
                tag.emplace_back(std::clamp(range.start, 0, length), std::clamp(range.end, 0, length));
        tag = mergedRuns(std::move(tag));
        // An opaque band would hide the selection; the selection takes the place of a style's
        // background, so the band leaves the selected characters to it.
        Runs selected;
        for (int n = 0; n < GetSelections(); ++n)
            selected.emplace_back(GetSelectionNStart(n), GetSelectionNEnd(n));
        band = runsWithout(tag, mergedRuns(std::move(selected)));
    }
    const std::size_t kind = highlightStyle_ == kTagBadStyle ? 1 : 0;
    const struct {
        int indicator;
        Runs runs;
    } wanted[] = {{kTagIndicator, kind == 0 ? band : Runs{}},
                  {kTagBadIndicator, kind == 1 ? band : Runs{}},
                  {kTagTextIndicator, kind == 0 ? tag : Runs{}},
                  {kTagBadTextIndicator, kind == 1 ? tag : Runs{}},
                  {kTagUnderlineIndicator, kind == 0 && tagUnderlined_[0] ? tag : Runs{}},
                  {kTagBadUnderlineIndicator, kind == 1 && tagUnderlined_[1] ? tag : Runs{}}};
    for (const auto& [indicator, runs] : wanted) {
        if (indicatorRuns(indicator) == runs)
            continue;
        SetIndicatorCurrent(indicator);
        IndicatorClearRange(0, length);
        for (const auto& [start, end] : runs)
            IndicatorFillRange(start, end - start);
    }
}

EditorControl::Runs EditorControl::indicatorRuns(int indicator) {
    Runs runs;
    const int length = GetLength();
    for (int position = 0; position < length;) {
        // Without the indicator anywhere the end of a run reads 0.
        const int end = std::min(IndicatorEnd(indicator, position), length);
        if (end <= position)
            break;
        if (IndicatorValueAt(indicator, position) != 0)
            runs.emplace_back(position, end);
        position = end;
    }
    return runs;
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
    looks_.whitespaceFore = useSetting ? std::optional<wxColour>(fore) : std::nullopt;
    wxStyledTextCtrl::SetWhitespaceForeground(useSetting, fore);
}

void EditorControl::onPaint(wxPaintEvent& event) {
    if (insertionUnderway_) {
        wxPaintDC held(this);
        paintHeld_ = true;
        return;
    }
    restyleScriptKeywords();
    wxStyledTextCtrl::OnPaint(event);
    const bool tagBand = highlightStyle_ == kTagLightStyle || highlightStyle_ == kTagBadStyle;
    if (!placeholders_ && hovered_ < 0 && !tagBand)
        return;
    wxPaintDC dc(this);
    if (tagBand)
        TagBandPainter(*this, looks_).paint(dc);
    FoldPainter painter(*this, looks_);
    if (placeholders_)
        painter.paintCollapsedRows(dc);
    if (hovered_ >= 0)
        painter.paintHoveredBlock(dc);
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

void EditorControl::CallTipShow(int position, const wxString& text) {
    callTipPosition_ = position;
    wxStyledTextCtrl::CallTipShow(position, text);
    // The tip is drawn, not a widget: whoever reads it for the user learns its text from this.
    EditorControlEvent shown(EVT_EDITOR_TIP_SHOWN, GetId());
    shown.SetEventObject(this);
    shown.setText(text.utf8_string());
    shown.setPosition(position);
    ProcessWindowEvent(shown);
}

bool EditorControl::lineOnScreen(int line) {
    const int first = GetFirstVisibleLine();
    const int top = DocLineFromVisible(first);
    const int bottom = DocLineFromVisible(first + std::max(1, LinesOnScreen()) - 1);
    return line >= top && line <= bottom;
}

void EditorControl::showCompletionList(int lengthEntered, const wxString& items) {
    completion_.show(lengthEntered, items);
}

void EditorControl::collapse(int header) {
    folding_.collapse(header);
}

void EditorControl::showForRewrite(int position, int length) {
    folding_.showForRewrite(position, length);
}

void EditorControl::rewriteEnded() {
    folding_.rewriteEnded();
}

void EditorControl::expand(int header) {
    folding_.expand(header);
}

void EditorControl::toggle(int line) {
    folding_.toggle(line);
}

FoldCaretRules EditorControl::foldRules() const {
    return FoldCaretRules(const_cast<EditorControl*>(this)->model_, *folds_, expanded_);
}

void EditorControl::MarkerDefine(int markerNumber, int markerSymbol, const wxColour& foreground,
                                 const wxColour& background) {
    wxStyledTextCtrl::MarkerDefine(markerNumber, markerSymbol, foreground, background);
    if (markerNumber < 0 || markerNumber >= static_cast<int>(looks_.markers.size()))
        return;
    MarkerLook& look = looks_.markers[static_cast<std::size_t>(markerNumber)];
    look.symbol = markerSymbol;
    if (foreground.IsOk())
        look.fore = foreground;
    if (background.IsOk())
        look.back = background;
}

void EditorControl::MarkerSetForeground(int markerNumber, const wxColour& fore) {
    wxStyledTextCtrl::MarkerSetForeground(markerNumber, fore);
    if (markerNumber >= 0 && markerNumber < static_cast<int>(looks_.markers.size()))
        looks_.markers[static_cast<std::size_t>(markerNumber)].fore = fore;
}

void EditorControl::MarkerSetBackground(int markerNumber, const wxColour& back) {
    wxStyledTextCtrl::MarkerSetBackground(markerNumber, back);
    if (markerNumber >= 0 && markerNumber < static_cast<int>(looks_.markers.size()))
        looks_.markers[static_cast<std::size_t>(markerNumber)].back = back;
}

void EditorControl::MarkerSetAlpha(int markerNumber, int alpha) {
    wxStyledTextCtrl::MarkerSetAlpha(markerNumber, alpha);
    if (markerNumber >= 0 && markerNumber < static_cast<int>(looks_.markers.size()))
        looks_.markers[static_cast<std::size_t>(markerNumber)].alpha = alpha;
}

void EditorControl::SetSelBackground(bool useSetting, const wxColour& back) {
    wxStyledTextCtrl::SetSelBackground(useSetting, back);
    looks_.selectionBack = useSetting ? std::optional<wxColour>(back) : std::nullopt;
}

void EditorControl::SetSelForeground(bool useSetting, const wxColour& fore) {
    wxStyledTextCtrl::SetSelForeground(useSetting, fore);
    looks_.selectionFore = useSetting ? std::optional<wxColour>(fore) : std::nullopt;
}

} // namespace talvor
