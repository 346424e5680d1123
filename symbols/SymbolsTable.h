#pragma once

#include "core/ArrayBase.h"
#include "core/Object.h"
#include "core/RefCount.h"
#include "core/String.h"
#include "symbols/HashedNameMap.h"
#include "symbols/SymbolsTableOwnerIndex.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace talvor {

class CodeUnit;
class CommonInfo;
class LSymbol;

// The one container of symbols: ordered by name (so all declarations of one name sit together and
// prefix searches are range scans), then by owner, then by a number that keeps the insertion order
// of same-named declarations of one owner. A key with a null owner matches every owner; the owner
// sentinel stands for "no owner" and matches only owner-less entries.
//
// Stored as name -> entries grouped by owner (null first, then by address), so "any owner" searches
// are scans of one name's entries and the order stays well defined; long lists keep an index of
// their owner groups, so one owner's entries are found without walking the others. A small table
// keeps its entries in one sorted block in the same order instead, until it grows past it.
//
// A table may be chained to another, which then receives every insert and removal as well.
// No lock of its own: tables reachable from the database are used under its write lock.
class SymbolsTable {
public:
    using SymbolRef = antlr_improved::RefCount<LSymbol>;

    struct Key {
        String name;
        const Object* owner = nullptr;
        std::uint32_t number = 0;
    };

    struct Entry {
        const Object* owner = nullptr;
        std::uint32_t number = 0;
        SymbolRef symbol; // empty while a merge fills a new slot
    };

private:
    using EntryList = std::list<Entry>;
    using OwnerIndex = SymbolsTableOwnerIndex<EntryList::iterator>;
    using OwnerGroup = OwnerIndex::Group;
    // One name's entries in table order. Names that gather many owners ("<init>", "toString" in
    // the global table) get an index of their owner groups, so that a search for one owner does
    // not walk the entries of all the others; short lists are walked.
    struct NameEntries {
        EntryList list;
        std::unique_ptr<OwnerIndex> owners;
    };
    using NameMap = HashedNameMap<NameEntries>;
    // An entry of a small table, with its name: such a table is one sorted block of these instead
    // of a name node and a list node per entry (most class and scope tables hold a few entries).
    struct FlatEntry : Entry {
        FlatEntry(const Entry& entry, const String& name) : Entry(entry), key(name) {}
        NameMap::Key key;
    };
    using FlatEntries = std::vector<FlatEntry>;

public:
    // A position in table order. Past the small block it stays valid while other entries are
    // inserted or removed; in a small table it is an index into the block, which removeLast keeps
    // right and any other change of the table moves. So a walk changes its table through
    // removeLast alone, and a slot from slotFor is written before the table changes again.
    class Iterator {
    public:
        Iterator() = default;
        bool operator==(const Iterator& other) const;
        const String& name() const { return flat_ != nullptr ? (*flat_)[index_].key : node_->first; }
        const Entry& entry() const { return flat_ != nullptr ? (*flat_)[index_] : *entry_; }

    private:
        friend class SymbolsTable;
        Iterator(NameMap* map, NameMap::iterator node, EntryList::iterator entry)
            : map_(map), node_(node), entry_(entry) {}
        Iterator(FlatEntries* flat, std::size_t index) : flat_(flat), index_(index) {}
        bool atEnd() const {
            return flat_ != nullptr ? index_ >= flat_->size() : map_ == nullptr || node_ == map_->end();
        }
        void advance();

        NameMap* map_ = nullptr;
        NameMap::iterator node_;
        EntryList::iterator entry_;
        // A small table's position: the index in its block (removeLast steps it back).
        FlatEntries* flat_ = nullptr;
        std::size_t index_ = 0;
        // The entry the last nextSymbol answered, for removeLast.
        bool hasPrevious_ = false;
        NameMap::iterator previousNode_;
        EntryList::iterator previousEntry_;
    };

    struct Range {
        Iterator first;
        Iterator last; // one past the end
        bool empty() const { return first == last; }
    };

    static constexpr const char* kDuplicate =
        "Error: symbol is not added to SymbolsTable because of duplication";

    SymbolsTable() = default;
    SymbolsTable(const SymbolsTable&) = delete;
    SymbolsTable& operator=(const SymbolsTable&) = delete;
    ~SymbolsTable();

    // The database's table in which every symbol of every scope is found by name.
    static SymbolsTable& global();
    // Stands for "no owner" in keys of symbols without one.
    static const Object* ownerSentinel();
    // The symbol's name, its owner (or the sentinel) and number 1.
    static Key makeKey(const LSymbol& symbol);

    // Room in the name index of a large table for the names a bulk of inserts will add: an index
    // that grows inside an insert holds the database lock while it allocates and first touches its
    // slots (some 10 to 60 ms for the global table on a busy machine).
    using NameRoom = HashedNameMap<NameEntries>::Room;
    // The slots the index needs for `names` more names, or 0 when it has them. Under the lock.
    std::size_t nameSlotsWanted(std::size_t names) const {
        return entries_ ? entries_->slotsWanted(names) : 0;
    }
    // Needs no lock.
    static NameRoom makeNameRoom(std::size_t slots) { return NameMap::makeRoom(slots); }
    // Under the lock; `room` then holds what the index gave up, to be dropped after the lock.
    void adoptNameRoom(NameRoom& room) {
        if (entries_)
            entries_->adoptRoom(room);
    }

    int count() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Room for `entries` in all, when they fit the small block: a reader that knows how many
    // members come saves the block's growth steps and the slack of the last one.
    void reserve(std::size_t entries);
    SymbolsTable* chained() const { return chained_; }
    // Not owned.
    void setChained(SymbolsTable* table) { chained_ = table; }

    // Removes this table's symbols from the chained table, then every entry.
    void clear();
    // Mode 0 keeps the symbol's owner in the key and refuses only the very same object; mode 1 stores
    // under a null owner and mode 2 under the sentinel, refusing a symbol that `matches` an entry of
    // the name (any owner, or owner-less entries). Inserted symbols go down the chain with mode 0.
    bool insert(SymbolRef symbol, int mode);
    // Mode 0; throws kDuplicate (as const char*) when nothing was inserted.
    void add(SymbolRef symbol);
    // The slot a scope's re-declaration takes over: the first entry of (name, owner) that `matches`
    // and is not yet current, or a new empty slot numbered after the others.
    static SymbolRef* slotFor(const CodeUnit* owner, const String& name, SymbolsTable& table,
                              const CommonInfo* symbolToMatch);
    // Writes the slot's symbol into the matching slot of every table along table's chain.
    static void propagateToChain(SymbolsTable& table, SymbolRef* slot);
    // Inserts, into this table and each chained one, every entry of `source` whose key is absent.
    void insertAll(const SymbolsTable& source);
    // insertAll into `result`; with flag bit 1 only static members.
    void copyMembers(SymbolsTable& result, int flags) const;
    // Erases every entry of the symbol's key range that holds that very object; answers how many.
    int remove(const SymbolRef& symbol);
    bool removeSymbol(const SymbolRef& symbol);
    void removeByName(const String& name);
    // Erases the entry that the last nextSymbol on `position` answered.
    void removeLast(Iterator& position);

    SymbolRef find(const Key& key) const;
    // The name as the table holds it, sharing its text, or `name` itself when the table does not
    // hold it. Copy it at once: the table's changes may move it.
    const String& heldName(const String& name) const;
    // Points the symbol's name at the text the global table holds for it, if any: the symbols of
    // one name then share one text instead of a copy each.
    static void shareHeldName(LSymbol& symbol);
    // Every symbol of the name stored under exactly that owner, in table order.
    std::vector<SymbolRef> findAllOfOwner(const String& name, const Object* owner) const;
    // The first symbol of the name in table order, whatever its owner; empty slots are passed over.
    SymbolRef firstOfName(const String& name) const;
    SymbolRef findNameOrPredecessor(const String& name) const;
    SymbolRef findFirstWithPrefix(const String& prefix) const;
    Range equalRange(const String& name);
    // From the first name not before `prefix` up to the first not before the prefix with its last
    // character increased; empty for an empty prefix.
    Range findPrefixRange(const String& prefix);
    // The entry named by the longest leading dotted part of `name` (java.util for
    // java.util.Map.Entry when only the package is known). Takes the database write lock.
    SymbolRef findByDottedName(const String& name) const;
    // The entry declared last in the source (go-to-definition).
    SymbolRef lastDeclared() const;
    // Writes the symbols in table order into the array's existing elements.
    void copyToArray(ArrayBase& array) const;

    Iterator begin();
    Iterator end();
    static SymbolRef nextSymbol(Iterator& position);
    bool hasNext(const Iterator& position) const;
    // Every symbol in table order (empty slots included as empty references).
    std::vector<SymbolRef> symbols() const;
    // The symbol that comes first in its source (by the start of its extent, else its position);
    // empty when no entry has a position (class files).
    SymbolRef firstDeclared() const;
    // Every entry's key name and symbol, in table order.
    std::vector<std::pair<String, SymbolRef>> entriesByName() const;

private:
    struct Found {
        Entry* entry = nullptr;
        bool inserted = false;
    };
    // Where one owner's entries sit in a name's list: the null-owner run at the front ends at
    // `nullEnd`; the owner's own run is [ownFirst, ownEnd), empty at the place a new entry of the
    // owner goes. For a null owner the own run is the null-owner run.
    struct Runs {
        EntryList::iterator nullEnd;
        EntryList::iterator ownFirst;
        EntryList::iterator ownEnd;
        // With an owner index: where the owner's group is or would go.
        std::optional<OwnerIndex::Position> group;
    };

    static Runs locate(NameEntries& entries, const Object* owner);
    // `group`: where locate found the entry's owner group, when nothing changed the list since.
    static EntryList::iterator insertInto(NameEntries& entries, EntryList::iterator at, Entry entry,
                                          const std::optional<OwnerIndex::Position>& group = std::nullopt);
    static void eraseFrom(NameEntries& entries, EntryList::iterator entry);

    Found findOrInsert(const String& name, const Object* owner, const SymbolRef& toStore,
                       const LSymbol* toMatch, bool useMatches, bool skipCurrent);
    Found findOrInsertFlat(const String& name, const Object* owner, const SymbolRef& toStore,
                           const LSymbol* toMatch, bool useMatches, bool skipCurrent);
    // The name's entries in the block, [first, last); empty at the place they would go.
    std::pair<std::size_t, std::size_t> flatRange(const String& name) const;
    // The first entry whose name is not before `name`.
    std::size_t flatLowerBound(const String& name) const;
    std::size_t flatLowerBound(const NameMap::NameView& name) const;
    FlatEntry* flatInsert(std::size_t at, FlatEntry&& entry);
    // Moves a small table that has grown into the name map (once: it never goes back).
    void growIntoMap();
    // Every entry with its name in table order.
    template <class Visit>
    void forEachEntry(Visit visit) const;
    Iterator iteratorAt(NameMap::iterator node);
    void eraseEntry(NameMap::iterator node, EntryList::iterator entry);
    bool hasKey(const String& name, const Entry& entry) const;
    void insertEntry(const String& name, const Entry& entry);

    // The name map of a table that has grown past the block (entries_ is set).
    NameMap& entries() const { return *entries_; }

    int count_ = 0;
    // Null while the table is small: its entries are then in flat_, sorted in table order.
    std::unique_ptr<NameMap> entries_;
    FlatEntries flat_;
    SymbolsTable* chained_ = nullptr;
};

// Leading 16-bit units the two texts share. Null throws the String dereference failure.
int commonPrefixLength(const String& a, const String& b);
// Index of the last '.' at or before `index`, or -1.
int lastDotAtOrBefore(const String& text, int index);
// The order of sorted display lists: case-insensitive, shorter first on a common prefix, and on a
// difference in case only, the lower-case name first. Below 0 means a comes first.
int compareSymbolNames(const char16_t* a, int lengthA, const char16_t* b, int lengthB);

} // namespace talvor
