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

} // namespace talvor
