#pragma once

#include "editors/language/EditorSyntaxError.h"

#include <vector>

namespace talvor {

// Where the overview ruler beside a Java-aware view draws its marks: each syntax error at its share
// of the document's lines, within the band that lines up with the track of the view's vertical
// scroll bar, at least 4 pixels high.
class OverviewRulerGeometry {
public:
    static constexpr int kMinMarkHeight = 4;

    // Writes markTop and markBottom of every record for a band from `bandTop`, `bandHeight` pixels
    // high, over a document of `lineCount` lines.
    static void layOut(std::vector<EditorSyntaxError>& errors, int bandTop, int bandHeight, int lineCount);
    // The first record (in list order) whose mark lies strictly around `y`; -1 when none.
    static int hitTest(const std::vector<EditorSyntaxError>& errors, int y);
};

} // namespace talvor
