#include "editors/search/TextMatcher.h"

#include "editors/search/RegexTranslator.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace talvor {

namespace {

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// A position moved forward onto the start of a character (or the end of the text).
std::size_t alignForward(std::string_view text, std::size_t position) {
    while (position < text.size() && isContinuation(text[position]))
        ++position;
    return position;
}

// Whether the character that starts at `position` is a word character (letters, digits, '_'; a
// character of several bytes counts as a letter, as the editing component counts it).
bool wordCharacterAt(std::string_view text, std::size_t position) {
    if (position >= text.size())
        return false;
    const auto c = static_cast<unsigned char>(text[position]);
    return c >= 0x80 || std::isalnum(c) != 0 || c == '_';
}

// Whether the bytes look the same under every case folding: ASCII without letters.
bool caseless(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x80 && std::isalpha(u) == 0;
    });
}

} // namespace

struct TextMatcher::Code {
    pcre2_code* code = nullptr;
    pcre2_match_data* data = nullptr;
    ~Code() {
        pcre2_match_data_free(data);
        pcre2_code_free(code);
    }
};

std::string TextMatcher::Error::text() const {
    return message + " (at offset " + std::to_string(offset) + ")";
}

TextMatcher::TextMatcher(std::unique_ptr<Code> code, MatchFlags flags)
    : code_(std::move(code)), flags_(flags) {}

TextMatcher::~TextMatcher() = default;

std::unique_ptr<TextMatcher> TextMatcher::compile(std::string_view searchText, MatchFlags flags,
                                                  Error* error) {
    if (searchText.empty()) {
        if (error != nullptr)
            *error = {"empty search text", 0};
        return nullptr;
    }
    std::string pattern;
    std::string required;
    if (flags.regex) {
        RegexTranslator::Error translateError;
        std::optional<std::string> translated =
            RegexTranslator::translate(searchText, &translateError, &required);
        if (!translated) {
            if (error != nullptr)
                *error = {translateError.message, translateError.offset};
            return nullptr;
        }
        pattern = std::move(*translated);
    } else {
        pattern = RegexTranslator::literal(searchText);
        if (searchText.find_first_of("\r\n") == std::string_view::npos)
            required = searchText;
    }
    if (!flags.matchCase && !caseless(required))
        required.clear();
    if (flags.wholeWord)
        pattern = "(?<!\\w)(?:" + pattern + ")(?!\\w)";
    std::uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_MULTILINE | PCRE2_UCP;
    if (!flags.matchCase)
        options |= PCRE2_CASELESS;
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    auto code = std::make_unique<Code>();
    code->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
                               &errorCode, &errorOffset, context);
    pcre2_compile_context_free(context);
    if (code->code == nullptr) {
        if (error != nullptr) {
            PCRE2_UCHAR message[256];
            pcre2_get_error_message(errorCode, message, sizeof message);
            // The offset is into the translated pattern; the written one is what the user knows.
            *error = {reinterpret_cast<const char*>(message),
                      std::min<std::size_t>(errorOffset, searchText.size())};
        }
        return nullptr;
    }
    pcre2_jit_compile(code->code, PCRE2_JIT_COMPLETE);
    code->data = pcre2_match_data_create_from_pattern(code->code, nullptr);
    auto matcher = std::unique_ptr<TextMatcher>(new TextMatcher(std::move(code), flags));
    matcher->required_ = std::move(required);
    return matcher;
}

std::size_t TextMatcher::nextCharacter(std::string_view text, std::size_t position) {
    if (position >= text.size())
        return text.size() + 1;
    if (text[position] == '\r' && position + 1 < text.size() && text[position + 1] == '\n')
        return position + 2;
    return alignForward(text, position + 1);
}

std::size_t TextMatcher::resumeAfter(std::string_view text, const MatchSpan& match) {
    return match.end > match.start ? match.end : nextCharacter(text, match.start);
}

std::optional<MatchSpan> TextMatcher::find(std::string_view text, std::size_t from, std::size_t to) const {
    from = std::min(from, text.size());
    to = std::min(to, text.size());
    if (from <= to)
        return findForward(text, from, to);
    return findBackward(text, from, to);
}

std::optional<MatchSpan> TextMatcher::findForward(std::string_view text, std::size_t from,
                                                  std::size_t to) const {
    if (required_.empty())
        return matchForward(text, from, to);
    // A match lies on one line and holds the required bytes: the pattern runs only on lines that
    // hold them, from the range's start or the line's.
    while (from <= to) {
        const void* hit = ::memmem(text.data() + from, to - from, required_.data(), required_.size());
        if (hit == nullptr)
            return std::nullopt;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        std::size_t lineStart = at;
        while (lineStart > from && !isLineEnd(text[lineStart - 1]))
            --lineStart;
        std::size_t lineEnd = at + required_.size();
        while (lineEnd < to && !isLineEnd(text[lineEnd]))
            ++lineEnd;
        if (std::optional<MatchSpan> match = matchForward(text, lineStart, lineEnd))
            return match;
        if (lineEnd >= to)
            return std::nullopt;
        from = lineEnd + 1;
    }
    return std::nullopt;
}

std::optional<MatchSpan> TextMatcher::matchForward(std::string_view text, std::size_t from,
                                                   std::size_t to) const {
    from = alignForward(text, from);
    // The range's end cuts the subject; "$" matches there only when a line ends there.
    std::uint32_t options = 0;
    if (to < text.size() && !isLineEnd(text[to]))
        options |= PCRE2_NOTEOL;
    while (from <= to) {
        const int rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), to, from, options,
                                   code_->data, nullptr);
        if (rc < 0)
            return std::nullopt;
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(code_->data);
        const MatchSpan match{ovector[0], ovector[1]};
        // A word cut by the range's end is not a whole word.
        if (flags_.wholeWord && match.end == to && wordCharacterAt(text, to) && match.end > match.start &&
            wordCharacterAt(text, match.end - 1)) {
            from = nextCharacter(text, match.start);
            continue;
        }
        return match;
    }
    return std::nullopt;
}

std::optional<MatchSpan> TextMatcher::findBackward(std::string_view text, std::size_t from,
                                                   std::size_t to) const {
    // Line by line from the end; on the latest line that has a match, the match that starts last.
    // A match starts before `from` so that a backward loop always moves.
    std::size_t end = from;
    while (end > to) {
        std::size_t lineStart = end - 1;
        while (lineStart > to && !isLineEnd(text[lineStart - 1]))
            --lineStart;
        std::optional<MatchSpan> last;
        std::size_t start = lineStart;
        while (start < end) {
            std::optional<MatchSpan> match = findForward(text, start, end);
            if (!match || match->start >= end)
                break;
            last = match;
            start = nextCharacter(text, match->start);
        }
        if (last)
            return last;
        end = lineStart;
    }
    return std::nullopt;
}

} // namespace talvor
