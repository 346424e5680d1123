/*
 * Builds the end-of-data failure on the heap for handlers that catch by pointer, and decodes
 * length-prefixed modified UTF-8 text.
 */
#include "classpath/BytesReader.h"

#include "core/Throwable.h"
#include "symbols/ModifiedUtf8.h"

namespace talvor {

void BytesReader::throwTruncated() {
    throw new ClassFileParseException(String(BytesReader::kTruncated));
}

String BytesReader::readUtf8() {
    return String(decodeModifiedUtf8(readBytes(readU2())));
}

} // namespace talvor
