#include "classpath/ArchivedClassCode.h"

#include "classpath/ClassFileReader.h"
#include "classpath/JarReader.h"
#include "core/CurrentFailureText.h"
#include "core/LogLine.h"

#include <string>

namespace talvor {

namespace {

// The entry's bytes, when the archive is still the version the class was read from.
bool readEntryAgain(const ClassFileOrigin& origin, std::string& bytes) {
    JarReader reader(origin.archive);
    if (!reader.open() || !(reader.getVersion().identity == origin.identity))
        return false;
    return reader.seekEntry(String(origin.entryName)) && reader.readCurrentEntry(bytes);
}

} // namespace

antlr_improved::RefCount<CodeInfo> ArchivedClassCode::codeOf(std::uint16_t index) {
    if (!read_) {
        read_ = true;
        try {
            std::string bytes;
            if (readEntryAgain(origin_, bytes))
                codes_ = readMethodCodeLocals(bytes);
            else
                TLOG_INFO(talvor::logcat::ClassFileReader,
                          "Local variables of " << origin_.entryName << " not read: "
                                                << stringToStdString(origin_.archive) << " has changed");
        } catch (...) {
            const std::string failure = takeCurrentFailureText(); // always: it frees a Throwable
            codes_.clear();
            TLOG_INFO(talvor::logcat::ClassFileReader,
                      "Local variables of " << origin_.entryName << " not read: " << failure);
        }
    }
    return index < codes_.size() ? codes_[index] : antlr_improved::RefCount<CodeInfo>();
}

} // namespace talvor
