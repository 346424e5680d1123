/*
 * Drives a FoldWalker over the range one step at a time, leaving braces and comments to its
 * C-family step and closing each line with the fold options read up front.
 */
#include "editing/CppFolder.h"

#include "editing/FoldData.h"
#include "editing/FoldKind.h"
#include "editing/FoldWalker.h"
#include "editing/LexerProperties.h"
#include "editing/TextModel.h"

namespace talvor {

void foldCppDoc(TextModel& model, int start, int length, FoldData& folds, const LexerProperties& properties,
                bool setLevels) {
    const bool foldComment = properties.getInt("fold.comment", 0) != 0;
    const bool foldCompact = properties.getInt("fold.compact", 1) != 0;
    const bool foldAtElse = properties.getInt("fold.at.else", 0) != 0;
    FoldWalker walk(model, folds, start, length, {});
    for (; !walk.done(); walk.next()) {
        // Taken before the step, while the line is closed after it, so that a brace ending the
        // line still counts there.
        const bool atEnd = walk.atLineEnd();
        walk.stepCFamily(foldComment, FoldKind::kComment);
        if (atEnd)
            walk.endLine(setLevels, foldAtElse, foldCompact);
    }
}

} // namespace talvor
