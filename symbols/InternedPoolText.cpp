#include "symbols/InternedPoolText.h"

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

// Shards keep the loader's reading threads from queueing on one mutex.
constexpr std::size_t kShards = 32;

// The texts by number: fixed blocks made as numbers run into them and never moved, so that a
// reader needs no lock.
constexpr unsigned kBlockBits = 12;
constexpr std::uint32_t kBlockSize = 1U << kBlockBits;
// 67 million texts; a whole JDK has about 200,000.
constexpr std::size_t kBlocks = 16384;

// A shared text with a view of its units: comparing through the view reads the units without
// going through the String's buffer object.
struct Text {
    String text;
    const char16_t* units = nullptr;
    std::size_t length = 0;

    std::u16string_view view() const { return {units, length}; }
};

struct Texts {
    std::array<std::atomic<Text*>, kBlocks> blocks{};
    std::atomic<std::uint32_t> next{1};
    std::atomic<std::size_t> count{0};
    std::mutex blockMutex;

    // Under the mutex of the shard that will hold the number.
    std::uint32_t add(std::u16string_view text) {
        const std::uint32_t id = next.fetch_add(1, std::memory_order_relaxed);
        if ((id >> kBlockBits) >= kBlocks)
            throw std::length_error("InternedPoolText: too many texts");
        std::atomic<Text*>& slot = blocks[id >> kBlockBits];
        Text* block = slot.load(std::memory_order_acquire);
        if (block == nullptr) {
            std::lock_guard<std::mutex> lock(blockMutex);
            block = slot.load(std::memory_order_acquire);
            if (block == nullptr) {
                block = new Text[kBlockSize];
                slot.store(block, std::memory_order_release);
            }
        }
        Text& entry = block[id & (kBlockSize - 1)];
        entry.text = String(std::u16string(text));
        // The String's text never changes (nothing here copies it for a change), so its units stay put.
        entry.units = entry.text.value().data();
        entry.length = text.size();
        count.fetch_add(1, std::memory_order_relaxed);
        return id;
    }

    const Text& text(std::uint32_t id) const {
        return blocks[id >> kBlockBits].load(std::memory_order_acquire)[id & (kBlockSize - 1)];
    }
};

// Never destroyed: classes left to the operating system at exit still hold its texts.
Texts& texts() {
    static Texts* const instance = new Texts;
    return *instance;
}

// Open addressing with linear probes over (hash, number) pairs: a probe reads 8 bytes and follows
// the text only when the hashes agree.
struct Shard {
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t id = 0; // 0: free
    };

    std::mutex mutex;
    std::vector<Slot> slots = std::vector<Slot>(1024);
    std::size_t used = 0;

    std::uint32_t find(std::uint32_t hash, std::u16string_view text) {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot& slot = slots[at];
            if (slot.id == 0) {
                const std::uint32_t id = texts().add(text);
                slot = {hash, id};
                if (++used * 10 > slots.size() * 7)
                    grow();
                return id;
            }
            if (slot.hash == hash && texts().text(slot.id).view() == text)
                return slot.id;
        }
    }

    void grow() {
        std::vector<Slot> old(slots.size() * 2);
        old.swap(slots);
        const std::size_t mask = slots.size() - 1;
        for (const Slot& slot : old) {
            if (slot.id == 0)
                continue;
            std::size_t at = slot.hash & mask;
            while (slots[at].id != 0)
                at = (at + 1) & mask;
            slots[at] = slot;
        }
    }
};

std::array<Shard, kShards>& shards() {
    static auto* const instance = new std::array<Shard, kShards>;
    return *instance;
}

// The last texts this thread asked for, by hash: most requests repeat a recent text ("this",
// "()V", "Code") and are answered without a shard's mutex.
struct RecentTexts {
    static constexpr std::size_t kSlots = 4096;
    struct Slot {
        std::size_t hash = 0;
        std::uint32_t id = 0;
    };
    std::array<Slot, kSlots> slots{};
};

} // namespace

std::uint32_t InternedPoolText::idOf(std::u16string_view text) {
    if (text.empty())
        return 0;
    const std::size_t hash = std::hash<std::u16string_view>{}(text);
    thread_local RecentTexts recent;
    RecentTexts::Slot& cached = recent.slots[(hash >> 7) % RecentTexts::kSlots];
    if (cached.id != 0 && cached.hash == hash && texts().text(cached.id).view() == text)
        return cached.id;
    Shard& shard = shards()[hash % kShards];
    std::uint32_t id = 0;
    {
        std::lock_guard<std::mutex> lock(shard.mutex);
        id = shard.find(static_cast<std::uint32_t>(hash >> 32) ^ static_cast<std::uint32_t>(hash), text);
    }
    cached = {hash, id};
    return id;
}

const String& InternedPoolText::textOf(std::uint32_t id) {
    if (id == 0) {
        static const String* const empty = new String(makeEmptyString());
        return *empty;
    }
    return texts().text(id).text;
}

String InternedPoolText::intern(std::u16string_view text) {
    return textOf(idOf(text));
}

std::size_t InternedPoolText::count() {
    return texts().count.load(std::memory_order_relaxed);
}
