/*
 * Turns each line's fold level, state, fold data and styles into one row of text, reading the
 * model and the fold data without changing them.
 */
#include "editing/StyleDump.h"

#include "editing/FoldData.h"
#include "editing/TextModel.h"

#include <cstdio>

namespace talvor {

std::string dumpStyledLines(const TextModel& model, const FoldData& folds, int firstLine, int lastLine) {
    // A negative or too large last line means the last one; a first line beyond it gives an empty
    // string.
    if (lastLine < 0 || lastLine >= model.lineCount())
        lastLine = model.lineCount() - 1;
    std::string out;
    char buffer[96];
    for (int line = firstLine; line <= lastLine; ++line) {
        std::snprintf(buffer, sizeof buffer, "%d %08X %d %d [", line,
                      static_cast<unsigned>(model.foldLevel(line)), model.lineState(line),
                      folds.foldStart(line));
        out += buffer;
        const char* separator = "";
        for (const FoldEnd& end : folds.foldEnds(line)) {
            std::snprintf(buffer, sizeof buffer, "%s%d:%d", separator, end.depth, end.end);
            out += buffer;
            separator = " ";
        }
        std::snprintf(buffer, sizeof buffer, "] %d |", folds.foldKind(line));
        out += buffer;
        // Reaches to the next line's start, so the line end's bytes are counted too. Styles 0 0 5
        // 5 5 come out as 0x2 5x3.
        const int end = line + 1 < model.lineCount() ? model.lineStart(line + 1) : model.length();
        for (int p = model.lineStart(line); p < end;) {
            const int style = model.styleAt(p);
            int q = p + 1;
            while (q < end && model.styleAt(q) == style)
                ++q;
            std::snprintf(buffer, sizeof buffer, " %dx%d", style, q - p);
            out += buffer;
            p = q;
        }
        out += '\n';
    }
    return out;
}

} // namespace talvor
