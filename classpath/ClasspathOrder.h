#pragma once

#include "classpath/ClasspathEntries.h"
#include "core/String.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace talvor {

// The path lists of one package index (class path, source roots, output folder) and how their
// entries rank: class-path entries in list order, then the output folder or, without one, the
// source roots. A class found in two entries comes from the one ranked first. Thread-safe.
class ClasspathOrder {
public:
    // Path-list modes.
    enum ListMode : int { kClasspathList = 0, kSourceRootList = 1, kOutputList = 2 };

    void replaceClasspath(const PathList& list);
    void replaceSourceRoots(const PathList& list);
    // Takes `folder` (null for none) as the output folder. Answers the folder it replaces when that
    // one is no class-path entry, so its classes must leave the index; else empty.
    std::u16string replaceOutputDirectory(const String& folder);
    // Appends the list of that mode to `out` (the output folder as a one-element list).
    void copyPathList(PathList& out, int mode) const;
    // 1 when a ranks before b, 0 when both rank the same (or neither has a rank), -1 when after.
    int compareOrder(const String& a, const String& b) const;

private:
    void rebuildEntryOrder();

    mutable std::mutex mutex_;
    PathList classpath_;
    PathList sourceRoots_;
    std::u16string outputDirectory_;
    std::unordered_map<std::u16string, std::uint32_t> entryOrder_;
};

} // namespace talvor
