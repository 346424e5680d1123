#pragma once

#include "core/RefCount.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Bytes shared by counted references (an attribute's body, a method's bytecode).
using ByteVector = std::vector<std::uint8_t>;
using SharedBytes = antlr_improved::RefCount<ByteVector, antlr_improved::Ref<ByteVector>>;

inline SharedBytes makeSharedBytes(std::string_view bytes) {
    return SharedBytes::adopt(new ByteVector(bytes.begin(), bytes.end()));
}
