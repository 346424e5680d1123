#pragma once

#include "core/Object.h"
#include "symbols/SortedChunks.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

namespace talvor {

// The owner groups of one long name list of a SymbolsTable ("<init>", "i", "value": thousands of
// owners), ordered by owner (null first, then by address), in sorted chunks: a search reads a few
// cache lines, where a tree node per owner cost a cache miss per level.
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
    using Records = SortedChunks<Item>;
    // Where an owner's record is or would go; valid until the index changes.
    using Position = typename Records::Position;

    bool empty() const { return records_.empty(); }
    const Item* firstItem() const { return records_.front(); }

    // The owner's record or the place it would take: found is set when the owner has one.
    Position lowerBound(const Object* owner, bool& found) {
        const Position position = records_.lowerBound(
            keyOf(owner), [](const Item& item, std::uintptr_t key) { return keyOf(item.owner) < key; });
        const Item* item = records_.at(position);
        found = item != nullptr && item->owner == owner;
        return position;
    }

    // The record at a position lowerBound answered, or null past the last one.
    Item* at(const Position& position) { return records_.at(position); }

    Item* find(const Object* owner) {
        bool found = false;
        const Position position = lowerBound(owner, found);
        return found ? at(position) : nullptr;
    }

    // Inserts a record at the position lowerBound answered for its owner.
    Item* insertAt(const Position& position, const Object* owner, const Group& group) {
        return records_.insertAt(position, Item{owner, group});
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
        if (found)
            records_.eraseAt(position);
    }

private:
    // Null first, then by address, as the table orders owners.
    static std::uintptr_t keyOf(const Object* owner) { return reinterpret_cast<std::uintptr_t>(owner); }

    Records records_;
};

} // namespace talvor
