/*
 * Keeps a qualified name as one reference-counted block that holds the text and the end of every
 * part, so copies share it and a part is just a view into the text. The descriptor and source
 * readers look their text up in the thread's recent names, then in a mutex-guarded table, and only
 * when both miss is the text cut and a block built. Changing a name builds a new block and leaves
 * the other sharers with the old one. Views of the text or of a part are valid only while some
 * name still holds their block.
 */
#include "symbols/QualifiedName.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <unordered_set>

namespace talvor {

namespace {

// For "a$b/Map$Entry", Slashes gives "a$b" and "Map$Entry", while SlashesThenDollars gives "a$b",
// "Map" and "Entry".
enum class Cut { Dots, Slashes, SlashesThenDollars };

// Where the parts of `text` end: at every separator of `cut` and at the end of the text.
void cutEnds(std::u16string_view text, Cut cut, std::vector<std::uint32_t>& ends) {
    // Callers pass a reused buffer, so ends of an earlier text must go first.
    ends.clear();
    if (cut == Cut::Dots) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == u'.')
                ends.push_back(static_cast<std::uint32_t>(i));
        }
    } else {
        std::size_t lastSlash = std::u16string_view::npos;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == u'/') {
                ends.push_back(static_cast<std::uint32_t>(i));
                lastSlash = i;
            }
        }
        if (cut == Cut::SlashesThenDollars) {
            // Starting behind the last slash leaves a '$' in a package part alone and keeps the
            // ends in ascending order, which reading the parts relies on.
            for (std::size_t i = lastSlash == std::u16string_view::npos ? 0 : lastSlash + 1; i < text.size();
                 ++i) {
                if (text[i] == u'$')
                    ends.push_back(static_cast<std::uint32_t>(i));
            }
        }
    }
    // The last end is added even for an empty text, which therefore has one empty part, not none.
    ends.push_back(static_cast<std::uint32_t>(text.size()));
}

// Names by the text each keeps, which determines their parts: descriptors' class names by their
// internal text (a whole JDK names a few tens of thousands of classes in hundreds of thousands of
// places), source type names by their parts joined by '.' (a source tree names the same few types in
// most declarations). The table's own reference makes every name that shares the parts copy them
// before a change; names only the table holds are swept out as it grows.
class SharedNames {
public:
    // The caller's make runs under the mutex and must return a name whose text equals `text`, or
    // later lookups would not find it.
    template <class Make>
    QualifiedName find(std::u16string_view text, Make make) {
        std::lock_guard<std::mutex> holder(mutex_);
        auto found = names_.find(text);
        if (found != names_.end())
            return *found;
        // This copy is taken before the sweep: it raises the new name's count to 2, so the sweep
        // cannot drop it.
        QualifiedName held = *names_.insert(make()).first;
        // The first sweep comes at 2048 names. If 1500 survive a sweep, the next comes at 3000, so
        // the cost of sweeping stays in proportion to the growth.
        if (names_.size() >= 2 * swept_)
            sweep();
        return held;
    }

private:
    // With both functors transparent, a lookup by text needs no QualifiedName built first. Both
    // overloads must hash the same text, or a stored name would not be found.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::u16string_view text) const noexcept {
            return std::hash<std::u16string_view>()(text);
        }
        std::size_t operator()(const QualifiedName& name) const noexcept { return (*this)(name.text()); }
    };
    struct Equal {
        using is_transparent = void;
        static std::u16string_view textOf(std::u16string_view text) { return text; }
        static std::u16string_view textOf(const QualifiedName& name) { return name.text(); }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const noexcept {
            return textOf(a) == textOf(b);
        }
    };

    // Runs with the mutex held. A count of 1 is the table's own reference, and no thread can copy
    // the name out of the table meanwhile. Names in a thread's recent slots count as shared and
    // stay.
    void sweep() {
        std::erase_if(names_, [](const QualifiedName& name) { return name.shareCount() == 1; });
        swept_ = std::max<std::size_t>(names_.size(), 1024);
    }

    std::mutex mutex_;
    std::unordered_set<QualifiedName, Hash, Equal> names_;
    std::size_t swept_ = 1024;
};

// The names this thread met last, by hash, in front of a shared table: the class readers of a JDK
// load ask for the same few thousand names on several threads at once, and would otherwise queue on
// the table's mutex.
class RecentNames {
public:
    template <class Make>
    QualifiedName find(SharedNames& table, std::u16string_view text, Make make) {
        // Each hash has one slot, so two names that fall on the same slot push each other out; the
        // text comparison below tells them apart.
        QualifiedName& slot = recent_[std::hash<std::u16string_view>()(text) % kRecentSlots];
        // The count test marks a slot not yet filled. Without it an empty text would match such a
        // slot and get a name with no parts, where split gives one empty part.
        if (slot.shareCount() == 0 || slot.text() != text)
            slot = table.find(text, make);
        return slot;
    }

private:
    static constexpr std::size_t kRecentSlots = 1024;
    std::vector<QualifiedName> recent_ = std::vector<QualifiedName>(kRecentSlots);
};

} // namespace

// Header, ends and text share one allocation. "java/lang" stores the ends 4 and 9 and then 9 text
// units. The 32-bit ends come before the 16-bit text, so neither needs padding.
struct QualifiedName::Block {
    talvor::AtomicRefCount count;
    std::uint32_t partCount = 0;
    std::uint32_t textLength = 0;

    // Behind the header: the end of every part in the text (a separator unit follows each part but
    // the last), then the text's units.
    std::uint32_t* ends() { return reinterpret_cast<std::uint32_t*>(this + 1); }
    const std::uint32_t* ends() const { return reinterpret_cast<const std::uint32_t*>(this + 1); }
    char16_t* text() { return reinterpret_cast<char16_t*>(ends() + partCount); }
    const char16_t* text() const { return reinterpret_cast<const char16_t*>(ends() + partCount); }

    // The block was built by placement new in raw memory, so its destructor is called by hand and
    // the memory returned to the matching operator delete.
    static void destroy(Block* block) noexcept {
        block->~Block();
        ::operator delete(block);
    }
};

std::size_t QualifiedName::PartList::size() const {
    return block_ != nullptr ? block_->partCount : 0;
}

// A part begins one unit behind the previous end, past the separator: in "java/lang" part 1 runs
// from 5 to 9. The index is not checked and must be below size().
std::u16string_view QualifiedName::PartList::operator[](std::size_t index) const {
    const std::uint32_t* ends = block_->ends();
    const std::uint32_t begin = index == 0 ? 0 : ends[index - 1] + 1;
    return std::u16string_view(block_->text() + begin, ends[index] - begin);
}

// Compares the parts and not the separators, so "java/lang" cut at slashes equals "java.lang" cut
// at dots.
bool QualifiedName::PartList::operator==(const PartList& other) const {
    if (size() != other.size())
        return false;
    for (std::size_t i = 0; i < size(); ++i) {
        if ((*this)[i] != other[i])
            return false;
    }
    return true;
}

QualifiedName::Block* QualifiedName::newBlock(std::u16string_view text, const std::uint32_t* ends,
                                              std::uint32_t count) {
    void* memory =
        ::operator new(sizeof(Block) + sizeof(std::uint32_t) * count + sizeof(char16_t) * text.size());
    auto* block = new (memory) Block();
    // Must be set before the copies below, since the block's text() finds its place from
    // partCount.
    block->partCount = count;
    block->textLength = static_cast<std::uint32_t>(text.size());
    std::copy_n(ends, count, block->ends());
    std::copy(text.begin(), text.end(), block->text());
    return block;
}

// Ends are recorded while joining, not searched for afterwards, so a part may contain the
// separator: "a.b" and "c" give "a.b.c" with the ends 3 and 5.
QualifiedName::Block* QualifiedName::newBlock(const std::u16string_view* parts, std::size_t count,
                                              char16_t separator) {
    std::u16string text;
    std::vector<std::uint32_t> ends;
    ends.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            text.push_back(separator);
        text.append(parts[i]);
        ends.push_back(static_cast<std::uint32_t>(text.size()));
    }
    return newBlock(text, ends.data(), static_cast<std::uint32_t>(count));
}

// Defaulted here, behind the definition of Block, because releasing a block needs the complete
// type.
QualifiedName::QualifiedName() noexcept = default;
QualifiedName::QualifiedName(const QualifiedName& other) noexcept = default;
QualifiedName::QualifiedName(QualifiedName&& other) noexcept = default;
QualifiedName& QualifiedName::operator=(const QualifiedName& other) noexcept = default;
QualifiedName& QualifiedName::operator=(QualifiedName&& other) noexcept = default;
QualifiedName::~QualifiedName() = default;

// Gives up only this name's reference; other names that share the block keep their parts.
void QualifiedName::clear() {
    block_.reset();
}

std::int32_t QualifiedName::shareCount() const noexcept {
    return block_.useCount();
}

std::u16string_view QualifiedName::text() const noexcept {
    const Block* block = block_.get();
    return block != nullptr ? std::u16string_view(block->text(), block->textLength) : std::u16string_view();
}

namespace {

// One buffer per thread saves an allocation per name. Its content lasts only until the next use on
// the same thread, so callers copy it into a block at once.
std::vector<std::uint32_t>& endsBuffer() {
    thread_local std::vector<std::uint32_t> ends;
    return ends;
}

} // namespace

QualifiedName QualifiedName::split(std::u16string_view text, bool internal) {
    std::vector<std::uint32_t>& ends = endsBuffer();
    cutEnds(text, internal ? Cut::SlashesThenDollars : Cut::Dots, ends);
    QualifiedName name;
    name.block_.reset(newBlock(text, ends.data(), static_cast<std::uint32_t>(ends.size())));
    return name;
}

QualifiedName::QualifiedName(const String& text, bool internal)
    : QualifiedName(split(text.value(), internal)) {}

// An empty list leaves the name without a block, so it has no parts.
QualifiedName::QualifiedName(const std::vector<std::u16string>& parts) {
    if (parts.empty())
        return;
    std::vector<std::u16string_view> views(parts.begin(), parts.end());
    block_.reset(newBlock(views.data(), views.size(), u'.'));
}

QualifiedName QualifiedName::readDescriptorClassName(const String& descriptor, int& position, int end) {
    return readDescriptorClassName(std::u16string_view(descriptor.value()), position, end);
}

// Leaves `position` on the ';' or at the limit, not past it. In "Ljava/util/Map$Entry;" from
// position 1 it stops at 20 and the parts are java, util, Map and Entry. The start must not lie
// beyond the end of the text, where substr throws.
QualifiedName QualifiedName::readDescriptorClassName(std::u16string_view text, int& position, int end) {
    // Never deleted, so the table outlives static destruction and threads that end late can still
    // use it.
    static SharedNames* const names = new SharedNames();
    thread_local RecentNames recent;
    const int limit = std::min<int>(end, static_cast<int>(text.size()));
    const int start = position;
    while (position < limit && text[position] != u';')
        ++position;
    const std::u16string_view internal = text.substr(start, position - start);
    return recent.find(*names, internal, [internal] { return split(internal, true); });
}

QualifiedName QualifiedName::fromSourceParts(const std::string_view* texts, std::size_t count) {
    if (count == 0)
        return QualifiedName();
    // A table apart from the descriptors' one, because the same text is cut differently:
    // "Map$Entry" is one part here and two there.
    static SharedNames* const names = new SharedNames();
    thread_local RecentNames recent;
    thread_local std::u16string joined;
    // The buffer keeps its capacity from name to name; the block gets its own copy of the text.
    joined.clear();
    bool dotted = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            joined.push_back(u'.');
        const std::string_view part = texts[i];
        // ASCII bytes widen one to one into UTF-16 units; any other part is converted through
        // String.
        if (std::all_of(part.begin(), part.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            joined.append(part.begin(), part.end());
        else
            joined += String(std::string(part)).value();
        dotted = dotted || part.find('.') != std::string_view::npos;
    }
    // A part with a '.' of its own would make the joined text ambiguous: such a name is not shared.
    if (dotted) {
        // Building from the parts keeps "a.b" and "c" as two parts, where cutting the joined
        // "a.b.c" at dots would give three.
        std::vector<std::u16string> parts;
        for (std::size_t i = 0; i < count; ++i)
            parts.push_back(String(std::string(texts[i])).value());
        return QualifiedName(parts);
    }
    const std::u16string_view text = joined;
    return recent.find(*names, text, [text] { return split(text, false); });
}

QualifiedName QualifiedName::fromInternalName(const String& internalName) {
    // A text with ';', which no descriptor name holds, is split alone.
    if (internalName.indexOf(u';') >= 0)
        return QualifiedName(internalName, true);
    // Without a ';' the scan runs to the end, so the whole text is looked up in the table that
    // descriptors use.
    int position = 0;
    return readDescriptorClassName(internalName, position, internalName.length());
}

// Cuts at '/' only, so "Map$Entry" stays one part until splitLastPart is called, and builds a
// block of its own without asking the shared table.
QualifiedName QualifiedName::readInternalName(const String& descriptor, int& position, int end) {
    const std::u16string& text = descriptor.value();
    const int limit = std::min<int>(end, static_cast<int>(text.size()));
    const int start = position;
    while (position < limit && text[position] != u';')
        ++position;
    // When nothing was read, substr is not called, so a start beyond the end gives an empty text
    // instead of an exception.
    const std::u16string_view internal =
        position > start ? std::u16string_view(text).substr(start, position - start) : std::u16string_view();
    std::vector<std::uint32_t>& ends = endsBuffer();
    cutEnds(internal, Cut::Slashes, ends);
    QualifiedName name;
    name.block_.reset(newBlock(internal, ends.data(), static_cast<std::uint32_t>(ends.size())));
    return name;
}

// The name must have a block, as it is dereferenced unchecked. "java/util/Map$Entry" with ends 4,
// 9 and 19 keeps 4 and 9; the last part begins at 10 and its own ends 3 and 9 become 13 and 19.
void QualifiedName::splitLastPart() {
    // The text stays: the last part's '/' and '$' become the ends of new parts.
    const Block& block = *block_.get();
    const std::u16string_view text(block.text(), block.textLength);
    std::vector<std::uint32_t> ends(block.ends(), block.ends() + block.partCount - 1);
    const std::uint32_t lastBegin = ends.empty() ? 0 : ends.back() + 1;
    std::vector<std::uint32_t>& lastEnds = endsBuffer();
    cutEnds(text.substr(lastBegin), Cut::SlashesThenDollars, lastEnds);
    for (std::uint32_t end : lastEnds)
        ends.push_back(lastBegin + end);
    // The new block is complete before reset releases the old one, which `text` still points into.
    block_.reset(newBlock(text, ends.data(), static_cast<std::uint32_t>(ends.size())));
}

// Rebuilds the whole text with '.' between the parts, whatever separated them before: "java/util"
// with "Map" added reads "java.util.Map". The old block is released last, so `part` may point into
// it.
void QualifiedName::append(std::u16string_view part) {
    std::vector<std::u16string_view> all(parts().begin(), parts().end());
    all.push_back(part);
    block_.reset(newBlock(all.data(), all.size(), u'.'));
}

// Writes the given separator between all parts, regardless of those in the stored text.
String QualifiedName::join(char16_t separator) const {
    const PartList all = parts();
    std::u16string text;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i > 0)
            text.push_back(separator);
        text += all[i];
    }
    return String(text);
}

String QualifiedName::toString(bool slash) const {
    return join(slash ? u'/' : u'.');
}

// Passes whole parts from `cursor` while they fit, charging a separator for each but the first of
// the call. With java, util and Map and 9 remaining, java takes 4 and util 5, so it answers 2 and
// leaves the cursor at 2 and 0 remaining. Both carry over to a next call.
int QualifiedName::partsWithinLength(std::size_t& cursor, int& remaining) const {
    const PartList all = parts();
    int passed = 0;
    while (cursor < all.size()) {
        const int needed = static_cast<int>(all[cursor].size()) + (passed > 0 ? 1 : 0);
        if (remaining < needed)
            break;
        remaining -= needed;
        ++cursor;
        ++passed;
    }
    return passed;
}

} // namespace talvor
