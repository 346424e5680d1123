#include "editors/wx/ControlViewState.h"

namespace talvor {

void ControlViewState::setSelection(int anchor, int caret) {
    // Both neighbours of the caret come into view before the selection is set.
    control_.SetCurrentPos(std::min(caret + 1, control_.GetLength()));
    control_.EnsureCaretVisible();
    if (anchor == caret && caret > 0) {
        control_.SetCurrentPos(caret - 1);
        control_.EnsureCaretVisible();
    }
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
