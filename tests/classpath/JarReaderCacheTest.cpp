/*
 * Checks who owns a reader handed out by the cache and how long the process-wide archive lock is
 * held. The tests take leases on one small archive, end, move or throw out of them, and then ask
 * from a second thread whether the lock is free. Addresses of readers tell a cached reader, which
 * comes back on the next lease, from one made for a single lease. The last test looks only at
 * which paths the cache accepts.
 */
#include "classpath/JarReaderCache.h"

#include "classpath/JarAccessMutex.h"
#include "classpath/JarReader.h"

#include "ZipFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <list>
#include <optional>
#include <stdexcept>
#include <string>

namespace talvor {

namespace {

class JarReaderCacheTest : public ::testing::Test {
protected:
    void SetUp() override { zipfixture::writeZip(jar, {{"p/A.class", "class A"}, {"p/B.class", "class B"}}); }

    // Whether another thread could take the archive lock right now.
    static bool archiveLockFree() {
        // The probe needs a thread of its own: these tests hold two leases at once on one thread,
        // so the lock lets its holder in again and asking from the test's thread would prove
        // nothing. A lock the probe gets is given back at once.
        return std::async(std::launch::async,
                          [] {
                              const bool taken = JarAccessMutex().lock(0);
                              if (taken)
                                  JarAccessMutex().unlock();
                              return taken;
                          })
            .get();
    }

    static std::string readA(JarReader& reader) {
        std::string data;
        // These checks are EXPECT because gtest's ASSERT macros return without a value and do not
        // compile in a function that returns a string.
        EXPECT_TRUE(reader.open());
        EXPECT_TRUE(reader.seekEntry(String("p/A.class")));
        EXPECT_TRUE(reader.readCurrentEntry(data));
        return data;
    }

    // The order of the members matters: jar is built from folder, and the cache is destroyed
    // before the folder its archives lie in.
    testsupport::TemporaryFolder folder;
    const std::string jar = folder / "lib.jar";
    JarReaderCache cache;
};

TEST_F(JarReaderCacheTest, CachedReaderIsHandedOutAgainWithItsArchiveClosedBetweenUses) {
    ASSERT_TRUE(cache.cacheJar(String(jar), true));
    JarReader* first = nullptr;
    {
        const JarLease lease = cache.acquireJar(String(jar));
        // The pointer outlives the lease on purpose. It may be followed later only because the
        // cache still owns the reader.
        first = &lease.reader();
        EXPECT_TRUE(lease->isIndexEnabled());
        EXPECT_FALSE(lease->isIndexRecording()) << "a reader enters the cache with recording off";
        EXPECT_FALSE(archiveLockFree()) << "the archive lock is held from hand-out to the lease's end";
        EXPECT_EQ(readA(*lease), "class A");
    }
    EXPECT_TRUE(archiveLockFree());
    EXPECT_FALSE(first->isOpen()) << "no file stays open between uses";
    EXPECT_TRUE(cache.isCached(String(jar)));

    const JarLease second = cache.acquireJar(String(jar));
    EXPECT_EQ(&second.reader(), first);
    EXPECT_EQ(readA(*second), "class A");
}

TEST_F(JarReaderCacheTest, RemovingAReaderInUseLeavesItToItsLastUser) {
    ASSERT_TRUE(cache.cacheJar(String(jar), true));
    {
        const JarLease inUse = cache.acquireJar(String(jar));
        ASSERT_TRUE(inUse->open());
        EXPECT_TRUE(cache.cacheJar(String(jar), false));
        EXPECT_FALSE(cache.isCached(String(jar)));

        // The user goes on reading the reader taken out under it (a deleted reader fails under ASan).
        EXPECT_EQ(readA(*inUse), "class A");
        const JarLease other = cache.acquireJar(String(jar));
        // Comparing addresses is meaningful here because both leases are alive, so neither
        // reader's memory can have been used again.
        EXPECT_NE(&other.reader(), &inUse.reader()) << "the path is no longer cached: a reader of its own";
        EXPECT_FALSE(other->isIndexEnabled());
        EXPECT_EQ(readA(*other), "class A");
    }
    // Both leases were taken on this thread, so the lock is free only if each of them gave back
    // its own hold.
    EXPECT_TRUE(archiveLockFree());
}

TEST_F(JarReaderCacheTest, UncachedPathsGetReadersOfTheirOwn) {
    {
        const JarLease lease = cache.acquireJar(String(jar));
        EXPECT_FALSE(lease->isIndexEnabled());
        EXPECT_EQ(readA(*lease), "class A");
        // An index of its user's own does not make it a cached reader: it is still deleted at the
        // lease's end (a leak here fails under the leak checker).
        EXPECT_TRUE(lease->setIndexEnabled(true));
    }
    EXPECT_TRUE(archiveLockFree());
    EXPECT_FALSE(cache.isCached(String(jar)));
}

// A reader that fails with an exception must not leave the process-wide archive lock with its thread.
TEST_F(JarReaderCacheTest, ThrowingOutOfALeaseLetsAnotherThreadOpenTheArchive) {
    // The uncached round comes first, since the cache lives as long as the test and would keep the
    // reader of a cached round.
    for (const bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "cached reader" : "reader of its own");
        ASSERT_TRUE(cache.cacheJar(String(jar), cached));
        JarReader* thrownFrom = nullptr;
        EXPECT_THROW(
            {
                const JarLease lease = cache.acquireJar(String(jar));
                thrownFrom = &lease.reader();
                EXPECT_EQ(readA(*lease), "class A");
                throw std::runtime_error("class file rejected");
            },
            std::runtime_error);
        // This has to be an ASSERT: were the lock still held here, the thread started below would
        // wait for it while this one waits in get, and the test would hang.
        ASSERT_TRUE(archiveLockFree()) << "the archive lock stayed with the thread that threw";
        // Without caching the reader is gone with its lease, so thrownFrom may be followed only in
        // the cached round.
        if (cached) {
            EXPECT_FALSE(thrownFrom->isOpen());
        }

        const std::string read = std::async(std::launch::async, [&] {
                                     const JarLease lease = cache.acquireJar(String(jar));
                                     std::string data;
                                     EXPECT_TRUE(lease->open());
                                     EXPECT_TRUE(lease->seekEntry(String("p/B.class")));
                                     EXPECT_TRUE(lease->readCurrentEntry(data));
                                     if (cached) {
                                         EXPECT_EQ(&lease.reader(), thrownFrom);
                                     }
                                     return data;
                                 }).get();
        EXPECT_EQ(read, "class B");
        EXPECT_TRUE(archiveLockFree());
    }
}

TEST_F(JarReaderCacheTest, MovingALeaseHandsItsUseOn) {
    ASSERT_TRUE(cache.cacheJar(String(jar), true));
    std::optional<JarLease> kept;
    {
        JarLease lease = cache.acquireJar(String(jar));
        kept.emplace(std::move(lease));
    }
    EXPECT_FALSE(archiveLockFree()) << "the moved-from lease gave the reader back";
    EXPECT_EQ(readA(**kept), "class A");

    // Assigning over a live lease ends it: each of the two uses is given back once.
    *kept = cache.acquireJar(String(jar));
    // The new lease is acquired before the old one ends, so for a moment there are two uses. If
    // the old use were given back twice the lock would be free here; if it were not given back at
    // all, the lock would still be held after the reset.
    EXPECT_FALSE(archiveLockFree());
    kept.reset();
    EXPECT_TRUE(archiveLockFree());
    const JarLease again = cache.acquireJar(String(jar));
    EXPECT_EQ(readA(*again), "class A");
}

TEST_F(JarReaderCacheTest, OnlyArchiveFilesAreCached) {
    // These files are empty, yet they are expected to be cached: the name and being a file decide,
    // not whether the content can be read as an archive.
    const std::string zip = folder.write("src.zip", "");
    const std::string jmod = folder.write("java.base.jmod", "");
    std::filesystem::create_directories(folder / "classes.jar");
    const std::list<std::u16string> entries{
        String(jar).value(),
        String(zip).value(),
        String(jmod).value(),
        String(folder.write("upper.JAR", "")).value(),
        String(folder / "classes.jar").value(),
        String(folder / "missing.jar").value(),
        String(folder.write("notes.txt", "")).value(),
        String(folder / "classes").value(),
    };
    cache.cacheJars(true, entries);
    for (const std::u16string& entry : entries) {
        // Only the first three entries qualify. upper.JAR shows that the extension is compared
        // with its case, classes.jar that a folder does not count, and missing.jar that the file
        // must exist.
        const bool expected =
            entry == String(jar).value() || entry == String(zip).value() || entry == String(jmod).value();
        EXPECT_EQ(cache.isCached(String(entry)), expected) << stringToStdString(String(entry));
    }
    cache.cacheJars(false, entries);
    EXPECT_FALSE(cache.isCached(String(jar)));
}

} // namespace

} // namespace talvor
