#include "editing/FoldCaretRules.h"

#include "editing/FoldData.h"
#include "editing/FoldKind.h"
#include "editing/TextModel.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace talvor {

namespace {
bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
} // namespace

FoldCaretRules::FoldCaretRules(const TextModel& text, const FoldData& folds, const FoldState& state)
    : text_(text), folds_(folds), state_(state) {}

bool FoldCaretRules::isHeader(int line) const {
    return line >= 0 && line < text_.lineCount() && (text_.foldLevel(line) & FoldLevel::kHeaderFlag) != 0;
}

int FoldCaretRules::parent(int line) const {
    return text_.foldParent(line);
}

std::vector<bool> FoldCaretRules::visibleLines() const {
    const int count = text_.lineCount();
    std::vector<bool> shown(static_cast<std::size_t>(count), true);
    // The headers that can still be a later line's parent, levels rising from the bottom: a line's
    // parent is the topmost one below its own level, and that header's chain of parents is the
    // stack beneath it, so each entry keeps whether it or any beneath it is collapsed.
    struct Open {
        int number;
        bool hidden;
    };
    std::vector<Open> open;
    for (int line = 0; line < count; ++line) {
        const int number = FoldLevel::number(text_.foldLevel(line));
        auto parent = static_cast<int>(open.size()) - 1;
        while (parent >= 0 && open[static_cast<std::size_t>(parent)].number >= number)
            --parent;
        const bool hiddenAbove = parent >= 0 && open[static_cast<std::size_t>(parent)].hidden;
        shown[static_cast<std::size_t>(line)] = !hiddenAbove;
        if (isHeader(line)) {
            open.resize(static_cast<std::size_t>(parent + 1));
            open.push_back({number, hiddenAbove || !state_.expanded(line)});
        }
    }
    return shown;
}

std::vector<int> FoldCaretRules::collapsedHeadersHiding(int first, int last) const {
    std::vector<int> hiding;
    first = std::max(first, 0);
    last = std::min(last, text_.lineCount() - 1);
    if (first > last)
        return hiding;
    // The headers that can still be a parent at the first line, as visibleLines keeps them: walking
    // back, each header below the levels of those after it (up to one at the lowest level); then on
    // as visibleLines walks, each line's parents being the stack beneath the first entry below its
    // level. A collapsed one that is a parent of some line of the range hides it.
    struct Open {
        int line;
        int number;
        bool collapsed;
        bool taken;
    };
    std::vector<Open> open;
    for (int line = first - 1, lowest = INT_MAX; line >= 0 && lowest > 0; --line) {
        if (!isHeader(line))
            continue;
        const int number = FoldLevel::number(text_.foldLevel(line));
        if (number < lowest) {
            open.push_back({line, number, !state_.expanded(line), false});
            lowest = number;
        }
    }
    std::reverse(open.begin(), open.end());
    for (int line = first; line <= last; ++line) {
        const int number = FoldLevel::number(text_.foldLevel(line));
        auto parentIndex = static_cast<int>(open.size()) - 1;
        while (parentIndex >= 0 && open[static_cast<std::size_t>(parentIndex)].number >= number)
            --parentIndex;
        for (int i = 0; i <= parentIndex; ++i) {
            Open& header = open[static_cast<std::size_t>(i)];
            if (header.collapsed && !header.taken) {
                header.taken = true;
                hiding.push_back(header.line);
            }
        }
        if (isHeader(line)) {
            open.resize(static_cast<std::size_t>(parentIndex + 1));
            open.push_back({line, number, !state_.expanded(line), false});
        }
    }
    std::sort(hiding.begin(), hiding.end());
    return hiding;
}

int FoldCaretRules::hidingHeader(int line) const {
    int outer = -1;
    for (int p = parent(line); p >= 0; p = parent(p))
        if (!state_.expanded(p))
            outer = p;
    return outer;
}

int FoldCaretRules::blockEnd(int lastLine, int depth, bool& stored) const {
    const int end = folds_.foldEnd(lastLine, depth);
    stored = end >= 0 && text_.lineFromPosition(end) == lastLine;
    if (stored)
        return end;
    // No end stored (or one the text has left behind): the block ends with its last line.
    return std::max(text_.lineStart(lastLine), text_.lineStart(lastLine + 1) - 1);
}

std::optional<FoldCaretRules::Block> FoldCaretRules::collapsedBlock(int header) const {
    if (!isHeader(header) || state_.expanded(header))
        return std::nullopt;
    Block block;
    block.header = header;
    block.foldStart = folds_.foldStart(header);
    // A fold start that is not on its header line is stale or never stored: no block to keep whole.
    if (block.foldStart < 0 || text_.lineFromPosition(block.foldStart) != header ||
        block.foldStart > text_.lineEnd(header))
        return std::nullopt;
    block.lastLine = FoldData::lastChild(text_, header);
    block.end = blockEnd(block.lastLine, FoldLevel::depth(text_.foldLevel(header)), block.storedEnd);
    block.markupGap = block.storedEnd && text_.charAt(block.end) == '<';
    if (block.storedEnd) {
        // A closing tag stays drawn whole: the block hides the text before its "<".
        int after = block.markupGap ? block.end : std::min(block.end + 1, text_.length());
        while (after < text_.length() && continuation(text_.charAt(after)))
            ++after;
        block.after = after;
        block.tailStart = after;
        block.tailEnd = text_.lineEnd(block.lastLine);
        if (block.tailStart > block.tailEnd)
            block.tailStart = block.tailEnd = -1;
    } else {
        block.after = firstShownAfter(block);
    }
    return block;
}

FoldCaretRules::Place FoldCaretRules::placeOf(int position) const {
    const int line = text_.lineFromPosition(position);
    if (const int hiding = hidingHeader(line); hiding >= 0) {
        const std::optional<Block> block = collapsedBlock(hiding);
        if (block && line == block->lastLine && block->tailStart >= 0 && position >= block->tailStart &&
            position <= block->tailEnd)
            return {Place::Tail, hiding};
        return {Place::Hidden, hiding};
    }
    const std::optional<Block> block = collapsedBlock(line);
    if (!block)
        return {};
    return {position <= block->foldStart ? Place::Header : Place::Hidden, line};
}

int FoldCaretRules::expandBeforeInsert(int position) const {
    const Place place = placeOf(position);
    if (place.kind == Place::Hidden)
        return place.header;
    if (place.kind == Place::Tail) {
        // Right before a closing tag's "<" the text would land in front of the block's end, among
        // the hidden text.
        const std::optional<Block> block = collapsedBlock(place.header);
        if (block && block->markupGap && position == block->end)
            return place.header;
    }
    return -1;
}

int FoldCaretRules::expandBeforeDelete(int position, int length) const {
    if (length <= 0)
        return -1;
    const int end = position + length;
    const int first = text_.lineFromPosition(position);
    const int last = text_.lineFromPosition(end);
    // The collapsed headers that hide a line of the range, then those in it: one pass over the
    // range's levels, since asking each line for its hiding header is quadratic on a whole-text
    // deletion (Replace All, its Undo).
    const std::vector<int> hiding = collapsedHeadersHiding(first, last);
    std::vector<int> candidates = hiding;
    for (int line = first; line <= last; ++line)
        if (isHeader(line) && !state_.expanded(line))
            candidates.push_back(line);
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    // In line order the outermost comes first; what its block holds is passed over with it.
    int passed = -1;
    for (const int header : candidates) {
        if (header <= passed)
            continue;
        const bool hidden = std::binary_search(hiding.begin(), hiding.end(), header);
        const std::optional<Block> block = collapsedBlock(header);
        if (!block) {
            // Hidden text without a block to draw it by: it is shown before it changes.
            if (hidden)
                return header;
            continue;
        }
        const bool takesHidden = position < block->after && end > block->foldStart;
        const bool takesClosingTag = block->markupGap && position <= block->end && end > block->end;
        if (takesHidden || takesClosingTag)
            return header;
        passed = block->lastLine;
    }
    return -1;
}

int FoldCaretRules::firstShownAfter(const Block& block) const {
    return block.lastLine + 1 < text_.lineCount() ? text_.lineStart(block.lastLine + 1) : text_.length();
}

int FoldCaretRules::afterMove(int from, int to) const {
    int line = text_.lineFromPosition(to);
    if (const int hiding = hidingHeader(line); hiding >= 0)
        line = hiding;
    const std::optional<Block> block = collapsedBlock(line);
    if (!block)
        return to;
    // The block hides (fold start, after): its end E, or before E when a closing tag's "<" ends it;
    // without a stored end, through the last position of its last line.
    const bool inside = to > block->foldStart && to < block->after;
    if (!inside)
        return to;
    return to < from ? block->foldStart : block->after;
}

std::optional<FoldCaretRules::Block> FoldCaretRules::blockOfRow(int position) const {
    const int line = text_.lineFromPosition(position);
    const int hiding = hidingHeader(line);
    return collapsedBlock(hiding >= 0 ? hiding : line);
}

int FoldCaretRules::nextPosition(int position) const {
    const int length = text_.length();
    if (position >= length)
        return length;
    if (text_.charAt(position) == '\r' && position + 1 < length && text_.charAt(position + 1) == '\n')
        return position + 2;
    int next = position + 1;
    while (next < length && continuation(text_.charAt(next)))
        ++next;
    return next;
}

int FoldCaretRules::previousPosition(int position) const {
    if (position <= 0)
        return 0;
    int previous = position - 1;
    if (text_.charAt(previous) == '\n' && previous > 0 && text_.charAt(previous - 1) == '\r')
        return previous - 1;
    while (previous > 0 && continuation(text_.charAt(previous)))
        --previous;
    return previous;
}

int FoldCaretRules::wordStart(int position, int direction) const {
    // The word classes of the stock word moves: blanks, line ends, word characters, punctuation.
    const auto kind = [this](int p) {
        const char c = text_.charAt(p);
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r' || c == '\n')
            return 1;
        if (u < 0x20 || c == ' ')
            return 0;
        if (u >= 0x80 || std::isalnum(u) != 0 || c == '_')
            return 2;
        return 3;
    };
    const int length = text_.length();
    int p = std::clamp(position, 0, length);
    if (direction < 0) {
        while (p > 0 && kind(p - 1) == 0)
            --p;
        if (p > 0) {
            const int start = kind(p - 1);
            while (p > 0 && kind(p - 1) == start)
                --p;
        }
    } else if (p < length) {
        const int start = kind(p);
        while (p < length && kind(p) == start)
            ++p;
        while (p < length && kind(p) == 0)
            ++p;
    }
    return p;
}

std::optional<int> FoldCaretRules::move(Motion motion, int caret) const {
    const std::optional<Block> row = blockOfRow(caret);
    if (motion == Motion::LineEnd) {
        if (!row)
            return std::nullopt;
        // The row ends with the tail; a block without one ends the row at its box.
        return row->tailStart >= 0 ? row->tailEnd : row->foldStart;
    }
    if (motion == Motion::Home) {
        if (!row || text_.lineFromPosition(caret) == row->header)
            return std::nullopt;
        return homeFromHidden(caret);
    }
    const bool forward = motion == Motion::CharRight || motion == Motion::WordRight;
    int to = 0;
    switch (motion) {
    case Motion::CharLeft:
        to = previousPosition(caret);
        break;
    case Motion::CharRight:
        to = nextPosition(caret);
        break;
    default:
        to = wordStart(caret, forward ? 1 : -1);
        break;
    }
    const std::optional<Block> target = blockOfRow(to);
    if (!row && !target)
        return std::nullopt;
    // A word move stops at the box and at the tail's start: the box is a word of its own.
    for (const std::optional<Block>& block : {row, target}) {
        if (!block)
            continue;
        if (forward && caret < block->foldStart && to > block->foldStart)
            return block->foldStart;
        if (!forward && caret > block->after && to < block->after && block->tailStart >= 0)
            return block->after;
    }
    const int landed = afterMove(caret, to);
    // Where no row draws the position (fold data that no longer fits), the stock move decides.
    if (placeOf(landed).kind == Place::Hidden)
        return std::nullopt;
    return landed;
}

std::optional<int> FoldCaretRules::homeFromHidden(int caret) const {
    const int header = hidingHeader(text_.lineFromPosition(caret));
    if (header < 0)
        return std::nullopt;
    int p = text_.lineStart(header);
    const int end = text_.lineEnd(header);
    while (p < end && (text_.charAt(p) == ' ' || text_.charAt(p) == '\t'))
        ++p;
    return p;
}

int FoldCaretRules::expandBeforeDeleteBack(int caret) const {
    const int line = text_.lineFromPosition(caret);
    if (const int hiding = hidingHeader(line); hiding >= 0)
        return hiding;
    if (line > 0 && caret == text_.lineStart(line)) {
        const int above = line - 1;
        if (const int hiding = hidingHeader(above); hiding >= 0)
            return hiding;
    }
    return -1;
}

std::optional<std::pair<int, int>> FoldCaretRules::widenDeletion(int position, int length, bool focus,
                                                                 bool emptySelection) const {
    if (!focus || !emptySelection || length <= 0)
        return std::nullopt;
    int header = text_.lineFromPosition(position);
    if (const int hiding = hidingHeader(header); hiding >= 0)
        header = hiding;
    const std::optional<Block> block = collapsedBlock(header);
    if (!block)
        return std::nullopt;
    const int first = block->foldStart;
    const int end = position + length;
    // Only a deletion that takes the block's start or its last hidden character takes the block;
    // elsewhere on the header it deletes what it asked for. A closing tag that ends the block stays.
    const bool holdsStart = position <= first && first < end && end <= block->after;
    const bool holdsEnd = position > first && position < block->after && end >= block->after;
    if (!holdsStart && !holdsEnd)
        return std::nullopt;
    // Without a stored end the block's last line keeps its line end.
    const int after = block->storedEnd ? block->after : text_.lineEnd(block->lastLine);
    if (after <= first)
        return std::nullopt;
    return std::pair{first, after};
}

std::pair<int, int> FoldCaretRules::selectionAfterCollapse(int header, int anchor, int caret) const {
    const std::optional<Block> block = collapsedBlock(header);
    if (!block)
        return {anchor, caret};
    auto inside = [&](int p) { return p > block->foldStart && p < block->after; };
    const bool caretIn = inside(caret);
    const bool anchorIn = inside(anchor);
    if (caretIn && anchorIn)
        return {block->foldStart, block->foldStart};
    if (caretIn)
        return {anchor, anchor <= block->foldStart ? block->foldStart : block->after};
    if (anchorIn)
        return {caret <= block->foldStart ? block->foldStart : block->after, caret};
    return {anchor, caret};
}

} // namespace talvor
