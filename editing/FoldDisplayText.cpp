/*
 * Builds the text for a collapsed block's box and finds where the header's own text stops being
 * drawn. The box text joins the placeholder to whatever follows the block's end, found by taking
 * the last line from the levels and then the end stored there for the header's depth. Stored
 * positions are checked against the line they should lie on before they are used.
 */
#include "editing/FoldDisplayText.h"

#include "editing/FoldData.h"
#include "editing/FoldKind.h"
#include "editing/TextModel.h"

namespace talvor {

namespace {

constexpr std::size_t kLongest = 60;

// The result is a view into the argument, so it must be copied before a temporary argument goes
// away.
std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

std::string foldDisplayText(const TextModel& text, const FoldData& folds, int header,
                            std::string_view placeholder) {
    const int start = folds.foldStart(header);
    const bool startOnHeader = start >= text.lineStart(header) && start <= text.lineEnd(header) &&
                               text.lineFromPosition(start) == header;
    const int last = FoldData::lastChild(text, header);
    // A header at level 1025 has depth 1, the key under which its closing end is stored.
    const int end = folds.foldEnd(last, FoldLevel::depth(text.foldLevel(header)));
    std::string tail;
    if (end >= 0 && text.lineFromPosition(end) == last) {
        // A closing tag stays whole after the box.
        const int from = text.charAt(end) == '<' ? end : end + 1;
        tail = std::string(trimmed(text.textRange(from, text.lineEnd(last))));
    }
    std::string shown(startOnHeader ? trimmed(placeholder) : std::string_view());
    if (!tail.empty()) {
        const bool glued = shown.empty() || tail.front() == ';' || tail.front() == ',' || tail.front() == ')';
        shown += glued ? tail : " " + tail;
    }
    if (shown.size() > kLongest) {
        // Lengths are in bytes. The cut starts at 57 to leave room for the dots and backs up over
        // UTF-8 continuation bytes, so no character is split.
        std::size_t cut = kLongest - 3;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
            --cut;
        shown = shown.substr(0, cut) + "...";
    }
    return shown;
}

int foldHiddenFrom(const TextModel& text, const FoldData& folds, int header) {
    const int start = folds.foldStart(header);
    const int lineStart = text.lineStart(header);
    // A header with no fold start (-1) also takes this branch.
    if (start < lineStart)
        return lineStart;
    return start <= text.lineEnd(header) ? start : -1;
}

} // namespace talvor
