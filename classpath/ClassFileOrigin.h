#pragma once

#include "classpath/ArchiveIdentity.h"
#include "core/String.h"

#include <string>

namespace talvor {

// The archive entry a class file was read from, in the version of the archive it was read in: what
// the reader leaves unread (the methods' local-variable records) is read from there when first
// asked for, and only while the archive is still that version.
struct ClassFileOrigin {
    String archive;
    ArchiveIdentity identity;
    // As the archive stores it (without the "classes/" of a jmod).
    std::string entryName;
};

} // namespace talvor
