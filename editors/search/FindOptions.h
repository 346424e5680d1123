#pragma once

#include "editors/search/TextMatcher.h"

#include <string>
#include <string_view>

// The options of a text search as the find/replace page gives them.
namespace talvor {

enum class SearchScope : int {
    Workspace = 0,
    Project = 1,
    Method = 2,
    OpenDocuments = 3,
    Document = 4,
    Selection = 5,
};

struct FindOptions {
    std::string findText;
    std::string replaceText;
    bool wholeWord = false;
    bool matchCase = false;
    bool regularExpression = false;
    bool wrapAround = false;
    bool searchBackward = false;
    SearchScope scope = SearchScope::Project;
    // "*.java;*.jsp;" patterns; "*.*;" or ";" for every file.
    std::string fileTypes = "*.*;";
    // The searched range of a view for the method and selection scopes; -1 for none.
    int rangeStart = -1;
    int rangeEnd = -1;

    MatchFlags matchFlags() const { return {matchCase, wholeWord, regularExpression}; }
    // Scopes of one view at most, which honour wrapAround.
    bool singleView() const {
        return scope == SearchScope::Method || scope == SearchScope::Document ||
               scope == SearchScope::Selection;
    }
    // Scopes bounded by the range.
    bool ranged() const { return scope == SearchScope::Method || scope == SearchScope::Selection; }

    // Whether a file of that name is searched under `fileTypes` as the engine stores it (lower case,
    // ";"-terminated): its extension with the dot and ";" (just ";" without one) occurs in it, or it
    // stands for every file.
    bool acceptsFile(std::string_view fileName) const;

    // The range fields are not compared: they belong to the search, not to the options.
    bool operator==(const FindOptions& other) const;
};

} // namespace talvor
