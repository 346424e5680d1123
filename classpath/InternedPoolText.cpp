#include "classpath/InternedPoolText.h"

#include <array>
#include <functional>
#include <mutex>
#include <vector>

namespace {

// Shards keep the loader's reading threads from queueing on one mutex.
constexpr std::size_t kShards = 32;

struct Slot {
    std::size_t hash = 0;
    String text;
};

bool holds(const Slot& slot, std::size_t hash, std::u16string_view text) {
    return slot.hash == hash && !slot.text.isNull() && std::u16string_view(slot.text.value()) == text;
}

// Open addressing with linear probes: the hash beside each text, so that a probe reads one slot
// and compares text only when the hashes agree.
struct Shard {
    std::mutex mutex;
    std::vector<Slot> slots = std::vector<Slot>(1024);
    std::size_t used = 0;

    String find(std::size_t hash, std::u16string_view text) {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot& slot = slots[at];
            if (slot.text.isNull()) {
                slot.hash = hash;
                slot.text = String(std::u16string(text));
                if (++used * 10 > slots.size() * 7)
                    grow();
                return String(findExisting(hash, text));
            }
            if (holds(slot, hash, text))
                return slot.text;
        }
    }

    const String& findExisting(std::size_t hash, std::u16string_view text) const {
        const std::size_t mask = slots.size() - 1;
        std::size_t at = hash & mask;
        while (!holds(slots[at], hash, text))
            at = (at + 1) & mask;
        return slots[at].text;
    }

    void grow() {
        std::vector<Slot> old(slots.size() * 2);
        old.swap(slots);
        const std::size_t mask = slots.size() - 1;
        for (Slot& slot : old) {
            if (slot.text.isNull())
                continue;
            std::size_t at = slot.hash & mask;
            while (!slots[at].text.isNull())
                at = (at + 1) & mask;
            slots[at] = std::move(slot);
        }
    }
};

// Never destroyed: classes left to the operating system at exit still hold its texts.
std::array<Shard, kShards>& shards() {
    static auto* const instance = new std::array<Shard, kShards>;
    return *instance;
}

// The last texts this thread asked for, by hash: most requests repeat a recent text ("this",
// "()V", "Code") and are answered without a shard's mutex.
struct RecentTexts {
    static constexpr std::size_t kSlots = 4096;
    std::array<Slot, kSlots> slots;
};

} // namespace

String InternedPoolText::intern(std::u16string_view text) {
    if (text.empty())
        return makeEmptyString();
    const std::size_t hash = std::hash<std::u16string_view>{}(text);
    thread_local RecentTexts recent;
    Slot& cached = recent.slots[(hash >> 7) % RecentTexts::kSlots];
    if (holds(cached, hash, text))
        return cached.text;
    Shard& shard = shards()[hash % kShards];
    String shared;
    {
        std::lock_guard<std::mutex> lock(shard.mutex);
        shared = shard.find(hash, text);
    }
    cached.hash = hash;
    cached.text = shared;
    return shared;
}

std::size_t InternedPoolText::count() {
    std::size_t total = 0;
    for (Shard& shard : shards()) {
        std::lock_guard<std::mutex> lock(shard.mutex);
        total += shard.used;
    }
    return total;
}
