#pragma once

#include "editors/language/ImportRegion.h"

namespace talvor {

class TextModel;

// Reads the line states the Java styler writes (100 on import lines, 101 and 102 on method and class
// header lines; a static import is a 101 line, "static" being a method word) and the styles of the
// text, from the first line until the first header line that is no import and no package line.
class ImportRegionScanner {
public:
    // Styled text is needed up to the line the scan stops at. An import state left on a line that no
    // longer holds "import" (after an edit the styler has not yet seen) is cleared.
    static ImportRegion scan(TextModel& text);
    // Where the text must be styled to before the scan sees the region as it is now: the start of the
    // first fold header at or after the previous region's last import line; -1 when nothing is needed.
    static int styleNeededBefore(const TextModel& text, const ImportRegion& previous);
};

} // namespace talvor
