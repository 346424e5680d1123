#pragma once

namespace talvor {

class FoldData;
class LexerProperties;
class TextModel;

// Folds C-family text (JavaScript) styled by the control's stock "cpp" lexer: braces and, with
// "fold.comment", block and documentation comments; records fold starts, ends and kinds (129 for
// comments, 39 for braces) and, when `setLevels`, the level words as the stock folder computes them for
// braces and comments. Reads "fold.comment" (0), "fold.compact" (1), "fold.at.else" (0).
void foldCppDoc(TextModel& model, int start, int length, FoldData& folds, const LexerProperties& properties,
                bool setLevels = true);

} // namespace talvor
