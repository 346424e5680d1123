/*
 * Styles and folds the input twice, in one pass and then three lines at a time, and aborts when
 * the two dumps differ. Each run has its own model, fold data and styler, so only the places where
 * the text is cut can tell them apart.
 */
#include "FuzzTargets.h"

#include "editing/FoldData.h"
#include "editing/JavaDocumentStyler.h"
#include "editing/MemoryTextModel.h"
#include "editing/StyleDump.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace talvor {

namespace {

constexpr int kSliceLines = 3;

std::string styleInSlices(std::string_view text, int sliceLines) {
    MemoryTextModel model(text);
    FoldData folds;
    JavaDocumentStyler styler;
    styler.useJavaKeywords();
    styler.properties().setFromList(
        "fold=1,fold.comment=1,fold.import=1,fold.innerclass=1,fold.method=1,fold.at.else=1");
    // Seven lines in slices of three give the line ranges 0-3, 3-6 and 6-7; the minimum keeps the
    // last end at the line count.
    for (int line = 0; line < model.lineCount(); line += sliceLines)
        styler.style(model, folds, model.lineStart(line),
                     model.lineStart(std::min(line + sliceLines, model.lineCount())));
    return dumpStyledLines(model, folds);
}

} // namespace

int fuzzJavaStyle(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A slice of 1 << 30 lines exceeds any ordinary input, which makes the first run a single
    // pass.
    if (styleInSlices(text, 1 << 30) != styleInSlices(text, kSliceLines)) {
        std::fputs("fuzzJavaStyle: sliced styling differs from one pass\n", stderr);
        std::abort();
    }
    return 0;
}

TALVOR_FUZZ_ENTRY(fuzzJavaStyle)

} // namespace talvor
