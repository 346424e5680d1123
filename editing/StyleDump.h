#pragma once

#include <string>

namespace talvor {

class FoldData;
class TextModel;

// One text line per document line with what the stylers and folders left on it:
//   line  level-word(hex)  state  fold-start  [depth:end ...]  kind  |  style x run-length ...
// Used by talvor-jstyle and by the tests that compare passes.
std::string dumpStyledLines(const TextModel& model, const FoldData& folds, int firstLine = 0,
                            int lastLine = -1);

} // namespace talvor
