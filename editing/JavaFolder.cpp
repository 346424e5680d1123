/*
 * Turns styled Java text into fold levels in one pass, with each position going through the
 * walker's C-family step. At a line's end the Java rules follow: the import run's rise or fall,
 * then the line's kind, and last the closing of the line. The kinds come from the line states that
 * colouriseJavaDoc stores in the model, so that styler has to run over these lines first.
 */
#include "editing/JavaFolder.h"

#include "editing/FoldData.h"
#include "editing/FoldKind.h"
#include "editing/FoldWalker.h"
#include "editing/JavaDocumentFacts.h"
#include "editing/JavaStyler.h"
#include "editing/LexerProperties.h"
#include "editing/TextModel.h"

namespace talvor {

namespace {

// Where the import run's first line folds: its "import" (the line start when the walk has not got
// that far). Never the range start, so that slices agree with one pass.
int importStart(FoldWalker& walk, int line) {
    const std::string_view text = walk.model().characters();
    const int from = walk.model().lineStart(line);
    const std::size_t found =
        text.substr(0, static_cast<std::size_t>(walk.last())).find("import", static_cast<std::size_t>(from));
    return found == std::string_view::npos ? from : static_cast<int>(found);
}

// The last ";" operator of the run's last line; the line's last position when it has none.
int importEnd(FoldWalker& walk, int line) {
    // The style test passes over semicolons in comments: in "import a.B; // x;" the scan runs back
    // past the commented one and stops at the one after B.
    for (int p = walk.position(); p >= walk.model().lineStart(line); --p)
        if (walk.charAt(p) == ';' && walk.styleAt(p) == JavaStyle::kOperator)
            return p;
    return walk.position();
}

} // namespace

void foldJavaDoc(TextModel& model, int start, int length, FoldData& folds, const JavaDocumentFacts& facts,
                 const LexerProperties& properties, std::string_view styles) {
    const bool foldComment = properties.getInt("fold.comment", 0) != 0;
    const bool foldCompact = properties.getInt("fold.compact", 1) != 0;
    const bool foldAtElse = properties.getInt("fold.at.else", 0) != 0;
    const bool foldImport = properties.getInt("fold.import", 0) != 0;
    const bool foldInnerClass = properties.getInt("fold.innerclass", 0) != 0;
    const bool foldMethod = properties.getInt("fold.method", 0) != 0;
    // A lone import line makes no run. As the last line must come after the first, the rise and
    // the fall never meet on one line.
    const bool importRun =
        foldImport && facts.firstImportLine >= 0 && facts.lastImportLine > facts.firstImportLine;

    FoldWalker walk(model, folds, start, length, styles);
    for (; !walk.done(); walk.next()) {
        const bool atEnd = walk.atLineEnd();
        walk.stepCFamily(foldComment, FoldKind::kDocComment);
        if (!atEnd)
            continue;
        const int line = walk.line();
        if (importRun && line == facts.firstImportLine) {
            walk.rise();
            walk.takeFoldStart(importStart(walk, line), FoldKind::kImports);
        }
        if (importRun && line == facts.lastImportLine)
            walk.fall(importEnd(walk, line));
        // A line has a single state, so at most one of the two kinds below applies.
        const int state = model.lineState(line);
        if (foldInnerClass && state == JavaLineState::kClassHeader)
            walk.setKind(FoldKind::kInnerClass);
        if (foldMethod && state == JavaLineState::kMethodHeader)
            walk.setKind(FoldKind::kMethod);
        walk.endLine(true, foldAtElse, foldCompact);
    }
}

} // namespace talvor
