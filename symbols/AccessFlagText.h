#pragma once

#include <cstdint>
#include <string>

namespace talvor {

// Class-file access flags as keywords, for method texts and nested-class records.
enum class AccessFlagTarget : int { Class = 0, Field = 1, Method = 2, NestedClass = 3 };

// The keyword of one flag value for the kind of declaration, or null.
const char* modifierNameOfAccessFlag(std::uint16_t flag, AccessFlagTarget target);
// Keywords of every set bit from bit 0 upward, one blank between them; bits without one are skipped.
std::string accessFlagsToText(std::uint16_t flags, AccessFlagTarget target);

} // namespace talvor
