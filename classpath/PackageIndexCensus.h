#pragma once

#include <cstdint>

namespace talvor {

class PackageManager;

// What a package manager's own packages hold: their class-file entries, how many of them have
// their class read, and the members of those classes. After a complete load an entry without a
// class is one whose class file could not be read.
class PackageIndexCensus {
public:
    // Counts under the write lock; all zero when the lock is not granted (shut-down).
    static PackageIndexCensus of(PackageManager& manager);

    std::int64_t packages = 0;
    std::int64_t entries = 0;
    std::int64_t classes = 0;
    std::int64_t unread = 0;
    std::int64_t fields = 0;
    std::int64_t methods = 0;
};

} // namespace talvor
