/*
 * Owns a list of file items that is searched by path when adding and by object identity when
 * removing. Adding returns the item already held for a path, so callers need no lookup of their
 * own.
 */
#include "project/model/AdmGroup.h"

#include "project/model/AdmFile.h"

#include <algorithm>

namespace talvor {

AdmGroup::AdmGroup() {
    name_ = "External Files";
}

AdmGroup::~AdmGroup() = default;

AdmFile* AdmGroup::findFile(const std::string& path) const {
    const auto at = std::find_if(files_.begin(), files_.end(),
                                 [&path](const auto& file) { return file->getPath() == path; });
    return at != files_.end() ? at->get() : nullptr;
}

AdmFile& AdmGroup::addFile(const std::string& path) {
    if (AdmFile* held = findFile(path))
        return *held;
    auto file = std::make_unique<AdmFile>(nullptr, this, AdmFile::kExternalFile);
    file->setFullPath(path);
    file->setFileName(file->getFileName());
    files_.push_back(std::move(file));
    // The list stores pointers, so this reference survives later growth of the vector.
    return *files_.back();
}

bool AdmGroup::removeFile(const AdmFile& file) {
    const auto at =
        std::find_if(files_.begin(), files_.end(), [&file](const auto& held) { return held.get() == &file; });
    if (at == files_.end())
        return false;
    // Erasing destroys the item, so the caller's reference dangles from here on.
    files_.erase(at);
    return true;
}

} // namespace talvor
