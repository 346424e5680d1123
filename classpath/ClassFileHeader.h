#pragma once

#include "classpath/ConstPool.h"
#include "core/RefCount.h"

#include <cstdint>

namespace talvor {

// The start of a class file: its magic number, version and constant pool.
class ClassFileHeader {
public:
    static constexpr std::uint32_t kMagic = 0xCAFEBABEU;

    // False, having read at most the first four bytes, when the bytes do not begin with the magic
    // number: it is not a class file, which is not an error. Any version is read the same way. A
    // class file that ends early, or a pool the reader refuses, throws a new ClassFileParseException.
    bool read(BytesReader& in);

    std::uint16_t minorVersion = 0;
    std::uint16_t majorVersion = 0;
    antlr_improved::RefCount<ConstPool> pool;
};

} // namespace talvor
