#include "core/InternedText.h"

#include "core/InternPool.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// NUL-terminated copies packed into 64 KB chunks, so that millions of short texts cost their
// bytes and little more.
struct CharChunks {
    static constexpr std::size_t kChunkBytes = 64 * 1024;
    static constexpr const char* kFull = "InternedText: too many texts";

    using Char = char;
    struct Kept {};
    struct Store {
        std::vector<std::unique_ptr<char[]>> chunks;
        char* free = nullptr;
        std::size_t freeBytes = 0;
        std::size_t heldBytes = 0;
    };

    static const char* keep(Store& store, Kept&, std::string_view text) {
        const std::size_t size = text.size() + 1;
        char* target;
        if (size > kChunkBytes / 4) {
            // A long text gets a block of its own rather than wasting the rest of a chunk.
            store.chunks.push_back(std::make_unique<char[]>(size));
            target = store.chunks.back().get();
            store.heldBytes += size;
        } else {
            if (size > store.freeBytes) {
                store.chunks.push_back(std::make_unique<char[]>(kChunkBytes));
                store.free = store.chunks.back().get();
                store.freeBytes = kChunkBytes;
                store.heldBytes += kChunkBytes;
            }
            target = store.free;
            store.free += size;
            store.freeBytes -= size;
        }
        std::memcpy(target, text.data(), text.size());
        target[text.size()] = '\0';
        return target;
    }

    static std::size_t bytes(const Store& store) { return store.heldBytes; }
};

// 2^32 numbers in blocks of 65,536.
using Pool = InternPool<CharChunks, 16, 65536>;

} // namespace

std::uint32_t InternedText::idOf(std::string_view text) {
    return Pool::shared().idOf(text);
}

std::string_view InternedText::textOf(std::uint32_t id) {
    return Pool::shared().text(id);
}

const char* InternedText::intern(std::string_view text) {
    if (text.empty())
        return "";
    return textOf(idOf(text)).data();
}

std::size_t InternedText::bytesHeld() {
    return Pool::shared().bytesHeld();
}
