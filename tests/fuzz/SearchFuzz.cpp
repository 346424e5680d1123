/*
 * Cuts the input into flags, a pattern and a text, and compiles the pattern. It then walks the
 * matches forward and backward and runs Replace All over the text in a memory view. Each stage
 * checks its results and counts its work, and a broken check prints a message and aborts, which
 * turns a wrong result into a crash the fuzzer can record. Input without a NUL after the flags, or
 * a pattern that yields no matcher, ends early with 0.
 */
#include "FuzzTargets.h"

#include "editors/search/MemorySearchView.h"
#include "editors/search/TextMatcher.h"
#include "editors/search/ViewSearch.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace talvor {

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzzSearch: %s\n", what);
    std::abort();
}

// Whether the bytes are whole UTF-8 characters.
bool wholeCharacters(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // The lead byte gives the length, and a continuation byte in its place gives 0 and fails.
        // For example C3 A9 is one character of two bytes, while C3 alone fails because its second
        // byte would lie past the end.
        const std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        if (length == 0 || i + length > bytes.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

} // namespace

// The first byte picks the flags, the bytes up to the first NUL are the pattern, the rest the text.
int fuzzSearch(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // The bytes 05 61 00 62 set the first and third flag and give the pattern "a" and the text
    // "b". Only the first NUL divides, so the text may hold more of them.
    const std::string_view all(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t nul = all.find('\0');
    if (nul == std::string_view::npos)
        return 0;
    const std::string_view pattern = all.substr(0, nul);
    const std::string_view text = all.substr(nul + 1);
    const talvor::MatchFlags flags{(data[0] & 1) != 0, (data[0] & 2) != 0, (data[0] & 4) != 0};
    std::unique_ptr<talvor::TextMatcher> matcher = talvor::TextMatcher::compile(pattern, flags);
    if (!matcher)
        return 0;
    // Forward and backward loops end, every match inside the range and made of whole characters.
    std::size_t steps = 0;
    // The end of the text is a valid start too, so a pattern that matches nothing but emptiness is
    // also tried there.
    for (std::size_t from = 0; from <= text.size();) {
        const std::optional<talvor::MatchSpan> match = matcher->find(text, from, text.size());
        if (!match)
            break;
        if (match->start < from || match->end > text.size() || match->start > match->end)
            fail("a forward match outside its range");
        if (!wholeCharacters(text.substr(match->start, match->length())))
            fail("a match splits a character");
        // The next start must move on even after an empty match. In a text of 3 bytes it can take
        // the values 0 to 3, so at most 4 matches are possible; the limit of 5 trips only when the
        // loop stalls.
        from = talvor::TextMatcher::resumeAfter(text, *match);
        if (++steps > text.size() + 2)
            fail("the forward loop does not end");
    }
    steps = 0;
    for (std::size_t from = text.size(); from > 0;) {
        // A limit below the start makes the search run backward.
        const std::optional<talvor::MatchSpan> match = matcher->find(text, from, 0);
        if (!match)
            break;
        // The match must begin strictly before the start, because its beginning becomes the next
        // start; that shrinks it each round until it reaches 0.
        if (match->start >= from || match->end > from)
            fail("a backward match outside its range");
        from = match->start;
        if (++steps > text.size() + 2)
            fail("the backward loop does not end");
    }
    // Replace All in a view ends and leaves text that holds no more than it should.
    talvor::MemorySearchView view("/fuzz.txt", text);
    talvor::FindOptions options;
    options.findText = std::string(pattern);
    options.replaceText = "<>";
    options.matchCase = flags.matchCase;
    options.wholeWord = flags.wholeWord;
    options.regularExpression = flags.regex;
    const std::optional<int> count = talvor::ViewSearch(nullptr, {}).replaceAllInView(view, options);
    // A text of 3 bytes has 4 places where even an empty match can lie, so a higher count means a
    // place was replaced twice. No count at all fails as well.
    if (!count || static_cast<std::size_t>(*count) > text.size() + 1)
        fail("Replace All counted more places than the text has");
    return 0;
}

TALVOR_FUZZ_ENTRY(fuzzSearch)

} // namespace talvor
