#pragma once

#include <string_view>

namespace talvor {

class FoldData;
class LexerProperties;
class TextModel;
struct JavaDocumentFacts;

// Folds Java text already styled by colouriseJavaDoc: walks the positions from `start` (a line start)
// up to and including start + length, writes each line's level word (the next line's level in the
// upper 16 bits) and its fold start, fold ends and fold kind, each only where it changed.
// `styles`, when not empty, holds the styles of [start, start + length) so that they are not read back
// from the model. Reads "fold.comment" (0), "fold.compact" (1), "fold.at.else" (0), "fold.import" (0),
// "fold.innerclass" (0) and "fold.method" (0).
// The run of import lines is the document's first to last import line (from `facts`): one rise on
// the first, one fall on the last.
void foldJavaDoc(TextModel& model, int start, int length, FoldData& folds, const JavaDocumentFacts& facts,
                 const LexerProperties& properties, std::string_view styles = {});

} // namespace talvor
