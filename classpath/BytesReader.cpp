#include "classpath/BytesReader.h"

#include "classpath/ModifiedUtf8.h"
#include "core/Throwable.h"

void BytesReader::throwTruncated() {
    throw new ClassFileParseException(String(BytesReader::kTruncated));
}

String BytesReader::readUtf8() {
    return String(decodeModifiedUtf8(readBytes(readU2())));
}
