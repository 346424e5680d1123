#include "symbols/QualifiedName.h"

#include <algorithm>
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

// The class names read from descriptors, by their internal text: a whole JDK names a few tens of
// thousands of classes in hundreds of thousands of places. The table's own reference makes every
// name that shares the parts copy them before a change; names only the table holds are swept out
// as it grows.
class DescriptorNames {
public:
    std::shared_ptr<const std::vector<std::u16string>> find(std::u16string_view text) {
        std::lock_guard<std::mutex> holder(mutex_);
        auto found = names_.find(text);
        if (found != names_.end())
            return found->second;
        auto parts = std::make_shared<std::vector<std::u16string>>();
        splitInto(std::u16string(text), true, *parts);
        names_.emplace(std::u16string(text), parts);
        if (names_.size() >= 2 * swept_)
            sweep();
        return parts;
    }

private:
    void sweep() {
        std::erase_if(names_, [](const auto& entry) { return entry.second.use_count() == 1; });
        swept_ = std::max<std::size_t>(names_.size(), 1024);
    }

    std::mutex mutex_;
    std::unordered_map<std::u16string, std::shared_ptr<const std::vector<std::u16string>>, TextHash,
                       std::equal_to<>>
        names_;
    std::size_t swept_ = 1024;
};

} // namespace

QualifiedName::QualifiedName(const String& text, bool internal) {
    auto parts = std::make_shared<Parts>();
    parts->reserve(8);
    splitInto(text.value(), internal, *parts);
    parts_ = std::move(parts);
}

QualifiedName::QualifiedName(std::vector<std::u16string> parts) {
    if (!parts.empty())
        parts_ = std::make_shared<const Parts>(std::move(parts));
}

const QualifiedName::Parts& QualifiedName::noParts() {
    static const Parts none;
    return none;
}

QualifiedName::Parts& QualifiedName::mutableParts() {
    if (!parts_)
        parts_ = std::make_shared<Parts>();
    else if (parts_.use_count() > 1)
        parts_ = std::make_shared<Parts>(*parts_);
    // Made as a non-const vector above or in a constructor, and held by this name alone.
    return const_cast<Parts&>(*parts_);
}

QualifiedName QualifiedName::readDescriptorClassName(const String& descriptor, int& position, int end) {
    return readDescriptorClassName(std::u16string_view(descriptor.value()), position, end);
}

QualifiedName QualifiedName::readDescriptorClassName(std::u16string_view text, int& position, int end) {
    static DescriptorNames* const names = new DescriptorNames();
    const int limit = std::min<int>(end, static_cast<int>(text.size()));
    const int start = position;
    while (position < limit && text[position] != u';')
        ++position;
    const std::u16string_view internal = text.substr(start, position - start);
    // The names this thread met last, by hash: the class readers of a JDK load ask for the same few
    // thousand names on several threads at once, and would otherwise queue on the table's mutex.
    struct Recent {
        std::u16string text;
        std::shared_ptr<const std::vector<std::u16string>> parts;
    };
    static constexpr std::size_t kRecentSlots = 1024;
    thread_local std::vector<Recent> recent(kRecentSlots);
    Recent& slot = recent[TextHash{}(internal) % kRecentSlots];
    if (!slot.parts || slot.text != internal) {
        slot.parts = names->find(internal);
        slot.text.assign(internal);
    }
    QualifiedName name;
    name.parts_ = slot.parts;
    return name;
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
