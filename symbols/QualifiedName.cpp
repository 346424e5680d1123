#include "symbols/QualifiedName.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace {

// Cuts text[start..] at every `separator`, appending each finished part; answers where the unfinished
// last part begins.
std::size_t cutAt(const std::u16string& text, std::size_t start, char16_t separator,
                  std::vector<std::u16string>& parts) {
    for (std::size_t i = start; i < text.size(); ++i) {
        if (text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return start;
}

void splitInto(const std::u16string& text, bool internal, std::vector<std::u16string>& parts) {
    std::size_t start = 0;
    if (internal) {
        start = cutAt(text, start, u'/', parts);
        start = cutAt(text, start, u'$', parts);
    } else {
        start = cutAt(text, start, u'.', parts);
    }
    parts.push_back(text.substr(start));
}

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const noexcept {
        return std::hash<std::u16string_view>()(text);
    }
};

// Names by a text that determines their parts: the internal text of a descriptor's class name (a
// whole JDK names a few tens of thousands of classes in hundreds of thousands of places), or the
// parts of a source type as written (a source tree names the same few types in most declarations).
// The table's own reference makes every name that shares the parts copy them before a change;
// names only the table holds are swept out as it grows.
template <class Char>
class SharedParts {
public:
    using Text = std::basic_string<Char>;
    using View = std::basic_string_view<Char>;

    // `make` fills the parts of a text met for the first time.
    template <class Make>
    QualifiedName find(View text, Make make) {
        std::lock_guard<std::mutex> holder(mutex_);
        auto found = names_.find(text);
        if (found != names_.end())
            return found->second;
        const QualifiedName& name = names_.emplace(Text(text), make()).first->second;
        QualifiedName held = name;
        if (names_.size() >= 2 * swept_)
            sweep();
        return held;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(View text) const noexcept { return std::hash<View>()(text); }
    };

    void sweep() {
        std::erase_if(names_, [](const auto& entry) { return entry.second.shareCount() == 1; });
        swept_ = std::max<std::size_t>(names_.size(), 1024);
    }

    std::mutex mutex_;
    std::unordered_map<Text, QualifiedName, Hash, std::equal_to<>> names_;
    std::size_t swept_ = 1024;
};

// The names this thread met last, by hash, in front of a shared table: the class readers of a JDK
// load ask for the same few thousand names on several threads at once, and would otherwise queue on
// the table's mutex.
template <class Char>
class RecentParts {
public:
    template <class Make>
    QualifiedName find(SharedParts<Char>& table, std::basic_string_view<Char> text, Make make) {
        Recent& slot = recent_[std::hash<std::basic_string_view<Char>>()(text) % kRecentSlots];
        if (slot.name.shareCount() == 0 || slot.text != text) {
            slot.name = table.find(text, make);
            slot.text.assign(text);
        }
        return slot.name;
    }

private:
    struct Recent {
        std::basic_string<Char> text;
        QualifiedName name;
    };
    static constexpr std::size_t kRecentSlots = 1024;
    std::vector<Recent> recent_ = std::vector<Recent>(kRecentSlots);
};

} // namespace

QualifiedName::QualifiedName(const String& text, bool internal) {
    Parts parts;
    parts.reserve(8);
    splitInto(text.value(), internal, parts);
    block_ = new Block{{1}, std::move(parts)};
}

QualifiedName::QualifiedName(std::vector<std::u16string> parts) {
    if (!parts.empty())
        block_ = new Block{{1}, std::move(parts)};
}

QualifiedName QualifiedName::adopt(Parts&& parts) {
    QualifiedName name;
    name.block_ = new Block{{1}, std::move(parts)};
    return name;
}

const QualifiedName::Parts& QualifiedName::noParts() {
    static const Parts none;
    return none;
}

QualifiedName::Parts& QualifiedName::mutableParts() {
    if (block_ == nullptr) {
        block_ = new Block();
    } else if (block_->count.load(std::memory_order_acquire) > 1) {
        Block* shared = block_;
        block_ = new Block{{1}, shared->parts};
        release(shared);
    }
    return block_->parts;
}

QualifiedName QualifiedName::readDescriptorClassName(const String& descriptor, int& position, int end) {
    return readDescriptorClassName(std::u16string_view(descriptor.value()), position, end);
}

QualifiedName QualifiedName::readDescriptorClassName(std::u16string_view text, int& position, int end) {
    static SharedParts<char16_t>* const names = new SharedParts<char16_t>();
    thread_local RecentParts<char16_t> recent;
    const int limit = std::min<int>(end, static_cast<int>(text.size()));
    const int start = position;
    while (position < limit && text[position] != u';')
        ++position;
    const std::u16string_view internal = text.substr(start, position - start);
    return recent.find(*names, internal, [internal] {
        Parts parts;
        splitInto(std::u16string(internal), true, parts);
        return adopt(std::move(parts));
    });
}

QualifiedName QualifiedName::fromSourceParts(const std::string_view* texts, std::size_t count) {
    static SharedParts<char>* const names = new SharedParts<char>();
    thread_local RecentParts<char> recent;
    thread_local std::string key;
    // Each part with its length in front: a key that no other list of parts gives.
    key.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const auto length = static_cast<std::uint32_t>(texts[i].size());
        key.append(reinterpret_cast<const char*>(&length), sizeof length);
        key.append(texts[i]);
    }
    if (count == 0)
        return QualifiedName();
    return recent.find(*names, std::string_view(key), [texts, count] {
        Parts parts;
        parts.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            parts.push_back(String(std::string(texts[i])).value());
        return adopt(std::move(parts));
    });
}

QualifiedName QualifiedName::fromInternalName(const String& internalName) {
    // A text with ';', which no descriptor name holds, is split alone.
    if (internalName.indexOf(u';') >= 0)
        return QualifiedName(internalName, true);
    int position = 0;
    return readDescriptorClassName(internalName, position, internalName.length());
}

QualifiedName QualifiedName::readInternalName(const String& descriptor, int& position, int end) {
    const std::u16string& text = descriptor.value();
    const int limit = std::min<int>(end, static_cast<int>(text.size()));
    QualifiedName name;
    Parts& parts = name.mutableParts();
    std::u16string part;
    while (position < limit && text[position] != u';') {
        if (text[position] == u'/') {
            parts.push_back(std::move(part));
            part.clear();
        } else {
            part.push_back(text[position]);
        }
        ++position;
    }
    parts.push_back(std::move(part));
    return name;
}

void QualifiedName::splitLastPart() {
    Parts& parts = mutableParts();
    std::u16string last = std::move(parts.back());
    parts.pop_back();
    splitInto(last, true, parts);
}

String QualifiedName::join(char16_t separator) const {
    const Parts& all = parts();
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

int QualifiedName::partsWithinLength(std::size_t& cursor, int& remaining) const {
    const Parts& all = parts();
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
