#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Finds a search text in UTF-8 text, in views and files alike: plain text (Unicode case folding
// unless the case must match) or the editor's regular-expression dialect (RegexTranslator), either
// of them as a whole word. A match lies on one line and never splits a character; bytes that are no
// valid UTF-8 are never matched. One matcher serves one thread at a time.
namespace talvor {

struct MatchFlags {
    bool matchCase = false;
    bool wholeWord = false;
    bool regex = false;
};

struct MatchSpan {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t length() const { return end - start; }
    bool operator==(const MatchSpan&) const = default;
};

class TextMatcher {
public:
    struct Error {
        std::string message;
        std::size_t offset = 0; // in the search text as written
        // "message (at offset N)"
        std::string text() const;
    };

    // Nothing for an empty search text or a pattern that does not compile (then the error).
    static std::unique_ptr<TextMatcher> compile(std::string_view searchText, MatchFlags flags,
                                                Error* error = nullptr);
    ~TextMatcher();
    TextMatcher(const TextMatcher&) = delete;
    TextMatcher& operator=(const TextMatcher&) = delete;

    // From <= to: the first match inside [from, to). From > to: the match inside [to, from) that
    // starts last. Positions past the text are clamped to its end.
    std::optional<MatchSpan> find(std::string_view text, std::size_t from, std::size_t to) const;
    // Where the next forward search goes on after a match: its end, or one character on after an
    // empty match (a CR LF counts as one), so that every loop over matches ends.
    static std::size_t resumeAfter(std::string_view text, const MatchSpan& match);
    // The next character boundary after `position`.
    static std::size_t nextCharacter(std::string_view text, std::size_t position);

    MatchFlags flags() const { return flags_; }

private:
    struct Code;
    TextMatcher(std::unique_ptr<Code> code, MatchFlags flags);
    std::optional<MatchSpan> findForward(std::string_view text, std::size_t from, std::size_t to) const;
    std::optional<MatchSpan> findBackward(std::string_view text, std::size_t from, std::size_t to) const;
    std::optional<MatchSpan> matchForward(std::string_view text, std::size_t from, std::size_t to) const;

    std::unique_ptr<Code> code_;
    MatchFlags flags_;
    // Bytes every match holds: only lines that hold them are given to the pattern.
    std::string required_;
};

} // namespace talvor
