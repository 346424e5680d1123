#pragma once

#include "core/String.h"
#include "symbols/AccessFlagText.h"

#include "symbols/ModelNode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace talvor {

// The modifier set of a declaration. Bit numbers are those of the class-file access flags, so a set
// read from a class file and one built from source compare directly.
class JavaModifiers {
public:
    static constexpr int kBitCount = 15;
    // Also the answer of the mapping functions for "no modifier".
    static constexpr int kNoBit = 15;

    enum Bit : int {
        Public = 0,
        Private = 1,
        Protected = 2,
        Static = 3,
        Final = 4,
        Synchronized = 5,
        Volatile = 6,
        Transient = 7,
        Native = 8,
        Interface = 9,
        Abstract = 10,
        Strictfp = 11,
        Threadsafe = 12,
        Annotation = 13,
        Enum = 14,
    };

    JavaModifiers() = default;
    ~JavaModifiers() = default;
    JavaModifiers(const JavaModifiers&) = default;
    JavaModifiers& operator=(const JavaModifiers&) = default;

    // Numbers of 15 or more are ignored.
    void set(int bit);
    void clear(int bit);
    bool test(int bit) const;
    bool empty() const { return bits_ == 0; }

    // -1 for a token type that is no modifier keyword.
    static int bitOfToken(int tokenType);
    // Exact, case-sensitive; kNoBit for an empty text or one that names no bit.
    static int bitOfName(const std::string& name);
    static int bitOfModifierNode(const NodeRef& node);
    // From the children of a MODIFIERS node; any other node gives the empty set.
    static JavaModifiers fromModifiersNode(const NodeRef& node);
    // Flag bits 0 to 11 only.
    static JavaModifiers fromAccessFlags(std::uint16_t flags);
    // The flags of a class file read per kind of declaration: 0x0040 and 0x0080 of a method
    // (bridge, varargs) are not volatile and transient, 0x0020 of a class (super) is no modifier,
    // and a class keeps its kind (0x2000 annotation type, 0x4000 enum), a field that it is an enum
    // constant (0x4000).
    static JavaModifiers fromClassFileFlags(std::uint16_t flags, AccessFlagTarget target);
    // Bits 0 to 11 as an access-flag mask.
    std::uint16_t toAccessFlags() const;

    // Names of the set bits in display order; bits 9, 13 and 14 give empty names, 12 none at all.
    void collectNames(std::vector<String>& names) const;
    // The names, one blank between each; empty for an empty set.
    String toString() const;

    // The set bits in display order.
    std::vector<int> bitsInDisplayOrder() const;

    bool operator==(const JavaModifiers& other) const { return bits_ == other.bits_; }

    // The process-wide empty set that symbols without modifiers answer.
    static const JavaModifiers& emptySet();

private:
    // Two bytes: every symbol has a set, and a JDK has hundreds of thousands of symbols.
    std::uint16_t bits_ = 0;
};

} // namespace talvor
