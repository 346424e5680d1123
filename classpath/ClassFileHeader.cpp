/*
 * Tests the length before reading the magic number, so fewer than four bytes give false instead of
 * an exception.
 */
#include "classpath/ClassFileHeader.h"

#include "classpath/BytesReader.h"

namespace talvor {

bool ClassFileHeader::read(BytesReader& in) {
    if (in.remaining() < 4 || in.readU4() != kMagic)
        return false;
    minorVersion = in.readU2();
    majorVersion = in.readU2();
    pool = new ConstPool();
    pool->read(in);
    return true;
}

} // namespace talvor
