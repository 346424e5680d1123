#include "symbols/InternedPoolText.h"

#include "core/InternPool.h"
#include "core/TextChunks.h"
#include "symbols/ModifiedUtf8.h"

#include <atomic>
#include <string>

namespace talvor {

namespace {

// Each text's bytes packed into chunks; its String made when first asked for.
struct LazyStrings {
    static constexpr const char* kFull = "InternedPoolText: too many texts";

    using Char = char;
    struct Kept {
        mutable std::atomic<const String*> string{nullptr};
    };
    using Store = TextChunks<char>;

    static const char* keep(Store& store, Kept&, std::string_view text) { return store.copy(text); }

    static std::size_t bytes(const Store& store) { return store.bytes(); }
};

// 67 million texts in blocks of 4,096; a whole JDK has about 200,000.
using Pool = InternPool<LazyStrings, 12, 16384>;

} // namespace

std::uint32_t InternedPoolText::idOf(std::u16string_view text) {
    thread_local std::string encoded;
    encodeModifiedUtf8(text, encoded);
    return Pool::shared().idOf(encoded);
}

std::uint32_t InternedPoolText::idOfModifiedUtf8(std::string_view bytes) {
    if (isPlainModifiedUtf8(bytes))
        return Pool::shared().idOf(bytes);
    thread_local std::u16string decoded;
    decodeModifiedUtf8(bytes, decoded);
    return idOf(decoded);
}

String InternedPoolText::textOrNullOf(std::uint32_t id) {
    return id == kNullId ? NullString : textOf(id);
}

const String& InternedPoolText::textOf(std::uint32_t id) {
    if (id == 0) {
        static const String* const empty = new String(makeEmptyString());
        return *empty;
    }
    Pool& pool = Pool::shared();
    std::atomic<const String*>& kept = pool.kept(id).string;
    const String* made = kept.load(std::memory_order_acquire);
    if (made == nullptr) {
        // Threads that race here each decode; the first to store wins and the others drop theirs.
        const auto* fresh = new String(decodeModifiedUtf8(pool.text(id)));
        if (kept.compare_exchange_strong(made, fresh, std::memory_order_acq_rel, std::memory_order_acquire))
            made = fresh;
        else
            delete fresh;
    }
    return *made;
}

String InternedPoolText::intern(std::u16string_view text) {
    return textOf(idOf(text));
}

std::size_t InternedPoolText::count() {
    return Pool::shared().count();
}

} // namespace talvor
