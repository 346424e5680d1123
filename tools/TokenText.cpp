/*
 * Copies text to a stream byte by byte, escaping control bytes so that the output stays on one
 * line.
 */
#include "tools/TokenText.h"

#include <cstdio>

namespace talvor {

void writeTokenText(std::ostream& out, std::string_view text) {
    // Unsigned, so that UTF-8 bytes from 0x80 up don't compare as negative and get escaped.
    for (unsigned char c : text) {
        switch (c) {
        case '\n':
            out << "\\n";
            break;
        case '\r':
            out << "\\r";
            break;
        case '\t':
            out << "\\t";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out << hex;
            } else {
                out << static_cast<char>(c);
            }
        }
    }
}

} // namespace talvor
