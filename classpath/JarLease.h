#pragma once

namespace talvor {

class JarReader;
class JarReaderCache;

// One use of an archive reader handed out by JarReaderCache::acquireJar, with JarAccessMutex() held.
// The end of the lease (its scope, or an exception leaving it) gives the reader back and releases the
// archive lock. Moves hand the use on; a moved-from lease gives nothing back.
class JarLease {
public:
    JarLease(JarLease&& other) noexcept;
    JarLease& operator=(JarLease&& other) noexcept;
    JarLease(const JarLease&) = delete;
    JarLease& operator=(const JarLease&) = delete;
    ~JarLease();

    JarReader& reader() const { return *reader_; }
    JarReader* operator->() const { return reader_; }
    JarReader& operator*() const { return *reader_; }

private:
    friend class JarReaderCache;
    JarLease(JarReaderCache& cache, JarReader* reader) : cache_(&cache), reader_(reader) {}
    void giveBack() noexcept;

    JarReaderCache* cache_;
    JarReader* reader_;
};

} // namespace talvor
