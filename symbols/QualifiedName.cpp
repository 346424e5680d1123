#include "symbols/QualifiedName.h"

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

} // namespace

QualifiedName::QualifiedName(const String& text, bool internal) {
    parts_.reserve(8);
    splitInto(text.value(), internal, parts_);
}

QualifiedName QualifiedName::readInternalName(const String& descriptor, int& position, int end) {
    const std::u16string& text = descriptor.value();
    const int limit = std::min<int>(end, static_cast<int>(text.size()));
    QualifiedName name;
    std::u16string part;
    while (position < limit && text[position] != u';') {
        if (text[position] == u'/') {
            name.parts_.push_back(std::move(part));
            part.clear();
        } else {
            part.push_back(text[position]);
        }
        ++position;
    }
    name.parts_.push_back(std::move(part));
    return name;
}

void QualifiedName::splitLastPart() {
    std::u16string last = std::move(parts_.back());
    parts_.pop_back();
    splitInto(last, true, parts_);
}

String QualifiedName::join(char16_t separator) const {
    std::u16string text;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (i > 0)
            text.push_back(separator);
        text += parts_[i];
    }
    return String(text);
}

String QualifiedName::toString(bool slash) const {
    return join(slash ? u'/' : u'.');
}

int QualifiedName::partsWithinLength(std::size_t& cursor, int& remaining) const {
    int passed = 0;
    while (cursor < parts_.size()) {
        const int needed = static_cast<int>(parts_[cursor].size()) + (passed > 0 ? 1 : 0);
        if (remaining < needed)
            break;
        remaining -= needed;
        ++cursor;
        ++passed;
    }
    return passed;
}
