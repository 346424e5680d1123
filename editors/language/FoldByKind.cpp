/*
 * Turns fold settings into a mask of fold kinds and finds the header lines whose state must flip
 * to collapse or expand the chosen kinds. The text supplies the levels, FoldData the kind of each
 * header and FoldState whether it is expanded. Nothing is toggled here: the caller gets the lines,
 * worked out from the state as it stood at the call.
 */
#include "editors/language/FoldByKind.h"

#include "editing/FoldCaretRules.h"
#include "editing/FoldData.h"
#include "editing/FoldKind.h"
#include "editing/TextModel.h"
#include "project/settings/CGlobalSetting.h"

#include <algorithm>

namespace talvor {

int FoldByKind::foldOnOpenMask(const CGlobalSetting& settings) {
    // Plain blocks have no term here, so kBlocks is never part of this mask.
    return (settings.foldImports ? kImports : 0) | (settings.foldComments ? kComments : 0) |
           (settings.foldJavadocs ? kDocComments : 0) | (settings.foldInnerClasses ? kInnerClasses : 0) |
           (settings.foldMethods ? kMethods : 0);
}

bool FoldByKind::matches(int kind, int level, int mask) {
    switch (kind) {
    case FoldKind::kImports:
        return (mask & kImports) != 0;
    case FoldKind::kBlock:
        return (mask & kBlocks) != 0;
    case FoldKind::kComment:
        return (mask & kComments) != 0;
    case FoldKind::kDocComment:
        return (mask & kDocComments) != 0;
    case FoldKind::kInnerClass:
        // A class header at the base level is not chosen, so a top-level class stays open.
        return (mask & kInnerClasses) != 0 && FoldLevel::number(level) > FoldLevel::kBase;
    case FoldKind::kMethod:
        return (mask & kMethods) != 0;
    default:
        return false;
    }
}

std::vector<int> FoldByKind::headersToToggle(const TextModel& text, const FoldData& folds,
                                             const FoldState& state, bool collapse, int mask,
                                             bool recursive) {
    std::vector<int> toggles;
    const int lines = text.lineCount();
    for (int line = 0; line < lines; ++line) {
        const int level = text.foldLevel(line);
        if ((level & FoldLevel::kHeaderFlag) == 0)
            continue;
        const bool expanded = state.expanded(line);
        const bool chosen = matches(folds.foldKind(line), level, mask);
        // A toggle would reverse a header already in the wanted state, so collapsing lists only
        // expanded headers and expanding only collapsed ones.
        if (chosen && expanded == collapse)
            toggles.push_back(line);
        // Not recursive: what a chosen block holds, and what a collapsed block hides, stays as it is.
        if (!recursive && (chosen || !expanded))
            line = std::max(line, FoldData::lastChild(text, line, FoldLevel::number(level)));
    }
    return toggles;
}

} // namespace talvor
