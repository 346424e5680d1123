#include "editors/language/FoldChangeMemory.h"

#include "editing/FoldData.h"
#include "editing/FoldKind.h"

namespace talvor {

namespace {
constexpr std::uint64_t kApplyAfterMs = 50;
constexpr std::uint64_t kDropAfterEditMs = 500;
} // namespace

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

std::vector<FoldChangeMemory::Action> FoldChangeMemory::takeDue(std::uint64_t nowMs,
                                                                std::uint64_t lastModifyMs) {
    std::vector<Action> actions;
    if (nowMs > lastModifyMs + kDropAfterEditMs)
        entries_.clear();
    if (entries_.empty() || nowMs <= lastChangeMs_ + kApplyAfterMs)
        return actions;
    for (const auto& [line, entry] : entries_) {
        if (entry.levelNow == entry.levelBefore)
            continue;
        const bool wasHeader = (entry.levelBefore & FoldLevel::kHeaderFlag) != 0;
        const bool isHeader = (entry.levelNow & FoldLevel::kHeaderFlag) != 0;
        actions.push_back(
            Action{wasHeader && !isHeader ? Action::ShowBlock : Action::RevealLine, line, entry.lastChild});
    }
    entries_.clear();
    return actions;
}

} // namespace talvor
