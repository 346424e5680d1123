#pragma once

// Texts kept once for the life of the process: syntax-tree nodes (and anything else that repeats
// the same short texts millions of times) hold a pointer into the pool instead of a copy each.
// Safe from any thread; nothing is ever freed, so a pointer stays valid until the process ends.

#include <cstdint>
#include <string_view>

namespace talvor {

class InternedText {
public:
    // A NUL-terminated copy of `text`, shared by every caller that passes an equal text.
    static const char* intern(std::string_view text);
    // The same text as a number, for holders that keep millions of texts (syntax-tree nodes): 4
    // bytes instead of a pointer and a length. 0 is the empty text.
    static std::uint32_t idOf(std::string_view text);
    // The text of a number that idOf gave, on any thread.
    static std::string_view textOf(std::uint32_t id);
    // Bytes the pool holds: the texts and their index.
    static std::size_t bytesHeld();
};

} // namespace talvor
