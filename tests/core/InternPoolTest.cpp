#include "core/InternPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

namespace {

// Keeps each text as its own std::u16string in the number's entry (the entries never move, so
// neither do the units) and counts what it was asked to keep.
template <int kTag>
struct CountingKeeper {
    static constexpr const char* kFull = "test pool: too many texts";
    static inline std::atomic<int> kept{0};

    using Char = char16_t;
    using Kept = std::u16string;
    struct Store {
        std::size_t bytes = 0;
    };

    static const char16_t* keep(Store& store, std::u16string& copy, std::u16string_view text) {
        copy.assign(text);
        store.bytes += text.size() * sizeof(char16_t);
        kept.fetch_add(1);
        return copy.data();
    }
    static std::size_t bytes(const Store& store) { return store.bytes; }
};

std::u16string numbered(int i) {
    std::u16string text = u"name";
    for (char digit : std::to_string(i))
        text += static_cast<char16_t>(digit);
    return text;
}

// Four blocks of four entries: numbers 1 to 15, since 0 is the empty text.
TEST(InternPoolTest, FullBlocksRefuseNewTextsAndKeepTheOldOnes) {
    using Keeper = CountingKeeper<1>;
    auto& pool = InternPool<Keeper, 2, 4>::shared();
    EXPECT_EQ(pool.idOf(u""), 0u);
    EXPECT_EQ(pool.text(0), u"");
    EXPECT_NE(pool.text(0).data(), nullptr);

    std::vector<std::uint32_t> ids;
    for (int i = 0; i < 15; ++i)
        ids.push_back(pool.idOf(numbered(i)));
    EXPECT_EQ(std::set<std::uint32_t>(ids.begin(), ids.end()).size(), 15u);
    EXPECT_EQ(*std::min_element(ids.begin(), ids.end()), 1u);
    EXPECT_EQ(*std::max_element(ids.begin(), ids.end()), 15u);
    EXPECT_EQ(pool.count(), 15u);

    EXPECT_THROW(pool.idOf(u"one too many"), std::length_error);
    EXPECT_THROW(pool.idOf(u"and another"), std::length_error);
    for (int i = 0; i < 15; ++i) {
        ASSERT_EQ(pool.idOf(numbered(i)), ids[i]);
        ASSERT_EQ(pool.text(ids[i]), numbered(i));
        ASSERT_EQ(pool.kept(ids[i]), numbered(i));
        ASSERT_EQ(pool.text(ids[i]).data(), pool.kept(ids[i]).data()) << "the view reads the kept units";
    }
    EXPECT_EQ(pool.count(), 15u);
    EXPECT_EQ(Keeper::kept.load(), 15);
    EXPECT_GE(pool.bytesHeld(), 15 * 5 * sizeof(char16_t));
}

// Threads that meet the same new texts at once get one number and one kept copy each, and read
// every text by number without a lock while others add.
TEST(InternPoolTest, ThreadsRacingOnNewTextsGetOneNumberEach) {
    using Keeper = CountingKeeper<2>;
    auto& pool = InternPool<Keeper, 8, 1024>::shared();
    constexpr int kThreads = 4;
    constexpr int kTexts = 30000; // more than a thread's cache, and enough to grow every shard's index
    std::vector<std::vector<std::uint32_t>> seen(kThreads, std::vector<std::uint32_t>(kTexts));
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&pool, &seen, t] {
            for (int i = 0; i < kTexts; ++i) {
                const int which = (i * 7 + t * 13) % kTexts;
                const std::uint32_t id = pool.idOf(numbered(which));
                if (pool.text(id) != numbered(which))
                    return;
                seen[t][which] = id;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < kTexts; ++i) {
        const std::uint32_t id = pool.idOf(numbered(i));
        ASSERT_EQ(pool.text(id), numbered(i));
        for (int t = 0; t < kThreads; ++t)
            ASSERT_EQ(seen[t][i], id) << "thread " << t << " text " << i;
    }
    EXPECT_EQ(pool.count(), static_cast<std::size_t>(kTexts));
    EXPECT_EQ(Keeper::kept.load(), kTexts);
}

} // namespace

} // namespace talvor
