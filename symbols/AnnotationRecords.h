#pragma once

#include "symbols/AnnotationRecord.h"

#include <cstdint>
#include <vector>

namespace talvor {

// The annotation records a declaration took. A record holds nothing but its presence, so the
// list is its count: four bytes in every symbol instead of a vector's twenty-four.
class AnnotationRecords {
public:
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    void clear() { count_ = 0; }
    // Exchanges the records with `records`.
    void swap(std::vector<AnnotationRecord>& records) {
        const std::uint32_t taken = static_cast<std::uint32_t>(records.size());
        records.assign(count_, AnnotationRecord{});
        count_ = taken;
    }

private:
    std::uint32_t count_ = 0;
};

} // namespace talvor
