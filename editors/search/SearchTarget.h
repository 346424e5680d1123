#pragma once

#include <cstdint>
#include <memory>
#include <string>

// One target of a search as the UI thread gathers it: an open view's text taken then, or a file
// that the search reads itself.
namespace talvor {

class AdmFile;
class SearchView;

struct SearchTarget {
    std::string path;
    // An open view (UI thread only) with its text as it was when gathered; else a file on disk.
    SearchView* view = nullptr;
    std::shared_ptr<const std::string> text;
    // When the text was taken (platform::monotonicMilliseconds): the time of its result records.
    std::uint64_t textTimeMs = 0;
    bool readOnly = false;
    // The file item of a file target (UI thread only); nullptr for views and loose files.
    AdmFile* item = nullptr;
    // The searched range of a view's text, -1 for its start or end.
    int rangeStart = -1;
    int rangeEnd = -1;
};

} // namespace talvor
