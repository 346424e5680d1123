/*
 * Expands the string list into one constant array and finds texts in it by binary search. The
 * search needs the array sorted by id, which the static_assert enforces, so a misplaced or doubled
 * entry stops the build instead of making lookups miss.
 */
#include "resources/StringTable.h"

#include <algorithm>

namespace talvor {

namespace resources {

namespace {

constexpr StringResource kEntries[] = {
#define TALVOR_STRING(name, id, text) {id, text},
#include "resources/StringTable.inc"
#undef TALVOR_STRING
};

constexpr bool ascendingAndUnique() {
    for (std::size_t i = 1; i < std::size(kEntries); ++i) {
        if (kEntries[i - 1].id >= kEntries[i].id)
            return false;
    }
    return true;
}
static_assert(ascendingAndUnique(), "StringTable.inc must list its ids ascending, each once");

} // namespace

std::span<const StringResource> builtinStrings() {
    return kEntries;
}

const char* findBuiltinString(unsigned id) {
    auto found =
        std::lower_bound(std::begin(kEntries), std::end(kEntries), id,
                         [](const StringResource& entry, unsigned wanted) { return entry.id < wanted; });
    // lower_bound yields the first id not below the wanted one, so for an absent id it lands on
    // the next entry or the end; both must be ruled out.
    return found != std::end(kEntries) && found->id == id ? found->text : nullptr;
}

} // namespace resources

} // namespace talvor
