// The parser's look-ahead sets answer as the runtime's BitSet over the same generated words.

#include "parsers/java/TokenSet.h"

#include <antlr/BitSet.hpp>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace talvor {

namespace {

TEST(TokenSetTest, AnswersAsTheRuntimesBitSet) {
    std::mt19937 random(74);
    for (const unsigned int count : {1U, 2U, 8U, 16U}) {
        std::vector<unsigned long> words(count);
        for (unsigned long& word : words)
            word = random() & 0xFFFFFFFFUL; // the tool writes 32 bits a word
        words.front() |= 1UL;
        words.back() |= 1UL << 31;
        const antlr::BitSet runtime(words.data(), count);
        const TokenSet ours(words.data(), count);
        // Past the last word too: a type above every set's range is in none.
        for (unsigned int bit = 0; bit < count * 32 + 100; ++bit)
            ASSERT_EQ(ours.member(bit), runtime.member(bit)) << "bit " << bit << " of " << count << " words";
    }
}

} // namespace

} // namespace talvor
