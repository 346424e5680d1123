#include "symbols/SymbolsTable.h"

#include "platform/SingleLock.h"
#include "symbols/CommonInfo.h"
#include "symbols/JavaModifiers.h"
#include "symbols/LSymbol.h"
#include "symbols/SymbolsLockState.h"

#include <cctype>
#include <functional>
#include <optional>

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

// Whether an entry of `entryOwner` falls in the key range of `keyOwner`.
bool ownerMatches(const Object* entryOwner, const Object* keyOwner) {
    return entryOwner == keyOwner || entryOwner == nullptr || keyOwner == nullptr;
}

const Object* ownerOf(const LSymbol& symbol) {
    return symbol.owner != nullptr ? static_cast<const Object*>(symbol.owner) : SymbolsTable::ownerSentinel();
}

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
    if (entry_ == node_->second.end()) {
        ++node_;
        if (node_ != map_->end())
            entry_ = node_->second.begin();
    }
}

SymbolsTable::Iterator SymbolsTable::iteratorAt(NameMap::iterator node) {
    if (node == entries_.end())
        return Iterator(&entries_, node, EntryList::iterator());
    return Iterator(&entries_, node, node->second.begin());
}

SymbolsTable::Iterator SymbolsTable::begin() {
    return iteratorAt(entries_.begin());
}

SymbolsTable::Iterator SymbolsTable::end() {
    return iteratorAt(entries_.end());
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
    for (const auto& [name, list] : entries_) {
        for (const Entry& entry : list)
            all.push_back(entry.symbol);
    }
    return all;
}

std::vector<std::pair<String, SymbolsTable::SymbolRef>> SymbolsTable::entriesByName() const {
    std::vector<std::pair<String, SymbolRef>> all;
    all.reserve(static_cast<std::size_t>(count_));
    for (const auto& [name, list] : entries_) {
        for (const Entry& entry : list)
            all.emplace_back(name, entry.symbol);
    }
    return all;
}

// ---- statics ----

SymbolsTable& SymbolsTable::global() {
    static SymbolsTable table;
    return table;
}

const Object* SymbolsTable::ownerSentinel() {
    static const antlr_improved::RefCount<Object> sentinel(new Object());
    return sentinel.get();
}

SymbolsTable::Key SymbolsTable::makeKey(const LSymbol& symbol) {
    return Key{symbol.name, ownerOf(symbol), 1};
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
    entries_.clear();
    count_ = 0;
}

SymbolsTable::Found SymbolsTable::findOrInsert(const String& name, const Object* owner, const SymbolRef& toStore,
                                               const LSymbol* toMatch, bool useMatches, bool skipCurrent) {
    auto node = entries_.find(name);
    if (node == entries_.end())
        node = entries_.emplace(name, EntryList()).first;
    EntryList& list = node->second;

    std::uint32_t number = 1;
    auto insertAt = list.end();
    bool insertAtFound = false;
    std::optional<EntryList::iterator> found;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (!insertAtFound && ownerBefore(owner, it->owner)) {
            insertAt = it;
            insertAtFound = true;
        }
        if (!ownerMatches(it->owner, owner))
            continue;
        if (it->owner == owner && toMatch != nullptr)
            it->number = number++;
        else if (it->owner == owner)
            ++number;
        if (found)
            continue;
        if (toMatch == nullptr) {
            found = it;
            continue;
        }
        const LSymbol* candidate = it->symbol.get();
        if (candidate == toMatch ||
            (candidate != nullptr && useMatches && (!skipCurrent || candidate->mergeState != LSymbol::Current) &&
             candidate->matches(*toMatch)))
            found = it;
    }
    if (found)
        return Found{node, *found, false};
    auto inserted = list.insert(insertAt, Entry{owner, number, toStore});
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
    auto node = entries_.find(name);
    if (node == entries_.end())
        return false;
    for (const Entry& entry : node->second) {
        if (entry.owner == nullptr || owner == nullptr || (entry.owner == owner && entry.number == number))
            return true;
    }
    return false;
}

void SymbolsTable::insertEntry(const String& name, const Entry& entry) {
    EntryList& list = entries_[name];
    auto at = list.begin();
    while (at != list.end() &&
           (ownerBefore(at->owner, entry.owner) || (at->owner == entry.owner && at->number < entry.number)))
        ++at;
    list.insert(at, entry);
    ++count_;
}

void SymbolsTable::insertAll(const SymbolsTable& source) {
    for (SymbolsTable* table = this; table != nullptr; table = table->chained_) {
        for (const auto& [name, list] : source.entries_) {
            for (const Entry& entry : list) {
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
    for (const auto& [name, list] : entries_) {
        for (const Entry& entry : list) {
            if (entry.symbol && entry.symbol->getModifiers().test(JavaModifiers::Static))
                statics.insertEntry(name, entry);
        }
    }
    result.insertAll(statics);
}

void SymbolsTable::eraseEntry(NameMap::iterator node, EntryList::iterator entry) {
    node->second.erase(entry);
    --count_;
    if (node->second.empty())
        entries_.erase(node);
}

int SymbolsTable::remove(const SymbolRef& symbol) {
    if (!symbol)
        return 0;
    const Object* owner = ownerOf(*symbol);
    auto node = entries_.find(symbol->name);
    if (node == entries_.end())
        return 0;
    int removed = 0;
    EntryList& list = node->second;
    for (auto it = list.begin(); it != list.end();) {
        if (ownerMatches(it->owner, owner) && it->symbol.get() == symbol.get()) {
            it = list.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    count_ -= removed;
    if (list.empty())
        entries_.erase(node);
    if (removed > 0 && chained_ != nullptr)
        chained_->remove(symbol);
    return removed;
}

bool SymbolsTable::removeSymbol(const SymbolRef& symbol) {
    return remove(symbol) > 0;
}

void SymbolsTable::removeByName(const String& name) {
    auto node = entries_.find(name);
    if (node == entries_.end())
        return;
    count_ -= static_cast<int>(node->second.size());
    entries_.erase(node);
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
    auto node = entries_.find(name);
    return node == entries_.end() ? SymbolRef() : node->second.front().symbol;
}

SymbolsTable::SymbolRef SymbolsTable::find(const Key& key) const {
    auto node = entries_.find(key.name);
    if (node == entries_.end())
        return SymbolRef();
    if (key.owner == nullptr)
        return node->second.front().symbol;
    for (const Entry& entry : node->second) {
        if (entry.owner == nullptr || (entry.owner == key.owner && entry.number == key.number))
            return entry.symbol;
    }
    return SymbolRef();
}

SymbolsTable::SymbolRef SymbolsTable::findNameOrPredecessor(const String& name) const {
    auto node = entries_.lower_bound(name);
    if (node != entries_.end() && node->first == name)
        return node->second.front().symbol;
    if (node == entries_.begin())
        return SymbolRef();
    --node;
    return node->second.back().symbol;
}

SymbolsTable::SymbolRef SymbolsTable::findFirstWithPrefix(const String& prefix) const {
    auto node = entries_.lower_bound(prefix);
    if (node != entries_.end() && node->first.startsWith(prefix))
        return node->second.front().symbol;
    return SymbolRef();
}

SymbolsTable::Range SymbolsTable::equalRange(const String& name) {
    auto node = entries_.find(name);
    if (node == entries_.end())
        return Range{end(), end()};
    return Range{iteratorAt(node), iteratorAt(std::next(node))};
}

SymbolsTable::Range SymbolsTable::findPrefixRange(const String& prefix) {
    std::u16string upper = prefix.value();
    if (upper.empty())
        return Range{end(), end()};
    auto first = entries_.lower_bound(prefix);
    while (!upper.empty() && upper.back() == u'\xFFFF')
        upper.pop_back();
    auto last = entries_.end();
    if (!upper.empty()) {
        ++upper.back();
        last = entries_.lower_bound(String(upper));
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
    for (const auto& [name, list] : entries_) {
        for (const Entry& entry : list) {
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
    for (const auto& [name, list] : entries_) {
        for (const Entry& entry : list) {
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
