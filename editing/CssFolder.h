#pragma once

namespace talvor {

class FoldData;
class LexerProperties;
class TextModel;

// Records the fold data of CSS text styled by the control's stock "css" lexer, whose folder sets the
// levels: the fold start and end of each rule's braces (kind 39) and, with "fold.comment", of each
// block comment (kind 129), so that a collapsed rule shows its selector and a placeholder.
void foldCssDoc(TextModel& model, int start, int length, FoldData& folds, const LexerProperties& properties);

} // namespace talvor
