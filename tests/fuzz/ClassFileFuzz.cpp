#include "FuzzTargets.h"

#include "classpath/ClassFileReader.h"
#include "core/Throwable.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/SymbolsLockState.h"

#include <sstream>
#include <string>

namespace talvor {

namespace {

using ClassRef = antlr_improved::RefCount<ClassInfo>;

// Reads under the write lock as every caller does; a rejected file is the reader's exception.
bool readClass(const std::string& bytes, ClassRef& cls, const ClassFileOrigin* origin = nullptr) {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    std::istringstream in(bytes);
    try {
        parseClassFile(in, cls, origin);
        return true;
    } catch (Throwable* thrown) {
        delete thrown;
        return false;
    }
}

} // namespace

int fuzzClassFile(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ClassRef cls;
    if (!readClass(bytes, cls) || !cls)
        return 0;
    // The same file read again merges into the class read first.
    readClass(bytes, cls);
    // As read from an archive: the Code attributes are only looked into, and read again from the
    // entry's bytes when a declaration text asks.
    ClassRef archived;
    const ClassFileOrigin origin{String("/nonexistent/fuzz.jar"), {}, "Fuzz.class"};
    readClass(bytes, archived, &origin);
    try {
        readMethodCodeLocals(bytes);
    } catch (Throwable* thrown) {
        delete thrown;
    }
    return 0;
}

TALVOR_FUZZ_ENTRY(fuzzClassFile)

} // namespace talvor