/*
 * Answers fold questions from the level word stored with a line, which holds a number and a header
 * flag: 0x2401 is a header of number 0x401.
 */
#include "editors/FoldLines.h"

#include "editing/TextModel.h"

namespace talvor {

bool isFoldHeader(const TextModel& text, int line) {
    return (text.foldLevel(line) & kFoldHeaderFlag) != 0;
}

int foldNumber(const TextModel& text, int line) {
    return text.foldLevel(line) & kFoldNumberMask;
}

int foldParent(const TextModel& text, int line) {
    if (line <= 0 || line >= text.lineCount())
        return -1;
    const int level = foldNumber(text, line);
    for (int above = line - 1; above >= 0; --above)
        if (isFoldHeader(text, above) && foldNumber(text, above) < level)
            return above;
    return -1;
}

int owningHeader(const TextModel& text, int line) {
    return isFoldHeader(text, line) ? line : foldParent(text, line);
}

} // namespace talvor
