#pragma once

// Checked narrowing of a container size to the signed 32-bit lengths the model uses.

#include <cstddef>
#include <cstdint>
#include <limits>

namespace talvor {

inline constexpr const char* kIntCastFailure = "int_cast() exception";

// The same number as a signed 32-bit integer; 2^31 or more throws the C string
// kIntCastFailure. Takes the full size type so that a 64-bit size is never cut before the test.
constexpr std::int32_t int_cast(std::size_t count) {
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw kIntCastFailure;
    }
    return static_cast<std::int32_t>(count);
}

} // namespace talvor
