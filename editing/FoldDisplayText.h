#pragma once

#include <string>
#include <string_view>

namespace talvor {

class FoldData;
class TextModel;

// The text boxed after a collapsed header line: the placeholder of the block's kind, then what follows
// the block's end on its last line (the semicolon after a closing brace, a catch clause, the closing
// tag of an element), trimmed and kept short. Without a fold start on the header the box holds only
// that tail; a block without a stored end has no tail.
std::string foldDisplayText(const TextModel& text, const FoldData& folds, int header,
                            std::string_view placeholder);

// Where a collapsed header's own text stops being shown: its fold start when that lies on the header
// (the box stands there), the header's start when the fold start lies before it (nothing of the
// header is shown), -1 when it lies after the header's end (the header is shown whole, unboxed).
int foldHiddenFrom(const TextModel& text, const FoldData& folds, int header);

} // namespace talvor
