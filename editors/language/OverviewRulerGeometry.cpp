/*
 * Turns the line numbers of errors into pixel marks and finds the mark at a given height, where
 * hitTest relies on the markTop and markBottom that an earlier layOut stored in the same records.
 */
#include "editors/language/OverviewRulerGeometry.h"

#include <algorithm>
#include <cstdint>

namespace talvor {

void OverviewRulerGeometry::layOut(std::vector<EditorSyntaxError>& errors, int bandTop, int bandHeight,
                                   int lineCount) {
    const std::int64_t h = std::max(0, bandHeight);
    const std::int64_t n = std::max(1, lineCount);
    for (EditorSyntaxError& error : errors) {
        // 64-bit products: a tall band times a line far down a huge file overflows 32 bits.
        const auto y0 = static_cast<int>(h * std::max(0, error.startLine) / n);
        const auto y1 = static_cast<int>(h * (std::max(error.startLine, error.endLine) + 1) / n);
        error.markTop = bandTop + y0;
        error.markBottom = error.markTop + std::max(y1 - y0, kMinMarkHeight);
    }
}

int OverviewRulerGeometry::hitTest(const std::vector<EditorSyntaxError>& errors, int y) {
    for (std::size_t i = 0; i < errors.size(); ++i) {
        if (errors[i].markTop < y && y < errors[i].markBottom)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace talvor
