#pragma once

namespace talvor {

class FoldData;
class TextModel;

// Records the fold starts, fold ends and fold kinds of markup text styled by the control's stock
// "hypertext" (`xml` false) or "xml" (`xml` true) lexer, whose stock folder keeps setting the levels:
// tags, comments, server blocks, CDATA sections, declarations and the braces and block comments of
// scripts. Walks from `start` (a line start) up to and including start + length.
void foldHtmlXmlDoc(TextModel& model, int start, int length, FoldData& folds, bool xml);

} // namespace talvor
