#include "symbols/DescriptorTypes.h"

#include "core/NewWithTail.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace talvor {

namespace {

std::size_t hashOf(std::u16string_view text) {
    return std::hash<std::u16string_view>()(text);
}

class DescriptorTable;
DescriptorTable& table();

// The records by their descriptor: the table's own reference keeps a record for the next method
// with its descriptor; records only the table holds are swept out as it grows.
// The parameter part of a descriptor, parentheses included, as far as its shape goes (the types
// are checked when they are read): empty when there is no closing parenthesis.
std::u16string_view parameterPart(std::u16string_view descriptor) {
    std::size_t at = 1;
    while (at < descriptor.size() && descriptor[at] != u')') {
        while (at < descriptor.size() && descriptor[at] == u'[')
            ++at;
        if (at < descriptor.size() && descriptor[at] == u'L') {
            const std::size_t end = descriptor.find(u';', at);
            if (end == std::u16string_view::npos)
                return {};
            at = end;
        }
        ++at;
    }
    return at < descriptor.size() ? descriptor.substr(0, at + 1) : std::u16string_view();
}

// The records by their parameter part: the table's own reference keeps a record for the next
// method with those parameters; records only the table holds are swept out as it grows.
class DescriptorTable {
public:
    DescriptorTypes::Ref find(std::u16string_view text, std::size_t hash) {
        std::lock_guard<std::mutex> holder(mutex_);
        auto found = records_.find(Key{text, hash});
        return found != records_.end() ? found->second : DescriptorTypes::Ref();
    }

    DescriptorTypes::Ref add(const DescriptorTypes::Ref& made, std::size_t hash) {
        std::lock_guard<std::mutex> holder(mutex_);
        // Another thread may have read the same parameters meanwhile: its record stays.
        const auto [at, added] = records_.emplace(Key{made->text(), hash}, made);
        if (added && records_.size() >= 2 * swept_)
            sweep();
        return added ? made : at->second;
    }

private:
    // The key's text is the record's own.
    struct Key {
        std::u16string_view text;
        std::size_t hash;
        bool operator==(const Key& other) const { return text == other.text; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept { return key.hash; }
    };

    void sweep() {
        std::erase_if(records_, [](const auto& entry) { return entry.second.useCount() == 1; });
        swept_ = std::max<std::size_t>(records_.size(), 1024);
    }

    std::mutex mutex_;
    std::unordered_map<Key, DescriptorTypes::Ref, KeyHash> records_;
    std::size_t swept_ = 1024;
};

DescriptorTable& table() {
    static DescriptorTable* const shared = new DescriptorTable();
    return *shared;
}

// The shared record of a parameter part, from this thread's recent records or the table.
DescriptorTypes::Ref findShared(std::u16string_view parameterText, std::size_t hash) {
    // The parameter lists this thread met last, by hash: class readers on several threads at once
    // would otherwise queue on the table's mutex.
    static constexpr std::size_t kRecentSlots = 1024;
    thread_local std::vector<DescriptorTypes::Ref> recent(kRecentSlots);
    DescriptorTypes::Ref& slot = recent[hash % kRecentSlots];
    if (slot && slot->text() == parameterText)
        return slot;
    DescriptorTypes::Ref found = table().find(parameterText, hash);
    if (found)
        slot = found;
    return found;
}

} // namespace

bool DescriptorTypes::read(std::u16string_view descriptor, Ref& parameters, TypeSpec& returnType) {
    const std::u16string_view parameterText =
        descriptor.empty() || descriptor[0] != u'(' ? std::u16string_view() : parameterPart(descriptor);
    const std::size_t hash = hashOf(parameterText);
    Ref shared = parameterText.size() > 2 ? findShared(parameterText, hash) : Ref();
    if (shared || parameterText.size() == 2) {
        // Known parameters (or none): only the result type is left to read.
        int position = static_cast<int>(parameterText.size());
        const int end = static_cast<int>(descriptor.size());
        TypeSpec result;
        if (!TypeSpec::parseDescriptor(position, end, descriptor, result) || position != end)
            return false;
        parameters = shared;
        returnType = std::move(result);
        return true;
    }
    // Reused: a miss reads the whole descriptor once.
    thread_local std::vector<TypeSpec> types;
    types.clear();
    TypeSpec result;
    bool beganWithParenthesis = false;
    if (!TypeSpec::parseMethodDescriptor(descriptor, types, result, beganWithParenthesis) ||
        !beganWithParenthesis || types.size() > UINT16_MAX || parameterText.empty()) {
        types.clear();
        return false;
    }
    parameters = types.empty() ? Ref() : table().add(make(parameterText, types), hash);
    types.clear();
    returnType = std::move(result);
    return true;
}

DescriptorTypes::Ref DescriptorTypes::make(std::u16string_view parameterText,
                                           const std::vector<TypeSpec>& types) {
    const std::size_t tail = sizeof(TypeSpec) * types.size() + sizeof(char16_t) * parameterText.size();
    return Ref(newWithTail<DescriptorTypes>(tail, parameterText, types.data(),
                                            static_cast<std::uint16_t>(types.size())));
}

DescriptorTypes::DescriptorTypes(std::u16string_view parameterText, const TypeSpec* types,
                                 std::uint16_t count)
    : count_(count), textLength_(static_cast<std::uint32_t>(parameterText.size())) {
    static_assert(sizeof(DescriptorTypes) % alignof(TypeSpec) == 0);
    auto* parameters = reinterpret_cast<TypeSpec*>(this + 1);
    std::uint16_t made = 0;
    try {
        for (; made < count; ++made)
            new (parameters + made) TypeSpec(types[made]);
    } catch (...) {
        while (made > 0)
            parameters[--made].~TypeSpec();
        throw;
    }
    if (!parameterText.empty())
        std::memcpy(static_cast<void*>(parameters + count), parameterText.data(),
                    sizeof(char16_t) * parameterText.size());
}

DescriptorTypes::~DescriptorTypes() {
    auto* parameters = reinterpret_cast<TypeSpec*>(this + 1);
    for (std::uint16_t i = count_; i > 0; --i)
        parameters[i - 1].~TypeSpec();
}

std::u16string_view DescriptorTypes::text() const {
    return {reinterpret_cast<const char16_t*>(parameters() + count_), textLength_};
}

} // namespace talvor
