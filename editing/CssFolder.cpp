/*
 * Walks styled CSS and reports each brace and, on request, each comment to a FoldWalker as a rise
 * or a fall.
 */
#include "editing/CssFolder.h"

#include "editing/FoldKind.h"
#include "editing/FoldWalker.h"
#include "editing/LexerProperties.h"

namespace talvor {

namespace {
// Styles of the stock "css" lexer.
constexpr int kCssOperator = 5;
constexpr int kCssComment = 9;
} // namespace

void foldCssDoc(TextModel& model, int start, int length, FoldData& folds, const LexerProperties& properties) {
    const bool foldComment = properties.getInt("fold.comment", 0) != 0;
    FoldWalker walk(model, folds, start, length, {});
    for (; !walk.done(); walk.next()) {
        const bool atEnd = walk.atLineEnd();
        const int p = walk.position();
        const int c = walk.charAt(p);
        const int style = walk.styleAt(p);
        if (foldComment && style == kCssComment) {
            // A comment is a run of one style, opened where the style before differs and closed
            // where the one after does. Two comments with nothing between them form a single run
            // and fold together.
            if (walk.styleAt(p - 1) != kCssComment) {
                walk.rise();
                walk.takeFoldStart(p, FoldKind::kComment);
            } else if (walk.styleAt(p + 1) != kCssComment && !atEnd) {
                walk.fall(p);
            }
        } else if (style == kCssOperator && c == '{') {
            walk.rise();
            walk.takeFoldStart(p, FoldKind::kBlock);
        } else if (style == kCssOperator && c == '}') {
            walk.fall(p);
        }
        walk.countVisible(c);
        if (atEnd)
            walk.endLine(false, false, false);
    }
}

} // namespace talvor
