#include "symbols/InternedPoolText.h"

#include "core/InternPool.h"

namespace {

// One String per text; its units stay put because nothing copies the String for a change.
struct SharedStrings {
    static constexpr const char* kFull = "InternedPoolText: too many texts";

    using Char = char16_t;
    using Kept = String;
    struct Store {};

    static const char16_t* keep(Store&, String& kept, std::u16string_view text) {
        kept = String(std::u16string(text));
        return kept.value().data();
    }

    static std::size_t bytes(const Store&) { return 0; }
};

// 67 million texts in blocks of 4,096; a whole JDK has about 200,000.
using Pool = InternPool<SharedStrings, 12, 16384>;

} // namespace

std::uint32_t InternedPoolText::idOf(std::u16string_view text) {
    return Pool::shared().idOf(text);
}

const String& InternedPoolText::textOf(std::uint32_t id) {
    if (id == 0) {
        static const String* const empty = new String(makeEmptyString());
        return *empty;
    }
    return Pool::shared().kept(id);
}

String InternedPoolText::intern(std::u16string_view text) {
    return textOf(idOf(text));
}

std::size_t InternedPoolText::count() {
    return Pool::shared().count();
}
