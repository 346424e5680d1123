#pragma once

#include <ostream>
#include <string_view>

namespace talvor {

// A token's or a tag's text on one line of a dump: line ends, tabs and other control bytes are
// shown escaped ("\n", "\r", "\t", "\xNN").
void writeTokenText(std::ostream& out, std::string_view text);

} // namespace talvor
