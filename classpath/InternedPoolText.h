#pragma once

#include "core/String.h"

#include <cstddef>
#include <string_view>

// The texts that class files repeat by the hundred thousand (member names, descriptors, local
// variable names, attribute names) as one shared String per distinct text for the life of the
// process: every class read from the JDK's archives then holds a counted reference instead of a
// copy. Safe from any thread; nothing is ever dropped, so exit frees nothing.
class InternedPoolText {
public:
    // The shared String of `text`; empty text gives an empty (not null) String without a buffer.
    static String intern(std::u16string_view text);
    // Distinct texts held.
    static std::size_t count();
};
