#pragma once

#include <cstdint>
#include <vector>

// The text changes of one view with their times, so that a position or line reported some time ago
// (a search result, a build message) can be mapped onto the text as it is now. Times are
// platform::monotonicMilliseconds, the clock the result records are stamped with.
namespace talvor {

struct DocumentModification {
    static constexpr unsigned kInsertion = 0x1;
    static constexpr unsigned kDeletion = 0x2;
    static constexpr unsigned kUndo = 0x20;

    unsigned flags = 0;
    int position = 0;
    int length = 0; // bytes inserted or deleted
    int line = 0;   // 0-based line of the change
    int linesAdded = 0;
    std::uint64_t timeMs = 0;
    bool atLineStart = false; // the change begins at the start of its line
};

class ModificationLog {
public:
    // Changes come in the order they were made, with times that never go back.
    void record(const DocumentModification& change);
    // Forgets the changes made at or before the time: no report that old is held any more.
    void forgetThrough(std::uint64_t timeMs);
    void clear() { changes_.clear(); }
    const std::vector<DocumentModification>& changes() const { return changes_; }

    // Where a position or a 0-based line reported at `timeMs` is now; -1 when its text was deleted
    // since. A change undone since is not counted.
    int reportedPosition(int position, std::uint64_t timeMs) const;
    int reportedLine(int line, std::uint64_t timeMs) const;

private:
    std::vector<DocumentModification> since(std::uint64_t timeMs) const;

    std::vector<DocumentModification> changes_;
};

} // namespace talvor
