/*
 * Derives an item's display name and file name from its path, and compares a stored file time with
 * one given in two halves.
 */
#include "project/model/AdmBase.h"

#include "core/PathUtils.h"

namespace talvor {

void AdmBase::setFullPath(const std::string& path) {
    path_ = path;
    name_ = getFileBaseName(path);
    fileName_ = name_ + getFileExtension(path);
}

// The high half is widened before the shift, so its bits are kept: high 1 and low 2 compare as
// 4294967298.
bool fileTimeDiffers(std::uint64_t stored, std::uint32_t low, std::uint32_t high) {
    return stored != ((static_cast<std::uint64_t>(high) << 32) | low);
}

} // namespace talvor
