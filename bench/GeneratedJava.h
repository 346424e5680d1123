#pragma once

#include <string>

namespace talvor {

// Java text of at least `lines` lines, the same on every call: imports, then classes of commented
// methods with strings, characters, numbers, nested blocks and an inner class.
std::string generateJava(int lines);

} // namespace talvor
