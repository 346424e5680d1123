#pragma once

#include "editing/JavaStyler.h"
#include "editing/TextModel.h"

#include <vector>

namespace talvor {

namespace testsupport {

// Where a developer types into Java text, from the last place of the text up: Enter at line ends,
// after commas and inside string literals (the middle of each with two characters or more, and after
// each backslash), and a closing brace typed again where a line starts with one. The text is styled.
enum class TypingKind { LineEnds, AfterCommas, InStrings, ClosingBraces };
constexpr int kTypingKinds = 4;
inline const char* const kTypingKindNames[kTypingKinds] = {"Enter at line ends", "Enter after commas",
                                                           "Enter in strings", "a closing brace typed again"};

inline std::vector<int> typingPlaces(const TextModel& text, TypingKind kind) {
    std::vector<int> places;
    for (int line = text.lineCount() - 1; line >= 0; --line) {
        const int start = text.lineStart(line);
        const int end = text.lineEnd(line);
        switch (kind) {
        case TypingKind::LineEnds:
            if (end > start)
                places.push_back(end);
            break;
        case TypingKind::AfterCommas:
            for (int p = start; p < end; ++p) {
                if (text.charAt(p) == ',' && (text.styleAt(p) & 31) == JavaStyle::kOperator) {
                    places.push_back(p + 1);
                    break;
                }
            }
            break;
        case TypingKind::InStrings:
            // The middle of each literal with two characters or more between its quotes, and after
            // each backslash in it (an escape split in two).
            for (int p = end - 1; p >= start; --p) {
                if ((text.styleAt(p) & 31) != JavaStyle::kString || text.charAt(p) != '"')
                    continue;
                int open = p - 1;
                while (open >= start && !((text.styleAt(open) & 31) == JavaStyle::kString &&
                                          text.charAt(open) == '"' && text.charAt(open - 1) != '\\'))
                    --open;
                if (open < start)
                    break;
                for (int q = p - 1; q > open; --q) {
                    if (text.charAt(q - 1) == '\\' && q - 1 > open && text.charAt(q - 2) != '\\')
                        places.push_back(q);
                }
                if (p - open > 2)
                    places.push_back(open + 1 + (p - open - 1) / 2);
                p = open;
            }
            break;
        default: {
            const int first = text.indentEnd(line);
            if (first < end && text.charAt(first) == '}' &&
                (text.styleAt(first) & 31) == JavaStyle::kOperator)
                places.push_back(first);
        }
        }
    }
    return places;
}

} // namespace testsupport

} // namespace talvor
