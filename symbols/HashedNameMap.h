#pragma once

#include "core/String.h"
#include "symbols/SortedChunks.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace talvor {

// A map from names ordered as String::compareTo orders them (so range and prefix scans work), built
// for the database's global table of hundreds of thousands of names:
// - each key carries its first eight UTF-16 units, so most comparisons on the way down the tree
//   and between neighbours ("getCharset" beside "getChars") decide without following the name's
//   buffer (three pointers away);
// - once the map holds many names, a hash index finds an existing name in one probe, and the
//   names' heads in sorted chunks find where a new name goes in a few cache lines, where the
//   tree's descent costs a cache miss per level (some 18 of them in the database's global table).
// Small maps keep no index. A null name is never looked up through the index and always compared
// through compareTo, so it fails there as before.
template <class Value>
class HashedNameMap {
public:
    // The key: the name, with its leading units packed for the comparison.
    struct Key : String {
        explicit Key(const String& name) : String(name), head(headOf(name, 0)), tail(headOf(name, 4)) {}
        Key(const String& name, std::uint64_t head, std::uint64_t tail)
            : String(name), head(head), tail(tail) {}
        std::uint64_t head; // units 0 to 3
        std::uint64_t tail; // units 4 to 7
    };
    // A name looked for, packed as a key is, without a copy of the name (whose count is shared
    // with other threads' copies).
    struct NameView {
        explicit NameView(const String& name) : name(name), head(headOf(name, 0)), tail(headOf(name, 4)) {}
        const String& name;
        std::uint64_t head;
        std::uint64_t tail;
    };
    struct KeyLess {
        using is_transparent = void;
        bool operator()(const Key& a, const Key& b) const {
            return less(a, a.head, a.tail, b, b.head, b.tail);
        }
        bool operator()(const Key& a, const NameView& b) const {
            return less(a, a.head, a.tail, b.name, b.head, b.tail);
        }
        bool operator()(const NameView& a, const Key& b) const {
            return less(a.name, a.head, a.tail, b, b.head, b.tail);
        }
        // Packed units order as the texts do wherever they differ (a shorter text pads with 0,
        // which sorts first as a text that ends does); equal ones need the whole texts.
        static bool less(const String& a, std::uint64_t aHead, std::uint64_t aTail, const String& b,
                         std::uint64_t bHead, std::uint64_t bTail) {
            if (!a.isNull() && !b.isNull()) {
                if (aHead != bHead)
                    return aHead < bHead;
                if (aTail != bTail)
                    return aTail < bTail;
            }
            return a.compareTo(b) < 0;
        }
    };
    using Map = std::map<Key, Value, KeyLess>;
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
        if (!index_ || name.isNull())
            return map_.find(NameView(name));
        const std::size_t slot = probe(Sought(name));
        return index_->slots[slot].used ? index_->slots[slot].node : map_.end();
    }
    const_iterator find(const String& name) const { return const_cast<HashedNameMap*>(this)->find(name); }

    iterator lower_bound(const String& name) { return map_.lower_bound(NameView(name)); }
    const_iterator lower_bound(const String& name) const { return map_.lower_bound(NameView(name)); }

    std::pair<iterator, bool> try_emplace(const String& name) {
        if (!index_ || name.isNull()) {
            const NameView view(name);
            const iterator at = map_.lower_bound(view);
            if (at != map_.end() && !KeyLess()(view, at->first))
                return {at, false};
            const iterator added = map_.try_emplace(at, Key(name, view.head, view.tail));
            indexAdded(added);
            return {added, true};
        }
        const Sought sought(name);
        const std::size_t slot = probe(sought);
        if (index_->slots[slot].used)
            return {index_->slots[slot].node, false};
        // A new name: it goes before the first held name after it.
        Key key(name, sought.head, sought.tail);
        const Position position = orderLowerBound(key);
        const iterator next = orderAt(position);
        const iterator added = map_.try_emplace(next, std::move(key));
        orderInsert(position, added);
        if ((index_->used + 1) * 2 > index_->slots.size()) {
            grow();
            place(Slot{added, sought.hash, sought.length, true});
        } else {
            // The free slot the probe ended on is where the new name goes.
            index_->slots[slot] = Slot{added, sought.hash, sought.length, true};
            ++index_->used;
        }
        return {added, true};
    }

    Value& operator[](const String& name) { return try_emplace(name).first->second; }

    void erase(iterator node) {
        if (index_) {
            unindex(node);
            orderErase(node);
        }
        map_.erase(node);
    }

    void clear() {
        map_.clear();
        index_.reset();
    }

private:
    // Names in the map from which on the index is kept.
    static constexpr std::size_t kIndexFrom = 256;

    struct Slot {
        iterator node;
        std::uint32_t hash = 0;
        std::uint16_t length = 0; // clamped
        bool used = false;
    };
    // A name looked up through the index, with what decides most comparisons without reading the
    // held name's text (two cache misses past its node): the length, and for names of at most
    // eight units their packed units, which then are the whole text.
    struct Sought {
        explicit Sought(const String& name)
            : name(name), hash(hashOf(name)), length(lengthOf(name)), head(headOf(name, 0)),
              tail(headOf(name, 4)) {}
        const String& name;
        std::uint32_t hash;
        std::uint16_t length;
        std::uint64_t head;
        std::uint64_t tail;
    };

public:
    // A larger index for the names to come, made without any lock: allocating its slots and the
    // first touch of their pages are the slow part of a growth, which inside an insert would hold
    // up every thread waiting for the map's lock. Handed in with adoptRoom.
    class Room {
    public:
        bool empty() const { return slots_.empty(); }

    private:
        friend class HashedNameMap;
        std::vector<Slot> slots_;
    };

    // The slots the index needs to take `more` names beyond those held without growing, or 0 when
    // it has them (a map without an index has none to grow).
    std::size_t slotsWanted(std::size_t more) const {
        if (!index_ || (index_->used + more) * 2 <= index_->slots.size())
            return 0;
        std::size_t slots = index_->slots.size();
        while ((index_->used + more) * 2 > slots)
            slots *= 2;
        return slots;
    }

    static Room makeRoom(std::size_t slots) {
        Room room;
        room.slots_.resize(slots); // every page touched here
        return room;
    }

    // Moves the index into the room when it has more slots, each slot by the hash it keeps. The
    // room then holds the old slots, to be dropped without the lock.
    void adoptRoom(Room& room) {
        if (!index_ || room.slots_.size() <= index_->slots.size())
            return;
        std::vector<Slot> old;
        old.swap(index_->slots);
        index_->slots.swap(room.slots_);
        index_->used = 0;
        for (const Slot& held : old) {
            if (held.used)
                place(held);
        }
        room.slots_.swap(old);
    }

private:
    // A held name's leading units and node, in map order.
    struct Ordered {
        std::uint64_t head;
        std::uint64_t tail;
        iterator node;
    };
    struct Index {
        std::vector<Slot> slots; // a power of two, at most half used
        std::size_t used = 0;
        // Every held name in map order.
        SortedChunks<Ordered> order;
    };
    using Position = typename SortedChunks<Ordered>::Position;

    // Whether the held name comes before `key`, reading its text only when the units are equal.
    static bool before(const Ordered& held, const Key& key) {
        if (held.head != key.head)
            return held.head < key.head;
        if (held.tail != key.tail)
            return held.tail < key.tail;
        return held.node->first.compareTo(key) < 0;
    }

    static Ordered orderedOf(iterator node) { return Ordered{node->first.head, node->first.tail, node}; }

    // The place of the first held name not before `key`.
    Position orderLowerBound(const Key& key) const { return index_->order.lowerBound(key, &before); }

    iterator orderAt(const Position& position) {
        const Ordered* held = index_->order.at(position);
        return held == nullptr ? map_.end() : held->node;
    }

    void orderInsert(const Position& position, iterator node) {
        index_->order.insertAt(position, orderedOf(node));
    }

    void orderErase(iterator node) {
        const Position position = orderLowerBound(node->first);
        if (orderAt(position) == node)
            index_->order.eraseAt(position);
    }

    // The order anew from the map.
    void orderRebuild() {
        index_->order.clear();
        for (auto node = map_.begin(); node != map_.end(); ++node)
            index_->order.append(orderedOf(node));
    }

    // Units from..from+3, the first in the highest bits, 0 past the text's end.
    static std::uint64_t headOf(const String& name, std::size_t from) {
        if (name.isNull())
            return 0;
        const std::u16string& units = name.value();
        std::uint64_t head = 0;
        for (std::size_t i = from; i < from + 4; ++i)
            head = (head << 16) | (i < units.size() ? units[i] : 0U);
        return head;
    }

    static std::uint32_t hashOf(const String& name) { return static_cast<std::uint32_t>(name.hash()); }

    static std::uint16_t lengthOf(const String& name) {
        const std::size_t length = name.value().size();
        return length < 0xFFFF ? static_cast<std::uint16_t>(length) : 0xFFFF;
    }

    static bool sameName(const Slot& at, const Sought& sought) {
        if (at.hash != sought.hash || at.length != sought.length)
            return false;
        const Key& held = at.node->first;
        if (held.sharesText(sought.name))
            return true;
        if (sought.length <= 8)
            return held.head == sought.head && held.tail == sought.tail;
        return static_cast<const String&>(held) == sought.name;
    }

    // The slot holding the name, or the free slot where it would go (linear probing).
    std::size_t probe(const Sought& sought) const {
        const std::vector<Slot>& slots = index_->slots;
        const std::size_t mask = slots.size() - 1;
        for (std::size_t slot = sought.hash & mask;; slot = (slot + 1) & mask) {
            const Slot& at = slots[slot];
            if (!at.used || sameName(at, sought))
                return slot;
        }
    }

    // Puts a used slot into the first free one of its probe run.
    void place(const Slot& held) {
        std::vector<Slot>& slots = index_->slots;
        const std::size_t mask = slots.size() - 1;
        std::size_t slot = held.hash & mask;
        while (slots[slot].used)
            slot = (slot + 1) & mask;
        slots[slot] = held;
        ++index_->used;
    }

    void place(iterator node) { place(Slot{node, hashOf(node->first), lengthOf(node->first), true}); }

    void rebuild(std::size_t capacity) {
        if (!index_)
            index_ = std::make_unique<Index>();
        index_->slots.assign(capacity, Slot{});
        index_->used = 0;
        for (auto node = map_.begin(); node != map_.end(); ++node)
            place(node);
    }

    // Twice the slots, each moved by the hash it keeps: no held name is read again (each would
    // cost cache misses on its node and its text).
    void grow() {
        std::vector<Slot> old(index_->slots.size() * 2);
        old.swap(index_->slots);
        index_->used = 0;
        for (const Slot& held : old) {
            if (held.used)
                place(held);
        }
    }

    void indexAdded(iterator node) {
        if (!index_) {
            if (map_.size() >= kIndexFrom) {
                rebuild(kIndexFrom * 4);
                orderRebuild();
            }
            return;
        }
        if ((index_->used + 1) * 2 > index_->slots.size())
            grow();
        place(node);
    }

    // Backward-shift deletion keeps every probe run unbroken without tombstones.
    void unindex(iterator node) {
        std::vector<Slot>& slots = index_->slots;
        const std::size_t mask = slots.size() - 1;
        std::size_t hole = probe(Sought(node->first));
        if (!slots[hole].used)
            return;
        slots[hole] = Slot{};
        --index_->used;
        for (std::size_t next = (hole + 1) & mask; slots[next].used; next = (next + 1) & mask) {
            const std::size_t home = slots[next].hash & mask;
            // The entry may move into the hole unless its home lies within (hole, next].
            const bool between = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
            if (!between) {
                slots[hole] = slots[next];
                slots[next] = Slot{};
                hole = next;
            }
        }
    }

    Map map_;
    std::unique_ptr<Index> index_;
};

} // namespace talvor
