#pragma once

#include <string>
#include <string_view>

namespace talvor::platform {

// Replaces the file's contents so that a reader sees either the old file or the new one, never a
// part: the bytes go to a temporary file in the same folder, which is flushed and renamed over the
// target. A link is written through to the file it names; an existing file keeps its permissions.
// On failure the old file is untouched and error says which path failed and why.
bool writeFileSafely(const std::string& path, std::string_view bytes, std::string* error = nullptr);
// Renames the entry; never replaces an existing one (the reason in error, "to: why", when it fails;
// errno stays as the rename left it).
bool moveWithoutReplacing(const std::string& from, const std::string& to, std::string* error);

} // namespace talvor::platform
