#pragma once

#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

// An ordered map from names (ordered by `Less`, for range and prefix scans) with a hash index on
// the names once it holds many: an exact find in a table of hundreds of thousands of names (the
// database's global table) is then one probe instead of some twenty string comparisons, each a
// walk through three pointers. Small maps keep no index.
//
// The index holds the map's node positions, which stay valid until their node is erased. A null
// name is never looked up through the index, so the map's comparison decides about it as before.
template <class Value, class Less>
class HashedNameMap {
public:
    using Map = std::map<String, Value, Less>;
    using iterator = typename Map::iterator;
    using const_iterator = typename Map::const_iterator;
    using value_type = typename Map::value_type;

    HashedNameMap() = default;
    HashedNameMap(const HashedNameMap&) = delete;
    HashedNameMap& operator=(const HashedNameMap&) = delete;

    iterator begin() { return map_.begin(); }
    iterator end() { return map_.end(); }
    const_iterator begin() const { return map_.begin(); }
    const_iterator end() const { return map_.end(); }
    std::size_t size() const { return map_.size(); }
    bool empty() const { return map_.empty(); }

    iterator find(const String& name) {
        if (slots_.empty() || name.isNull())
            return map_.find(name);
        const std::size_t slot = probe(name, hashOf(name));
        return slots_[slot].used ? slots_[slot].node : map_.end();
    }
    const_iterator find(const String& name) const { return const_cast<HashedNameMap*>(this)->find(name); }

    iterator lower_bound(const String& name) { return map_.lower_bound(name); }
    const_iterator lower_bound(const String& name) const { return map_.lower_bound(name); }

    std::pair<iterator, bool> try_emplace(const String& name) {
        if (!slots_.empty() && !name.isNull()) {
            const iterator found = find(name);
            if (found != map_.end())
                return {found, false};
        }
        const auto result = map_.try_emplace(name);
        if (result.second)
            indexAdded(result.first);
        return result;
    }

    Value& operator[](const String& name) { return try_emplace(name).first->second; }

    void erase(iterator node) {
        if (!slots_.empty())
            unindex(node);
        map_.erase(node);
    }

    void clear() {
        map_.clear();
        slots_.clear();
        slots_.shrink_to_fit();
        indexed_ = 0;
    }

private:
    // Names in the map from which on the index is kept.
    static constexpr std::size_t kIndexFrom = 256;

    struct Slot {
        iterator node;
        std::uint32_t hash = 0;
        bool used = false;
    };

    static std::uint32_t hashOf(const String& name) { return static_cast<std::uint32_t>(name.hash()); }

    // The slot holding `name`, or the free slot where it would go (linear probing).
    std::size_t probe(const String& name, std::uint32_t hash) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const Slot& at = slots_[slot];
            if (!at.used || (at.hash == hash && at.node->first == name))
                return slot;
        }
    }

    void place(iterator node) {
        const std::uint32_t hash = hashOf(node->first);
        const std::size_t mask = slots_.size() - 1;
        std::size_t slot = hash & mask;
        while (slots_[slot].used)
            slot = (slot + 1) & mask;
        slots_[slot] = Slot{node, hash, true};
        ++indexed_;
    }

    void rebuild(std::size_t capacity) {
        slots_.assign(capacity, Slot{});
        indexed_ = 0;
        for (auto node = map_.begin(); node != map_.end(); ++node)
            place(node);
    }

    void indexAdded(iterator node) {
        if (slots_.empty()) {
            if (map_.size() >= kIndexFrom)
                rebuild(kIndexFrom * 4);
            return;
        }
        if ((indexed_ + 1) * 2 > slots_.size()) {
            rebuild(slots_.size() * 2);
            return;
        }
        place(node);
    }

    // Backward-shift deletion keeps every probe run unbroken without tombstones.
    void unindex(iterator node) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t hole = probe(node->first, hashOf(node->first));
        if (!slots_[hole].used)
            return;
        slots_[hole] = Slot{};
        --indexed_;
        for (std::size_t next = (hole + 1) & mask; slots_[next].used; next = (next + 1) & mask) {
            const std::size_t home = slots_[next].hash & mask;
            // The entry may move into the hole when its home is not within (hole, next].
            const bool between = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
            if (!between) {
                slots_[hole] = slots_[next];
                slots_[next] = Slot{};
                hole = next;
            }
        }
    }

    Map map_;
    std::vector<Slot> slots_;
    std::size_t indexed_ = 0;
};
