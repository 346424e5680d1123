#include "core/InternedText.h"

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// Shards keep parsers on several threads from queueing on one mutex.
constexpr std::size_t kShards = 32;
constexpr std::size_t kChunkBytes = 64 * 1024;

// The texts by number: fixed blocks of entries, made as numbers run into them and never moved,
// so that a reader needs no lock.
struct IdEntry {
    const char* text;
    std::size_t length;
};
constexpr unsigned kIdBlockBits = 16;
constexpr std::uint32_t kIdBlockSize = 1u << kIdBlockBits;
constexpr std::size_t kIdBlocks = 65536; // 2^32 numbers

struct IdTable {
    std::array<std::atomic<IdEntry*>, kIdBlocks> blocks{};
    std::atomic<std::uint32_t> next{1};
    std::mutex blockMutex;

    // Under the mutex of the shard that holds `text`: its new number.
    std::uint32_t add(const char* text, std::size_t length) {
        const std::uint32_t id = next.fetch_add(1, std::memory_order_relaxed);
        std::atomic<IdEntry*>& slot = blocks[id >> kIdBlockBits];
        IdEntry* block = slot.load(std::memory_order_acquire);
        if (block == nullptr) {
            std::lock_guard<std::mutex> lock(blockMutex);
            block = slot.load(std::memory_order_acquire);
            if (block == nullptr) {
                block = new IdEntry[kIdBlockSize]();
                slot.store(block, std::memory_order_release);
            }
        }
        block[id & (kIdBlockSize - 1)] = {text, length};
        return id;
    }

    std::string_view text(std::uint32_t id) const {
        if (id == 0)
            return std::string_view("", 0);
        const IdEntry& entry =
            blocks[id >> kIdBlockBits].load(std::memory_order_acquire)[id & (kIdBlockSize - 1)];
        return {entry.text, entry.length};
    }
};

struct Shard {
    std::mutex mutex;
    // Each text with its number.
    std::unordered_map<std::string_view, std::uint32_t> texts;
    std::vector<std::unique_ptr<char[]>> chunks;
    char* free = nullptr;
    std::size_t freeBytes = 0;
    std::size_t heldBytes = 0;

    const char* store(std::string_view text) {
        const std::size_t size = text.size() + 1;
        char* target;
        if (size > kChunkBytes / 4) {
            // A long text gets a block of its own rather than wasting the rest of a chunk.
            chunks.push_back(std::make_unique<char[]>(size));
            target = chunks.back().get();
            heldBytes += size;
        } else {
            if (size > freeBytes) {
                chunks.push_back(std::make_unique<char[]>(kChunkBytes));
                free = chunks.back().get();
                freeBytes = kChunkBytes;
                heldBytes += kChunkBytes;
            }
            target = free;
            free += size;
            freeBytes -= size;
        }
        std::memcpy(target, text.data(), text.size());
        target[text.size()] = '\0';
        return target;
    }
};

struct Pool {
    std::array<Shard, kShards> shards;
    IdTable ids;
};

// Never destroyed: nodes released during static destruction may still point into it.
Pool& pool() {
    static Pool* const instance = new Pool;
    return *instance;
}

// The last texts this thread asked for, by hash: most requests repeat a recent text and are
// answered without taking a shard's mutex.
struct RecentTexts {
    static constexpr std::size_t kSlots = 4096;
    struct Slot {
        std::string_view text;
        std::uint32_t id = 0;
    };
    std::array<Slot, kSlots> slots{};
};

} // namespace

std::uint32_t InternedText::idOf(std::string_view text) {
    if (text.empty())
        return 0;
    const std::size_t hash = std::hash<std::string_view>{}(text);
    thread_local RecentTexts recent;
    RecentTexts::Slot& slot = recent.slots[hash % RecentTexts::kSlots];
    if (slot.text == text)
        return slot.id;
    Pool& texts = pool();
    Shard& shard = texts.shards[(hash / RecentTexts::kSlots) % kShards];
    std::lock_guard<std::mutex> lock(shard.mutex);
    auto found = shard.texts.find(text);
    if (found == shard.texts.end()) {
        const char* stored = shard.store(text);
        found = shard.texts.emplace(std::string_view(stored, text.size()), texts.ids.add(stored, text.size()))
                    .first;
    }
    slot = {found->first, found->second};
    return found->second;
}

std::string_view InternedText::textOf(std::uint32_t id) {
    return pool().ids.text(id);
}

const char* InternedText::intern(std::string_view text) {
    if (text.empty())
        return "";
    return textOf(idOf(text)).data();
}

std::size_t InternedText::bytesHeld() {
    std::size_t bytes = 0;
    for (Shard& shard : pool().shards) {
        std::lock_guard<std::mutex> lock(shard.mutex);
        // Each index entry is a view and its number in a hash node with its bucket pointer, and
        // an entry of the number table.
        bytes += shard.heldBytes +
                 shard.texts.size() * (sizeof(std::string_view) + 3 * sizeof(void*) + sizeof(IdEntry)) +
                 shard.texts.bucket_count() * sizeof(void*);
    }
    return bytes;
}
