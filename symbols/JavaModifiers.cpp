/*
 * Converts Java modifiers between keyword tokens, syntax nodes, class-file access flags and text,
 * with one 16-bit mask as the common form. The mapping functions turn a token, name or node into a
 * bit number, and the builders pass such numbers to set, which ignores those out of range, so a
 * miss needs no check on the way. Names, text and the access-flag mask are all derived from
 * bitsInDisplayOrder, so a bit absent from kDisplayOrder can be tested but appears in none of
 * them.
 */
#include "symbols/JavaModifiers.h"

#include "symbols/ModelTokenTypes.h"

#include <array>

namespace talvor {

namespace {

// Indexed by bit number, so the position of each name matters; the empty entries hold the places
// of bits without a modifier name.
constexpr std::array<const char*, JavaModifiers::kBitCount> kNames = {
    "public",       "private",  "protected",  "static", "final",
    "synchronized", "volatile", "transient",  "native", "",
    "abstract",     "strictfp", "threadsafe", "",       ""};

// The order in which set bits are listed; "threadsafe" (12) is never shown.
constexpr std::array<int, JavaModifiers::kBitCount> kDisplayOrder = {
    JavaModifiers::Public,       JavaModifiers::Protected, JavaModifiers::Private,
    JavaModifiers::Abstract,     JavaModifiers::Static,    JavaModifiers::Final,
    JavaModifiers::Synchronized, JavaModifiers::Native,    JavaModifiers::Strictfp,
    JavaModifiers::Transient,    JavaModifiers::Volatile,  JavaModifiers::Interface,
    JavaModifiers::Annotation,   JavaModifiers::Enum,      JavaModifiers::kNoBit};

constexpr int kFlagBits = 12;

} // namespace

void JavaModifiers::set(int bit) {
    // The range test also absorbs both miss values, -1 and kNoBit; shifting by a negative number
    // would be undefined.
    if (bit >= 0 && bit < kBitCount)
        bits_ = static_cast<std::uint16_t>(bits_ | (1U << bit));
}

void JavaModifiers::clear(int bit) {
    if (bit >= 0 && bit < kBitCount)
        bits_ = static_cast<std::uint16_t>(bits_ & ~(1U << bit));
}

bool JavaModifiers::test(int bit) const {
    return bit >= 0 && bit < kBitCount && (bits_ & (1U << bit)) != 0;
}

int JavaModifiers::bitOfToken(int tokenType) {
    switch (tokenType) {
    case ModelTokenTypes::LITERAL_public:
        return Public;
    case ModelTokenTypes::LITERAL_private:
        return Private;
    case ModelTokenTypes::LITERAL_protected:
        return Protected;
    case ModelTokenTypes::LITERAL_static:
        return Static;
    case ModelTokenTypes::LITERAL_final:
        return Final;
    case ModelTokenTypes::LITERAL_synchronized:
        return Synchronized;
    case ModelTokenTypes::LITERAL_volatile:
        return Volatile;
    case ModelTokenTypes::LITERAL_transient:
        return Transient;
    case ModelTokenTypes::LITERAL_native:
        return Native;
    case ModelTokenTypes::LITERAL_abstract:
        return Abstract;
    case ModelTokenTypes::LITERAL_strictfp:
        return Strictfp;
    case ModelTokenTypes::LITERAL_threadsafe:
        return Threadsafe;
    default:
        return -1;
    }
}

int JavaModifiers::bitOfName(const std::string& name) {
    // Without this test an empty name would match the empty entry at bit 9 and be taken for
    // Interface.
    if (name.empty())
        return kNoBit;
    for (int bit = 0; bit < kBitCount; ++bit) {
        if (name == kNames[static_cast<std::size_t>(bit)])
            return bit;
    }
    return kNoBit;
}

int JavaModifiers::bitOfModifierNode(const NodeRef& node) {
    const int bit = bitOfToken(node->getType());
    if (bit != -1)
        return bit;
    // Annotations are sorted out by token type before their text can be compared with the modifier
    // names.
    if (node->getType() == ModelTokenTypes::ANNOTATION)
        return kNoBit;
    return bitOfName(node->getText());
}

JavaModifiers JavaModifiers::fromModifiersNode(const NodeRef& node) {
    JavaModifiers modifiers;
    if (!node || node->getType() != ModelTokenTypes::MODIFIERS)
        return modifiers;
    for (NodeRef child = node->getFirstChild(); child; child = child->getNextSibling())
        modifiers.set(bitOfModifierNode(child));
    return modifiers;
}

JavaModifiers JavaModifiers::fromAccessFlags(std::uint16_t flags) {
    JavaModifiers modifiers;
    for (int bit = 0; bit < kFlagBits; ++bit) {
        if ((flags & (1u << bit)) != 0)
            modifiers.set(bit);
    }
    return modifiers;
}

JavaModifiers JavaModifiers::fromClassFileFlags(std::uint16_t flags, AccessFlagTarget target) {
    constexpr std::uint16_t kCommon = 0x0001 | 0x0002 | 0x0004 | 0x0008 | 0x0010;
    std::uint16_t kept = kCommon;
    switch (target) {
    case AccessFlagTarget::Class:
    case AccessFlagTarget::NestedClass:
        kept |= 0x0200 | 0x0400;
        break;
    case AccessFlagTarget::Field:
        kept |= 0x0040 | 0x0080;
        break;
    case AccessFlagTarget::Method:
        kept |= 0x0020 | 0x0100 | 0x0400 | 0x0800;
        break;
    }
    // Masking comes first, since the bit number alone cannot tell a method's bridge flag from
    // volatile. For a method kept is 0x0D3F, so 0x0041 is cut to 0x0001 and gives Public alone.
    JavaModifiers modifiers = fromAccessFlags(static_cast<std::uint16_t>(flags & kept));
    if (target == AccessFlagTarget::Class || target == AccessFlagTarget::NestedClass) {
        // fromAccessFlags stops at bit 11, so the kind flags are read from the unmasked value.
        // Class flags 0x4031 are cut to 0x0011 and end as Public, Final and Enum.
        if ((flags & 0x2000) != 0)
            modifiers.set(Annotation);
        if ((flags & 0x4000) != 0)
            modifiers.set(Enum);
    }
    // An enum constant, as the source model marks it.
    if (target == AccessFlagTarget::Field && (flags & 0x4000) != 0)
        modifiers.set(Enum);
    return modifiers;
}

std::vector<int> JavaModifiers::bitsInDisplayOrder() const {
    std::vector<int> bits;
    for (int bit : kDisplayOrder) {
        if (test(bit))
            bits.push_back(bit);
    }
    return bits;
}

std::uint16_t JavaModifiers::toAccessFlags() const {
    std::uint16_t flags = 0;
    // Annotation and Enum are listed but fail the bound, so a set read from field flags 0x4011
    // gives back 0x0011.
    for (int bit : bitsInDisplayOrder()) {
        if (bit < kFlagBits)
            flags = static_cast<std::uint16_t>(flags | (1u << bit));
    }
    return flags;
}

void JavaModifiers::collectNames(std::vector<String>& names) const {
    for (int bit : bitsInDisplayOrder())
        names.push_back(String(kNames[static_cast<std::size_t>(bit)]));
}

String JavaModifiers::toString() const {
    std::vector<String> names;
    collectNames(names);
    std::u16string text;
    for (const String& name : names) {
        text += name.value();
        text += u' ';
    }
    // Removes the blank after the last name; with no names the text is empty, and pop_back on it
    // would be undefined.
    if (!names.empty())
        text.pop_back();
    return String(text);
}

const JavaModifiers& JavaModifiers::emptySet() {
    static const JavaModifiers none;
    return none;
}

} // namespace talvor
