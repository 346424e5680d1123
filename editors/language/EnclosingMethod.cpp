#include "editors/language/EnclosingMethod.h"

#include "editing/TextModel.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/CodeUnit.h"
#include "symbols/MethodInfo.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolsLockState.h"

#include <algorithm>

namespace talvor {

namespace {

// A model position (line and column from 1) in the text, clamped to the text's end.
int positionOf(const TextModel& text, int line, int column) {
    if (line < 1)
        return 0;
    if (line > text.lineCount())
        return text.length();
    return text.findColumn(line - 1, std::max(column - 1, 0));
}

} // namespace

std::optional<std::pair<int, int>> EnclosingMethod::rangeAt(SourceFileInfo& model, const TextModel& text,
                                                            int caret) {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked())
        return std::nullopt;
    const int line = text.lineFromPosition(caret) + 1;
    const int column = text.column(caret) + 1;
    CodeUnit* unit = model.findInnermostCodeUnitAt(line, column, true);
    // Out to the first method or class: a class in between (a local or anonymous one) is no method.
    while (unit != nullptr && dynamic_cast<MethodInfo*>(unit) == nullptr &&
           dynamic_cast<ClassInfo*>(unit) == nullptr)
        unit = unit->getEnclosingUnit();
    if (dynamic_cast<MethodInfo*>(unit) == nullptr)
        return std::nullopt;
    const Extent* extent = unit->getExtent();
    int endLine = 0;
    int endColumn = 0;
    unit->getExtentEnd(endLine, endColumn);
    const int start = extent != nullptr ? positionOf(text, extent->startLine, extent->startColumn) : 0;
    const int end = positionOf(text, endLine, endColumn + 1);
    if (end <= start)
        return std::nullopt;
    return std::make_pair(start, end);
}

} // namespace talvor
