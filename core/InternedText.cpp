/*
 * Serves every caller from one process-wide pool whose keeper packs NUL-terminated copies into
 * chunks, so numbers and pointers for equal texts lead to the same stored units.
 */
#include "core/InternedText.h"

#include "core/InternPool.h"
#include "core/TextChunks.h"

namespace talvor {

namespace {

// NUL-terminated copies packed into chunks.
struct CharChunks {
    static constexpr const char* kFull = "InternedText: too many texts";

    using Char = char;
    // Empty on purpose: the pool's entry already holds pointer and length, so nothing more is kept
    // per text.
    struct Kept {};
    using Store = TextChunks<char>;

    static const char* keep(Store& store, Kept&, std::string_view text) { return store.copy(text); }

    static std::size_t bytes(const Store& store) { return store.bytes(); }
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
    // Answered before the pool is touched, so an empty request never creates it.
    if (text.empty())
        return "";
    return textOf(idOf(text)).data();
}

std::size_t InternedText::bytesHeld() {
    return Pool::shared().bytesHeld();
}

} // namespace talvor
