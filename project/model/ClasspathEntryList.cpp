/*
 * Looks up, resolves and copies the class-path entries a profile owns; they keep their path as
 * given, and the home folder is applied only in resolved().
 */
#include "project/model/ClasspathEntryList.h"

#include "project/model/ModelPaths.h"

namespace talvor {

// The list keeps ownership: the pointer is good only until the list is cleared or copied into.
AdmClasspath* ClasspathEntryList::find(const std::string& path) const {
    for (const auto& entry : entries_) {
        if (entry->getPath() == path)
            return entry.get();
    }
    return nullptr;
}

std::vector<std::string> ClasspathEntryList::resolved(const std::string& home) const {
    std::vector<std::string> paths;
    for (const auto& entry : entries_)
        paths.push_back(resolveClasspathEntry(entry->getPath(), home));
    return paths;
}

void ClasspathEntryList::copyTo(ClasspathEntryList& other) const {
    other.clear();
    for (const auto& entry : entries_)
        other.add(entry->getPath());
}

} // namespace talvor
