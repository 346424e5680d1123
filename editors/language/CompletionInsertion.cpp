/*
 * Decides how accepting a completion entry changes the text: what to remove, what to insert, where
 * the caret lands and whether the closing character is used up. It only computes these values from
 * its arguments; the edit is left to the caller.
 */
#include "editors/language/CompletionInsertion.h"

namespace talvor {

namespace {
constexpr std::size_t kLongestCompared = 100;
} // namespace

CompletionInsertion CompletionInsertion::decide(std::string_view entry, int caretOffset, int wordStart,
                                                int caret, std::string_view typed, char closedWith) {
    CompletionInsertion result;
    result.removeStart = wordStart;
    result.removeEnd = wordStart < caret ? caret : wordStart;
    // An entry already typed in full is left alone: the removal range becomes empty and the caret
    // stays. This comes before the closing character is looked at, so it holds for "." and ">"
    // too.
    if (wordStart < caret && typed.size() == entry.size() && typed.size() <= kLongestCompared &&
        typed == entry) {
        result.insertsNothing = true;
        result.removeEnd = wordStart;
        result.caret = caret;
        return result;
    }
    const bool greaterThan = !entry.empty() && entry.back() == '>' && closedWith == '>';
    result.consumeFillUp = greaterThan;
    if (closedWith == '.') {
        result.consumeFillUp = true;
        const std::size_t from = caret > wordStart ? static_cast<std::size_t>(caret - wordStart) : 0;
        // The search starts after what is already typed, so each "." takes one more part. For
        // "java.util.List" with "java." typed, it starts at 5, finds the dot at 9 and inserts
        // "java.util.". Without a further dot, the whole entry plus "." goes in.
        const std::size_t dot = from <= entry.size() ? entry.find('.', from) : std::string_view::npos;
        result.text =
            dot != std::string_view::npos ? std::string(entry.substr(0, dot + 1)) : std::string(entry) + ".";
        result.caret = wordStart + static_cast<int>(result.text.size());
        result.armMemberList = true;
        return result;
    }
    result.text = std::string(entry);
    // The offset counts from the entry's end: "add()" at 10 with offset -1 puts the caret at 14,
    // between the parentheses. After a typed ">" that ends the entry, the offset is ignored.
    result.caret = wordStart + static_cast<int>(entry.size()) + (greaterThan ? 0 : caretOffset);
    return result;
}

} // namespace talvor
