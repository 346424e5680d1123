/*
 * Checks a cache of records keyed by path: records expire a minute after their last use, and
 * forgetting a path drops the records at or below it. Times are passed in by the tests, so a
 * minute goes by without waiting. The last test works on the cache of the process-wide symbols
 * database, and therefore uses its own path prefix and clears it at the end.
 */
#include "symbols/PathCache.h"
#include "symbols/SymbolsDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace talvor {

namespace {

using namespace std::chrono_literals;

struct Text : PathCache::Record {
    explicit Text(std::string t) : text(std::move(t)) {}
    std::string text;
};

// The cast gives null for an empty reference as well as for a record of another type, so "(none)"
// covers both.
std::string textOf(const PathCache::RecordRef& record) {
    const auto* text = dynamic_cast<const Text*>(record.get());
    return text != nullptr ? text->text : std::string("(none)");
}

TEST(PathCacheTest, RecordsUnusedForAMinuteGoAtTheSweep) {
    PathCache cache;
    const auto t0 = PathCache::Clock::time_point{} + 1000h;
    cache.put("/w/a.tld", std::make_shared<Text>("a"), t0);
    cache.put("/w/b.tld", std::make_shared<Text>("b"), t0);
    cache.put("/w/c.tld", std::make_shared<Text>("c"), t0 + 1ms);
    EXPECT_FALSE(cache.lastSweep());

    // A use restamps: b is young again.
    EXPECT_EQ(textOf(cache.find("/w/b.tld", t0 + 30s)), "b");
    // One millisecond short of a minute for a, so nothing goes, yet the sweep time is recorded all
    // the same.
    EXPECT_EQ(cache.expire(t0 + 59999ms), 0u);
    EXPECT_EQ(cache.lastSweep(), t0 + 59999ms);
    EXPECT_EQ(cache.expire(t0 + 60000ms), 1u) << "a, a minute old, goes; c and b stay";
    EXPECT_EQ(textOf(cache.find("/w/a.tld", t0 + 60000ms)), "(none)");
    EXPECT_EQ(cache.size(), 2u);
    // The use at 30 s makes b exactly 60 s old here, and c, put at 1 ms, is older still, so both
    // go.
    EXPECT_EQ(cache.expire(t0 + 90s), 2u);
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.lastSweep(), t0 + 90s);

    // A record stamped after the sweep's time (clock read earlier by the sweeper) stays.
    cache.put("/w/d.tld", std::make_shared<Text>("d"), t0 + 200s);
    EXPECT_EQ(cache.expire(t0 + 100s), 0u);
    // Putting again replaces; a null record is not kept.
    cache.put("/w/d.tld", std::make_shared<Text>("d2"), t0 + 200s);
    cache.put("/w/e.tld", nullptr, t0);
    EXPECT_EQ(textOf(cache.find("/w/d.tld")), "d2");
    EXPECT_EQ(cache.size(), 1u);
}

TEST(PathCacheTest, ForgettingAPathDropsWhatLiesAtOrBelowIt) {
    const std::vector<std::string> keys = {
        "/w/lib/x.jar",
        "/w/lib/x.jar/META-INF/c.tld",
        "/w/lib/x.jar/META-INF/fmt.tld",
        "/w/lib/x.jar-old",
        "/w/lib/x.jar.bak",
        "/w/lib/x.jar2/META-INF/c.tld",
        "/w/lib/x.ja",
        "/w/lib",
        "/w/lib2/y.tld",
    };
    // A path matches itself and whatever follows it after a "/", so x.jar leaves x.jar-old and
    // x.jar2 alone. With a trailing slash only the 7 entries below /w/lib go and /w/lib itself
    // stays. An empty path drops nothing.
    const struct {
        const char* path;
        std::size_t dropped;
        std::vector<std::string> left;
    } cases[] = {
        {"/w/lib/x.jar",
         3,
         {"/w/lib", "/w/lib/x.ja", "/w/lib/x.jar-old", "/w/lib/x.jar.bak", "/w/lib/x.jar2/META-INF/c.tld",
          "/w/lib2/y.tld"}},
        {"/w/lib/x.jar/META-INF/c.tld",
         1,
         {"/w/lib", "/w/lib/x.ja", "/w/lib/x.jar", "/w/lib/x.jar-old", "/w/lib/x.jar.bak",
          "/w/lib/x.jar/META-INF/fmt.tld", "/w/lib/x.jar2/META-INF/c.tld", "/w/lib2/y.tld"}},
        {"/w/lib", 8, {"/w/lib2/y.tld"}},
        {"/w/lib/", 7, {"/w/lib", "/w/lib2/y.tld"}},
        {"/w/lib/x", 0, {}},
        {"", 0, {}},
    };
    for (const auto& c : cases) {
        PathCache cache;
        for (const std::string& key : keys)
            cache.put(key, std::make_shared<Text>(key));
        EXPECT_EQ(cache.forgetBelow(c.path), c.dropped) << c.path;
        std::vector<std::string> left;
        for (const std::string& key : keys) {
            if (cache.find(key))
                left.push_back(key);
        }
        // The keys are not in sorted order but the expected lists are.
        std::sort(left.begin(), left.end());
        // Rows that drop nothing have an empty list, so the number of remaining keys is compared
        // instead.
        if (c.dropped != 0) {
            EXPECT_EQ(left, c.left) << c.path;
        } else {
            EXPECT_EQ(left.size(), keys.size()) << c.path;
        }
    }
}

TEST(PathCacheTest, TheDatabaseSweepsItsCache) {
    PathCache& cache = SymbolsDatabase::global().pathCache();
    const auto now = PathCache::Clock::now();
    cache.put("/db/sweep/old.tld", std::make_shared<Text>("old"), now - 61s);
    cache.put("/db/sweep/new.tld", std::make_shared<Text>("new"), now);
    // At least one, not exactly one: the shared cache may hold other old records.
    EXPECT_GE(SymbolsDatabase::global().expireCacheEntries(now), 1u);
    EXPECT_FALSE(cache.find("/db/sweep/old.tld", now));
    EXPECT_TRUE(cache.find("/db/sweep/new.tld", now));
    EXPECT_EQ(cache.lastSweep(), now);
    cache.forgetBelow("/db/sweep");
}

} // namespace

} // namespace talvor
