#pragma once

#include "core/Object.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

// The owner groups of one long name list of a SymbolsTable ("<init>", "i", "value": thousands of
// owners), ordered by owner (null first, then by address). Kept as sorted chunks of at most a few
// dozen records with the chunks' first owners in one array: a search reads that array and one
// chunk, a few cache lines, where a tree node per owner cost a cache miss per level.
template <class ListIterator>
class SymbolsTableOwnerIndex {
public:
    // The first and last entry of one owner's run.
    struct Group {
        ListIterator first;
        ListIterator last;
    };
    struct Item {
        const Object* owner;
        Group group;
    };
    // Where an owner's record is or would go; valid until the index changes.
    struct Position {
        std::uint32_t chunk = 0;
        std::uint32_t item = 0;
    };

    bool empty() const { return chunks_.empty(); }
    const Item* firstItem() const { return chunks_.empty() ? nullptr : &chunks_.front().front(); }

    // The owner's record or the place it would take: found is set when the owner has one.
    Position lowerBound(const Object* owner, bool& found) {
        Position at;
        found = false;
        if (chunks_.empty())
            return at;
        const auto key = keyOf(owner);
        // The last chunk whose first owner is not after `owner`.
        std::size_t low = 0;
        std::size_t high = firsts_.size();
        while (high - low > 1) {
            const std::size_t middle = (low + high) / 2;
            if (firsts_[middle] <= key)
                low = middle;
            else
                high = middle;
        }
        const std::vector<Item>& items = chunks_[low];
        std::size_t first = 0;
        std::size_t count = items.size();
        while (count > 0) {
            const std::size_t step = count / 2;
            if (keyOf(items[first + step].owner) < key) {
                first += step + 1;
                count -= step + 1;
            } else {
                count = step;
            }
        }
        at.chunk = static_cast<std::uint32_t>(low);
        at.item = static_cast<std::uint32_t>(first);
        // Past the chunk's end: the place is the next chunk's first record.
        if (first == items.size() && low + 1 < chunks_.size()) {
            at.chunk = static_cast<std::uint32_t>(low + 1);
            at.item = 0;
        }
        found = at.item < chunks_[at.chunk].size() && chunks_[at.chunk][at.item].owner == owner;
        return at;
    }

    // The record at a position lowerBound answered, or null past the last one.
    Item* at(const Position& position) {
        if (position.chunk >= chunks_.size() || position.item >= chunks_[position.chunk].size())
            return nullptr;
        return &chunks_[position.chunk][position.item];
    }

    Item* find(const Object* owner) {
        bool found = false;
        const Position position = lowerBound(owner, found);
        return found ? at(position) : nullptr;
    }

    // Inserts a record at the position lowerBound answered for its owner.
    Item* insertAt(const Position& position, const Object* owner, const Group& group) {
        if (chunks_.empty()) {
            chunks_.emplace_back().reserve(4);
            firsts_.push_back(keyOf(owner));
        }
        std::vector<Item>& items = chunks_[position.chunk];
        items.insert(items.begin() + position.item, Item{owner, group});
        if (position.item == 0)
            firsts_[position.chunk] = keyOf(owner);
        if (items.size() <= kChunkSize)
            return &items[position.item];
        // Split in halves; the record lands in one of them.
        const std::size_t half = items.size() / 2;
        std::vector<Item> upper(items.begin() + static_cast<std::ptrdiff_t>(half), items.end());
        items.resize(half);
        chunks_.insert(chunks_.begin() + position.chunk + 1, std::move(upper));
        firsts_.insert(firsts_.begin() + position.chunk + 1,
                       keyOf(chunks_[position.chunk + 1].front().owner));
        if (position.item < half)
            return &chunks_[position.chunk][position.item];
        return &chunks_[position.chunk + 1][position.item - half];
    }

    // Adds the owner's record unless it has one; answers the record and whether it is new.
    Item* tryEmplace(const Object* owner, const Group& group, bool& added) {
        bool found = false;
        const Position position = lowerBound(owner, found);
        added = !found;
        return found ? at(position) : insertAt(position, owner, group);
    }

    void erase(const Object* owner) {
        bool found = false;
        const Position position = lowerBound(owner, found);
        if (!found)
            return;
        std::vector<Item>& items = chunks_[position.chunk];
        items.erase(items.begin() + position.item);
        if (items.empty()) {
            chunks_.erase(chunks_.begin() + position.chunk);
            firsts_.erase(firsts_.begin() + position.chunk);
        } else if (position.item == 0) {
            firsts_[position.chunk] = keyOf(items.front().owner);
        }
    }

private:
    // Records per chunk before it splits: a chunk spans a few dozen cache lines at most.
    static constexpr std::size_t kChunkSize = 64;

    // Null first, then by address, as the table orders owners.
    static std::uintptr_t keyOf(const Object* owner) { return reinterpret_cast<std::uintptr_t>(owner); }

    std::vector<std::vector<Item>> chunks_;
    std::vector<std::uintptr_t> firsts_;
};
