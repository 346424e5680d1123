#include "classpath/ClassFileHeader.h"

#include "classpath/BytesReader.h"

bool ClassFileHeader::read(std::istream& in) {
    char magic[4] = {};
    in.read(magic, sizeof magic);
    if (in.gcount() != static_cast<std::streamsize>(sizeof magic))
        return false;
    std::uint32_t value = 0;
    for (char byte : magic)
        value = (value << 8) | static_cast<unsigned char>(byte);
    if (value != kMagic)
        return false;
    minorVersion = BytesReader::readU2(in);
    majorVersion = BytesReader::readU2(in);
    pool = new ConstPool();
    pool->read(in);
    return true;
}
