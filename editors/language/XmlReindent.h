#pragma once

namespace talvor {

class TextModel;

// The XML view's re-indentation: every line of a range takes the indentation of the line before it,
// and the caret keeps its place in the text of its line.
class XmlReindent {
public:
    // Lines `first` to `last` (from 0); answers the caret's new position.
    static int apply(TextModel& text, int first, int last, int caret, bool useTabs);
};

} // namespace talvor
