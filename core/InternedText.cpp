#include "core/InternedText.h"

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace {

// Shards keep parsers on several threads from queueing on one mutex.
constexpr std::size_t kShards = 32;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct Shard {
    std::mutex mutex;
    std::unordered_set<std::string_view> texts;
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
    std::array<std::string_view, kSlots> slots{};
};

} // namespace

const char* InternedText::intern(std::string_view text) {
    if (text.empty())
        return "";
    const std::size_t hash = std::hash<std::string_view>{}(text);
    thread_local RecentTexts recent;
    std::string_view& slot = recent.slots[hash % RecentTexts::kSlots];
    if (slot == text)
        return slot.data();
    Shard& shard = pool().shards[(hash / RecentTexts::kSlots) % kShards];
    std::lock_guard<std::mutex> lock(shard.mutex);
    auto found = shard.texts.find(text);
    if (found == shard.texts.end())
        found = shard.texts.emplace(shard.store(text), text.size()).first;
    slot = *found;
    return found->data();
}

std::size_t InternedText::bytesHeld() {
    std::size_t bytes = 0;
    for (Shard& shard : pool().shards) {
        std::lock_guard<std::mutex> lock(shard.mutex);
        // Each index entry is a view in a hash node with its bucket pointer.
        bytes += shard.heldBytes + shard.texts.size() * (sizeof(std::string_view) + 2 * sizeof(void*)) +
                 shard.texts.bucket_count() * sizeof(void*);
    }
    return bytes;
}
