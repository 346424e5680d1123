#include "editors/wx/ControlViewState.h"

namespace talvor {

void ControlViewState::setSelection(int anchor, int caret) {
    // The caret's neighbours on its own line come into view before the selection is set, the caret
    // itself last: a neighbour across a line end (the end of a long line above) would scroll the
    // view away from the caret's column.
    const int line = control_.LineFromPosition(caret);
    const int after = std::min(caret + 1, control_.GetLineEndPosition(line));
    if (after != caret) {
        control_.SetCurrentPos(after);
        control_.EnsureCaretVisible();
    }
    if (anchor == caret && caret > control_.PositionFromLine(line)) {
        control_.SetCurrentPos(caret - 1);
        control_.EnsureCaretVisible();
    }
    control_.SetCurrentPos(caret);
    control_.EnsureCaretVisible();
    // Not SetSelectionMode: setting the stream mode again starts the mode in which every caret
    // move extends the selection, and the next key typed would replace it. This one plain
    // selection, with no such mode, is what the user expects after a jump.
    control_.ClearSelections();
    control_.SetAnchor(anchor);
    control_.SetCurrentPos(caret);
}

void ControlViewState::setRectangle(int anchor, int caret) {
    control_.GotoPos(anchor);
    control_.SetSelectionMode(wxSTC_SEL_RECTANGLE);
    control_.SetCurrentPos(caret);
    control_.Cancel();
}

} // namespace talvor
