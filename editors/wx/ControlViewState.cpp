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
    control_.SetSelectionMode(wxSTC_SEL_STREAM);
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
