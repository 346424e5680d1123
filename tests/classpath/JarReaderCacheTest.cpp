#include "classpath/JarReaderCache.h"

#include "classpath/JarAccessMutex.h"
#include "classpath/JarReader.h"

#include "ZipFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <list>
#include <string>

namespace {

class JarReaderCacheTest : public ::testing::Test {
protected:
    void SetUp() override { zipfixture::writeZip(jar, {{"p/A.class", "class A"}, {"p/B.class", "class B"}}); }

    // Whether another thread could take the archive lock right now.
    static bool archiveLockFree() {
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
        EXPECT_TRUE(reader.open());
        EXPECT_TRUE(reader.seekEntry(String("p/A.class")));
        EXPECT_TRUE(reader.readCurrentEntry(data));
        return data;
    }

    testsupport::TemporaryFolder folder;
    const std::string jar = folder / "lib.jar";
    JarReaderCache cache;
};

TEST_F(JarReaderCacheTest, CachedReaderIsHandedOutAgainWithItsArchiveClosedBetweenUses) {
    ASSERT_TRUE(cache.cacheJar(String(jar), true));
    JarReader* first = cache.acquireJar(String(jar));
    EXPECT_TRUE(first->isIndexEnabled());
    EXPECT_FALSE(first->isIndexRecording()) << "a reader enters the cache with recording off";
    EXPECT_FALSE(archiveLockFree()) << "the archive lock is held from hand-out to return";
    EXPECT_EQ(readA(*first), "class A");
    cache.releaseJar(first);
    EXPECT_TRUE(archiveLockFree());
    EXPECT_FALSE(first->isOpen()) << "no file stays open between uses";
    EXPECT_TRUE(cache.isCached(String(jar)));

    JarReader* second = cache.acquireJar(String(jar));
    EXPECT_EQ(second, first);
    EXPECT_EQ(readA(*second), "class A");
    cache.releaseJar(second);
}

TEST_F(JarReaderCacheTest, RemovingAReaderInUseLeavesItToItsLastUser) {
    ASSERT_TRUE(cache.cacheJar(String(jar), true));
    JarReader* inUse = cache.acquireJar(String(jar));
    ASSERT_TRUE(inUse->open());
    EXPECT_TRUE(cache.cacheJar(String(jar), false));
    EXPECT_FALSE(cache.isCached(String(jar)));

    // The user goes on reading the reader taken out under it (a deleted reader fails under ASan).
    EXPECT_EQ(readA(*inUse), "class A");
    JarReader* other = cache.acquireJar(String(jar));
    EXPECT_NE(other, inUse) << "the path is no longer cached: a reader of its own";
    EXPECT_FALSE(other->isIndexEnabled());
    EXPECT_EQ(readA(*other), "class A");
    cache.releaseJar(other);
    cache.releaseJar(inUse);
    EXPECT_TRUE(archiveLockFree());
}

TEST_F(JarReaderCacheTest, UncachedPathsGetReadersOfTheirOwn) {
    JarReader* reader = cache.acquireJar(String(jar));
    EXPECT_FALSE(reader->isIndexEnabled());
    EXPECT_EQ(readA(*reader), "class A");
    // An index of its user's own does not make it a cached reader: it is still deleted on return
    // (a leak here fails under the leak checker).
    EXPECT_TRUE(reader->setIndexEnabled(true));
    cache.releaseJar(reader);
    EXPECT_TRUE(archiveLockFree());
    EXPECT_FALSE(cache.isCached(String(jar)));
}

TEST_F(JarReaderCacheTest, OnlyArchiveFilesAreCached) {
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
        const bool expected =
            entry == String(jar).value() || entry == String(zip).value() || entry == String(jmod).value();
        EXPECT_EQ(cache.isCached(String(entry)), expected) << stringToStdString(String(entry));
    }
    cache.cacheJars(false, entries);
    EXPECT_FALSE(cache.isCached(String(jar)));
}

} // namespace
