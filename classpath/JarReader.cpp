#include "classpath/JarReader.h"

#include "classpath/ArchiveFailureLog.h"
#include "classpath/ArchiveFileAccess.h"
#include "classpath/ClassFileReader.h"
#include "classpath/JarAccessMutex.h"
#include "classpath/RuntimeImage.h"
#include "classpath/ZipEntryStreamBuf.h"
#include "core/LogLine.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>

namespace talvor {

namespace {

// Where a jmod keeps its classes; everything else in it is not on the class path.
constexpr std::string_view kJmodClassesFolder = "classes/";

// Names up to this length are read in one call; longer ones take a second call of their exact size.
constexpr std::size_t kNameBufferSize = 256;

constexpr std::size_t kEntryReadChunk = 64 * 1024;

// lastResult of a read refused because the entry grew past the caller's limit.
constexpr int kEntryTooLarge = -1000;

unzFile handleOf(void* zipHandle) {
    return static_cast<unzFile>(zipHandle);
}

// Generations of every reader in the process: a position of one generation never applies to another.
std::atomic<std::uint64_t> nextGeneration{1};

} // namespace

// Marks the reader as used by the calling thread for the call; a second thread inside at the same
// time is a fault of its users (readers are not shared), said once per reader.
class JarReader::UseCheck {
public:
    explicit UseCheck(JarReader& reader) : reader_(reader) {
        std::thread::id none;
        const std::thread::id self = std::this_thread::get_id();
        outermost_ = reader_.user.compare_exchange_strong(none, self);
        if (!outermost_ && none != self && !reader_.sharedUseReported.exchange(true))
            TLOG_ERROR(talvor::logcat::LoadClasses,
                       "The reader of " << reader_.path << " is used by two threads at once");
    }
    UseCheck(const UseCheck&) = delete;
    UseCheck& operator=(const UseCheck&) = delete;
    ~UseCheck() {
        if (outermost_)
            reader_.user.store(std::thread::id());
    }

private:
    JarReader& reader_;
    bool outermost_ = false;
};

ArchiveEntryRecord makeArchiveEntryRecord(const std::string& name, std::uint64_t offset) {
    return ArchiveEntryRecord(name, offset);
}

JarReader::JarReader(const String& archivePath)
    : path(archivePath), fileAccess(std::make_unique<ArchiveFileAccess>()) {}

JarReader::JarReader(const String& archivePath, const ArchiveVersion& pinnedVersion)
    : path(archivePath), fileAccess(std::make_unique<ArchiveFileAccess>()), version(pinnedVersion),
      pinned(true) {}

JarReader::~JarReader() {
    if (isOpen())
        close();
}

void JarReader::logError(int code, const char* operation) {
    status |= errorLogged;
    if (zipHandle != nullptr) {
        // Written anew under the open reader: the reader failed on the change, not on a bad archive.
        const std::optional<ArchiveIdentity> now = fileAccess->currentIdentity();
        if (now && !(*now == version.identity)) {
            status |= archiveChanged;
            return;
        }
    }
    const std::string file = stringToStdString(path, kCodePageUtf8);
    const ArchiveIdentity failing =
        zipHandle != nullptr ? version.identity : ArchiveIdentity::ofPath(file).value_or(ArchiveIdentity{});
    if (ArchiveFailureLog::report(file, failing, failureText(file, code, operation)))
        TLOG_ERROR(talvor::logcat::LoadClasses,
                   "Error (" << code << ") reading jar " << file << ", at " << operation);
}

std::string JarReader::failureText(const std::string& file, int code, const char* operation) {
    const std::string_view step(operation);
    if (step == "unzOpen") {
        std::ifstream in(file, std::ios::binary);
        return in ? "it is no zip archive, or it is cut short" : "it cannot be opened for reading";
    }
    if (step == "close")
        return "it could not be closed";
    switch (code) {
    case UNZ_BADZIPFILE:
        return "it is damaged (its directory does not match its entries)";
    case UNZ_CRCERROR:
        return "an entry is damaged (its checksum is wrong)";
    case UNZ_ERRNO:
        return std::string("it could not be read from disk (") + operation + ")";
    default:
        break;
    }
    return "zip error " + std::to_string(code) + " at " + operation;
}

bool JarReader::adoptOpenedVersion(const std::optional<ArchiveIdentity>& opened) {
    const bool same = opened && version.generation != 0 && *opened == version.identity;
    if (pinned) {
        if (same)
            return true;
        if (zipHandle != nullptr)
            unzClose(handleOf(zipHandle));
        zipHandle = nullptr;
        imageOpen = false;
        lastResult = kOtherVersion;
        status |= archiveChanged | noCurrentEntry;
        return false;
    }
    if (same)
        return true;
    version.identity = opened.value_or(ArchiveIdentity{});
    version.generation = nextGeneration.fetch_add(1);
    // The places the index holds belong to the version before.
    if (entryIndex) {
        entryIndex->clear();
        indexComplete = false;
        recordingFromFirstEntry = false;
    }
    return true;
}

bool JarReader::open() {
    UseCheck use(*this);
    if (isOpen()) {
        status &= ~noCurrentEntry;
        lastResult = UNZ_OK;
        return true;
    }
    status = 0;
    const std::string file = stringToStdString(path, kCodePageUtf8);
    if (image != nullptr || RuntimeImage::isImageFile(file))
        return openImage(file);
    zipHandle = unzOpen2_64(file.c_str(), fileAccess->functions());
    if (zipHandle == nullptr)
        logError(-1, "unzOpen");
    lastResult = UNZ_OK;
    entryCount = 0;
    if (status != 0) {
        status |= noCurrentEntry;
        return false;
    }
    if (!adoptOpenedVersion(fileAccess->openedIdentity()))
        return false;
    jmod = fileAccess->openedJmod();
    unz_global_info64 info{};
    lastResult = unzGetGlobalInfo64(handleOf(zipHandle), &info);
    if (lastResult != UNZ_OK) {
        logError(lastResult, "unzGetGlobalInfo");
        status |= noCurrentEntry;
    } else if (info.number_entry == 0) {
        status |= noCurrentEntry; // nothing to make current; not an error
    } else {
        entryCount = info.number_entry;
        recordingFromFirstEntry = indexRecording;
        finishMove(UNZ_OK, nullptr); // the library made the first entry current
    }
    return true;
}

void JarReader::close() {
    UseCheck use(*this);
    if (imageOpen) {
        imageOpen = false;
        image->closeFile(); // the index stays for the next open of the same file
        lastResult = UNZ_OK;
        return;
    }
    if (zipHandle == nullptr) {
        logError(-1, "close");
        lastResult = UNZ_OK;
        return;
    }
    lastResult = unzClose(handleOf(zipHandle));
    zipHandle = nullptr;
    if (lastResult != UNZ_OK)
        logError(lastResult, "unzClose");
}

void JarReader::readCurrentEntryInfo() {
    UseCheck use(*this);
    if (imageOpen) {
        moveInImage(imagePlace);
        return;
    }
    // The directory position itself: unzGetOffset64 answers 0 for an entry reached by its offset.
    unz64_file_pos place{};
    currentOffset = unzGetFilePos64(handleOf(zipHandle), &place) == UNZ_OK ? place.pos_in_zip_directory : 0;
    unz_file_info64 info{};
    // The name is read into the last one's room: a walk over an archive allocates no name buffers.
    std::string& name = entryName;
    name.resize(kNameBufferSize);
    lastResult = unzGetCurrentFileInfo64(handleOf(zipHandle), &info, name.data(), kNameBufferSize, nullptr, 0,
                                         nullptr, 0);
    if (lastResult == UNZ_OK && info.size_filename > kNameBufferSize) {
        // The library cuts the name at the buffer: ask again with room for all of it.
        name.assign(info.size_filename, '\0');
        lastResult = unzGetCurrentFileInfo64(handleOf(zipHandle), &info, name.data(), info.size_filename,
                                             nullptr, 0, nullptr, 0);
    }
    if (lastResult != UNZ_OK) {
        logError(lastResult, "unzGetCurrentFileInfo");
        entryName.clear();
        declaredSize = 0;
        return;
    }
    name.resize(std::min<std::size_t>(info.size_filename, name.size()));
    hiddenEntry = jmod && !name.starts_with(kJmodClassesFolder);
    if (jmod && !hiddenEntry)
        name.erase(0, kJmodClassesFolder.size());
    declaredSize = info.uncompressed_size;
    if (indexRecording && entryIndex && !hiddenEntry)
        entryIndex->insert(
            makeArchiveEntryRecord(entryName, currentOffset)); // a repeated name keeps its first offset
}

void JarReader::finishMove(int result, const char* operation) {
    while (result == UNZ_OK) {
        readCurrentEntryInfo();
        if (lastResult != UNZ_OK) {
            status |= noCurrentEntry;
            return;
        }
        if (!hiddenEntry) {
            status &= ~noCurrentEntry; // each move answers for itself
            return;
        }
        result = unzGoToNextFile(handleOf(zipHandle));
        operation = "unzGoToNextFile";
    }
    lastResult = result;
    if (result != UNZ_END_OF_LIST_OF_FILE && operation != nullptr)
        logError(result, operation);
    status |= noCurrentEntry;
}

void JarReader::goToFirstEntry() {
    UseCheck use(*this);
    if (!isOpen()) {
        status |= noCurrentEntry;
        return;
    }
    recordingFromFirstEntry = indexRecording;
    if (imageOpen) {
        moveInImage(0);
        return;
    }
    finishMove(unzGoToFirstFile(handleOf(zipHandle)), "unzGoToFirstFile");
}

void JarReader::goToNextEntry() {
    UseCheck use(*this);
    if (!isOpen() || (status & noCurrentEntry) != 0) {
        status |= noCurrentEntry;
        return;
    }
    if (imageOpen)
        moveInImage(imagePlace + 1);
    else
        finishMove(unzGoToNextFile(handleOf(zipHandle)), "unzGoToNextFile");
    if (lastResult == UNZ_END_OF_LIST_OF_FILE && indexRecording && recordingFromFirstEntry)
        indexComplete = true; // this walk met every entry
}

bool JarReader::seekEntry(const String& name) {
    UseCheck use(*this);
    const std::string key = stringToStdString(name, kCodePageUtf8);
    recordingFromFirstEntry = false; // a walk that seeks may skip entries
    if (!isOpen() || key.find('\0') != std::string::npos) {
        lastResult = UNZ_END_OF_LIST_OF_FILE;
        status |= noCurrentEntry;
        return false;
    }
    if (imageOpen) {
        const RuntimeImage::Resource* found = image->find(key);
        if (found == nullptr) {
            lastResult = UNZ_END_OF_LIST_OF_FILE;
            status |= noCurrentEntry;
            return false;
        }
        moveInImage(static_cast<std::uint64_t>(found - image->resources().data()));
        return (status & noCurrentEntry) == 0;
    }
    if (entryIndex) {
        const auto found = entryIndex->find(key);
        if (found != entryIndex->end()) {
            finishMove(unzSetOffset64(handleOf(zipHandle), found->second), "setFileOffset");
            return (status & noCurrentEntry) == 0;
        }
        if (indexComplete && !indexRecording) {
            lastResult = -1; // the archive has no such entry
            status |= noCurrentEntry;
            return false;
        }
    }
    const std::string storedName = jmod ? std::string(kJmodClassesFolder) + key : key;
    if (storedName.size() >= kNameBufferSize - 1)
        return seekByWalking(storedName);
    // 0: the library's default comparison, which on this platform is case-sensitive like Java names.
    finishMove(unzLocateFile(handleOf(zipHandle), storedName.c_str(), 0), "unzLocateFile");
    return (status & noCurrentEntry) == 0;
}

bool JarReader::seekByWalking(const std::string& storedName) {
    // The library cannot look up names this long; compare whole names ourselves.
    const std::string visibleName = jmod ? storedName.substr(kJmodClassesFolder.size()) : storedName;
    int result = unzGoToFirstFile(handleOf(zipHandle));
    while (result == UNZ_OK) {
        readCurrentEntryInfo();
        if (lastResult != UNZ_OK) { // logged
            status |= noCurrentEntry;
            return false;
        }
        if (!hiddenEntry && entryName == visibleName) {
            status &= ~noCurrentEntry;
            return true;
        }
        result = unzGoToNextFile(handleOf(zipHandle));
    }
    lastResult = result;
    if (result != UNZ_END_OF_LIST_OF_FILE)
        logError(result, "unzGoToNextFile");
    status |= noCurrentEntry;
    return false;
}

String JarReader::getCurrentEntryName() const {
    return String(entryName);
}

JarPosition JarReader::getPosition() {
    UseCheck use(*this);
    if (imageOpen)
        return {imagePlace, imagePlace, status, path, version};
    unz64_file_pos position{};
    if (zipHandle != nullptr && unzGetFilePos64(handleOf(zipHandle), &position) == UNZ_OK)
        return {position.pos_in_zip_directory, position.num_of_file, status, path, version};
    // No place to come back to: a position of no generation, which no reader goes to.
    return {0, entryCount == 0 ? 0 : entryCount - 1, status, path, ArchiveVersion{}};
}

bool JarReader::findIndexedPlace(const std::string& name, JarPosition& place) const {
    if (!entryIndex || !indexComplete)
        return false;
    const auto found = entryIndex->find(name);
    if (found == entryIndex->end())
        return false;
    // The entry's number only matters to a walk on from it, which a place from the index never starts.
    place = JarPosition{found->second, 0, 0, path, version};
    return true;
}

bool JarReader::goToPosition(const JarPosition& position) {
    UseCheck use(*this);
    if (!isOpen()) {
        status |= noCurrentEntry;
        return false;
    }
    // A place of another archive, or of another version of this one, is no place here.
    if (position.version.generation == 0 || !(position.version == version) || !(position.archive == path)) {
        lastResult = kOtherVersion;
        status |= noCurrentEntry;
        return false;
    }
    if (imageOpen) {
        status = position.status;
        moveInImage(position.directoryPosition);
        if ((position.status & noCurrentEntry) != 0)
            status |= noCurrentEntry;
        return lastResult == UNZ_OK;
    }
    const unz64_file_pos place{position.directoryPosition, position.entryNumber};
    const int result = unzGoToFilePos64(handleOf(zipHandle), &place);
    status = position.status;
    finishMove(result, "setFileOffset");
    if ((position.status & noCurrentEntry) != 0)
        status |= noCurrentEntry; // the walk had ended when the position was taken
    return result == UNZ_OK && lastResult == UNZ_OK;
}

bool JarReader::openCurrentEntry() {
    if (zipHandle == nullptr || (status & noCurrentEntry) != 0) {
        lastResult = UNZ_PARAMERROR;
        return false;
    }
    lastResult = unzOpenCurrentFile(handleOf(zipHandle));
    if (lastResult != UNZ_OK) {
        logError(lastResult, "unzOpenCurrentFile");
        return false;
    }
    return true;
}

int JarReader::wholeEntryError(int readResult, std::uint64_t delivered) const {
    if (readResult < 0)
        return readResult;
    // The library checks the checksum only when the declared size was reached: an entry that ends
    // before it is as corrupt as one whose checksum fails.
    return delivered == declaredSize ? UNZ_OK : UNZ_BADZIPFILE;
}

bool JarReader::closeCurrentEntry(int readError) {
    const int closeResult = unzCloseCurrentFile(handleOf(zipHandle));
    if (readError < 0) {
        lastResult = readError;
        logError(readError, "unzReadCurrentFile");
        return false;
    }
    if (closeResult == UNZ_CRCERROR) {
        lastResult = closeResult;
        logError(closeResult, "unzCloseCurrentFile");
        return false;
    }
    return true;
}

bool JarReader::refuseLargeEntry(std::size_t limit) {
    unzCloseCurrentFile(handleOf(zipHandle));
    tellLargeEntry(limit);
    return false;
}

void JarReader::tellLargeEntry(std::size_t limit) {
    lastResult = kEntryTooLarge;
    status |= errorLogged;
    TLOG_ERROR(talvor::logcat::LoadClasses,
               "Entry " << entryName << " is larger than " << limit << " bytes, reading jar");
    const std::string file = stringToStdString(path, kCodePageUtf8);
    ArchiveFailureLog::report(file, version.identity,
                              "its entry " + entryName + " is larger than " + std::to_string(limit) +
                                  " bytes unpacked, and is left out");
}

bool JarReader::readCurrentEntry(std::string& out, std::size_t limit) {
    UseCheck use(*this);
    out.clear();
    if (imageOpen)
        return readImageEntry(out, limit);
    if (!openCurrentEntry())
        return false;
    int readResult = 0;
    while (true) {
        // One byte past the limit tells an entry of exactly `limit` bytes from a larger one.
        const std::size_t room = limit - std::min(limit, out.size()) + 1;
        // The declared size only sizes the reads (a corrupt one costs no memory): a class file of a
        // few hundred bytes is read without a whole chunk to fill, then one byte more meets its end.
        const std::size_t hint = out.size() <= declaredSize
                                     ? static_cast<std::size_t>(std::min<std::uint64_t>(
                                           declaredSize - out.size() + 1, kEntryReadChunk))
                                     : kEntryReadChunk;
        const std::size_t chunk = std::min({kEntryReadChunk, room, hint});
        const std::size_t start = out.size();
        out.resize(start + chunk);
        readResult =
            unzReadCurrentFile(handleOf(zipHandle), out.data() + start, static_cast<unsigned>(chunk));
        out.resize(start + static_cast<std::size_t>(std::max(readResult, 0)));
        if (readResult <= 0)
            break;
        if (out.size() > limit)
            return refuseLargeEntry(limit);
    }
    if (!closeCurrentEntry(wholeEntryError(readResult, out.size())))
        return false;
    lastResult = UNZ_OK;
    return true;
}

bool JarReader::readCurrentEntryStream(const std::function<void(std::istream&)>& consumer) {
    UseCheck use(*this);
    if (imageOpen) {
        std::string bytes;
        if (!readImageEntry(bytes, defaultEntryLimit))
            return false;
        std::istringstream in(std::move(bytes));
        consumer(in);
        return true;
    }
    if (!openCurrentEntry())
        return false;
    ZipEntryStreamBuf buffer(zipHandle);
    std::istream in(&buffer);
    try {
        consumer(in);
    } catch (...) {
        closeCurrentEntry(buffer.readError());
        // A consumer that gave up on an entry too large to hold: the user hears which, whoever asked.
        if (buffer.totalDelivered() > defaultEntryLimit)
            tellLargeEntry(defaultEntryLimit);
        throw;
    }
    // Read through what the consumer left, so the checksum is checked; a hostile entry may not make
    // us inflate without end.
    in.clear();
    while (buffer.totalDelivered() <= defaultEntryLimit && in.ignore(kEntryReadChunk).gcount() > 0) {
    }
    if (buffer.totalDelivered() > defaultEntryLimit)
        return refuseLargeEntry(defaultEntryLimit);
    if (!closeCurrentEntry(wholeEntryError(buffer.readError(), buffer.totalDelivered())))
        return false;
    lastResult = UNZ_OK;
    return true;
}

bool JarReader::readCurrentClass(antlr_improved::RefCount<ClassInfo>& cls) {
    const ClassFileOrigin origin{path, version.identity, entryName};
    const bool read = readCurrentEntryStream([&](std::istream& in) { parseClassFile(in, cls, &origin); });
    if (cls)
        cls->classpathEntry = path;
    return read;
}

void JarReader::setIndexRecording(bool recording) {
    indexRecording = recording && indexEnabled;
    if (!indexRecording)
        recordingFromFirstEntry = false;
}

bool JarReader::setIndexEnabled(bool on) {
    if (indexEnabled == on)
        return indexEnabled;
    indexComplete = false;
    recordingFromFirstEntry = false;
    if (on) {
        try {
            entryIndex = std::make_unique<std::map<std::string, std::uint64_t>>();
            indexEnabled = indexRecording = true;
        } catch (const std::bad_alloc&) {
            indexEnabled = indexRecording = false;
        }
    } else {
        entryIndex.reset();
        indexEnabled = indexRecording = false;
    }
    return indexEnabled;
}

bool JarReader::releaseUse(platform::SyncObject& cacheMutex) {
    bool last = false;
    {
        platform::SingleLock lock(cacheMutex, true);
        last = useCount == 1;
    }
    // Closed while still counted: a cache that drops this reader meanwhile only marks it, so it
    // is never deleted under this close.
    if (last && isOpen())
        close(); // cached readers keep no file open between uses
    bool deleteNow = false;
    {
        platform::SingleLock lock(cacheMutex, true);
        if (useCount > 0)
            --useCount;
        deleteNow = useCount == 0 && closePending;
    }
    JarAccessMutex().unlock();
    return deleteNow;
}

bool JarReader::openImage(const std::string& file) {
    const std::optional<ArchiveIdentity> now = ArchiveIdentity::ofPath(file);
    if (image == nullptr || !now || !(image->identity() == *now)) {
        // A new version of the file: its index is read again.
        std::string error;
        image = RuntimeImage::open(file, error);
        if (image == nullptr) {
            imageFailure(error);
            status |= noCurrentEntry;
            return false;
        }
    }
    imageOpen = true;
    jmod = false;
    if (!adoptOpenedVersion(image->identity()))
        return false;
    entryCount = image->resources().size();
    recordingFromFirstEntry = indexRecording;
    moveInImage(0);
    return true;
}

void JarReader::moveInImage(std::uint64_t place) {
    const std::vector<RuntimeImage::Resource>& resources = image->resources();
    imagePlace = std::min<std::uint64_t>(place, resources.size());
    if (imagePlace >= resources.size()) {
        lastResult = UNZ_END_OF_LIST_OF_FILE;
        status |= noCurrentEntry;
        if (indexRecording && recordingFromFirstEntry)
            indexComplete = true;
        return;
    }
    const RuntimeImage::Resource& resource = resources[imagePlace];
    hiddenEntry = false;
    entryName = resource.name;
    declaredSize = resource.size;
    currentOffset = imagePlace;
    if (indexRecording && entryIndex)
        entryIndex->insert(makeArchiveEntryRecord(entryName, currentOffset));
    lastResult = UNZ_OK;
    status &= ~noCurrentEntry;
}

bool JarReader::readImageEntry(std::string& out, std::size_t limit) {
    if ((status & noCurrentEntry) != 0 || imagePlace >= image->resources().size()) {
        lastResult = UNZ_PARAMERROR;
        return false;
    }
    const RuntimeImage::Resource& resource = image->resources()[imagePlace];
    std::string error;
    if (!image->read(resource, out, limit, error)) {
        lastResult = resource.size > limit ? kEntryTooLarge : UNZ_BADZIPFILE;
        imageFailure(error);
        return false;
    }
    lastResult = UNZ_OK;
    return true;
}

void JarReader::imageFailure(const std::string& reason) {
    status |= errorLogged;
    const std::string file = stringToStdString(path, kCodePageUtf8);
    const std::optional<ArchiveIdentity> now = ArchiveIdentity::ofPath(file);
    // Written anew under the open reader: the reader failed on the change, not on a bad image.
    if (imageOpen && version.generation != 0 && (!now || !(*now == version.identity))) {
        status |= archiveChanged;
        return;
    }
    if (ArchiveFailureLog::report(file, imageOpen ? version.identity : now.value_or(ArchiveIdentity{}),
                                  reason))
        TLOG_ERROR(talvor::logcat::LoadClasses, "Error reading runtime image " << file << ": " << reason);
}

} // namespace talvor
