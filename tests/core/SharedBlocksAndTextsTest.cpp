#include "core/InternedText.h"
#include "core/RecycledBlocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

namespace {

TEST(InternedTextTest, EqualTextsShareOneCopyThatOutlivesTheCaller) {
    std::string a = "someIdentifier";
    std::string b = "some";
    b += "Identifier";
    const char* first = InternedText::intern(a);
    const char* second = InternedText::intern(b);
    EXPECT_EQ(first, second);
    a.assign(a.size(), 'x'); // the pool keeps its own copy
    EXPECT_STREQ(first, "someIdentifier");
    EXPECT_NE(InternedText::intern("someIdentifieR"), first);
    EXPECT_STREQ(InternedText::intern(""), "");

    // An embedded NUL is part of the text; the copy is terminated after it.
    const std::string withNul("a\0b", 3);
    const char* nul = InternedText::intern(withNul);
    EXPECT_EQ(std::memcmp(nul, "a\0b", 4), 0);
    EXPECT_NE(nul, InternedText::intern("a"));

    // Texts longer than a quarter chunk get blocks of their own.
    const std::string longText(100000, 'q');
    const char* big = InternedText::intern(longText);
    EXPECT_EQ(std::string(big), longText);
    EXPECT_EQ(InternedText::intern(std::string(100000, 'q')), big);
}

// Numbers stand for the same texts as the pointers do, across the blocks of the number table.
TEST(InternedTextTest, NumbersNameTheirTexts) {
    EXPECT_EQ(InternedText::idOf(""), 0u);
    EXPECT_EQ(InternedText::textOf(0), "");
    const std::string withNul("x\0y", 3);
    const std::uint32_t nul = InternedText::idOf(withNul);
    EXPECT_NE(nul, 0u);
    EXPECT_EQ(InternedText::textOf(nul), withNul);
    EXPECT_EQ(InternedText::textOf(nul).data(), InternedText::intern(withNul));
    EXPECT_NE(InternedText::idOf("x"), nul);

    constexpr int kTexts = 70000; // more than one block of numbers
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < kTexts; ++i)
        ids.push_back(InternedText::idOf("numbered" + std::to_string(i)));
    EXPECT_EQ(std::set<std::uint32_t>(ids.begin(), ids.end()).size(), static_cast<std::size_t>(kTexts));
    for (int i = 0; i < kTexts; ++i) {
        ASSERT_EQ(InternedText::textOf(ids[i]), "numbered" + std::to_string(i));
        ASSERT_EQ(InternedText::idOf("numbered" + std::to_string(i)), ids[i]);
    }
}

TEST(InternedTextTest, ThreadsAgreeOnEveryText) {
    constexpr int kThreads = 4;
    constexpr int kTexts = 20000; // more than a thread's recent-text slots
    std::vector<std::vector<const char*>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&seen, t] {
            for (int i = 0; i < kTexts; ++i)
                seen[t].push_back(InternedText::intern("text" + std::to_string((i * 7 + t) % kTexts)));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < kTexts; ++i) {
        const char* expected = InternedText::intern("text" + std::to_string(i));
        EXPECT_STREQ(expected, ("text" + std::to_string(i)).c_str());
    }
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kTexts; ++i)
            ASSERT_EQ(seen[t][i], InternedText::intern("text" + std::to_string((i * 7 + t) % kTexts)));
    }
    EXPECT_GT(InternedText::bytesHeld(), static_cast<std::size_t>(kTexts) * 5);
}

TEST(RecycledBlocksTest, GivenBlocksComeBackUpToTheBound) {
    RecycledBlocks blocks(48, 2);
    void* a = blocks.take();
    void* b = blocks.take();
    void* c = blocks.take();
    std::memset(a, 1, 48);
    blocks.give(a);
    blocks.give(b);
    blocks.give(c); // past the bound: back to the allocator
    EXPECT_EQ(blocks.kept(), 2u);
    std::set<void*> again{blocks.take(), blocks.take()};
    EXPECT_EQ(again, (std::set<void*>{a, b}));
    EXPECT_EQ(blocks.kept(), 0u);
    for (void* block : again)
        blocks.give(block); // the destructor frees what is kept
}

struct BlockProbe {
    int value;
    static void* operator new(std::size_t) { return RecycledBlocks::allocate<sizeof(BlockProbe)>(); }
    static void operator delete(void* block) noexcept { RecycledBlocks::release<sizeof(BlockProbe)>(block); }
};

// An object made on one thread and freed on another, including after the freeing thread's own
// recycler is gone (a thread-local that owns objects releases them during the thread's exit).
TEST(RecycledBlocksTest, ObjectsMayBeFreedOnOtherThreadsAndDuringThreadExit) {
    BlockProbe* made = new BlockProbe{7};
    std::thread([made] {
        delete made;
        RecycledBlocks* mine = RecycledBlocks::ofThisThread<sizeof(BlockProbe)>();
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(mine->kept(), 1u);
        BlockProbe* reused = new BlockProbe{8};
        EXPECT_EQ(reused, made);
        EXPECT_EQ(mine->kept(), 0u);
        delete reused;
    }).join();

    struct FreesAtExit {
        BlockProbe* held = nullptr;
        ~FreesAtExit() { delete held; }
    };
    std::thread([] {
        thread_local FreesAtExit late; // made first, so destroyed after the recycler
        late.held = new BlockProbe{9};
        EXPECT_NE(RecycledBlocks::ofThisThread<sizeof(BlockProbe)>(), nullptr);
    }).join();
}

} // namespace

} // namespace talvor
