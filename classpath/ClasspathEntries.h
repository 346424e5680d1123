#pragma once

#include <list>
#include <string>

namespace talvor {

// The class path as lists of entry paths, and what kind of thing an entry is.

using PathList = std::list<std::u16string>;

// Kinds of class-path entries.
enum EntryKind : int {
    kOtherEntry = 0,   // missing, or a file that is no archive
    kFolderEntry = 1,  // a folder of class files
    kArchiveEntry = 2, // a file named exactly "*.jar", "*.zip" or "*.jmod"
};

EntryKind classifyClasspathEntry(const std::u16string& path);

struct PathListDiff {
    PathList added;   // in the new list only, sorted for display, each once
    PathList removed; // in the old list only, sorted for display, each once
    // The entries of both lists appear in the new list in their old order.
    bool orderKept = true;
};

// Compares an old and a new class path; texts are compared exactly.
PathListDiff diffPathLists(const PathList& oldList, const PathList& newList);

// The elements in order with the separator between them ("" for an empty list).
std::u16string joinStringList(const PathList& list, const std::u16string& separator);

} // namespace talvor
