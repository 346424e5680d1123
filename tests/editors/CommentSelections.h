#pragma once

// The selections the tests of Comment and Uncomment make in real Java, and what each means to comment.

#include "JavaCodeText.h"
#include "editing/TextModel.h"
#include "editors/language/CommentEdits.h"

#include <optional>

namespace talvor {

namespace testsupport {

using Range = CommentEdits::Range;

// The selections a developer makes on a line where code starts: two whole lines, the lines from the
// first's code to the second's end, one line's code but its last character, code over four lines ending
// before the last character, and the caret alone in the indentation.
enum class CommentSelection { WholeLines, FromCode, InLine, OverLines, Caret };
constexpr int kCommentSelections = 5;
inline const char* const kCommentSelectionNames[kCommentSelections] = {"whole lines", "from code",
                                                                       "in a line", "over lines", "caret"};

inline std::optional<Range> selectionOf(const TextModel& text, CommentSelection kind, int line) {
    if (line + 3 >= text.lineCount())
        return std::nullopt;
    const int code = text.indentEnd(line);
    if (code == text.lineEnd(line) || !isJavaCodeAt(text, code))
        return std::nullopt;
    switch (kind) {
    case CommentSelection::WholeLines:
        return Range{text.lineStart(line), text.lineStart(line + 2)};
    case CommentSelection::FromCode:
        return Range{code, text.lineEnd(line + 1)};
    case CommentSelection::InLine:
        if (text.lineEnd(line) - code < 2)
            return std::nullopt;
        return Range{code, text.lineEnd(line) - 1};
    case CommentSelection::OverLines:
        if (text.lineEnd(line + 3) == text.lineStart(line + 3))
            return std::nullopt;
        return Range{code, text.lineEnd(line + 3) - 1};
    default:
        return Range{code, code};
    }
}

// What the selection means to comment out: an empty one its line's code; one ending at a later line's
// start ends at the line before.
inline Range meantSelection(const TextModel& text, Range selection) {
    if (selection.start == selection.end)
        return {selection.start, text.lineEnd(text.lineFromPosition(selection.start))};
    const int endLine = text.lineFromPosition(selection.end);
    if (endLine > text.lineFromPosition(selection.start) && selection.end == text.lineStart(endLine))
        selection.end = text.lineEnd(endLine - 1);
    return selection;
}

} // namespace testsupport

} // namespace talvor
