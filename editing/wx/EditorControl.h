#pragma once

#include "editing/FoldCaretRules.h"
#include "editing/FoldRowLayout.h"
#include "editing/JavaDocumentStyler.h"
#include "editing/LexerProperties.h"
#include "editing/WordRestyler.h"
#include "editing/wx/StcTextModel.h"

#include <wx/stc/stc.h>
#include <wx/timer.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvor {

class CompletionListSize;
class FoldData;

// Which styler colours the control's document: ours for Java (the control asks for styling as it
// needs it), the stock lexers for markup and JavaScript (their fold data then comes from our folders on
// demand), or none.
enum class EditorLexer { None, Java, Html, Xml, Cpp, Css };

// The editing control: the stock wxStyledTextCtrl, unchanged, with the typed extensions the editor views
// use: per-line fold data shared by every control showing the document, bracket scans with a style
// filter, tag highlight ranges, fold placeholder texts and the completion list's remembered size and
// fill-up characters. UI thread only.
class EditorControl : public wxStyledTextCtrl {
public:
    // Indicators of the tag highlight ranges; the views own 8 and 9.
    static constexpr int kTagIndicator = 10;
    static constexpr int kTagBadIndicator = 11;
    // The highlight styles the views read back.
    static constexpr int kBraceLightStyle = 34;
    static constexpr int kBraceBadStyle = 35;
    static constexpr int kTagLightStyle = 134;
    static constexpr int kTagBadStyle = 135;
    // The tree lines and signs of the hovered fold block are drawn in this colour.
    static const wxColour kFoldHoverColour;

    explicit EditorControl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize, long style = 0);
    ~EditorControl() override;

    StcTextModel& textModel() { return model_; }

    // Styling. The properties ("fold=1,fold.comment=1,...") and keyword lists go to the lexer in use.
    void useLexer(EditorLexer lexer);
    EditorLexer lexer() const { return lexer_; }
    void setLexerProperties(std::string_view list);
    void setLexerProperty(std::string_view name, std::string_view value);
    void setKeywordList(int list, std::string_view words);
    JavaDocumentStyler& javaStyler() { return styler_; }
    // With the markup lexer: the words of a page's client-side script that are its keywords, where
    // the lexer's script list holds another language's (a JSP page's Java). Empty: none.
    void setClientScriptKeywords(std::string_view words);
    // Styles the whole document now (as painting would, line by line).
    void styleAll();

    // The document shown; fold data and tag ranges follow it. `document` as GetDocPointer gives it.
    void setDocument(void* document);
    // The fold data of the document shown, shared by every control showing it.
    FoldData& foldData() { return *folds_; }
    // Makes the fold data of the block headed by `line` (or enclosing it) current and answers its
    // header, -1 when the line is in no block. With the stock lexers our folder walks the block now.
    int refreshBlockFolds(int line);

    // Tag highlights over exactly [start, end); a brace highlight clears them.
    void tagHighlight(int start, int end);
    void tagHighlight2(int start, int end);
    // Range 1 as a tag without a match; range 2 is cleared. (-1, -1) clears both.
    void tagBadLight(int start, int end);
    int tagHighlightStyle() const { return highlightStyle_; }
    void braceHighlight(int first, int second);
    void braceBadLight(int position);
    struct HighlightRange {
        int start = -1;
        int end = -1;
        bool operator==(const HighlightRange&) const = default;
    };
    HighlightRange tagRange(int which) const { return which == 0 ? range1_ : range2_; }

    // Folding, the one path for margin clicks, commands and views (the stock automatic folding is off).
    // A collapse boxes the placeholder and the block's tail after the header (when placeholders are on)
    // and moves the selection out of the hidden text; hidden text that an edit reaches is expanded.
    void collapse(int header);
    void expand(int header);
    // Toggles the line's block: the line's own when it is a header, else its fold parent's.
    void toggle(int line);
    FoldCaretRules foldRules() const;
    // The control's fold state (which headers are expanded), as the fold rules and commands read it.
    const FoldState& foldState() const { return expanded_; }
    // The header of the block under the mouse in a fold margin, -1 when none.
    int hoveredFoldHeader() const { return hovered_; }
    // Whether the header's block is collapsed now: the header is contracted and the line after it
    // hidden (a header whose lines an edit showed again is not).
    bool collapsedNow(int line);
    // The collapsed header whose placeholder box is drawn under the point (client coordinates); -1
    // when none.
    int placeholderAt(const wxPoint& point);
    // Where the character at `position` is drawn (client coordinates: left edge, row top, width and
    // height), collapsed rows as they show: the header's text up to the fold start, the box, the
    // block's tail. Nothing for a position that a collapsed block hides.
    std::optional<wxRect> characterBox(int position);
    // The caret position a click at the point gives when the point lies on a collapsed header's row
    // at or after its box (the box's left half: the fold start, its right half and the tail: a tail
    // position); nothing elsewhere, where the stock mapping holds.
    std::optional<int> positionOnCollapsedRow(const wxPoint& point);

    // Fold placeholders: the text shown for a collapsed block of a fold kind (copied; a kind without a
    // text uses the plain block's).
    void setFoldPlaceholders(bool on);
    bool foldPlaceholders() const { return placeholders_; }
    bool setFoldPlaceholderText(int kind, std::string_view text);
    std::string foldPlaceholderText(int kind) const;
    // Line ends shown. With placeholders on they are drawn as a return arrow after each line that ends
    // with one (after a collapsed block's tail for its header), not as the stock marks.
    void SetViewEOL(bool visible);
    bool GetViewEOL() const { return lineEndMarks_; }
    // The colour of visible whitespace, which the line-end arrows take too.
    void SetWhitespaceForeground(bool useSetting, const wxColour& fore);
    // The stock control keeps these colours to itself; the rows the control draws over (collapsed
    // headers, the hovered fold block) need them too.
    void MarkerDefine(int markerNumber, int markerSymbol, const wxColour& foreground = wxNullColour,
                      const wxColour& background = wxNullColour);
    void MarkerSetForeground(int markerNumber, const wxColour& fore);
    void MarkerSetBackground(int markerNumber, const wxColour& back);
    void MarkerSetAlpha(int markerNumber, int alpha);
    void SetSelBackground(bool useSetting, const wxColour& back);
    void SetSelForeground(bool useSetting, const wxColour& fore);

    // Completion list. Its size comes from `size` (not owned; null: the list sizes itself) when a list
    // opens; the user resizes it by the grip in its corner, and `size` remembers each size so given. A
    // fill-up character closes it with the entry the typed word selects exactly (its name) or alone by
    // prefix, entries of one name (overloads) counting as one, as typed (EVT_EDITOR_COMPLETION_CHOSEN);
    // when the word selects no entry for sure the list closes and the character is typed: a guess
    // never replaces typed text.
    void setCompletionListSize(CompletionListSize* size) { listSize_ = size; }
    void setFillUps(std::string_view characters) { fillUps_ = characters; }
    void showCompletionList(int lengthEntered, const wxString& items);
    // The entries of the completion list shown last, as they read (without their image numbers).
    const std::vector<std::string>& completionEntries() const { return listEntries_; }

    // Tips (call tips, hover tips, previews) are shown here so that the control knows where each one
    // stands: the position given, -1 when no tip is up.
    void CallTipShow(int position, const wxString& text);
    int callTipPosition() { return CallTipActive() ? callTipPosition_ : -1; }
    // Whether the line is on screen (between the first and the last display line shown).
    bool lineOnScreen(int line);

    // The stock lexer 99 is never chosen (it is refused): the number is easily taken for our own Java
    // lexer, which runs as container lexing.
    void SetLexer(int lexer);
    // Raw messages could send the numbers hidden below.
    wxIntPtr SendMsg(int msg, wxUIntPtr wp = 0, wxIntPtr lp = 0) const = delete;

protected:
    bool TryBefore(wxEvent& event) override;

private:
    // Stock calls whose message numbers the editor's own features reuse with another meaning: the
    // views never send them. The control uses some itself, knowing their stock meaning (tag
    // highlight alpha, the boxed fold placeholder text).
    using wxStyledTextCtrl::FoldDisplayTextSetStyle;
    using wxStyledTextCtrl::GetExtraAscent;
    using wxStyledTextCtrl::GetExtraDescent;
    using wxStyledTextCtrl::IndicatorGetAlpha;
    using wxStyledTextCtrl::IndicatorSetAlpha;
    using wxStyledTextCtrl::MarginGetStyle;
    using wxStyledTextCtrl::MarginGetStyles;
    using wxStyledTextCtrl::MarginGetText;
    using wxStyledTextCtrl::MarginSetStyle;
    using wxStyledTextCtrl::MarginSetStyleOffset;
    using wxStyledTextCtrl::MarginSetStyles;
    using wxStyledTextCtrl::MarginSetText;
    using wxStyledTextCtrl::MarginTextClearAll;
    using wxStyledTextCtrl::SetAdditionalSelForeground;
    using wxStyledTextCtrl::SetExtraAscent;
    using wxStyledTextCtrl::SetExtraDescent;
    using wxStyledTextCtrl::StyleGetSizeFractional;
    using wxStyledTextCtrl::StyleSetSizeFractional;
    using wxStyledTextCtrl::StyleSetWeight;
    using wxStyledTextCtrl::ToggleFoldShowText;

    struct FoldFeed : TextModelListener {
        explicit FoldFeed(EditorControl& c) : control(c) {}
        void textChanged(const TextChange& change) override;
        EditorControl& control;
    };

    struct Expanded : FoldState {
        explicit Expanded(const EditorControl& c) : control(c) {}
        bool expanded(int line) const override { return control.GetFoldExpanded(line); }
        const EditorControl& control;
    };

    struct MarkerLook {
        int symbol = -1;
        wxColour fore{0, 0, 0};
        wxColour back{255, 255, 255};
        int alpha = wxSTC_ALPHA_NOALPHA;
    };

    int lastLineOf(int header);
    int placeholderStyle(int kind) const;
    // The font the stock control draws a style's text in.
    wxFont styleFont(int style);
    // The placeholder as the box shows it.
    wxString shownPlaceholder(int kind) const;
    void showHidden(int firstLine, int lastLine);
    void onMarginClick(wxStyledTextEvent& event);
    // The stock painting, then the placeholder boxes of the collapsed headers shown.
    void onPaint(wxPaintEvent& event);
    void paintPlaceholders(wxDC& dc);
    // A collapsed header's row from its fold start on: the background as the stock control draws it
    // there, the box, the block's tail in its styles, the caret when it stands in the tail.
    void paintCollapsedRow(wxDC& dc, int line, const FoldCaretRules::Block& block);
    // The fold markers of the hovered block's rows again, their lines and signs in the hover colour.
    void paintHoveredBlock(wxDC& dc);
    void paintFoldMarker(wxDC& dc, const MarkerLook& look, const wxRect& cell, int part);
    // The layout of a collapsed row after the header's text, in client coordinates.
    FoldRowLayout rowLayout(const FoldCaretRules::Block& block);
    // The position after a collapsed block's last line.
    int afterBlock(const FoldCaretRules::Block& block);
    // The block of the line when the line is a collapsed row on the screen.
    std::optional<FoldCaretRules::Block> collapsedRowAt(int line);
    int lineAtPoint(const wxPoint& point);
    int rowTop(int line);
    // The caret position at x on the line's row, as the row shows it.
    int positionInRow(int line, int x);
    // The tail caret blinks as the stock caret does; a move shows it at once.
    void onCaretBlink(wxTimerEvent& event);
    void onUpdateUi(wxStyledTextEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    // After the stock handling of a click or a drag: a caret the stock put into a collapsed block's
    // hidden text goes where the point shows it.
    void placeCaretAt(const wxPoint& point, bool extend);
    // The list shown now, for its size and grip.
    wxWindow* completionPopup();
    void completionResized(const wxSize& size);
    void paintLineEndArrow(wxDC& dc, int x, int top, int height);
    void onNeedShown(wxStyledTextEvent& event);
    void onModified(wxStyledTextEvent& event);
    // Shows the hidden lines of the range the last need-shown notice gave, once.
    void takePendingShown();
    // Before an insertion: the block it would go into unseen is expanded.
    void showForInsertion(int position);
    // Before a deletion: the hidden lines it reaches are shown (its own range, not the stock one).
    void showForDeletion(int position, int length);
    // Shows every hidden line that no collapsed header hides any more.
    void showOrphanedLines();
    void onKeyDownFirst(wxKeyEvent& event);
    // Deletes the collapsed block [first, after) as one undo step that collapses it again when
    // undone, and tells the view.
    void deleteCollapsedBlock(int first, int after);
    // The undo of such a deletion: its blocks collapse again once the undo is done.
    void recollapseAfterUndo(int token);
    // The entry a fill-up character may commit (index in the list), -1 when the typed word selects
    // none exactly or alone by prefix (the first of entries that share one name).
    int fillUpEntry();
    void onMotion(wxMouseEvent& event);
    void attachFolds();
    void detachFolds();
    void paintRanges();
    void onStyleNeeded(wxStyledTextEvent& event);
    // Styles the text about to be painted and gives the client-side script's keywords their style
    // in what the lexer styled since the last paint.
    void restyleScriptKeywords();
    // Styles what is not styled yet up to `end` (-1: the text's end).
    void styleTo(int end);
    void onCompletionSelection(wxStyledTextEvent& event);
    void onChar(wxKeyEvent& event);
    void onWheel(wxMouseEvent& event);

    StcTextModel model_;
    FoldFeed feed_{*this};
    Expanded expanded_{*this};
    int hovered_ = -1;
    std::pair<int, int> pendingShown_{-1, 0}; // position, length of a need-shown notice not yet taken
    JavaDocumentStyler styler_;
    LexerProperties properties_;
    EditorLexer lexer_ = EditorLexer::None;
    bool styling_ = false;
    bool orphanCheckPending_ = false; // a styling pass lost a collapsed header
    void* document_ = nullptr;
    std::shared_ptr<FoldData> folds_;

    HighlightRange range1_;
    HighlightRange range2_;
    int highlightStyle_ = kBraceBadStyle;

    std::optional<WordRestyler> scriptKeywords_;
    std::pair<int, int> restyle_{-1, -1}; // what the lexer styled since the last restyle
    bool restyling_ = false;

    bool placeholders_ = false;
    bool lineEndMarks_ = false;
    std::optional<wxColour> whitespaceFore_;
    std::map<int, std::string> placeholderTexts_;

    // Collapsed blocks deleted by one Delete, by their undo token: the header and the lines (from
    // it) that were collapsed.
    struct DeletedBlock {
        int header = -1;
        std::vector<int> collapsed;
    };
    std::map<int, DeletedBlock> deletedBlocks_;
    int lastBlockToken_ = 0;
    std::array<MarkerLook, 32> markers_;
    std::optional<wxColour> selectionBack_{wxColour(0xC0, 0xC0, 0xC0)}; // the stock default
    std::optional<wxColour> selectionFore_;
    wxTimer caretBlink_;
    bool caretOn_ = true;
    int tailCaretRow_ = -1; // the collapsed header whose tail held the caret at the last update

    int callTipPosition_ = -1;

    CompletionListSize* listSize_ = nullptr;
    std::vector<std::string> listEntries_; // the shown list's entries, without their images
    int listWordStart_ = 0;                // where the word the list completes starts
    std::string fillUps_;
    int pendingFillUp_ = -1;
    bool fillUpConsumed_ = false;
};

} // namespace talvor
