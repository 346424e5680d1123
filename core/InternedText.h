#pragma once

// Texts kept once for the life of the process: syntax-tree nodes (and anything else that repeats
// the same short texts millions of times) hold a pointer into the pool instead of a copy each.
// Safe from any thread; nothing is ever freed, so a pointer stays valid until the process ends.

#include <string_view>

class InternedText {
public:
    // A NUL-terminated copy of `text`, shared by every caller that passes an equal text.
    static const char* intern(std::string_view text);
    // Bytes the pool holds: the texts and their index.
    static std::size_t bytesHeld();
};
