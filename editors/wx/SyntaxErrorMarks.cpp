/*
 * Keeps the current errors, draws them as indicator ranges, and finds the message for a position
 * by turning it back into a line and column.
 */
#include "editors/wx/SyntaxErrorMarks.h"

#include "editing/wx/EditorControl.h"

namespace talvor {

void SyntaxErrorMarks::show(EditorControl& control, std::vector<EditorSyntaxError> errors) {
    errors_ = std::move(errors);
    control.SetIndicatorCurrent(kIndicator);
    control.IndicatorClearRange(0, control.GetLength());
    for (const EditorSyntaxError& error : errors_) {
        // An error starting past the last line gets no squiggle but stays in errors_.
        if (error.startLine >= control.GetLineCount())
            continue;
        const int start = control.FindColumn(error.startLine, error.startColumn);
        const int end = std::min(control.FindColumn(error.endLine, error.endColumn) + 1, control.GetLength());
        // At least one character is filled, even where the clamped end does not lie beyond the
        // start.
        control.IndicatorFillRange(start, std::max(end - start, 1));
    }
}

std::string SyntaxErrorMarks::tipAt(EditorControl& control, int position) const {
    // On a squiggle, or just after one (the mouse right of an error's last character).
    int p = position;
    // With a squiggle over positions 5 to 8, position 9 is moved back to 8.
    if (p > 0 && control.IndicatorValueAt(kIndicator, p) == 0 &&
        control.IndicatorValueAt(kIndicator, p - 1) != 0)
        p = p - 1;
    if (p <= 0)
        return {};
    const int line = control.LineFromPosition(p);
    const int column = control.GetColumn(p);
    for (const EditorSyntaxError& error : errors_) {
        if (error.contains(line, column))
            return error.message;
    }
    return {};
}

} // namespace talvor
