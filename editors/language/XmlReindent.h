#pragma once

class TextModel;

namespace talvor {

// The XML view's re-indentation: every line of a range takes the indentation of the line before it,
// and the caret keeps its place in the text of its line.
class XmlReindent {
public:
    // Lines `first` to `last` (from 0); answers the caret's new position.
    static int apply(TextModel& text, int first, int last, int caret, bool useTabs);

    // The indentation of a line in columns (tabs expanded).
    static int indentation(const TextModel& text, int line);
    // The end of the line's leading blanks and tabs.
    static int indentEnd(const TextModel& text, int line);
    // Replaces the line's leading blanks and tabs by `columns` columns of blanks (or tabs first).
    static void setIndentation(TextModel& text, int line, int columns, bool useTabs);
};

} // namespace talvor
