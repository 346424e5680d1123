#pragma once

#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace talvor {

// The texts that class files repeat by the hundred thousand (member names, local-variable names and
// descriptors, attribute names) kept once per distinct text for the life of the process: every
// class read from the JDK's archives then holds a 4-byte number, or a counted reference to the
// text's one String, instead of a copy. A text is kept as the bytes a compiler writes for it
// (modified UTF-8), so that class-file texts are found without decoding; its String is made on
// the first request for it (most texts are only ever used as numbers). Safe from any thread;
// nothing is ever dropped, so exit frees nothing.
class InternedPoolText {
public:
    // The shared String of `text`; empty text gives an empty (not null) String.
    static String intern(std::u16string_view text);
    // The number of the shared text: 0 for empty text.
    static std::uint32_t idOf(std::u16string_view text);
    // The number of the text that the modified UTF-8 `bytes` of a class file decode to: the same as
    // idOf of that text.
    static std::uint32_t idOfModifiedUtf8(std::string_view bytes);
    // The shared String of a number that idOf gave, on any thread; valid until the process ends.
    static const String& textOf(std::uint32_t id);
    // The number that class-file records keep for a null text; idOf never gives it.
    static constexpr std::uint32_t kNullId = 0xFFFFFFFFU;
    // textOf, or the null String for kNullId.
    static String textOrNullOf(std::uint32_t id);
    // Distinct texts held.
    static std::size_t count();
};

} // namespace talvor
