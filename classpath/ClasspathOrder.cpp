/*
 * Keeps the three path lists and a map from path to rank, which is rebuilt whole whenever one of
 * the lists is replaced. The public methods lock the mutex, and comparing two paths only looks up
 * their ranks.
 */
#include "classpath/ClasspathOrder.h"

#include <algorithm>

namespace talvor {

void ClasspathOrder::replaceClasspath(const PathList& list) {
    std::lock_guard<std::mutex> guard(mutex_);
    classpath_ = list;
    rebuildEntryOrder();
}

void ClasspathOrder::replaceSourceRoots(const PathList& list) {
    std::lock_guard<std::mutex> guard(mutex_);
    sourceRoots_ = list;
    rebuildEntryOrder();
}

std::u16string ClasspathOrder::replaceOutputDirectory(const String& folder) {
    std::lock_guard<std::mutex> guard(mutex_);
    // Copied before the member is overwritten, as it is compared with the new folder and may be
    // returned.
    const std::u16string previous = outputDirectory_;
    outputDirectory_ = folder.isNull() ? std::u16string() : folder.value();
    rebuildEntryOrder();
    if (!previous.empty() && previous != outputDirectory_ &&
        std::find(classpath_.begin(), classpath_.end(), previous) == classpath_.end())
        return previous;
    return std::u16string();
}

void ClasspathOrder::copyPathList(PathList& out, int mode) const {
    std::lock_guard<std::mutex> guard(mutex_);
    switch (mode) {
    case kClasspathList:
        out.insert(out.end(), classpath_.begin(), classpath_.end());
        break;
    case kSourceRootList:
        out.insert(out.end(), sourceRoots_.begin(), sourceRoots_.end());
        break;
    case kOutputList:
        out.push_back(outputDirectory_);
        break;
    default:
        break;
    }
}

// Runs with mutex_ held by the caller and must not lock it again, as a std::mutex cannot be locked
// twice by one thread. Class path a, b with output folder o gives a 1, b 2, o 3; source roots then
// add no ranks.
void ClasspathOrder::rebuildEntryOrder() {
    entryOrder_.clear();
    std::uint32_t rank = 1;
    for (const std::u16string& path : classpath_)
        entryOrder_[path] = rank++;
    if (!outputDirectory_.empty()) {
        entryOrder_[outputDirectory_] = rank;
        return;
    }
    for (const std::u16string& path : sourceRoots_)
        entryOrder_[path] = rank++;
}

int ClasspathOrder::compareOrder(const String& a, const String& b) const {
    std::lock_guard<std::mutex> guard(mutex_);
    // Rank minus one, so that a path without rank (0) wraps to the largest value.
    const auto position = [this](const String& path) -> std::uint32_t {
        if (path.isNull())
            return 0xFFFFFFFFu;
        const auto found = entryOrder_.find(path.value());
        return found == entryOrder_.end() ? 0xFFFFFFFFu : found->second - 1;
    };
    const std::uint32_t ra = position(a);
    const std::uint32_t rb = position(b);
    // The smaller position wins: ranks 1 and 3 give positions 0 and 2, so the answer is 1. Null
    // and unranked paths share the largest position, so they come last and tie with each other.
    return ra > rb ? -1 : ra < rb ? 1 : 0;
}

} // namespace talvor
