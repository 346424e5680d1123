#pragma once

#include <span>

namespace talvor {

// The primitive types with their boxes in java.lang: one table for boxing and unboxing conversions
// and for the class a primitive's members are read from.
class PrimitiveBoxes {
public:
    struct Entry {
        int kind; // TypeSpec::Kind
        const char16_t* primitive;
        const char16_t* box;
    };

    // The eight primitives that box and unbox by conversion.
    static std::span<const Entry> conversions();
    // By TypeSpec kind, void (boxed by nothing, its class Void) included; null for other kinds.
    static const Entry* ofKind(int kind);
};

} // namespace talvor
