#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace talvor {

class TextModel;

// The Java view's memory of fold-level changes made by edits, so that an edit never leaves text hidden
// behind a header that is gone or inside a collapsed block: changes recorded while the user edits are
// applied 50 ms after the last one, and dropped once 500 ms passed since the last text change (level
// changes styling makes later, away from any edit, change nothing shown). Times are milliseconds of
// one monotonic clock, passed in.
class FoldChangeMemory {
public:
    struct Action {
        enum Kind {
            ShowBlock,  // the line headed a block and heads none now: expand it, show its lines to lastChild
            RevealLine, // the line's level changed: open its collapsed parent when it is hidden
        };
        Kind kind;
        int line;
        int lastChild;
        bool operator==(const Action&) const = default;
    };

    // A fold-level change of `line`, the text's levels already those after it.
    void record(const TextModel& text, int line, int levelNow, int levelBefore, std::uint64_t nowMs);
    // Text put in or taken out at `line` added `linesAdded` lines (fewer than none: removed them): the
    // changes recorded since go on with their lines, so that a change made in steps (new text in, then
    // the old out) is compared with the same line's level before it.
    void linesMoved(int line, int linesAdded);
    // The idle step: the actions due now, none while changes are recent. A line the styling has not
    // reached again since the last edit keeps its change for a later step: its level is not final
    // (a change made in steps may have styled it as the half-made text read).
    std::vector<Action> takeDue(std::uint64_t nowMs, std::uint64_t lastModifyMs, const TextModel& text);
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        int levelNow;
        int levelBefore;
        int lastChild;
    };
    std::map<int, Entry> entries_;
    std::uint64_t lastChangeMs_ = 0;
};

} // namespace talvor
