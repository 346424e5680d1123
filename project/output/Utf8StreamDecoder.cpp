#include "project/output/Utf8StreamDecoder.h"

namespace talvor {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// How many bytes the character led by `lead` takes; 0 for a byte that leads none.
int sequenceLength(unsigned char lead) {
    if (lead >= 0x01 && lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0; // NUL, a continuation byte, an overlong lead or one past U+10FFFF
}

// Whether `second` may follow `lead`: excludes overlong forms, surrogates and code points past U+10FFFF.
bool validSecond(unsigned char lead, unsigned char second) {
    switch (lead) {
    case 0xE0:
        return second >= 0xA0 && second <= 0xBF;
    case 0xED:
        return second >= 0x80 && second <= 0x9F;
    case 0xF0:
        return second >= 0x90 && second <= 0xBF;
    case 0xF4:
        return second >= 0x80 && second <= 0x8F;
    default:
        return second >= 0x80 && second <= 0xBF;
    }
}

} // namespace

std::string Utf8StreamDecoder::decode(std::string_view bytes) {
    std::string input;
    std::string_view data = bytes;
    if (!pending_.empty()) {
        input = std::move(pending_);
        input.append(bytes);
        pending_.clear();
        data = input;
    }
    std::string text;
    text.reserve(data.size());
    std::size_t i = 0;
    while (i < data.size()) {
        const auto lead = static_cast<unsigned char>(data[i]);
        const int length = sequenceLength(lead);
        if (length == 1) {
            text += static_cast<char>(lead);
            ++i;
            continue;
        }
        if (length == 0) {
            text += kReplacement;
            ++i;
            continue;
        }
        // Take the continuation bytes that fit; stop at the first that does not.
        std::size_t taken = 1;
        bool broken = false;
        while (taken < static_cast<std::size_t>(length) && i + taken < data.size()) {
            const auto next = static_cast<unsigned char>(data[i + taken]);
            const bool fits = taken == 1 ? validSecond(lead, next) : next >= 0x80 && next <= 0xBF;
            if (!fits) {
                broken = true;
                break;
            }
            ++taken;
        }
        if (broken) {
            text += kReplacement; // the maximal part taken so far; the byte that broke it starts anew
            i += taken;
            continue;
        }
        if (taken < static_cast<std::size_t>(length)) {
            pending_.assign(data.substr(i)); // the rest arrives with the next piece
            break;
        }
        text.append(data.substr(i, taken));
        i += taken;
    }
    return text;
}

std::string Utf8StreamDecoder::finish() {
    if (pending_.empty())
        return {};
    pending_.clear();
    return std::string(kReplacement);
}

} // namespace talvor
