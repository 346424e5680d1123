#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace talvor {

// Copies of texts packed into 8 KB chunks that never move, each followed by a zero unit, so that
// millions of short texts cost their units and little more. Nothing is freed before the whole.
// 8 KB rather than more: an index keeps chunks per shard, and with 64 KB its 32 shards cost 2 MB
// mostly unused for a small class path.
template <typename Char>
class TextChunks {
public:
    static constexpr std::size_t kChunkUnits = 8 * 1024 / sizeof(Char);

    // A copy of `text`, followed by a zero unit.
    const Char* copy(std::basic_string_view<Char> text) {
        const std::size_t size = text.size() + 1;
        Char* target;
        if (size > kChunkUnits / 4) {
            // A long text gets a block of its own rather than wasting the rest of a chunk.
            chunks_.push_back(std::make_unique_for_overwrite<Char[]>(size));
            target = chunks_.back().get();
            heldBytes_ += size * sizeof(Char);
        } else {
            if (size > freeUnits_) {
                chunks_.push_back(std::make_unique_for_overwrite<Char[]>(kChunkUnits));
                free_ = chunks_.back().get();
                freeUnits_ = kChunkUnits;
                heldBytes_ += kChunkUnits * sizeof(Char);
            }
            target = free_;
            free_ += size;
            freeUnits_ -= size;
        }
        std::memcpy(target, text.data(), text.size() * sizeof(Char));
        target[text.size()] = Char();
        return target;
    }

    // Bytes of the chunks, used or not.
    std::size_t bytes() const { return heldBytes_; }

private:
    std::vector<std::unique_ptr<Char[]>> chunks_;
    Char* free_ = nullptr;
    std::size_t freeUnits_ = 0;
    std::size_t heldBytes_ = 0;
};

} // namespace talvor
