#pragma once

#include <string>
#include <string_view>

// Turns a byte stream that arrives in pieces into valid UTF-8 text: a character split between two
// pieces comes out whole with the second, and NUL and bytes that form no character come out as
// U+FFFD, one for each maximal ill-formed part.
namespace talvor {

class Utf8StreamDecoder {
public:
    // The text of `bytes` up to the last complete character; an unfinished one waits for more.
    std::string decode(std::string_view bytes);
    // The stream ended: what is still waiting, as U+FFFD; empty when nothing waits.
    std::string finish();

private:
    std::string pending_; // the start of a character still waiting for its last bytes
};

} // namespace talvor
