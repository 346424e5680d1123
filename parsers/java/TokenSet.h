#pragma once

// The generated recognisers' look-ahead sets: the tool's words of 32 bits each, read in place, and a
// membership test the rules' decisions inline (the runtime's BitSet unpacks them into a vector of
// bools and answers through a call).

namespace talvor {

class TokenSet {
public:
    // `words` (static data of the generated code) holds bit i in bit i % 32 of word i / 32.
    TokenSet(const unsigned long* words, unsigned int count) : words_(words), count_(count) {}

    bool member(unsigned int bit) const {
        const unsigned int word = bit >> 5;
        return word < count_ && ((words_[word] >> (bit & 31U)) & 1UL) != 0;
    }

private:
    const unsigned long* words_;
    unsigned int count_;
};

} // namespace talvor
