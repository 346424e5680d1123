/*
 * Keeps symbols sorted by name, then owner, then number, and finds, adds, copies and removes them
 * in that order. A table starts as one sorted block and becomes a map of per-name lists when more
 * is to be added to 64 entries; methods branch on entries_ to serve both forms. Within a name,
 * entries stored under a null owner come first and match every owner, and the entries of each
 * other owner form one unbroken run. insert() and the removals pass their changes on to chained_.
 * Locking is left to the callers, except in findByDottedName.
 */
#include "symbols/SymbolsTable.h"

#include "platform/SingleLock.h"
#include "symbols/CommonInfo.h"
#include "symbols/JavaModifiers.h"
#include "symbols/LSymbol.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolsLockState.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <tuple>

namespace talvor {

namespace {

// Owners order null first, then by address.
bool ownerBefore(const Object* a, const Object* b) {
    if (a == b)
        return false;
    if (a == nullptr)
        return true;
    if (b == nullptr)
        return false;
    return std::less<const Object*>()(a, b);
}

// A symbol without an owner is keyed under the sentinel, not under null: a null owner in an entry
// means that it matches every owner, which a plain ownerless symbol must not do.
const Object* ownerOf(const LSymbol& symbol) {
    return symbol.owner != nullptr ? static_cast<const Object*>(symbol.owner) : SymbolsTable::ownerSentinel();
}

// A name's list gets its owner index once it is longer than this; shorter lists are walked.
constexpr std::size_t kIndexedLength = 8;

// A table keeps its entries in one block up to this many.
constexpr std::size_t kFlatMost = 64;

// Where one owner's entries sit among a name's: the null-owner run at the front ends at `nullEnd`;
// the owner's own run is [ownFirst, ownEnd), empty at the place a new entry of the owner goes. For
// a null owner the own run is the null-owner run.
template <class It>
struct OwnerRuns {
    It nullEnd;
    It ownFirst;
    It ownEnd;
};

// The runs found by walking the name's entries [first, last).
template <class It>
OwnerRuns<It> walkOwnerRuns(It first, It last, const Object* owner) {
    // With owners null, A, A, C in that order, asking for A gives nullEnd 1 and the run [1, 3).
    // Asking for B, which lies between A and C, gives the empty run [3, 3), where B's first entry
    // belongs. This works only while the entries of one owner stay adjacent.
    It it = first;
    while (it != last && it->owner == nullptr)
        ++it;
    if (owner == nullptr)
        return OwnerRuns<It>{it, first, it};
    const It nullEnd = it;
    while (it != last && ownerBefore(it->owner, owner))
        ++it;
    const It ownFirst = it;
    while (it != last && it->owner == owner)
        ++it;
    return OwnerRuns<It>{nullEnd, ownFirst, it};
}

// The entry of the name's entries [first, last) that a findOrInsert is after: `toMatch` itself or,
// with `useMatches`, one that matches it (passing over current ones with `skipCurrent`); any entry
// without `toMatch`. A null owner searches every entry of the name; another owner its own run and
// the entries stored under a null owner, which match every owner. Renumbers the owner's own entries
// 1, 2, 3... as they stand when a symbol is matched, and sets `number` to the one a new entry takes.
template <class It>
std::optional<It> searchOwnerRuns(It first, It last, const OwnerRuns<It>& runs, const Object* owner,
                                  const LSymbol* toMatch, bool useMatches, bool skipCurrent,
                                  std::uint32_t& number) {
    // After the loop, number is the run's length plus one. A run left as 1, 3 by a removal becomes
    // 1, 2 and a new entry takes 3; without the renumbering two entries would carry 3. With no
    // symbol to match nothing is renumbered, but then an entry is added only to an empty run, as
    // number 1.
    number = 1;
    for (It it = runs.ownFirst; it != runs.ownEnd; ++it) {
        if (toMatch != nullptr)
            it->number = number;
        ++number;
    }
    const auto isSearched = [&](const SymbolsTable::Entry& entry) {
        if (toMatch == nullptr)
            return true;
        const LSymbol* candidate = entry.symbol.get();
        // The symbol itself counts as found whatever the two flags say; they only govern whether a
        // different symbol may match.
        return candidate == toMatch ||
               (candidate != nullptr && useMatches &&
                (!skipCurrent || candidate->mergeState != LSymbol::Current) && candidate->matches(*toMatch));
    };
    if (owner == nullptr) {
        for (It it = first; it != last; ++it) {
            if (isSearched(*it))
                return it;
        }
        return std::nullopt;
    }
    for (It it = first; it != runs.nullEnd; ++it) {
        if (isSearched(*it))
            return it;
    }
    for (It it = runs.ownFirst; it != runs.ownEnd; ++it) {
        if (isSearched(*it))
            return it;
    }
    return std::nullopt;
}

char16_t lowerCase(char16_t unit) {
    return unit < 0x80 ? static_cast<char16_t>(std::tolower(unit)) : unit;
}

} // namespace

// ---- iteration ----

bool SymbolsTable::Iterator::operator==(const Iterator& other) const {
    // The end is tested first. Stepping past the last entry of a map leaves entry_ at the end of
    // the last list, while iteratorAt makes an end position with an empty entry_, so the two must
    // not be compared.
    const bool end = atEnd();
    if (end || other.atEnd())
        return end == other.atEnd();
    if (flat_ != nullptr || other.flat_ != nullptr)
        return flat_ == other.flat_ && index_ == other.index_;
    return node_ == other.node_ && entry_ == other.entry_;
}

// Must not be called at the end. The place just left is remembered for removeLast: the map form
// keeps its node and entry, while the block form needs only the index less one.
void SymbolsTable::Iterator::advance() {
    hasPrevious_ = true;
    if (flat_ != nullptr) {
        ++index_;
        return;
    }
    previousNode_ = node_;
    previousEntry_ = entry_;
    ++entry_;
    // The next name's first entry can be taken unchecked because no name is kept with an empty
    // list.
    if (entry_ == node_->second.list.end()) {
        ++node_;
        if (node_ != map_->end())
            entry_ = node_->second.list.begin();
    }
}

SymbolsTable::Iterator SymbolsTable::iteratorAt(NameMap::iterator node) {
    if (node == entries().end())
        return Iterator(&entries(), node, EntryList::iterator());
    return Iterator(&entries(), node, node->second.list.begin());
}

SymbolsTable::Iterator SymbolsTable::begin() {
    if (!entries_)
        return Iterator(&flat_, 0);
    return iteratorAt(entries().begin());
}

SymbolsTable::Iterator SymbolsTable::end() {
    if (!entries_)
        return Iterator(&flat_, flat_.size());
    return iteratorAt(entries().end());
}

// Steps past the entry before returning, so the caller may erase it with removeLast and go on. The
// answer is empty for a slot that holds no symbol.
SymbolsTable::SymbolRef SymbolsTable::nextSymbol(Iterator& position) {
    SymbolRef symbol = position.entry().symbol;
    position.advance();
    return symbol;
}

bool SymbolsTable::hasNext(const Iterator& position) const {
    return !position.atEnd();
}

// Visits in table order. The visitor must not add to or remove from this table, as both loops hold
// iterators into it.
template <class Visit>
void SymbolsTable::forEachEntry(Visit visit) const {
    if (!entries_) {
        for (const FlatEntry& entry : flat_)
            visit(static_cast<const String&>(entry.key), static_cast<const Entry&>(entry));
        return;
    }
    for (const auto& [name, entries] : entries()) {
        for (const Entry& entry : entries.list)
            visit(static_cast<const String&>(name), entry);
    }
}

std::vector<SymbolsTable::SymbolRef> SymbolsTable::symbols() const {
    std::vector<SymbolRef> all;
    all.reserve(static_cast<std::size_t>(count_));
    forEachEntry([&](const String&, const Entry& entry) { all.push_back(entry.symbol); });
    return all;
}

SymbolsTable::SymbolRef SymbolsTable::firstDeclared() const {
    SymbolRef first;
    // Positions compare by line, then column: (3, 9) comes before (4, 1). The start of the extent
    // is preferred to the symbol's own line. Symbols whose line is 0 or less are passed over, and
    // of two at one position the first in table order wins.
    std::pair<int, int> firstAt{0, 0};
    forEachEntry([&](const String&, const Entry& entry) {
        if (!entry.symbol)
            return;
        const Extent* extent = entry.symbol->getExtent();
        const std::pair<int, int> at =
            extent != nullptr && extent->startLine > 0
                ? std::pair<int, int>{extent->startLine, extent->startColumn}
                : std::pair<int, int>{entry.symbol->getLine(), entry.symbol->getColumn()};
        if (at.first > 0 && (!first || at < firstAt)) {
            first = entry.symbol;
            firstAt = at;
        }
    });
    return first;
}

std::vector<std::pair<String, SymbolsTable::SymbolRef>> SymbolsTable::entriesByName() const {
    std::vector<std::pair<String, SymbolRef>> all;
    all.reserve(static_cast<std::size_t>(count_));
    forEachEntry([&](const String& name, const Entry& entry) { all.emplace_back(name, entry.symbol); });
    return all;
}

// ---- statics ----

SymbolsTable& SymbolsTable::global() {
    // Never destroyed: it holds every symbol, and the end of the process frees them all at once.
    static SymbolsTable* const table = new SymbolsTable();
    return *table;
}

// The static reference keeps the object alive, so its address stays unique while entries and keys
// compare owners by address.
const Object* SymbolsTable::ownerSentinel() {
    static const antlr_improved::RefCount<Object> sentinel(new Object());
    return sentinel.get();
}

SymbolsTable::Key SymbolsTable::makeKey(const LSymbol& symbol) {
    return Key{symbol.name, ownerOf(symbol), 1};
}

// Clearing also removes this table's symbols from the chained table, which must therefore outlive
// this one.
SymbolsTable::~SymbolsTable() {
    clear();
}

// ---- changing ----

void SymbolsTable::clear() {
    if (chained_ != nullptr && !chained_->empty()) {
        for (const SymbolRef& symbol : symbols()) {
            if (symbol)
                chained_->remove(symbol);
        }
    }
    entries_.reset();
    // Swapping with a fresh block gives the memory back, which clearing the vector would not do.
    // With entries_ gone the table is in block form again.
    FlatEntries().swap(flat_);
    count_ = 0;
}

// ---- small tables ----

void SymbolsTable::reserve(std::size_t entries) {
    if (!entries_ && entries <= kFlatMost && entries > flat_.capacity())
        flat_.reserve(entries);
}

std::size_t SymbolsTable::flatLowerBound(const NameMap::NameView& name) const {
    const auto at = std::lower_bound(flat_.begin(), flat_.end(), name,
                                     [](const FlatEntry& entry, const NameMap::NameView& sought) {
                                         return NameMap::KeyLess()(entry.key, sought);
                                     });
    return static_cast<std::size_t>(at - flat_.begin());
}

std::size_t SymbolsTable::flatLowerBound(const String& name) const {
    return flatLowerBound(NameMap::NameView(name));
}

// The half-open range of the name's entries, empty at the place where the name would go: with keys
// a, b, b, d, asking for b gives [1, 3) and asking for c gives [3, 3).
std::pair<std::size_t, std::size_t> SymbolsTable::flatRange(const String& name) const {
    const NameMap::NameView sought(name);
    const std::size_t first = flatLowerBound(sought);
    // Past the lower bound, an entry not after the name has that name.
    std::size_t last = first;
    while (last < flat_.size() && !NameMap::KeyLess()(sought, flat_[last].key))
        ++last;
    return {first, last};
}

// A full block of 8 asks for 8 + 4 + 1 = 13 places; the 1 is what lets an empty block grow. Growth
// moves the entries, so addresses taken earlier are void after the call, and the returned one
// lasts until the block next changes.
SymbolsTable::FlatEntry* SymbolsTable::flatInsert(std::size_t at, FlatEntry&& entry) {
    // Growing by half keeps less slack in the many small tables than doubling would.
    if (flat_.size() == flat_.capacity())
        flat_.reserve(flat_.size() + flat_.size() / 2 + 1);
    return &*flat_.insert(flat_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
}

void SymbolsTable::growIntoMap() {
    // Built aside and put in place only when complete, so an exception on the way leaves the block
    // form intact. Addresses of block entries are void once the swap is done.
    auto map = std::make_unique<NameMap>();
    // Entries come in table order, so each goes at the end of its name's list.
    for (const FlatEntry& entry : flat_) {
        NameEntries& entries = (*map)[entry.key];
        insertInto(entries, entries.list.end(), static_cast<const Entry&>(entry));
    }
    entries_ = std::move(map);
    FlatEntries().swap(flat_);
}

SymbolsTable::Found SymbolsTable::findOrInsertFlat(const String& name, const Object* owner,
                                                   const SymbolRef& toStore, const LSymbol* toMatch,
                                                   bool useMatches, bool skipCurrent) {
    const auto [first, last] = flatRange(name);
    std::size_t at = first;
    std::uint32_t number = 1;
    if (first != last) {
        FlatEntry* const base = flat_.data();
        const OwnerRuns<FlatEntry*> runs = walkOwnerRuns(base + first, base + last, owner);
        const std::optional<FlatEntry*> found =
            searchOwnerRuns(base + first, base + last, runs, owner, toMatch, useMatches, skipCurrent, number);
        if (found)
            return Found{*found, false};
        // A new entry joins the end of its owner's run. Its place is kept as an index because
        // flatInsert may move the block and void base.
        at = static_cast<std::size_t>(runs.ownEnd - base);
    }
    FlatEntry* const inserted = flatInsert(at, FlatEntry(Entry{owner, number, toStore}, name));
    return Found{inserted, true};
}

// ---- owner runs ----

SymbolsTable::Runs SymbolsTable::locate(NameEntries& entries, const Object* owner) {
    // Uses the owner index where the list has one and walks the list otherwise. runs.group stays
    // unset for a null owner and for a walked list, and insertInto then looks for the group
    // itself.
    EntryList& list = entries.list;
    Runs runs{list.begin(), list.end(), list.end(), std::nullopt};
    if (entries.owners) {
        OwnerIndex& index = *entries.owners;
        const OwnerIndex::Item* first = index.firstItem();
        if (first != nullptr && first->owner == nullptr)
            runs.nullEnd = std::next(first->group.last);
        if (owner == nullptr) {
            runs.ownFirst = list.begin();
            runs.ownEnd = runs.nullEnd;
            return runs;
        }
        // One search: the owner's group, or the next one, where its entries would start.
        bool found = false;
        const OwnerIndex::Position position = index.lowerBound(owner, found);
        const OwnerIndex::Item* group = index.at(position);
        if (found) {
            runs.ownFirst = group->group.first;
            runs.ownEnd = std::next(group->group.last);
        } else {
            // For an absent owner B between A and C this is C's first entry, the same empty run
            // that the walk would give.
            runs.ownFirst = runs.ownEnd = group == nullptr ? list.end() : group->group.first;
        }
        runs.group = position;
        return runs;
    }
    const OwnerRuns<EntryList::iterator> walked = walkOwnerRuns(list.begin(), list.end(), owner);
    runs.nullEnd = walked.nullEnd;
    runs.ownFirst = walked.ownFirst;
    runs.ownEnd = walked.ownEnd;
    return runs;
}

// When near is given, it must come from locate() on this list for the entry's owner, with no
// change in between. The caller picks a place that keeps the owner's run unbroken, and also
// adjusts count_.
SymbolsTable::EntryList::iterator SymbolsTable::insertInto(NameEntries& entries, EntryList::iterator at,
                                                           Entry entry,
                                                           const std::optional<OwnerIndex::Position>& near) {
    const auto inserted = entries.list.insert(at, std::move(entry));
    if (entries.owners) {
        OwnerIndex& index = *entries.owners;
        OwnerIndex::Item* group = nullptr;
        bool added = false;
        if (near) {
            // locate's position: the owner's group, or the place its new group takes.
            group = index.at(*near);
            if (group == nullptr || group->owner != inserted->owner) {
                group = index.insertAt(*near, inserted->owner, OwnerGroup{inserted, inserted});
                added = true;
            }
        } else {
            group = index.tryEmplace(inserted->owner, OwnerGroup{inserted, inserted}, added);
        }
        // Only a change at an end of the run matters: in a run x, y, a new entry before x becomes
        // the first, one after y becomes the last, and one between them leaves the group as it is.
        if (!added) {
            // Inserted entries join their owner's run at either end or inside it.
            if (std::next(inserted) == group->group.first)
                group->group.first = inserted;
            else if (std::prev(inserted) == group->group.last)
                group->group.last = inserted;
        }
    } else if (entries.list.size() > kIndexedLength) {
        // The ninth entry builds the index for the whole list. A group opens at its owner's first
        // entry, and its end moves along with each later one, which works because the list is
        // already sorted by owner.
        auto index = std::make_unique<OwnerIndex>();
        for (auto it = entries.list.begin(); it != entries.list.end(); ++it) {
            bool added = false;
            OwnerIndex::Item* group = index->tryEmplace(it->owner, OwnerGroup{it, it}, added);
            if (!added)
                group->group.last = it;
        }
        entries.owners = std::move(index);
    }
    return inserted;
}

// The index is put right before the entry goes, since the group is found through the entry's owner
// and its new end through the entry's neighbour. Dropping an emptied name and adjusting count_ are
// left to the caller.
void SymbolsTable::eraseFrom(NameEntries& entries, EntryList::iterator entry) {
    if (entries.owners) {
        OwnerIndex::Item* group = entries.owners->find(entry->owner);
        if (group->group.first == group->group.last)
            entries.owners->erase(entry->owner);
        else if (group->group.first == entry)
            group->group.first = std::next(entry);
        else if (group->group.last == entry)
            group->group.last = std::prev(entry);
    }
    entries.list.erase(entry);
}

// ---- changing ----

SymbolsTable::Found SymbolsTable::findOrInsert(const String& name, const Object* owner,
                                               const SymbolRef& toStore, const LSymbol* toMatch,
                                               bool useMatches, bool skipCurrent) {
    // The test comes before the search, so a block of 64 becomes a map even when the entry is then
    // found. Removals do not lead back to a block; clear() does.
    if (!entries_ && flat_.size() >= kFlatMost)
        growIntoMap();
    if (!entries_)
        return findOrInsertFlat(name, owner, toStore, toMatch, useMatches, skipCurrent);
    auto [node, isNew] = entries().try_emplace(name);
    if (isNew) {
        // A new name: its node is made only with its first entry, so no name is ever left empty.
        const auto inserted = insertInto(node->second, node->second.list.end(), Entry{owner, 1, toStore});
        return Found{&*inserted, true};
    }
    NameEntries& entries = node->second;
    const Runs runs = locate(entries, owner);
    std::uint32_t number = 1;
    const std::optional<EntryList::iterator> found =
        searchOwnerRuns(entries.list.begin(), entries.list.end(),
                        OwnerRuns<EntryList::iterator>{runs.nullEnd, runs.ownFirst, runs.ownEnd}, owner,
                        toMatch, useMatches, skipCurrent, number);
    if (found)
        return Found{&**found, false};
    const auto inserted = insertInto(entries, runs.ownEnd, Entry{owner, number, toStore}, runs.group);
    return Found{&*inserted, true};
}

bool SymbolsTable::insert(SymbolRef symbol, int mode) {
    // Mode 1 stores under a null owner, to be found under every owner, and mode 2 under the
    // sentinel, as if ownerless. In mode 0 only the same object counts as a duplicate, so two
    // overloads of one owner are both kept, as numbers 1 and 2. The chained table is given the
    // symbol in mode 0 whatever the mode here.
    const Object* owner = mode == 1 ? nullptr : mode == 2 ? ownerSentinel() : ownerOf(*symbol);
    const Found found = findOrInsert(symbol->name, owner, symbol, symbol.get(), mode != 0, false);
    if (!found.inserted)
        return false;
    ++count_;
    if (chained_ != nullptr)
        chained_->insert(symbol, 0);
    return true;
}

void SymbolsTable::add(SymbolRef symbol) {
    // Taken before the pointer is moved away; after the insertion the table's entry keeps the
    // object alive for the name sharing below.
    LSymbol& added = *symbol;
    if (!insert(std::move(symbol), 0))
        throw kDuplicate;
    if (this == &global())
        shareHeldName(added);
}

SymbolsTable::SymbolRef* SymbolsTable::slotFor(const CodeUnit* owner, const String& name, SymbolsTable& table,
                                               const CommonInfo* symbolToMatch) {
    // A matching entry that is already current is passed over unless it holds the same symbol.
    // When nothing fits, an empty slot is added and counted, and the caller fills it. In block
    // form the returned address lasts only until the table next changes.
    const Object* keyOwner = owner != nullptr ? static_cast<const Object*>(owner) : ownerSentinel();
    const Found found = table.findOrInsert(name, keyOwner, SymbolRef(), symbolToMatch, true, true);
    if (found.inserted)
        ++table.count_;
    return &found.entry->symbol;
}

void SymbolsTable::propagateToChain(SymbolsTable& table, SymbolRef* slot) {
    LSymbol* symbol = slot->get();
    if (symbol == nullptr)
        return;
    // slotFor works on one table only, so the whole chain is walked here. A match in a chained
    // table has its symbol replaced; otherwise a new slot receives it.
    for (SymbolsTable* next = table.chained_; next != nullptr; next = next->chained_) {
        SymbolRef* chainedSlot = slotFor(symbol->owner, symbol->name, *next, symbol->asCommonInfo());
        *chainedSlot = *slot;
    }
}

namespace {

// Variables, methods and types of one name are apart: a field named as a method hides none of its
// overloads, nor a local variable a method or a type.
unsigned memberFamily(const SymbolsTable::SymbolRef& symbol) {
    if (!symbol)
        return 0;
    const unsigned kind = symbol->getKind();
    return (kind & symbolkind::kVariable) != 0   ? symbolkind::kVariable
           : (kind & symbolkind::kMethod) != 0   ? symbolkind::kMethod
           : (kind & symbolkind::kTypeBits) != 0 ? symbolkind::kType
                                                 : 0;
}

bool oneFamily(const SymbolsTable::SymbolRef& held, const SymbolsTable::SymbolRef& incoming) {
    // Family 0, an empty slot or a symbol of another kind, agrees with every family.
    const unsigned a = memberFamily(held);
    const unsigned b = memberFamily(incoming);
    return a == 0 || b == 0 || a == b;
}

// Whether one name's entries hold `entry`, given its owner's runs there: an entry of its owner and
// number, or of a null owner on either side, of its family.
template <class It>
bool holdsIn(It first, It last, const OwnerRuns<It>& runs, const SymbolsTable::Entry& entry) {
    // An incoming method of owner A with number 1 is held when A's run has a method numbered 1,
    // but not when the only number 1 there is a field. For an incoming null owner the whole range
    // is compared, by family alone.
    const It nullEnd = entry.owner == nullptr ? last : runs.nullEnd;
    for (It it = first; it != nullEnd; ++it)
        if (oneFamily(it->symbol, entry.symbol))
            return true;
    if (entry.owner == nullptr)
        return false;
    for (It it = runs.ownFirst; it != runs.ownEnd; ++it)
        if (it->number == entry.number && oneFamily(it->symbol, entry.symbol))
            return true;
    return false;
}

} // namespace

bool SymbolsTable::hasKey(const String& name, const Entry& entry) const {
    if (!entries_) {
        const auto [first, last] = flatRange(name);
        const FlatEntry* const base = flat_.data();
        return first != last && holdsIn(base + first, base + last,
                                        walkOwnerRuns(base + first, base + last, entry.owner), entry);
    }
    auto node = entries().find(name);
    if (node == entries().end() || node->second.list.empty())
        return false;
    // locate only reads the list.
    auto& named = const_cast<NameEntries&>(node->second);
    const Runs runs = locate(named, entry.owner);
    return holdsIn(named.list.begin(), named.list.end(),
                   OwnerRuns<EntryList::iterator>{runs.nullEnd, runs.ownFirst, runs.ownEnd}, entry);
}

// Adds without looking for a duplicate and without touching the chain; insertAll sees to both. The
// entry keeps its number: in a run 1, 2, 4 a 3 goes before the 4, and a 2 goes before the 2
// already there.
void SymbolsTable::insertEntry(const String& name, const Entry& entry) {
    if (!entries_ && flat_.size() >= kFlatMost)
        growIntoMap();
    if (!entries_) {
        const auto [first, last] = flatRange(name);
        FlatEntry* const base = flat_.data();
        const OwnerRuns<FlatEntry*> runs = walkOwnerRuns(base + first, base + last, entry.owner);
        FlatEntry* at = runs.ownFirst;
        while (at != runs.ownEnd && at->number < entry.number)
            ++at;
        flatInsert(static_cast<std::size_t>(at - base), FlatEntry(entry, name));
        ++count_;
        return;
    }
    NameEntries& named = entries()[name];
    const Runs runs = locate(named, entry.owner);
    auto at = runs.ownFirst;
    while (at != runs.ownEnd && at->number < entry.number)
        ++at;
    insertInto(named, at, entry);
    ++count_;
}

void SymbolsTable::insertAll(const SymbolsTable& source) {
    // An entry already held is never inserted, so a table that is the source stays as it is.
    for (SymbolsTable* table = this; table != nullptr; table = table->chained_) {
        source.forEachEntry([&](const String& name, const Entry& entry) {
            if (!table->hasKey(name, entry))
                table->insertEntry(name, entry);
        });
    }
}

void SymbolsTable::copyMembers(SymbolsTable& result, int flags) const {
    if ((flags & 1) == 0) {
        result.insertAll(*this);
        return;
    }
    // The chosen entries keep their owners and numbers, so a static overload numbered 2 is still
    // compared with number 2 of the same owner in the result.
    SymbolsTable statics;
    forEachEntry([&](const String& name, const Entry& entry) {
        if (entry.symbol && entry.symbol->getModifiers().test(JavaModifiers::Static))
            statics.insertEntry(name, entry);
    });
    result.insertAll(statics);
}

// A name whose list becomes empty must go with its last entry: iteration and find() read the first
// entry of a list unchecked.
void SymbolsTable::eraseEntry(NameMap::iterator node, EntryList::iterator entry) {
    eraseFrom(node->second, entry);
    --count_;
    if (node->second.list.empty())
        entries().erase(node);
}

// Answers how many entries were erased. Only entries under the symbol's present name, and under
// its present owner or a null one, are looked at, so neither name nor owner may change while a
// table holds the symbol, or it is not found here.
int SymbolsTable::remove(const SymbolRef& symbol) {
    if (!symbol)
        return 0;
    // The argument may be the slot of an entry erased below.
    const SymbolRef held = symbol;
    const Object* owner = ownerOf(*held);
    if (!entries_) {
        const auto [first, last] = flatRange(held->name);
        // The key range: the entries stored under a null owner, then the owner's own run.
        const auto kept = std::remove_if(
            flat_.begin() + static_cast<std::ptrdiff_t>(first),
            flat_.begin() + static_cast<std::ptrdiff_t>(last), [&](const FlatEntry& entry) {
                // Compared by identity, so overloads with the same name and owner stay. The order
                // is kept; a gap in the numbers lasts until findOrInsert next matches a symbol in
                // that run.
                return (entry.owner == nullptr || entry.owner == owner) && entry.symbol.get() == held.get();
            });
        const auto removed = static_cast<int>(flat_.begin() + static_cast<std::ptrdiff_t>(last) - kept);
        flat_.erase(kept, flat_.begin() + static_cast<std::ptrdiff_t>(last));
        count_ -= removed;
        if (removed > 0 && chained_ != nullptr)
            chained_->remove(held);
        return removed;
    }
    auto node = entries().find(held->name);
    if (node == entries().end())
        return 0;
    int removed = 0;
    NameEntries& entries = node->second;
    // The entries in the key range: those stored under a null owner, then the owner's own run.
    const auto eraseHolding = [&](EntryList::iterator first, EntryList::iterator last) {
        for (auto it = first; it != last;) {
            const auto next = std::next(it);
            if (it->symbol.get() == held.get()) {
                eraseFrom(entries, it);
                ++removed;
            }
            it = next;
        }
    };
    // Located once, before any erasing, as list iterators survive the erasing of other entries.
    // ownerOf never gives null, so the two runs do not overlap and the second pass meets no erased
    // entry.
    const Runs runs = locate(entries, owner);
    eraseHolding(entries.list.begin(), runs.nullEnd);
    eraseHolding(runs.ownFirst, runs.ownEnd);
    count_ -= removed;
    if (entries.list.empty())
        this->entries().erase(node);
    if (removed > 0 && chained_ != nullptr)
        chained_->remove(held);
    return removed;
}

bool SymbolsTable::removeSymbol(const SymbolRef& symbol) {
    return remove(symbol) > 0;
}

// Takes out every entry of the name, whatever its owner, and then does the same in the chained
// table, so entries that reached that table by another way go too.
void SymbolsTable::removeByName(const String& name) {
    if (!entries_) {
        const auto [first, last] = flatRange(name);
        if (first == last)
            return;
        count_ -= static_cast<int>(last - first);
        flat_.erase(flat_.begin() + static_cast<std::ptrdiff_t>(first),
                    flat_.begin() + static_cast<std::ptrdiff_t>(last));
        if (chained_ != nullptr)
            chained_->removeByName(name);
        return;
    }
    auto node = entries().find(name);
    if (node == entries().end())
        return;
    count_ -= static_cast<int>(node->second.list.size());
    entries().erase(node);
    if (chained_ != nullptr)
        chained_->removeByName(name);
}

// Erases the entry that the position last stepped over, once per step; before the first step, or
// on a second call without a new one, nothing happens.
void SymbolsTable::removeLast(Iterator& position) {
    if (!position.hasPrevious_)
        return;
    position.hasPrevious_ = false;
    if (position.flat_ != nullptr) {
        // The entries after the erased one move back by one, the position's with them.
        const std::size_t erased = --position.index_;
        const SymbolRef symbol = flat_[erased].symbol;
        flat_.erase(flat_.begin() + static_cast<std::ptrdiff_t>(erased));
        --count_;
        if (chained_ != nullptr && symbol)
            chained_->remove(symbol);
        return;
    }
    const SymbolRef symbol = position.previousEntry_->symbol;
    // The position already stands on a later entry, or at the end, which erasing from the list or
    // the map leaves valid.
    eraseEntry(position.previousNode_, position.previousEntry_);
    if (chained_ != nullptr && symbol)
        chained_->remove(symbol);
}

// ---- searching ----

SymbolsTable::SymbolRef SymbolsTable::firstOfName(const String& name) const {
    if (!entries_) {
        const auto [first, last] = flatRange(name);
        for (std::size_t i = first; i < last; ++i) {
            if (flat_[i].symbol)
                return flat_[i].symbol;
        }
        return {};
    }
    auto node = entries().find(name);
    if (node == entries().end())
        return {};
    for (const Entry& entry : node->second.list) {
        if (entry.symbol)
            return entry.symbol;
    }
    return {};
}

// Unlike find(), this leaves out entries stored under a null owner unless null is what was asked
// for. Ownerless symbols are found by passing ownerSentinel().
std::vector<SymbolsTable::SymbolRef> SymbolsTable::findAllOfOwner(const String& name,
                                                                  const Object* owner) const {
    std::vector<SymbolRef> found;
    if (!entries_) {
        const auto [first, last] = flatRange(name);
        const FlatEntry* const base = flat_.data();
        const OwnerRuns<const FlatEntry*> runs = walkOwnerRuns(base + first, base + last, owner);
        for (const FlatEntry* it = runs.ownFirst; it != runs.ownEnd; ++it) {
            if (it->owner == owner && it->symbol)
                found.push_back(it->symbol);
        }
        return found;
    }
    auto node = entries().find(name);
    if (node == entries().end())
        return found;
    // locate only reads the list.
    const Runs runs = locate(const_cast<NameEntries&>(node->second), owner);
    for (auto it = runs.ownFirst; it != runs.ownEnd; ++it) {
        if (it->owner == owner && it->symbol)
            found.push_back(it->symbol);
    }
    return found;
}

// Gives the table's own key with the same text, or the argument itself when the name is absent,
// which a caller can tell by the address. The reference lives only as long as that string does.
const String& SymbolsTable::heldName(const String& name) const {
    if (!entries_) {
        const std::size_t at = flatLowerBound(name);
        if (at < flat_.size() && !NameMap::KeyLess()(NameMap::NameView(name), flat_[at].key))
            return flat_[at].key;
        return name;
    }
    const auto node = entries().find(name);
    return node == entries().end() ? name : node->first;
}

void SymbolsTable::shareHeldName(LSymbol& symbol) {
    const SymbolsTable& table = global();
    if (symbol.name.isNull() || table.empty())
        return;
    const String& held = table.heldName(symbol.name);
    // Lets the symbol use the text the table already holds, so that equal names share one copy.
    // Equal addresses mean that the name was not found.
    if (&held != &symbol.name && !held.sharesText(symbol.name))
        symbol.name = held;
}

// A key with a null owner takes the name's first entry and its number is ignored;
// findJavaLangPackage asks this way with number 0. Otherwise the number picks one entry of the
// owner's run. An empty answer may also come from a slot without a symbol.
SymbolsTable::SymbolRef SymbolsTable::find(const Key& key) const {
    if (!entries_) {
        const auto [first, last] = flatRange(key.name);
        if (first == last)
            return SymbolRef();
        const FlatEntry* const base = flat_.data();
        // Entries stored under a null owner sit first and match every key.
        if (key.owner == nullptr || base[first].owner == nullptr)
            return base[first].symbol;
        const OwnerRuns<const FlatEntry*> runs = walkOwnerRuns(base + first, base + last, key.owner);
        for (const FlatEntry* it = runs.ownFirst; it != runs.ownEnd; ++it) {
            if (it->number == key.number)
                return it->symbol;
        }
        return SymbolRef();
    }
    auto node = entries().find(key.name);
    if (node == entries().end())
        return SymbolRef();
    const EntryList& list = node->second.list;
    // Entries stored under a null owner sit first and match every key.
    if (key.owner == nullptr || list.front().owner == nullptr)
        return list.front().symbol;
    // locate only reads the list.
    const Runs runs = locate(const_cast<NameEntries&>(node->second), key.owner);
    for (auto it = runs.ownFirst; it != runs.ownEnd; ++it) {
        if (it->number == key.number)
            return it->symbol;
    }
    return SymbolRef();
}

// With the names a and c, asking for b gives the last entry of a, and asking for a name before a
// gives nothing. The caller has to compare names to tell a hit from a predecessor.
SymbolsTable::SymbolRef SymbolsTable::findNameOrPredecessor(const String& name) const {
    if (!entries_) {
        const std::size_t at = flatLowerBound(name);
        // The first entry of the name, or the last of the name before it.
        if (at < flat_.size() && static_cast<const String&>(flat_[at].key) == name)
            return flat_[at].symbol;
        return at == 0 ? SymbolRef() : flat_[at - 1].symbol;
    }
    auto node = entries().lower_bound(name);
    if (node != entries().end() && node->first == name)
        return node->second.list.front().symbol;
    if (node == entries().begin())
        return SymbolRef();
    --node;
    return node->second.list.back().symbol;
}

// Names that begin with the prefix start at its lower bound, so if the first name there lacks the
// prefix, none has it.
SymbolsTable::SymbolRef SymbolsTable::findFirstWithPrefix(const String& prefix) const {
    if (!entries_) {
        const std::size_t at = flatLowerBound(prefix);
        if (at < flat_.size() && flat_[at].key.startsWith(prefix))
            return flat_[at].symbol;
        return SymbolRef();
    }
    auto node = entries().lower_bound(prefix);
    if (node != entries().end() && node->first.startsWith(prefix))
        return node->second.list.front().symbol;
    return SymbolRef();
}

SymbolsTable::Range SymbolsTable::equalRange(const String& name) {
    if (!entries_) {
        const auto [first, last] = flatRange(name);
        if (first == last)
            return Range{end(), end()};
        return Range{Iterator(&flat_, first), Iterator(&flat_, last)};
    }
    auto node = entries().find(name);
    if (node == entries().end())
        return Range{end(), end()};
    return Range{iteratorAt(node), iteratorAt(std::next(node))};
}

SymbolsTable::Range SymbolsTable::findPrefixRange(const String& prefix) {
    std::u16string upper = prefix.value();
    if (upper.empty())
        return Range{end(), end()};
    // The upper bound is the prefix with its last unit raised by one: for get, the range runs from
    // get up to, but without, geu. A trailing 0xFFFF cannot be raised and is dropped first; if
    // nothing remains, the range runs to the end of the table.
    while (!upper.empty() && upper.back() == u'\xFFFF')
        upper.pop_back();
    if (!entries_) {
        const std::size_t first = flatLowerBound(prefix);
        std::size_t last = flat_.size();
        if (!upper.empty()) {
            ++upper.back();
            last = flatLowerBound(String(upper));
        }
        return Range{Iterator(&flat_, first), Iterator(&flat_, last)};
    }
    auto first = entries().lower_bound(prefix);
    auto last = entries().end();
    if (!upper.empty()) {
        ++upper.back();
        last = entries().lower_bound(String(upper));
    }
    return Range{iteratorAt(first), iteratorAt(last)};
}

// Tries the whole name and then ever shorter leading parts: for java.util.Map.Entry these are
// java.util.Map, java.util and java. A dot at index 0 ends the search, as nothing stands before
// it. resolveQualifiedTypeName compares the length of the found name with its own to learn which
// parts are left. The write lock is re-entrant, so a caller may already hold it.
SymbolsTable::SymbolRef SymbolsTable::findByDottedName(const String& name) const {
    platform::SingleLock lock(SymbolsLockState::global().writeMutex, true);
    if (!lock.isLocked())
        return SymbolRef();
    if (SymbolRef exact = firstOfName(name))
        return exact;
    for (int dot = lastDotAtOrBefore(name, name.length() - 1); dot > 0;
         dot = lastDotAtOrBefore(name, dot - 1)) {
        if (SymbolRef leading = firstOfName(name.substring(0, dot)))
            return leading;
    }
    return SymbolRef();
}

SymbolsTable::SymbolRef SymbolsTable::lastDeclared() const {
    SymbolRef best;
    bool first = true;
    forEachEntry([&](const String&, const Entry& entry) {
        if (first) {
            best = entry.symbol;
            first = false;
        } else if (best && entry.symbol && declaredBefore(*best, *entry.symbol)) {
            best = entry.symbol;
        }
    });
    return best;
}

// Fills the room the array has and does not grow it: entries beyond its size are left out, and
// surplus elements keep their content. Slots without a symbol take up an element too.
void SymbolsTable::copyToArray(ArrayBase& array) const {
    const int size = array.size();
    int index = 0;
    forEachEntry([&](const String&, const Entry& entry) {
        if (index < size)
            *array.elementAddress(index++) = antlr_improved::RefCount<Object>(entry.symbol);
    });
}

// ---- text helpers ----

int commonPrefixLength(const String& a, const String& b) {
    const std::u16string& left = a.value();
    const std::u16string& right = b.value();
    const std::size_t limit = std::min(left.size(), right.size());
    std::size_t i = 0;
    while (i < limit && left[i] == right[i])
        ++i;
    return static_cast<int>(i);
}

int lastDotAtOrBefore(const String& text, int index) {
    const std::u16string& units = text.value();
    // An index past the end is brought back to the last unit. A negative one, as findByDottedName
    // passes for an empty name, skips the loop and gives -1.
    if (index >= static_cast<int>(units.size()))
        index = static_cast<int>(units.size()) - 1;
    for (int i = index; i >= 0; --i) {
        if (units[static_cast<std::size_t>(i)] == u'.')
            return i;
    }
    return -1;
}

// Answers 2 or -2 when the names differ by more than ASCII case, 1 or -1 when only case differs,
// and 0 when they are equal. For list against List the first difference is 108 - 76 = 32, which
// gives -1, so lower case comes first; Map against mapper gives -2, as the shorter name precedes.
int compareSymbolNames(const char16_t* a, int lengthA, const char16_t* b, int lengthB) {
    const int common = std::min(lengthA, lengthB);
    int firstDifference = 0;
    for (int i = 0; i < common; ++i) {
        if (firstDifference == 0 && a[i] != b[i])
            firstDifference = static_cast<int>(a[i]) - static_cast<int>(b[i]);
        const char16_t lowerA = lowerCase(a[i]);
        const char16_t lowerB = lowerCase(b[i]);
        if (lowerA != lowerB)
            return lowerA < lowerB ? -2 : 2;
    }
    if (lengthA != lengthB)
        return lengthA < lengthB ? -2 : 2;
    if (firstDifference == 0)
        return 0;
    return firstDifference > 0 ? -1 : 1;
}

} // namespace talvor
