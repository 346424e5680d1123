#include "symbols/SymbolsTable.h"

#include "platform/SingleLock.h"
#include "symbols/CommonInfo.h"
#include "symbols/JavaModifiers.h"
#include "symbols/LSymbol.h"
#include "symbols/SymbolsLockState.h"

#include <cctype>
#include <functional>
#include <optional>
#include <tuple>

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

const Object* ownerOf(const LSymbol& symbol) {
    return symbol.owner != nullptr ? static_cast<const Object*>(symbol.owner) : SymbolsTable::ownerSentinel();
}

// A name's list gets its owner index once it is longer than this; shorter lists are walked.
constexpr std::size_t kIndexedLength = 8;

char16_t lowerCase(char16_t unit) {
    return unit < 0x80 ? static_cast<char16_t>(std::tolower(unit)) : unit;
}

} // namespace

// ---- iteration ----

bool SymbolsTable::Iterator::operator==(const Iterator& other) const {
    const bool end = atEnd();
    if (end || other.atEnd())
        return end == other.atEnd();
    return node_ == other.node_ && entry_ == other.entry_;
}

void SymbolsTable::Iterator::advance() {
    hasPrevious_ = true;
    previousNode_ = node_;
    previousEntry_ = entry_;
    ++entry_;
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
    return iteratorAt(entries().begin());
}

SymbolsTable::Iterator SymbolsTable::end() {
    return iteratorAt(entries().end());
}

SymbolsTable::SymbolRef SymbolsTable::nextSymbol(Iterator& position) {
    SymbolRef symbol = position.entry_->symbol;
    position.advance();
    return symbol;
}

bool SymbolsTable::hasNext(const Iterator& position) const {
    return !position.atEnd();
}

std::vector<SymbolsTable::SymbolRef> SymbolsTable::symbols() const {
    std::vector<SymbolRef> all;
    all.reserve(static_cast<std::size_t>(count_));
    for (const auto& [name, entries] : entries()) {
        for (const Entry& entry : entries.list)
            all.push_back(entry.symbol);
    }
    return all;
}

std::vector<std::pair<String, SymbolsTable::SymbolRef>> SymbolsTable::entriesByName() const {
    std::vector<std::pair<String, SymbolRef>> all;
    all.reserve(static_cast<std::size_t>(count_));
    for (const auto& [name, entries] : entries()) {
        for (const Entry& entry : entries.list)
            all.emplace_back(name, entry.symbol);
    }
    return all;
}

// ---- statics ----

SymbolsTable& SymbolsTable::global() {
    // Never destroyed: it holds every symbol, and the end of the process frees them all at once.
    static SymbolsTable* const table = new SymbolsTable();
    return *table;
}

const Object* SymbolsTable::ownerSentinel() {
    static const antlr_improved::RefCount<Object> sentinel(new Object());
    return sentinel.get();
}

SymbolsTable::Key SymbolsTable::makeKey(const LSymbol& symbol) {
    return Key{symbol.name, ownerOf(symbol), 1};
}

SymbolsTable::NameMap& SymbolsTable::entries() const {
    if (entries_)
        return *entries_;
    // Never written (every insert goes through entriesForInsert) nor destroyed: tables of static
    // owners may read it while the process ends.
    static NameMap* const empty = new NameMap();
    return *empty;
}

SymbolsTable::NameMap& SymbolsTable::entriesForInsert() {
    if (!entries_)
        entries_ = std::make_unique<NameMap>();
    return *entries_;
}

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
    if (entries_)
        entries_->clear();
    count_ = 0;
}

// ---- owner runs ----

SymbolsTable::Runs SymbolsTable::locate(NameEntries& entries, const Object* owner) {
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
            runs.ownFirst = runs.ownEnd = group == nullptr ? list.end() : group->group.first;
        }
        runs.group = position;
        return runs;
    }
    auto it = list.begin();
    while (it != list.end() && it->owner == nullptr)
        ++it;
    runs.nullEnd = it;
    if (owner == nullptr) {
        runs.ownFirst = list.begin();
        runs.ownEnd = runs.nullEnd;
        return runs;
    }
    while (it != list.end() && ownerBefore(it->owner, owner))
        ++it;
    runs.ownFirst = it;
    while (it != list.end() && it->owner == owner)
        ++it;
    runs.ownEnd = it;
    return runs;
}

SymbolsTable::EntryList::iterator SymbolsTable::insertInto(NameEntries& entries, EntryList::iterator at,
                                                           const Entry& entry,
                                                           const std::optional<OwnerIndex::Position>& near) {
    const auto inserted = entries.list.insert(at, entry);
    if (entries.owners) {
        OwnerIndex& index = *entries.owners;
        OwnerIndex::Item* group = nullptr;
        bool added = false;
        if (near) {
            // locate's position: the owner's group, or the place its new group takes.
            group = index.at(*near);
            if (group == nullptr || group->owner != entry.owner) {
                group = index.insertAt(*near, entry.owner, OwnerGroup{inserted, inserted});
                added = true;
            }
        } else {
            group = index.tryEmplace(entry.owner, OwnerGroup{inserted, inserted}, added);
        }
        if (!added) {
            // Inserted entries join their owner's run at either end or inside it.
            if (std::next(inserted) == group->group.first)
                group->group.first = inserted;
            else if (std::prev(inserted) == group->group.last)
                group->group.last = inserted;
        }
    } else if (entries.list.size() > kIndexedLength) {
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
    auto node = entries().find(name);
    if (node == entries().end()) {
        // A new name: its node is made only with its first entry, so no name is ever left empty.
        node = entriesForInsert().try_emplace(name).first;
        const auto inserted = insertInto(node->second, node->second.list.end(), Entry{owner, 1, toStore});
        return Found{node, inserted, true};
    }
    NameEntries& entries = node->second;
    const Runs runs = locate(entries, owner);

    // The owner's own entries are renumbered 1, 2, 3... as they stand when a symbol is matched.
    std::uint32_t number = 1;
    for (auto it = runs.ownFirst; it != runs.ownEnd; ++it) {
        if (toMatch != nullptr)
            it->number = number;
        ++number;
    }

    const auto isSearched = [&](const Entry& entry) {
        if (toMatch == nullptr)
            return true;
        const LSymbol* candidate = entry.symbol.get();
        return candidate == toMatch ||
               (candidate != nullptr && useMatches &&
                (!skipCurrent || candidate->mergeState != LSymbol::Current) && candidate->matches(*toMatch));
    };
    // A null owner searches every entry of the name; another owner its own run and the entries stored
    // under a null owner, which match every owner.
    std::optional<EntryList::iterator> found;
    if (owner == nullptr) {
        for (auto it = entries.list.begin(); !found && it != entries.list.end(); ++it) {
            if (isSearched(*it))
                found = it;
        }
    } else {
        for (auto it = entries.list.begin(); !found && it != runs.nullEnd; ++it) {
            if (isSearched(*it))
                found = it;
        }
        for (auto it = runs.ownFirst; !found && it != runs.ownEnd; ++it) {
            if (isSearched(*it))
                found = it;
        }
    }
    if (found)
        return Found{node, *found, false};
    const auto inserted = insertInto(entries, runs.ownEnd, Entry{owner, number, toStore}, runs.group);
    return Found{node, inserted, true};
}

bool SymbolsTable::insert(SymbolRef symbol, int mode) {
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
    if (!insert(std::move(symbol), 0))
        throw kDuplicate;
}

SymbolsTable::SymbolRef* SymbolsTable::slotFor(const CodeUnit* owner, const String& name, SymbolsTable& table,
                                               const CommonInfo* symbolToMatch) {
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
    for (SymbolsTable* next = table.chained_; next != nullptr; next = next->chained_) {
        SymbolRef* chainedSlot =
            slotFor(symbol->owner, symbol->name, *next, dynamic_cast<const CommonInfo*>(symbol));
        *chainedSlot = *slot;
    }
}

bool SymbolsTable::hasKey(const String& name, const Object* owner, std::uint32_t number) const {
    auto node = entries().find(name);
    if (node == entries().end() || node->second.list.empty())
        return false;
    if (owner == nullptr || node->second.list.front().owner == nullptr)
        return true;
    // locate only reads the list.
    const Runs runs = locate(const_cast<NameEntries&>(node->second), owner);
    for (auto it = runs.ownFirst; it != runs.ownEnd; ++it) {
        if (it->number == number)
            return true;
    }
    return false;
}

void SymbolsTable::insertEntry(const String& name, const Entry& entry) {
    NameEntries& entries = entriesForInsert()[name];
    const Runs runs = locate(entries, entry.owner);
    auto at = runs.ownFirst;
    while (at != runs.ownEnd && at->number < entry.number)
        ++at;
    insertInto(entries, at, entry);
    ++count_;
}

void SymbolsTable::insertAll(const SymbolsTable& source) {
    for (SymbolsTable* table = this; table != nullptr; table = table->chained_) {
        for (const auto& [name, entries] : source.entries()) {
            for (const Entry& entry : entries.list) {
                if (!table->hasKey(name, entry.owner, entry.number))
                    table->insertEntry(name, entry);
            }
        }
    }
}

void SymbolsTable::copyMembers(SymbolsTable& result, int flags) const {
    if ((flags & 1) == 0) {
        result.insertAll(*this);
        return;
    }
    SymbolsTable statics;
    for (const auto& [name, entries] : entries()) {
        for (const Entry& entry : entries.list) {
            if (entry.symbol && entry.symbol->getModifiers().test(JavaModifiers::Static))
                statics.insertEntry(name, entry);
        }
    }
    result.insertAll(statics);
}

void SymbolsTable::eraseEntry(NameMap::iterator node, EntryList::iterator entry) {
    eraseFrom(node->second, entry);
    --count_;
    if (node->second.list.empty())
        entries().erase(node);
}

int SymbolsTable::remove(const SymbolRef& symbol) {
    if (!symbol)
        return 0;
    // The argument may be the slot of an entry erased below.
    const SymbolRef held = symbol;
    const Object* owner = ownerOf(*held);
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

void SymbolsTable::removeByName(const String& name) {
    auto node = entries().find(name);
    if (node == entries().end())
        return;
    count_ -= static_cast<int>(node->second.list.size());
    entries().erase(node);
    if (chained_ != nullptr)
        chained_->removeByName(name);
}

void SymbolsTable::removeLast(Iterator& position) {
    if (!position.hasPrevious_)
        return;
    const SymbolRef symbol = position.previousEntry_->symbol;
    position.hasPrevious_ = false;
    eraseEntry(position.previousNode_, position.previousEntry_);
    if (chained_ != nullptr && symbol)
        chained_->remove(symbol);
}

// ---- searching ----

SymbolsTable::SymbolRef SymbolsTable::firstOfName(const String& name) const {
    auto node = entries().find(name);
    if (node == entries().end())
        return {};
    for (const Entry& entry : node->second.list) {
        if (entry.symbol)
            return entry.symbol;
    }
    return {};
}

std::vector<SymbolsTable::SymbolRef> SymbolsTable::findAllOfOwner(const String& name,
                                                                  const Object* owner) const {
    std::vector<SymbolRef> found;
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

SymbolsTable::SymbolRef SymbolsTable::find(const Key& key) const {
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

SymbolsTable::SymbolRef SymbolsTable::findNameOrPredecessor(const String& name) const {
    auto node = entries().lower_bound(name);
    if (node != entries().end() && node->first == name)
        return node->second.list.front().symbol;
    if (node == entries().begin())
        return SymbolRef();
    --node;
    return node->second.list.back().symbol;
}

SymbolsTable::SymbolRef SymbolsTable::findFirstWithPrefix(const String& prefix) const {
    auto node = entries().lower_bound(prefix);
    if (node != entries().end() && node->first.startsWith(prefix))
        return node->second.list.front().symbol;
    return SymbolRef();
}

SymbolsTable::Range SymbolsTable::equalRange(const String& name) {
    auto node = entries().find(name);
    if (node == entries().end())
        return Range{end(), end()};
    return Range{iteratorAt(node), iteratorAt(std::next(node))};
}

SymbolsTable::Range SymbolsTable::findPrefixRange(const String& prefix) {
    std::u16string upper = prefix.value();
    if (upper.empty())
        return Range{end(), end()};
    auto first = entries().lower_bound(prefix);
    while (!upper.empty() && upper.back() == u'\xFFFF')
        upper.pop_back();
    auto last = entries().end();
    if (!upper.empty()) {
        ++upper.back();
        last = entries().lower_bound(String(upper));
    }
    return Range{iteratorAt(first), iteratorAt(last)};
}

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
    for (const auto& [name, entries] : entries()) {
        for (const Entry& entry : entries.list) {
            if (first) {
                best = entry.symbol;
                first = false;
            } else if (best && entry.symbol && declaredBefore(*best, *entry.symbol)) {
                best = entry.symbol;
            }
        }
    }
    return best;
}

void SymbolsTable::copyToArray(ArrayBase& array) const {
    const int size = array.size();
    int index = 0;
    for (const auto& [name, entries] : entries()) {
        for (const Entry& entry : entries.list) {
            if (index >= size)
                return;
            *array.elementAddress(index++) = antlr_improved::RefCount<Object>(entry.symbol);
        }
    }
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
    if (index >= static_cast<int>(units.size()))
        index = static_cast<int>(units.size()) - 1;
    for (int i = index; i >= 0; --i) {
        if (units[static_cast<std::size_t>(i)] == u'.')
            return i;
    }
    return -1;
}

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
