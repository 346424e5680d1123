/*
 * Collects fold-level changes per line while text is edited and later hands them out as actions
 * that keep text from staying hidden. Changes enter through record, linesMoved renumbers them when
 * lines come or go, and takeDue, called at idle, drops, holds back or releases them. All three
 * work on one map ordered by line.
 */
#include "editors/language/FoldChangeMemory.h"

#include "editing/FoldData.h"
#include "editing/FoldKind.h"
#include "editing/TextModel.h"

#include <algorithm>

namespace talvor {

namespace {
constexpr std::uint64_t kApplyAfterMs = 50;
constexpr std::uint64_t kDropAfterEditMs = 500;
} // namespace

// The block's extent is measured with the old level, because the text already holds the new one. A
// repeated change keeps the first levelBefore, so a line that returns to its old level yields no
// action.
void FoldChangeMemory::record(const TextModel& text, int line, int levelNow, int levelBefore,
                              std::uint64_t nowMs) {
    const auto found = entries_.find(line);
    if (found != entries_.end())
        found->second.levelNow = levelNow;
    else
        entries_.emplace(line, Entry{levelNow, levelBefore,
                                     FoldData::lastChild(text, line, FoldLevel::number(levelBefore))});
    lastChangeMs_ = nowMs;
}

void FoldChangeMemory::linesMoved(int line, int linesAdded) {
    if (linesAdded == 0 || entries_.empty())
        return;
    const auto moved = [line, linesAdded](int at) {
        return at <= line ? at : std::max(line, at + linesAdded);
    };
    std::map<int, Entry> entries;
    for (auto& [at, entry] : entries_) {
        // The lines taken out went with their changes.
        if (linesAdded < 0 && at > line && at <= line - linesAdded)
            continue;
        entry.lastChild = moved(entry.lastChild);
        entries.emplace(moved(at), entry);
    }
    entries_ = std::move(entries);
}

std::vector<FoldChangeMemory::Action>
FoldChangeMemory::takeDue(std::uint64_t nowMs, std::uint64_t lastModifyMs, const TextModel& text) {
    std::vector<Action> actions;
    // Dropping comes before the 50 ms wait: after an edit at 1000, a change at 1480 is gone by
    // 1501, before it would fall due.
    if (nowMs > lastModifyMs + kDropAfterEditMs)
        entries_.clear();
    if (entries_.empty() || nowMs <= lastChangeMs_ + kApplyAfterMs)
        return actions;
    // The lines before the one the styling goes on at hold their final levels.
    const int styledLines =
        text.endStyled() >= text.length() ? text.lineCount() : text.lineFromPosition(text.endStyled());
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        const auto& [line, change] = *entry;
        // The map is ordered by line, so every later entry is unstyled too and stays for another
        // call.
        if (line >= styledLines)
            break;
        if (change.levelNow != change.levelBefore) {
            const bool wasHeader = (change.levelBefore & FoldLevel::kHeaderFlag) != 0;
            const bool isHeader = (change.levelNow & FoldLevel::kHeaderFlag) != 0;
            actions.push_back(Action{wasHeader && !isHeader ? Action::ShowBlock : Action::RevealLine, line,
                                     change.lastChild});
        }
        entry = entries_.erase(entry);
    }
    return actions;
}

} // namespace talvor
