#pragma once

#include <string>

// The options of a symbol search as the find-symbol page gives them.
namespace talvor {

struct SymbolSearchOptions {
    std::string pattern;
    bool wholeWord = false;
    bool matchCase = false;
    bool matchPrefix = false;
    bool includePackage = true;
    bool includeClass = true;
    bool includeMethod = true;
    bool includeField = true;
    // 0 the workspace, 1 the active project.
    int scope = 1;

    bool operator==(const SymbolSearchOptions&) const = default;
};

} // namespace talvor
