#include "editors/language/EditorSyntaxError.h"

#include "symbols/ParseError.h"

#include <algorithm>

namespace talvor {

EditorSyntaxError EditorSyntaxError::fromParseError(const ParseError& error) {
    EditorSyntaxError record;
    record.startLine = std::max(0, error.getLine() - 1);
    record.startColumn = std::max(0, error.getColumn() - 1);
    const std::string text = error.getText();
    // A token that runs over lines (a comment, an unclosed string) is marked on its first line only.
    const std::size_t lineEnd = text.find_first_of("\r\n");
    const int length = static_cast<int>(lineEnd == std::string::npos ? text.size() : lineEnd);
    record.endLine = record.startLine;
    record.endColumn = record.startColumn + std::max(0, length - 1);
    record.message = error.message;
    return record;
}

bool EditorSyntaxError::contains(int line, int column) const {
    if (line < startLine || line > endLine)
        return false;
    if (line == startLine && column < startColumn)
        return false;
    if (line == endLine && column > endColumn)
        return false;
    return true;
}

} // namespace talvor
