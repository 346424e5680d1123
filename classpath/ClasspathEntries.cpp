/*
 * Compares class paths and finds out what an entry is on disk. A diff works on two forms of the
 * lists: sorted copies without duplicates give what was added and removed, while the original
 * lists tell whether the shared entries kept their order. No state is kept between calls, so the
 * entry kind holds only for the moment it is asked.
 */
#include "classpath/ClasspathEntries.h"

#include "classpath/JarReaderCache.h"
#include "core/TextConversions.h"
#include "symbols/SymbolsTable.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace talvor {

namespace {

// Names that compareSymbolNames holds equal are told apart by their exact text, so two different
// paths never tie. Without that, set_difference could take one for the other and miss a change.
bool displayLess(const std::u16string& a, const std::u16string& b) {
    const int order =
        compareSymbolNames(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
    return order < 0 || (order == 0 && a < b);
}

std::vector<std::u16string> sortedUnique(const PathList& list) {
    std::vector<std::u16string> sorted(list.begin(), list.end());
    std::sort(sorted.begin(), sorted.end(), displayLess);
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

} // namespace

EntryKind classifyClasspathEntry(const std::u16string& path) {
    std::error_code error;
    // status follows links, so a link to a folder counts as a folder. A failed lookup gives
    // kOtherEntry rather than an exception.
    const std::filesystem::file_status status = std::filesystem::status(cstringToUtf8(path), error);
    if (error || !std::filesystem::exists(status))
        return kOtherEntry;
    if (std::filesystem::is_directory(status))
        return kFolderEntry;
    return JarReaderCache::isArchiveFile(path) ? kArchiveEntry : kOtherEntry;
}

PathListDiff diffPathLists(const PathList& oldList, const PathList& newList) {
    PathListDiff diff;
    const std::vector<std::u16string> oldSorted = sortedUnique(oldList);
    const std::vector<std::u16string> newSorted = sortedUnique(newList);
    std::set_difference(newSorted.begin(), newSorted.end(), oldSorted.begin(), oldSorted.end(),
                        std::back_inserter(diff.added), displayLess);
    std::set_difference(oldSorted.begin(), oldSorted.end(), newSorted.begin(), newSorted.end(),
                        std::back_inserter(diff.removed), displayLess);

    std::unordered_map<std::u16string, int> oldNumbers;
    int number = 0;
    for (const std::u16string& path : oldList)
        oldNumbers[path] = ++number; // a repeated entry keeps its last number
    // Old a, b, c and new b, x, a: b has number 2 and sets highest to 2, x is new and skipped, and
    // a with 1 is below 2, so the order changed.
    int highest = 0;
    for (const std::u16string& path : newList) {
        const auto found = oldNumbers.find(path);
        if (found == oldNumbers.end())
            continue;
        if (found->second < highest) {
            diff.orderKept = false;
            break;
        }
        highest = found->second;
    }
    return diff;
}

std::u16string joinStringList(const PathList& list, const std::u16string& separator) {
    std::u16string joined;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it != list.begin())
            joined += separator;
        joined += *it;
    }
    return joined;
}

} // namespace talvor
