#pragma once

#include "editing/CaretColumn.h"
#include "editing/FoldCaretRules.h"
#include "editing/FoldRowLayout.h"
#include "editing/JavaDocumentStyler.h"
#include "editing/LexerProperties.h"
#include "editing/PositionRuns.h"
#include "editing/WordRestyler.h"
#include "editing/wx/ControlLooks.h"
#include "editing/wx/EditorCompletionList.h"
#include "editing/wx/EditorFolding.h"
#include "editing/wx/StcTextModel.h"

#include <wx/stc/stc.h>
#include <wx/timer.h>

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
// fill-up characters. UI thread only. Its folding (EditorFolding), the drawing it adds over the stock
// painting (FoldPainter) and its completion list (EditorCompletionList) are classes of their own; its
// keys and mouse are in EditorControlKeys.cpp.
class EditorControl : public wxStyledTextCtrl {
public:
    // Indicators of the tag highlight ranges (matching, unmatching): their background band, text
    // colour and underline, as the styles kTagLightStyle and kTagBadStyle say; the views own 8 and 9.
    static constexpr int kTagIndicator = 10;
    static constexpr int kTagBadIndicator = 11;
    static constexpr int kTagTextIndicator = 12;
    static constexpr int kTagBadTextIndicator = 13;
    static constexpr int kTagUnderlineIndicator = 14;
    static constexpr int kTagBadUnderlineIndicator = 15;
    // The highlight styles the views read back.
    static constexpr int kBraceLightStyle = 34;
    static constexpr int kBraceBadStyle = 35;
    static constexpr int kTagLightStyle = 134;
    static constexpr int kTagBadStyle = 135;
    // The hidden part of a long line (LongLines.h): neither measured nor drawn.
    static constexpr int kHiddenStyle = 140;
    // The tree lines and signs of the hovered fold block are drawn in this colour.
    static const wxColour kFoldHoverColour;

    explicit EditorControl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize, long style = 0);
    ~EditorControl() override;

    StcTextModel& textModel() { return model_; }
    // The column of `position` as GetColumn counts it, reading only the characters between it and
    // the position asked before on its line (the caret's column at each key in a long line).
    int columnOf(int position) { return columns_.column(model_, position); }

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
    // Whether the Java styler has met a long line (LongLines.h) in this control and shown it in part.
    bool longLinesShownPlain() const { return longLinesPlain_; }
    // The stock call, with the hidden style of long lines kept hidden.
    void StyleClearAll();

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
    // Gives the tag highlight indicators the looks of their styles: the band in the background, the
    // text in the foreground, the underline where the style is underlined. Bold has no indicator:
    // the weight stays the text's. Called when the styles are set, never while painting: each
    // indicator change redraws the control.
    void takeTagLooks();
    void braceHighlight(int first, int second);
    void braceBadLight(int position);
    struct HighlightRange {
        int start = -1;
        int end = -1;
        bool operator==(const HighlightRange&) const = default;
    };
    HighlightRange tagRange(int which) const { return which == 0 ? range1_ : range2_; }
    // Runs [start, end) of a position range, in order.
    using Runs = PositionRuns;

    // Folding, the one path for margin clicks, commands and views (the stock automatic folding is off).
    // A collapse boxes the placeholder and the block's tail after the header (when placeholders are on)
    // and moves the selection out of the hidden text; hidden text that an edit reaches is expanded.
    void collapse(int header);
    void expand(int header);
    // Toggles the line's block: the line's own when it is a header, else its fold parent's.
    void toggle(int line);
    // Before [position, position + length) is rewritten in steps: what the steps reach is shown now.
    // Once every step is done, rewriteEnded settles the folds the half-made text seemed to change.
    void showForRewrite(int position, int length);
    void rewriteEnded();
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
    // fill-up character closes it with the highlighted entry (EVT_EDITOR_COMPLETION_CHOSEN), whatever
    // the number of entries the typed word begins; with nothing typed, or nothing highlighted, the
    // list closes and the character is typed.
    void setCompletionListSize(CompletionListSize* size) { completion_.setSize(size); }
    void setFillUps(std::string_view characters) { completion_.setFillUps(characters); }
    void showCompletionList(int lengthEntered, const wxString& items);
    // The entries of the completion list shown last, as they read (without their image numbers).
    const std::vector<std::string>& completionEntries() const { return completion_.entries(); }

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
    // The control's folding and the drawing it adds work on its state and hidden stock calls.
    friend class EditorFolding;
    friend class FoldPainter;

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

    int placeholderStyle(int kind) const;
    // The placeholder as the box shows it.
    wxString shownPlaceholder(int kind) const;
    // The stock painting, then the placeholder boxes of the collapsed headers shown.
    void onPaint(wxPaintEvent& event);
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
    void onKeyDownFirst(wxKeyEvent& event);
    void onMotion(wxMouseEvent& event);
    void attachFolds();
    void detachFolds();
    // Sets the tag highlight indicators to the ranges, the band leaving selected characters to the
    // selection; an indicator already so is left alone (each change redraws).
    void paintRanges();
    // Where the indicator is set in the document now.
    Runs indicatorRuns(int indicator);
    // Moves the shown window of the caret's long line to the caret when it nears the window's edge.
    void followCaretInLongLine();
    void steadyCaretInLongLine();
    void hideLongLineStyle();
    void onStyleNeeded(wxStyledTextEvent& event);
    // Notes what the lexer styled (for the client-side script's keywords), then the folding's notice.
    void onModified(wxStyledTextEvent& event);
    // Styles the text about to be painted and gives the client-side script's keywords their style
    // in what the lexer styled since the last paint.
    void restyleScriptKeywords();
    // Styles what is not styled yet up to `end` (-1: the text's end).
    void styleTo(int end);

    StcTextModel model_;
    CaretColumn columns_;
    FoldFeed feed_{*this};
    Expanded expanded_{*this};
    int hovered_ = -1;
    JavaDocumentStyler styler_;
    LexerProperties properties_;
    EditorLexer lexer_ = EditorLexer::None;
    bool styling_ = false;
    bool longLinesPlain_ = false;
    int blinkPeriod_ = -1; // the caret's blink period while it stands still in a long line
    void* document_ = nullptr;
    std::shared_ptr<FoldData> folds_;

    HighlightRange range1_;
    HighlightRange range2_;
    int highlightStyle_ = kBraceBadStyle;
    // Whether the matching and the unmatching tag styles are underlined.
    bool tagUnderlined_[2] = {false, false};

    std::optional<WordRestyler> scriptKeywords_;
    std::pair<int, int> restyle_{-1, -1}; // what the lexer styled since the last restyle
    bool restyling_ = false;

    bool placeholders_ = false;
    bool lineEndMarks_ = false;
    std::map<int, std::string> placeholderTexts_;
    ControlLooks looks_;
    EditorFolding folding_{*this};
    EditorCompletionList completion_{*this};
    wxTimer caretBlink_;
    bool caretOn_ = true;
    int tailCaretRow_ = -1; // the collapsed header whose tail held the caret at the last update

    int callTipPosition_ = -1;

    // Between an insertion's text going in and the notice of it, the document's indicators still
    // have the old length, and the stock drawing of a text-colour indicator past their end never
    // ends. A paint asked for then (a save point's notice retitling a tab that updates at once)
    // waits for the notice.
    bool insertionUnderway_ = false;
    bool paintHeld_ = false;
};

} // namespace talvor
