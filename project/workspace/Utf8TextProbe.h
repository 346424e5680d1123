#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Tells text from binary data, fed in blocks of any size: a byte below 128 other than tab, line
// feed and carriage return (or 32 to 127) is binary; bytes from 128 must form valid UTF-8 (no
// overlong forms, no surrogates, nothing above U+10FFFF). A sequence may run across blocks.
namespace talvor {

class Utf8TextProbe {
public:
    // False once the data seen so far is binary; feeding more changes nothing then.
    bool feed(std::string_view block);
    // The verdict after the last block: a sequence cut by the end is binary.
    bool isText() const { return !binary_ && pending_ == 0; }

private:
    bool binary_ = false;
    int pending_ = 0;         // continuation bytes still expected
    std::uint32_t lower_ = 0; // the allowed range of the next continuation byte
    std::uint32_t upper_ = 0;
};

} // namespace talvor
