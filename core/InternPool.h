#pragma once

// Texts kept once for the life of the process, each under a number. The index is sharded so that
// threads rarely queue on one mutex; the texts by number sit in fixed blocks that are made as the
// numbers run into them and never move, so reading a text by its number takes no lock; each thread
// answers most requests from a cache of the texts it asked for last. Nothing is ever freed.
//
// The Keeper decides what is kept per text:
//   using Char;                        the unit type
//   struct Store;                      per shard, used only under that shard's mutex
//   using Kept;                        per text, made in the never-moving blocks
//   static const Char* keep(Store&, Kept&, std::basic_string_view<Char> text);
//                                      keeps a copy of `text`; its units must never move
//   static std::size_t bytes(const Store&);
//   static constexpr const char* kFull; the std::length_error message once the blocks are full

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <sys/mman.h>
// The leak checker must search the number table for the blocks' pointers (clang names its address
// sanitizer only through __has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define TALVOR_INTERN_POOL_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALVOR_INTERN_POOL_LSAN 1
#endif
#endif
#if defined(TALVOR_INTERN_POOL_LSAN)
#include <sanitizer/lsan_interface.h>
#endif

namespace talvor {

template <typename Keeper, unsigned kBlockBits, std::size_t kBlocks>
class InternPool {
public:
    using Char = typename Keeper::Char;
    using View = std::basic_string_view<Char>;
    using Kept = typename Keeper::Kept;

    static_assert((std::uint64_t{kBlocks} << kBlockBits) <= (std::uint64_t{1} << 32), "numbers are 32 bits");

    // One pool per Keeper, since the threads' caches are per type. Never destroyed: holders left to
    // the operating system at exit still point into it.
    static InternPool& shared() {
        static InternPool* const instance = new InternPool;
        return *instance;
    }

    // The number of `text`, made on first sight; 0 for the empty text.
    std::uint32_t idOf(View text) {
        if (text.empty())
            return 0;
        const std::size_t hash = hashOf(text);
        // Made on the thread's first request: a cache held in the thread's static storage would be
        // zeroed by the C library in the creation of every thread of the process, used or not.
        thread_local std::unique_ptr<Recent> recent;
        if (recent == nullptr)
            recent = std::make_unique<Recent>();
        typename Recent::Slot& cached = recent->slots[hash % Recent::kSlots];
        if (View(cached.units, cached.length) == text)
            return cached.id;
        Shard& shard = shards_[(hash / Recent::kSlots) % kShards];
        std::uint32_t id = 0;
        {
            std::lock_guard<std::mutex> lock(shard.mutex);
            id = find(shard, static_cast<std::uint32_t>(hash >> 32) ^ static_cast<std::uint32_t>(hash), text);
        }
        // A longer text than the slot can measure is not cached rather than matched by a prefix.
        if (text.size() <= UINT32_MAX)
            cached = {entry(id).units, static_cast<std::uint32_t>(text.size()), id};
        return id;
    }

    // The text of a number that idOf gave, on any thread; 0 gives an empty text.
    View text(std::uint32_t id) const {
        if (id == 0)
            return View(kEmpty, 0);
        const Entry& found = entry(id);
        return View(found.units, found.length);
    }

    // What the Keeper kept for a number that idOf gave (not 0), on any thread.
    const Kept& kept(std::uint32_t id) const { return entry(id).kept; }

    // Distinct texts held.
    std::size_t count() const { return count_.load(std::memory_order_relaxed); }

    // Bytes held: what the Keeper keeps, the number entries and the index.
    std::size_t bytesHeld() {
        std::size_t bytes = count() * sizeof(Entry);
        for (Shard& shard : shards_) {
            std::lock_guard<std::mutex> lock(shard.mutex);
            bytes += Keeper::bytes(shard.store) + shard.slots.size() * sizeof(typename Shard::Slot);
        }
        return bytes;
    }

private:
    static constexpr std::size_t kShards = 32;
    static constexpr std::uint32_t kBlockSize = 1U << kBlockBits;
    static constexpr Char kEmpty[1] = {};

    struct Entry {
        const Char* units = nullptr;
        std::size_t length = 0;
        [[no_unique_address]] Kept kept{};
    };

    // Open addressing with linear probes over (hash, number) pairs: a probe reads 8 bytes and
    // follows the text only when the hashes agree.
    struct alignas(64) Shard {
        struct Slot {
            std::uint32_t hash = 0;
            std::uint32_t id = 0; // 0: free
        };
        std::mutex mutex;
        // Small at first: the index grows with what the shard holds, and 32 shards of 1,024 slots
        // were 64 pages touched before the first text.
        std::vector<Slot> slots = std::vector<Slot>(64);
        std::size_t used = 0;
        typename Keeper::Store store;
    };

    // The last texts a thread asked for, by hash: most requests repeat a recent text and are
    // answered without taking a shard's mutex.
    struct Recent {
        static constexpr std::size_t kSlots = 4096;
        struct Slot {
            const Char* units = nullptr;
            std::uint32_t length = 0;
            std::uint32_t id = 0;
        };
        std::array<Slot, kSlots> slots{};
    };

    InternPool() = default;

    // Fresh pages of the system, zero and untouched until a block is made: the allocator zeroed a
    // table this large by hand (the text pool's 512 KB were 128 page faults before main).
    static Entry** newBlockTable() {
        const std::size_t size = kBlocks * sizeof(Entry*);
        void* table = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (table == MAP_FAILED)
            throw std::bad_alloc();
#if defined(TALVOR_INTERN_POOL_LSAN)
        // The blocks' only pointers are here.
        __lsan_register_root_region(table, size);
#endif
        return static_cast<Entry**>(table);
    }

    // Eight bytes a step, mixed by a multiply, and the whole finished so that every bit of the
    // text moves the low bits (the thread's cache) and the high ones (shard and slot). Inline: the
    // library's hash was a third of a lookup's instructions.
    static std::uint64_t hashOf(View text) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        std::size_t size = text.size() * sizeof(Char);
        constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
        std::uint64_t hash = size * kMultiplier;
        std::uint64_t word = 0;
        for (; size >= 8; size -= 8, bytes += 8) {
            std::memcpy(&word, bytes, 8);
            hash = (hash ^ word) * kMultiplier;
            hash ^= hash >> 32;
        }
        // The last 4 to 7 bytes as two 4-byte reads that may overlap; 1 to 3 as their first,
        // middle and last byte.
        if (size >= 4) {
            std::uint32_t low = 0;
            std::uint32_t high = 0;
            std::memcpy(&low, bytes, 4);
            std::memcpy(&high, bytes + size - 4, 4);
            hash = (hash ^ (low | (std::uint64_t{high} << 32))) * kMultiplier;
        } else if (size > 0) {
            word = bytes[0] | (std::uint64_t{bytes[size / 2]} << 8) | (std::uint64_t{bytes[size - 1]} << 16);
            hash = (hash ^ word) * kMultiplier;
        }
        hash ^= hash >> 33;
        hash *= 0xFF51AFD7ED558CCDULL;
        hash ^= hash >> 33;
        hash *= 0xC4CEB9FE1A85EC53ULL;
        return hash ^ (hash >> 33);
    }

    const Entry& entry(std::uint32_t id) const {
        return std::atomic_ref<Entry*>(blocks_[id >> kBlockBits])
            .load(std::memory_order_acquire)[id & (kBlockSize - 1)];
    }

    // Under the shard's mutex.
    std::uint32_t find(Shard& shard, std::uint32_t hash, View wanted) {
        const std::size_t mask = shard.slots.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            typename Shard::Slot& slot = shard.slots[at];
            if (slot.id == 0) {
                const std::uint32_t id = add(shard, wanted);
                slot = {hash, id};
                if (++shard.used * 10 > shard.slots.size() * 7)
                    grow(shard);
                return id;
            }
            if (slot.hash == hash && text(slot.id) == wanted)
                return slot.id;
        }
    }

    // Under the shard's mutex: a new number for `text`, with the Keeper's copy in its entry.
    std::uint32_t add(Shard& shard, View text) {
        const std::uint32_t id = next_.fetch_add(1, std::memory_order_relaxed);
        if ((id >> kBlockBits) >= kBlocks)
            throw std::length_error(Keeper::kFull);
        std::atomic_ref<Entry*> slot(blocks_[id >> kBlockBits]);
        Entry* block = slot.load(std::memory_order_acquire);
        if (block == nullptr) {
            std::lock_guard<std::mutex> lock(blockMutex_);
            block = slot.load(std::memory_order_acquire);
            if (block == nullptr) {
                // Raw storage: an entry is made when its number is, so only the pages that numbers
                // reach are ever touched.
                block = static_cast<Entry*>(::operator new(sizeof(Entry) * kBlockSize));
                slot.store(block, std::memory_order_release);
            }
        }
        Entry& made = *::new (static_cast<void*>(block + (id & (kBlockSize - 1)))) Entry{};
        made.units = Keeper::keep(shard.store, made.kept, text);
        made.length = text.size();
        count_.fetch_add(1, std::memory_order_relaxed);
        return id;
    }

    static void grow(Shard& shard) {
        std::vector<typename Shard::Slot> old(shard.slots.size() * 2);
        old.swap(shard.slots);
        const std::size_t mask = shard.slots.size() - 1;
        for (const typename Shard::Slot& slot : old) {
            if (slot.id == 0)
                continue;
            std::size_t at = slot.hash & mask;
            while (shard.slots[at].id != 0)
                at = (at + 1) & mask;
            shard.slots[at] = slot;
        }
    }

    std::array<Shard, kShards> shards_;
    // Untouched until a block is made: the table and a whole first block value-initialised were
    // 1.5 MB of page faults in every program's start. Read and written through std::atomic_ref.
    Entry** const blocks_ = newBlockTable();
    std::atomic<std::uint32_t> next_{1};
    std::atomic<std::size_t> count_{0};
    std::mutex blockMutex_;
};

} // namespace talvor
