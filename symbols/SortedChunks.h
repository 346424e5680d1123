#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace talvor {

// Records in sorted order, kept in chunks of at most kChunk with each chunk's first record in one
// array: a search reads that array and one chunk, a few cache lines, where a tree costs a cache
// miss per level; an insert moves at most one chunk's records. Positions are valid until the
// next change. The order is the caller's: every search passes `before(record, key)`, which says
// whether a held record sorts before the key.
template <class Record, std::size_t kChunk = 64>
class SortedChunks {
public:
    struct Position {
        std::size_t chunk = 0;
        std::size_t item = 0;
    };

    bool empty() const { return chunks_.empty(); }
    const Record* front() const { return chunks_.empty() ? nullptr : &chunks_.front().front(); }

    // The place of the first record not before `key`.
    template <class Key, class Before>
    Position lowerBound(const Key& key, Before before) const {
        Position at;
        if (chunks_.empty())
            return at;
        // The last chunk whose first record is before `key` (or the first chunk).
        std::size_t low = 0;
        std::size_t high = firsts_.size();
        while (high - low > 1) {
            const std::size_t middle = (low + high) / 2;
            if (before(firsts_[middle], key))
                low = middle;
            else
                high = middle;
        }
        const std::vector<Record>& items = chunks_[low];
        std::size_t first = 0;
        std::size_t count = items.size();
        while (count > 0) {
            const std::size_t step = count / 2;
            if (before(items[first + step], key)) {
                first += step + 1;
                count -= step + 1;
            } else {
                count = step;
            }
        }
        at.chunk = low;
        at.item = first;
        // Past the chunk's end: the place is the next chunk's first record.
        if (first == items.size() && low + 1 < chunks_.size()) {
            at.chunk = low + 1;
            at.item = 0;
        }
        return at;
    }

    // The record at a position, or null past the last one.
    Record* at(const Position& position) {
        if (position.chunk >= chunks_.size() || position.item >= chunks_[position.chunk].size())
            return nullptr;
        return &chunks_[position.chunk][position.item];
    }

    // Inserts before the record at `position` (a place lowerBound answered); answers the new record.
    Record* insertAt(const Position& position, const Record& record) {
        if (chunks_.empty()) {
            chunks_.emplace_back().push_back(record);
            firsts_.push_back(record);
            return &chunks_.front().front();
        }
        std::vector<Record>& items = chunks_[position.chunk];
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(position.item), record);
        if (position.item == 0)
            firsts_[position.chunk] = record;
        if (items.size() <= kChunk)
            return &items[position.item];
        // Split in halves; the record lands in one of them.
        const std::size_t half = items.size() / 2;
        std::vector<Record> upper(items.begin() + static_cast<std::ptrdiff_t>(half), items.end());
        items.resize(half);
        const auto next = static_cast<std::ptrdiff_t>(position.chunk + 1);
        firsts_.insert(firsts_.begin() + next, upper.front());
        chunks_.insert(chunks_.begin() + next, std::move(upper));
        if (position.item < half)
            return &chunks_[position.chunk][position.item];
        return &chunks_[position.chunk + 1][position.item - half];
    }

    void eraseAt(const Position& position) {
        std::vector<Record>& items = chunks_[position.chunk];
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(position.item));
        const auto chunk = static_cast<std::ptrdiff_t>(position.chunk);
        if (items.empty()) {
            chunks_.erase(chunks_.begin() + chunk);
            firsts_.erase(firsts_.begin() + chunk);
        } else if (position.item == 0) {
            firsts_[position.chunk] = items.front();
        }
    }

    // Appends a record that sorts after every held one, filling chunks to three quarters so that
    // the inserts after a rebuild split rarely.
    void append(const Record& record) {
        if (chunks_.empty() || chunks_.back().size() >= kChunk * 3 / 4) {
            chunks_.emplace_back().reserve(kChunk + 1);
            firsts_.push_back(record);
        }
        chunks_.back().push_back(record);
    }

    void clear() {
        chunks_.clear();
        firsts_.clear();
    }

private:
    std::vector<std::vector<Record>> chunks_;
    std::vector<Record> firsts_;
};

} // namespace talvor
