#include "editing/wx/EditorControl.h"

#include "editing/wx/EditorControlEvent.h"

#include <algorithm>

// The editing control's keys and mouse where folds change what the stock control does: Delete on a
// collapsed header, Left, Right, End, Home, Up and Down by the rows as they show, clicks and drags on
// collapsed rows, the fold block under the mouse, and the caret that blinks in a collapsed block's
// tail.
namespace talvor {

void EditorControl::onKeyDownFirst(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    const bool plain = modifiers == wxMOD_NONE;
    const bool shift = (modifiers & wxMOD_SHIFT) != 0;
    const bool word = (modifiers & wxMOD_CONTROL) != 0;
    const bool empty = GetSelectionEmpty();
    const FoldCaretRules rules = foldRules();
    const int caret = GetCurrentPos();
    // The caret moves that a collapsed row decides, extending the selection with Shift.
    std::optional<FoldCaretRules::Motion> motion;
    if ((modifiers & ~(wxMOD_SHIFT | wxMOD_CONTROL)) == 0) {
        if (key == WXK_LEFT || key == WXK_NUMPAD_LEFT)
            motion = word ? FoldCaretRules::Motion::WordLeft : FoldCaretRules::Motion::CharLeft;
        else if (key == WXK_RIGHT || key == WXK_NUMPAD_RIGHT)
            motion = word ? FoldCaretRules::Motion::WordRight : FoldCaretRules::Motion::CharRight;
        else if ((key == WXK_END || key == WXK_NUMPAD_END) && !word)
            motion = FoldCaretRules::Motion::LineEnd;
        else if ((key == WXK_HOME || key == WXK_NUMPAD_HOME) && plain)
            motion = FoldCaretRules::Motion::Home;
    }
    if (motion && !AutoCompActive() &&
        (placeholders_ || *motion == FoldCaretRules::Motion::LineEnd ||
         *motion == FoldCaretRules::Motion::Home)) {
        if (const std::optional<int> to = rules.move(*motion, caret)) {
            if (shift)
                SetCurrentPos(*to);
            else
                SetEmptySelection(*to);
            ChooseCaretX();
            EnsureCaretVisible();
            Refresh(false);
            return;
        }
    }
    if (key == WXK_DELETE && plain) {
        // Delete on a collapsed header takes the block, as one undoable step.
        if (const auto range = rules.widenDeletion(caret, 1, HasFocus(), empty)) {
            folding_.deleteCollapsedBlock(range->first, range->second);
            return;
        }
    } else if (key == WXK_BACK && plain && empty) {
        if (const int header = rules.expandBeforeDeleteBack(caret); header >= 0)
            expand(header);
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
    if ((key == WXK_BACK || key == WXK_DELETE) && AutoCompActive()) {
        // The completion list follows a shortened word as it follows one typed on.
        wxKeyEvent shortened(wxEVT_CHAR);
        shortened.m_keyCode = key;
        completion_.onChar(shortened);
    }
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
    const std::optional<int> onRow = positionOnCollapsedRow(event.GetPosition());
    if (!onRow) {
        event.Skip();
        return;
    }
    const int target = *onRow;
    // The stock press (focus, the click count, the capture for a drag), then the caret where the
    // collapsed row shows the point: the stock control takes the point for the header's hidden text.
    wxStyledTextCtrl::OnMouseLeftDown(event);
    if (event.ShiftDown())
        SetCurrentPos(target);
    else
        SetEmptySelection(target);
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
    // The band of a tag highlight leaves the selected characters to the selection.
    if ((event.GetUpdated() & wxSTC_UPDATE_SELECTION) != 0 &&
        (highlightStyle_ == kTagLightStyle || highlightStyle_ == kTagBadStyle))
        paintRanges();
    followCaretInLongLine();
    steadyCaretInLongLine();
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

} // namespace talvor
