#pragma once

namespace talvor {

class TextModel;

// Fold questions answered from a text's stored fold levels, as the control answers them.

constexpr int kFoldBase = 0x400;
constexpr int kFoldNumberMask = 0x0FFF;
constexpr int kFoldHeaderFlag = 0x2000;

bool isFoldHeader(const TextModel& text, int line);
// The level number of the line (low 12 bits).
int foldNumber(const TextModel& text, int line);
// The nearest header above the line whose level number is below the line's; -1 when none.
int foldParent(const TextModel& text, int line);
// The header that owns the line: the line itself when it is a header, else its fold parent.
int owningHeader(const TextModel& text, int line);

} // namespace talvor
