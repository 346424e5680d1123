#pragma once

#include "classpath/ArchiveIdentity.h"
#include "core/RefCount.h"
#include "core/String.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace talvor {

namespace platform {
class SyncObject;
}
class ArchiveFileAccess;
class ClassInfo;
class RuntimeImage;
class JarReaderCache;

// The version of an archive a reader reads: the file's identity when the reader opened it, and the
// generation of the reader's view of it. A reader that finds its archive file changed starts a new
// generation (and a fresh entry-name index); readers opened for places of another reader share its
// generation as long as they open the very same file.
struct ArchiveVersion {
    ArchiveIdentity identity;
    std::uint64_t generation = 0; // 0: no archive was open

    bool operator==(const ArchiveVersion&) const = default;
};

// A saved place in the entry walk, to come back to after the walk gave up its locks for a while, or
// for another reader of the same archive to go to. It carries whose place it is: only a reader of
// that archive in that version and generation goes there.
struct JarPosition {
    std::uint64_t directoryPosition = 0; // of the entry's record in the central directory
    std::uint64_t entryNumber = 0;       // 0-based number of the entry in the directory
    std::int32_t status = 0;             // the reader's status when the position was taken
    String archive;                      // the path of the archive it is a place in
    ArchiveVersion version;
};

// One element of the entry-name index: the stored name (exact bytes) and its directory offset.
using ArchiveEntryRecord = std::map<std::string, std::uint64_t>::value_type;
ArchiveEntryRecord makeArchiveEntryRecord(const std::string& name, std::uint64_t offset);

// Reads one jar, zip or jmod archive, or a JDK's runtime image ("lib/modules"). A jmod reads like a
// jar of the classes it holds: its header is hidden, only its entries under "classes/" are visible,
// and they lose that prefix. An image reads like one jar of all its modules' resources, by name.
//
// Entry names are compared byte for byte everywhere (Java names are case-sensitive). Nothing is
// allocated from an entry's declared size, and each read reports its own failure: one bad entry
// neither stops the reading of the next nor hides a later failure. Zip-library failures are logged
// in the category LoadClasses; the reader itself never throws.
//
// Used by one thread at a time (a second thread inside it is logged as the fault it is). Readers of
// the package index are used only while their user holds JarAccessMutex() (see JarReaderCache).
class JarReader {
public:
    // Bits of getStatus(); 0 is good.
    static constexpr std::int32_t noCurrentEntry = 2;
    static constexpr std::int32_t errorLogged = 4; // an error was logged since the last open
    // The archive file is not the version the reader (or a position given to it) belongs to: it was
    // rebuilt. Nothing is logged for it: the caller reads again on a fresh reader.
    static constexpr std::int32_t archiveChanged = 8;

    // The most readCurrentEntry delivers unless told otherwise.
    static constexpr std::size_t defaultEntryLimit = 64U * 1024U * 1024U;

    // lastResult of a move refused because its place belongs to another archive or version, or of
    // an open of a pinned reader that found another version of the file.
    static constexpr int kOtherVersion = -1001;

    // A closed reader of the archive at `path` (UTF-8 on disk).
    explicit JarReader(const String& path);
    // A closed reader that reads only that version of the archive, in the generation given: it
    // goes to the places of the reader the version came from. When the file on disk is another
    // version by now, open fails with archiveChanged.
    JarReader(const String& path, const ArchiveVersion& pinned);
    JarReader(const JarReader&) = delete;
    JarReader& operator=(const JarReader&) = delete;
    ~JarReader();

    // Opens the archive and makes its first entry current; true when the archive is open. Opening
    // an open reader only clears noCurrentEntry and keeps the current entry.
    bool open();
    // Closes the archive; the entry-name index stays.
    void close();

    void goToFirstEntry();
    // After the last entry: noCurrentEntry is set and nothing is logged.
    void goToNextEntry();
    // Makes the named entry current; true when found. With a complete index a name the index does
    // not hold fails at once, without touching the archive.
    bool seekEntry(const String& name);

    // The current entry's name decoded from UTF-8, whatever its length; never null.
    String getCurrentEntryName() const;
    // The same as the archive stores it (without the "classes/" of a jmod).
    const std::string& getCurrentEntryNameBytes() const { return entryName; }
    // The uncompressed size the archive declares for the current entry: a hint, never a promise.
    std::uint64_t getCurrentEntryDeclaredSize() const { return declaredSize; }

    JarPosition getPosition();
    // The place of the named entry (as getCurrentEntryNameBytes gives it) from the complete entry-name
    // index, without touching the archive; false when the index is not complete or has no such name.
    bool findIndexedPlace(const std::string& name, JarPosition& place) const;
    // Goes to a place taken from this archive in this reader's version and generation; a place of
    // another archive, version or generation is refused without touching the archive (kOtherVersion,
    // nothing logged).
    bool goToPosition(const JarPosition& position);
    // The version the open reader reads (generation 0 before the first open).
    const ArchiveVersion& getVersion() const { return version; }

    // Reads the current entry's information and name (and records it while the index records).
    void readCurrentEntryInfo();

    // Replaces `out` by the whole current entry, growing with the bytes that really arrive. False,
    // with the failure logged, when there is no current entry, the entry cannot be opened or read,
    // it is larger than `limit`, its size is not the declared one, or its checksum does not match
    // (the bytes read stay in `out`).
    bool readCurrentEntry(std::string& out, std::size_t limit = defaultEntryLimit);

    // Opens the current entry and hands a stream over its decompressed bytes to `consumer`; what the
    // consumer leaves unread is read through, so that the checksum is always checked. False when the
    // entry cannot be opened, fails to decompress, is longer than defaultEntryLimit, or does not match
    // its declared size or its checksum (each logged). An exception from the consumer propagates
    // unchanged after the entry is closed again.
    bool readCurrentEntryStream(const std::function<void(std::istream&)>& consumer);
    // Reads the current entry as a class file into `cls` (the class-file reader's rules for a class
    // already held); a class read gets this archive as its class-path entry. Answers as
    // readCurrentEntryStream; the reader's exceptions propagate.
    bool readCurrentClass(antlr_improved::RefCount<ClassInfo>& cls);

    // Switches the entry-name index on (recording) or off; answers whether it is on.
    bool setIndexEnabled(bool on);
    // While recording, every entry whose information is read enters the index. A walk from the first
    // entry to the end of the list while recording completes the index; from then on, once recording
    // is off, a name the index does not hold is not in the archive. Until then misses of the index
    // are looked up in the archive.
    void setIndexRecording(bool recording);
    bool isIndexEnabled() const { return indexEnabled; }
    bool isIndexRecording() const { return indexRecording; }
    bool isIndexComplete() const { return indexComplete; }

    // Gives back one use of a cached reader (at the end of its JarLease): under the cache's mutex the
    // use count falls; the last use closes the archive; JarAccessMutex() is released. True when the
    // caller must now delete the reader (its last use, after it was taken out of its cache).
    bool releaseUse(platform::SyncObject& cacheMutex);

    // Marks errorLogged and writes the error line for a zip-library failure, naming the archive,
    // once for each version of an archive (ArchiveFailureLog). When the file was written anew under
    // the open reader the failure is its change, not a bad archive: archiveChanged, nothing logged.
    void logError(int code, const char* operation);
    // What a zip error means to the user.
    static std::string failureText(const std::string& file, int code, const char* operation);

    const String& getPath() const { return path; }
    bool isOpen() const { return zipHandle != nullptr || imageOpen; }
    bool isImage() const { return imageOpen; }
    bool isJmod() const { return jmod; }
    std::int32_t getStatus() const { return status; }
    int getLastResult() const { return lastResult; }
    std::uint64_t getEntryCount() const { return entryCount; }

private:
    friend class JarReaderCache;
    class UseCheck;

    // The common ending of every move: on success the entry's information (in a jmod moving on past
    // entries outside "classes/"), else noCurrentEntry. `operation` names a failed move in the log.
    void finishMove(int result, const char* operation);
    bool openCurrentEntry();
    // Closes the entry opened by openCurrentEntry; false (logged) on a read error or a checksum mismatch.
    bool closeCurrentEntry(int readError);
    // The read error of an entry read to its end: the library's, or one for a size other than declared.
    int wholeEntryError(int readResult, std::uint64_t delivered) const;
    bool seekByWalking(const std::string& storedName);
    // After a successful open: the version of the file opened becomes the reader's (a new version
    // starts a new generation with an empty index); a pinned reader refuses any other version.
    bool adoptOpenedVersion(const std::optional<ArchiveIdentity>& opened);
    // The runtime image's counterparts of the zip moves and reads.
    bool openImage(const std::string& file);
    void moveInImage(std::uint64_t place);
    bool readImageEntry(std::string& out, std::size_t limit);
    // Marks errorLogged and tells the image's failure once per version of the file.
    void imageFailure(const std::string& reason);
    // Closes the open entry and logs that it grew past `limit`; answers false.
    bool refuseLargeEntry(std::size_t limit);
    // Logs that the open entry grew past `limit` and tells the user once per archive version.
    void tellLargeEntry(std::size_t limit);

    String path;
    void* zipHandle = nullptr;
    // The runtime image read instead of a zip; its index is kept while the reader is closed.
    std::unique_ptr<RuntimeImage> image;
    bool imageOpen = false;
    std::uint64_t imagePlace = 0;
    std::unique_ptr<ArchiveFileAccess> fileAccess;
    bool jmod = false;
    std::string entryName;
    bool hiddenEntry = false; // a jmod entry outside "classes/"
    std::uint64_t declaredSize = 0;
    int lastResult = 0;
    std::int32_t status = 0;
    std::uint64_t entryCount = 0;
    bool indexEnabled = false;
    bool indexRecording = false;
    bool indexComplete = false;
    bool recordingFromFirstEntry = false; // the walk in progress recorded every entry so far
    std::unique_ptr<std::map<std::string, std::uint64_t>> entryIndex;
    std::uint64_t currentOffset = 0;
    std::int32_t useCount = 0;
    bool closePending = false;
    bool cacheOwned = false; // made by a cache for its map (set by the cache alone)
    ArchiveVersion version;
    bool pinned = false; // opens only `version`
    // The thread inside the reader now, and whether a second one was seen (reported once).
    std::atomic<std::thread::id> user;
    std::atomic<bool> sharedUseReported{false};
};

} // namespace talvor
