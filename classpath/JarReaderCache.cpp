#include "classpath/JarReaderCache.h"

#include "classpath/JarAccessMutex.h"
#include "classpath/JarReader.h"
#include "classpath/RuntimeImage.h"
#include "core/PathUtils.h"
#include "core/TextConversions.h"
#include "platform/SingleLock.h"

#include <filesystem>
#include <system_error>

namespace talvor {

JarReaderCache::~JarReaderCache() {
    platform::SingleLock lock(mutex, true);
    for (auto& [path, reader] : archiveReaders)
        delete reader;
    archiveReaders.clear();
}

bool JarReaderCache::cacheJar(const String& path, bool keep) {
    platform::SingleLock lock(mutex, true);
    const std::u16string& key = path.value();
    const auto found = archiveReaders.find(key);
    if (!keep) {
        if (found != archiveReaders.end()) {
            JarReader* reader = found->second;
            if (reader->useCount > 0)
                reader->closePending = true; // its last user deletes it
            else
                delete reader;
            archiveReaders.erase(found);
        }
        return true;
    }
    if (found != archiveReaders.end())
        return true; // already cached with its index; its users may be walking it right now
    auto* reader = new JarReader(path);
    if (!reader->setIndexEnabled(true)) {
        delete reader;
        return false;
    }
    // The index is complete only after a walk of the archive records it (the class-path scan
    // switches recording on for that walk); until then lookups fall back to the library.
    reader->setIndexRecording(false);
    reader->cacheOwned = true;
    archiveReaders[key] = reader;
    return true;
}

void JarReaderCache::cacheJars(bool keep, const std::list<std::u16string>& classpathEntries) {
    for (const std::u16string& entry : classpathEntries) {
        if (isArchiveFile(entry))
            cacheJar(String(entry), keep);
    }
}

JarLease JarReaderCache::acquireJar(const String& path) {
    JarReader* reader = nullptr;
    {
        platform::SingleLock lock(mutex, true);
        const auto found = archiveReaders.find(path.value());
        if (found != archiveReaders.end() && !found->second->closePending) {
            reader = found->second;
            ++reader->useCount;
        }
    }
    if (reader == nullptr)
        reader = new JarReader(path);
    JarAccessMutex().lock();
    return JarLease(*this, reader);
}

JarLease JarReaderCache::acquireFreshJar(const String& path) {
    auto* reader = new JarReader(path);
    JarAccessMutex().lock();
    return JarLease(*this, reader);
}

void JarReaderCache::releaseJar(JarReader* reader) {
    if (reader == nullptr)
        return;
    if (reader->cacheOwned) {
        if (reader->releaseUse(mutex))
            delete reader;
        return;
    }
    JarAccessMutex().unlock();
    delete reader;
}

bool JarReaderCache::isArchiveFile(const std::u16string& path) {
    const std::string file = cstringToUtf8(path);
    const std::string extension = talvor::getFileExtension(file);
    // A JDK's runtime image has no extension: it is known by its first bytes.
    if (extension != ".jar" && extension != ".zip" && extension != ".jmod")
        return extension.empty() && RuntimeImage::isImageFile(file);
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(file), error);
}

bool JarReaderCache::isCached(const String& path) {
    platform::SingleLock lock(mutex, true);
    return archiveReaders.find(path.value()) != archiveReaders.end();
}

} // namespace talvor
