#include "editing/CppFolder.h"

#include "editing/FoldData.h"
#include "editing/FoldKind.h"
#include "editing/FoldWalker.h"
#include "editing/LexerProperties.h"
#include "editing/TextModel.h"

namespace {

constexpr int kComment = 1;
constexpr int kDocComment = 3;
constexpr int kOperator = 10;
constexpr int kDocLineComment = 15;
constexpr int kDocKeyword = 17;
constexpr int kDocKeywordError = 18;

bool isStreamComment(int style) {
    return style == kComment || style == kDocComment || style == kDocKeyword || style == kDocKeywordError;
}

bool isComment(int style) {
    return isStreamComment(style) || style == kDocLineComment;
}

} // namespace

void foldCppDoc(TextModel& model, int start, int length, FoldData& folds, const LexerProperties& properties,
                bool setLevels) {
    const bool foldComment = properties.getInt("fold.comment", 0) != 0;
    const bool foldCompact = properties.getInt("fold.compact", 1) != 0;
    const bool foldAtElse = properties.getInt("fold.at.else", 0) != 0;
    FoldWalker walk(model, folds, start, length, {});
    for (; !walk.done(); walk.next()) {
        const int p = walk.position();
        const int c = walk.charAt(p);
        const int style = walk.styleAt(p);
        const bool atEnd = walk.atLineEnd();
        if (foldComment && isStreamComment(style)) {
            if (!isComment(walk.styleAt(p - 1))) {
                walk.rise();
                walk.takeFoldStart(p, FoldKind::kComment);
            } else if (!isComment(walk.styleAt(p + 1)) && !atEnd) {
                walk.fall(p);
            }
        }
        if (style == kOperator) {
            if (c == '{') {
                walk.rise();
                walk.takeFoldStart(p);
            } else if (c == '}') {
                walk.fall(p);
            }
        }
        walk.countVisible(c);
        if (atEnd)
            walk.endLine(setLevels, foldAtElse, foldCompact);
    }
}
