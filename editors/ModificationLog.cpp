#include "editors/ModificationLog.h"

#include <algorithm>

namespace talvor {

void ModificationLog::record(const DocumentModification& change) {
    changes_.push_back(change);
}

void ModificationLog::forgetThrough(std::uint64_t timeMs) {
    const auto end =
        std::find_if(changes_.begin(), changes_.end(),
                     [timeMs](const DocumentModification& change) { return change.timeMs > timeMs; });
    changes_.erase(changes_.begin(), end);
}

std::vector<DocumentModification> ModificationLog::since(std::uint64_t timeMs) const {
    // An undo takes back the change collected last, unless that is an undo itself.
    std::vector<DocumentModification> collected;
    for (const DocumentModification& change : changes_) {
        if (change.timeMs <= timeMs)
            continue;
        if ((change.flags & DocumentModification::kUndo) != 0 && !collected.empty() &&
            (collected.back().flags & DocumentModification::kUndo) == 0) {
            collected.pop_back();
            continue;
        }
        collected.push_back(change);
    }
    return collected;
}

int ModificationLog::reportedPosition(int position, std::uint64_t timeMs) const {
    for (const DocumentModification& change : since(timeMs)) {
        if (position == -1)
            break;
        if (change.position > position)
            continue;
        if ((change.flags & DocumentModification::kInsertion) != 0)
            position += change.length;
        else if ((change.flags & DocumentModification::kDeletion) != 0)
            position = position < change.position + change.length ? -1 : position - change.length;
    }
    return position;
}

int ModificationLog::reportedLine(int line, std::uint64_t timeMs) const {
    // The lines after a change move, and those a deletion joined into its line went. A change on
    // the line itself moves or removes it only when it begins at the line's start: one further in
    // leaves the line's start where it was.
    for (const DocumentModification& change : since(timeMs)) {
        if (line == -1)
            break;
        if (change.line > line || (change.line == line && !change.atLineStart))
            continue;
        if ((change.flags & DocumentModification::kInsertion) != 0)
            line += change.linesAdded;
        else if ((change.flags & DocumentModification::kDeletion) != 0)
            line = line < change.line - change.linesAdded ? -1 : line + change.linesAdded;
    }
    return line;
}

} // namespace talvor
