/*
 * Recognises the echo of a save by comparing stamps. The reported path is reduced to the saved
 * file's path, and the stamp recorded for its open document must equal the one read from disk now.
 * No state is kept between reports.
 */
#include "editors/OwnSaveFilter.h"

#include "project/workspace/FileStamp.h"

#include <algorithm>

namespace talvor {

namespace {

constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr std::size_t kTemporaryTail = 6; // the XXXXXX mkstemp fills in

} // namespace

OwnSaveFilter::OwnSaveFilter(DocumentHost& documents) : documents_(documents) {}

std::string OwnSaveFilter::savedPath(const std::string& path) {
    const std::size_t suffix = kTemporaryInfix.size() + kTemporaryTail;
    // With "a/B.java.tmp-x1Y2z3" the suffix is 5 + 6 = 11 characters, so the infix is compared at
    // 19 - 11 = 8 and "a/B.java" comes back.
    if (path.size() > suffix &&
        path.compare(path.size() - suffix, kTemporaryInfix.size(), kTemporaryInfix) == 0) {
        const std::string_view tail = std::string_view(path).substr(path.size() - kTemporaryTail);
        if (std::none_of(tail.begin(), tail.end(), [](char c) { return c == '/'; }))
            return path.substr(0, path.size() - suffix);
    }
    return path;
}

bool OwnSaveFilter::stampIsOwn(const std::string& path) {
    const DocumentHost::DocumentId document = documents_.findOpen(path);
    if (document == 0)
        return false;
    const std::optional<FileStamp> recorded = documents_.recordedStamp(document);
    const std::optional<FileStamp> now = readFileStamp(path);
    // A stamp missing on either side counts as a foreign change, so the report gets through.
    return recorded && now && *recorded == *now;
}

bool OwnSaveFilter::isOwnSave(const platform::FolderChange& change) {
    using Kind = platform::FolderChange::Kind;
    switch (change.kind) {
    case Kind::Overflow:
        return false;
    case Kind::Renamed:
        // Only the temporary sibling renamed onto the document's file.
        return change.path != change.newPath && savedPath(change.path) == change.newPath &&
               stampIsOwn(change.newPath);
    case Kind::Added:
    case Kind::Modified:
    case Kind::Removed:
        return stampIsOwn(savedPath(change.path));
    }
    return false;
}

} // namespace talvor
