#pragma once

#include "editing/TextModel.h"

#include <utility>

namespace talvor {

// A line longer than this many bytes is a long line. The editing control lays out a whole line,
// measuring every character, at each change of it (a line of 10 MB held each key for many seconds),
// so a long line is shown only in part: a window of kLongLineWindowBytes around the caret (the
// line's start while the caret is elsewhere), plain, the rest of the line in a hidden style that is
// neither measured nor drawn. It is neither coloured nor folded, brackets in it are not matched and
// the word at a caret in it is not marked.
constexpr int kLongLineBytes = 32768;
constexpr int kLongLineWindowBytes = 16384;

// Whether the line, its line end included, is longer than kLongLineBytes.
inline bool isLongLine(const TextModel& model, int line) {
    if (line < 0 || line >= model.lineCount())
        return false;
    const int next = line + 1 < model.lineCount() ? model.lineStart(line + 1) : model.length();
    return next - model.lineStart(line) > kLongLineBytes;
}

// The shown part [start, end) of the long line whose text runs over [from, to) (its line end
// excluded): kLongLineWindowBytes centred on `focus` when it lies in the line, else from `from`;
// never splitting a UTF-8 character.
std::pair<int, int> longLineWindow(const TextModel& model, int from, int to, int focus);

} // namespace talvor
