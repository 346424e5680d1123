/*
 * Finds where the caret goes when the user steps to the next or previous method. target turns the
 * caret into a model line and column, climbs to the enclosing method or class, then measures the
 * text distance to the class's other methods and takes the nearest on the wanted side. The symbol
 * lock is held from before the first lookup until the return, because the units found are used
 * throughout.
 */
#include "editors/language/AdjacentMethod.h"

#include "core/ArrayBase.h"
#include "editing/TextModel.h"
#include "platform/SingleLock.h"
#include "symbols/ClassDef.h"
#include "symbols/ClassInfo.h"
#include "symbols/CodeUnit.h"
#include "symbols/MethodInfo.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolsLockState.h"

#include <climits>

namespace talvor {

namespace {

// A model position (line from 1, column from 1) in the text.
int positionOrNone(const TextModel& text, int line, int column) {
    // The model may name lines the text does not have; those give -1. A column below 1 counts as
    // the line's first.
    if (line < 1 || line > text.lineCount())
        return -1;
    return text.findColumn(line - 1, column > 0 ? column - 1 : 0);
}

} // namespace

int AdjacentMethod::target(SourceFileInfo& model, const TextModel& text, int caret, bool next) {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked())
        return -1;
    // Text lines and columns count from 0, the model's from 1.
    const int line = text.lineFromPosition(caret) + 1;
    const int column = text.column(caret) + 1;
    const auto methodOrClass = [&](int atColumn) {
        CodeUnit* found = model.findInnermostCodeUnitAt(line, atColumn, false);
        // The innermost unit can be something smaller than a method, so the search climbs until it
        // meets a method or class, or runs out of units.
        while (found != nullptr && dynamic_cast<MethodInfo*>(found) == nullptr &&
               dynamic_cast<ClassInfo*>(found) == nullptr)
            found = found->getEnclosingUnit();
        return found;
    };
    CodeUnit* unit = methodOrClass(column);
    if (unit == nullptr)
        return -1;
    // The caret where these commands put it, at the start of a method's extent, is in that method:
    // the next command goes on from it rather than back to it.
    if (dynamic_cast<MethodInfo*>(unit) == nullptr) {
        // Looks one column further on, and takes the method found there only if its extent starts
        // exactly at the caret.
        CodeUnit* after = methodOrClass(column + 1);
        const Extent* extent = after != nullptr ? after->getExtent() : nullptr;
        if (dynamic_cast<MethodInfo*>(after) != nullptr && extent != nullptr &&
            positionOrNone(text, extent->startLine, extent->startColumn) == caret)
            unit = after;
    }

    // Inside a method, distances run from its start, not from the caret, and that start is also
    // the answer when no neighbour exists. Outside one they run from the caret, and without a
    // neighbour the answer is -1.
    int reference = caret;
    int fallback = -1;
    if (dynamic_cast<MethodInfo*>(unit) != nullptr) {
        const Extent* extent = unit->getExtent();
        fallback = extent != nullptr ? positionOrNone(text, extent->startLine, extent->startColumn) : -1;
        if (fallback >= 0)
            reference = fallback;
    }
    auto* cls = dynamic_cast<ClassDef*>(unit->getClass());
    if (cls == nullptr)
        return fallback;

    const ArrayBase methods = cls->getMethodsArray();
    const int count = methods.isNull() ? 0 : methods.size();
    int best = INT_MAX;
    const MethodInfo* winner = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* method = dynamic_cast<MethodInfo*>(methods.at(i).get());
        if (method == nullptr || method == unit)
            continue;
        const int at = positionOrNone(text, method->getLine(), method->getColumn());
        if (at < 0)
            continue;
        const int distance = next ? at - reference : reference - at;
        // A distance of zero or less is on the wrong side. From reference 100 with methods at 40,
        // 180 and 300, next gives -60, 80 and 200, so the one at 180 wins; previous leaves only
        // the one at 40.
        if (distance > 0 && distance < text.length() && distance < best) {
            best = distance;
            winner = method;
        }
    }
    if (winner != nullptr) {
        const Extent* extent = winner->getExtent();
        return extent != nullptr ? positionOrNone(text, extent->startLine, extent->startColumn)
                                 : positionOrNone(text, winner->getLine(), winner->getColumn());
    }
    return fallback;
}

} // namespace talvor
