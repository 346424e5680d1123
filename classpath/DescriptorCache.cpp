#include "classpath/DescriptorCache.h"

#include "symbols/ModifiedUtf8.h"

#include <functional>
#include <string>
#include <vector>

namespace talvor {

namespace {

// Few slots: each thread that reads classes keeps its own, and the hits come mostly from the
// descriptors of one class and of its neighbours in the archive.
constexpr std::size_t kMethodSlots = 1024;
constexpr std::size_t kFieldSlots = 256;

struct MethodSlot {
    std::string bytes;
    DescriptorTypes::Ref parameters;
    TypeSpec result;
};

struct FieldSlot {
    std::string bytes;
    TypeSpec type;
};

// Readable descriptors only are kept, so a slot's bytes say all: an empty slot holds no descriptor
// (an empty text is no descriptor).
template <class Slot>
Slot& slotOf(std::vector<Slot>& slots, std::string_view bytes) {
    return slots[std::hash<std::string_view>()(bytes) % slots.size()];
}

} // namespace

bool DescriptorCache::readMethod(std::string_view bytes, DescriptorTypes::Ref& parameters, TypeSpec& result) {
    thread_local std::vector<MethodSlot> slots(kMethodSlots);
    MethodSlot& slot = slotOf(slots, bytes);
    if (bytes.empty() || slot.bytes != bytes) {
        thread_local std::u16string text;
        decodeModifiedUtf8(bytes, text);
        DescriptorTypes::Ref readParameters;
        TypeSpec readResult;
        if (!DescriptorTypes::read(text, readParameters, readResult))
            return false;
        slot.bytes.assign(bytes);
        slot.parameters = std::move(readParameters);
        slot.result = std::move(readResult);
    }
    parameters = slot.parameters;
    result = slot.result;
    return true;
}

TypeSpec DescriptorCache::readField(std::string_view bytes) {
    thread_local std::vector<FieldSlot> slots(kFieldSlots);
    FieldSlot& slot = slotOf(slots, bytes);
    if (bytes.empty() || slot.bytes != bytes) {
        thread_local std::u16string text;
        decodeModifiedUtf8(bytes, text);
        TypeSpec type = TypeSpec::fromFieldDescriptor(std::u16string_view(text));
        if (type.kind() == TypeSpec::None)
            return type;
        slot.bytes.assign(bytes);
        slot.type = std::move(type);
    }
    return slot.type;
}

} // namespace talvor
