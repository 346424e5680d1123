#pragma once

#include "classpath/JarLease.h"
#include "core/String.h"
#include "platform/RecursiveTimedMutex.h"

#include <list>
#include <map>
#include <string>

namespace talvor {

class JarReader;

// The archive readers a package manager keeps between uses, each with its entry-name index on, so that
// later lookups by name are fast. A cached reader closes its archive while nobody uses it and is
// opened again by its next user. Every reader is handed out in a lease, cached or not, with
// JarAccessMutex() held until the lease ends.
//
// Any thread may call these operations. The cache's own mutex guards the map and the readers' use
// counts; it is never held while JarAccessMutex() is awaited.
class JarReaderCache {
public:
    JarReaderCache() = default;
    JarReaderCache(const JarReaderCache&) = delete;
    JarReaderCache& operator=(const JarReaderCache&) = delete;
    // Deletes every cached reader. No reader may be in use any more.
    ~JarReaderCache();

    // keep: makes sure a cached reader with its index on exists for the path (false when the index
    // cannot be made; the path then stays uncached). Not keep: takes the path's reader out of the
    // cache; a reader in use is deleted by its last user. Answers true otherwise.
    bool cacheJar(const String& path, bool keep);
    // cacheJar for every entry that names an archive file (isArchiveFile); others are skipped.
    void cacheJars(bool keep, const std::list<std::u16string>& classpathEntries);

    // A lease on a reader for the path (the cached one unless it is being taken out), with
    // JarAccessMutex() taken. The reader is not opened: the caller opens it. When the lease ends a
    // cached reader stays cached with its archive closed; any other is deleted. The cache must
    // outlive its leases.
    JarLease acquireJar(const String& path);
    // A lease on a reader of its own for the path, never the cached one: a read that failed on the
    // cached reader (its archive changed under it) is tried once more on it.
    JarLease acquireFreshJar(const String& path);

    // A regular file (links followed) whose name ends exactly in ".jar", ".zip" or ".jmod", or a
    // runtime image (a file without extension that begins as one).
    static bool isArchiveFile(const std::u16string& path);

    bool isCached(const String& path);

private:
    friend class JarLease;
    // The end of a lease: gives the reader back and releases JarAccessMutex().
    void releaseJar(JarReader* reader);

    platform::RecursiveTimedMutex mutex;
    std::map<std::u16string, JarReader*> archiveReaders;
};

} // namespace talvor
