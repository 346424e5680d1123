#include "project/workspace/Utf8TextProbe.h"

namespace talvor {

bool Utf8TextProbe::feed(std::string_view block) {
    for (const char c : block) {
        if (binary_)
            return false;
        const auto byte = static_cast<unsigned char>(c);
        if (pending_ > 0) {
            if (byte < lower_ || byte > upper_) {
                binary_ = true;
                return false;
            }
            lower_ = 0x80;
            upper_ = 0xBF;
            --pending_;
            continue;
        }
        if (byte < 0x80) {
            if (byte < 32 && byte != '\t' && byte != '\n' && byte != '\r')
                binary_ = true;
            continue;
        }
        // The first continuation byte's range rules out overlong forms, surrogates and code points
        // past U+10FFFF.
        lower_ = 0x80;
        upper_ = 0xBF;
        if (byte >= 0xC2 && byte <= 0xDF) {
            pending_ = 1;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            pending_ = 2;
            if (byte == 0xE0)
                lower_ = 0xA0;
            else if (byte == 0xED)
                upper_ = 0x9F;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            pending_ = 3;
            if (byte == 0xF0)
                lower_ = 0x90;
            else if (byte == 0xF4)
                upper_ = 0x8F;
        } else {
            binary_ = true;
        }
    }
    return !binary_;
}

} // namespace talvor
