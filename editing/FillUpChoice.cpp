/*
 * Tests the highlighted entry alone: "pri" typed with "println" highlighted at index 2 gives 2,
 * but with "toString" highlighted it gives -1.
 */
#include "editing/FillUpChoice.h"

#include "core/CaseFolding.h"

namespace talvor {

int FillUpChoice::entryToCommit(const std::vector<std::string>& entries, std::string_view typed,
                                int highlighted) {
    if (typed.empty() || highlighted < 0 || highlighted >= static_cast<int>(entries.size()))
        return -1;
    return CaseFolding::startsWith(entries[static_cast<std::size_t>(highlighted)], typed) ? highlighted : -1;
}

} // namespace talvor
