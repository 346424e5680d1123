/*
 * Converts text between UTF-8, UTF-16 and Windows code pages, and turns numbers and HTML colors
 * into text or back. UTF-8 and the system default page use the codec written out here; other pages
 * go through iconv, with UTF-16LE bytes on the Unicode side. Multibyte input is decoded by
 * decode(), and cstringToMultiByte is its counterpart for output. Bad input raises no error: a
 * refused sequence becomes a replacement character, and a code page that iconv cannot open gives
 * an empty result.
 */
#include "core/TextConversions.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace talvor {

// The size of cp picks one to four bytes: the lead byte carries the top bits and each following
// byte six more. U+20AC takes three, E2 82 AC. Nothing is checked here, so the caller must keep
// out surrogates and values above U+10FFFF.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The system default page counts as UTF-8, so neither of these two numbers reaches iconv.
bool isUtf8(unsigned codePage) {
    return codePage == kCodePageUtf8 || codePage == kCodePageSystemDefault;
}

void appendCodePoint(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // What is left after the subtraction fits in 20 bits, ten for each surrogate. U+1F600
        // leaves 0xF600, which gives D83D and DE00. A cp above U+10FFFF would not fit, so callers
        // must exclude it.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Decodes UTF-8; each maximal ill-formed subsequence becomes one U+FFFD.
std::u16string decodeUtf8(std::string_view in) {
    std::u16string out;
    // Enough for any input: a sequence never yields more units than it has bytes, and four bytes
    // yield two.
    out.reserve(in.size());
    std::size_t i = 0;
    const std::size_t n = in.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(in[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        std::size_t need = 0;
        char32_t cp = 0;
        // lo and hi bound the next continuation byte. Some lead bytes narrow them for the second
        // byte only; the loop below widens them again after it.
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        // C0 and C1 could only begin overlong forms of ASCII, so they fall through to the last
        // branch, as do stray continuation bytes and F5 to FF.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            need = 1;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            need = 2;
            cp = b0 & 0x0F;
            if (b0 == 0xE0) {
                lo = 0xA0; // no overlong forms
            } else if (b0 == 0xED) {
                hi = 0x9F; // no surrogates
            }
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            need = 3;
            cp = b0 & 0x07;
            if (b0 == 0xF0) {
                // A smaller second byte would encode a value below U+10000, which has a shorter
                // form.
                lo = 0x90;
            } else if (b0 == 0xF4) {
                hi = 0x8F; // nothing above U+10FFFF
            }
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        ++i;
        std::size_t got = 0;
        while (got < need && i < n) {
            const auto b = static_cast<unsigned char>(in[i]);
            if (b < lo || b > hi) {
                // The offending byte is not consumed and is decoded afresh as a possible lead
                // byte. E2 82 41 therefore gives U+FFFD and then "A".
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
            lo = 0x80;
            hi = 0xBF;
            ++i;
            ++got;
        }
        // Also fails when the input ends inside a sequence; the bytes read so far then become one
        // U+FFFD.
        if (got == need) {
            appendCodePoint(out, cp);
        } else {
            out.push_back(kReplacement);
        }
    }
    return out;
}

bool isHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Encodes UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string encodeUtf8(std::u16string_view in) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char16_t u = in[i];
        if (isHighSurrogate(u) && i + 1 < in.size() && isLowSurrogate(in[i + 1])) {
            // Undoes the split into surrogates: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra ++i below steps over the low half.
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (in[i + 1] - 0xDC00));
            ++i;
        } else if (isHighSurrogate(u) || isLowSurrogate(u)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

// The iconv name of a Windows code page number; empty when there is none.
std::string iconvNameOf(unsigned codePage) {
    // Pages whose iconv name does not follow from their number are listed; the rest are computed
    // below. Whether iconv knows the resulting name shows only when the descriptor is opened.
    switch (codePage) {
    case 1200:
        return "UTF-16LE";
    case 1201:
        return "UTF-16BE";
    case 12000:
        return "UTF-32LE";
    case 12001:
        return "UTF-32BE";
    case 20127:
        return "ASCII";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 20932:
        return "EUC-JP";
    case 51932:
        return "EUC-JP";
    case 51949:
        return "EUC-KR";
    case 50220:
        return "ISO-2022-JP";
    case 52936:
        return "HZ";
    case 54936:
        return "GB18030";
    case 65000:
        return "UTF-7";
    case 10000:
        return "MACINTOSH";
    default:
        break;
    }
    // The part number is the distance from 28590, so 28605 gives "ISO-8859-15".
    if (codePage >= 28591 && codePage <= 28606) {
        return "ISO-8859-" + std::to_string(codePage - 28590);
    }
    return "CP" + std::to_string(codePage);
}

// One iconv conversion descriptor, closed on every path.
class IconvHandle {
public:
    // Opening can fail, for instance on an unknown name, so ok() must be checked before convert()
    // is called.
    IconvHandle(const std::string& to, const std::string& from)
        : handle_(iconv_open(to.c_str(), from.c_str())) {}
    ~IconvHandle() {
        if (ok()) {
            iconv_close(handle_);
        }
    }
    // A copy would close the same descriptor a second time.
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    // iconv_open reports failure with the value -1, not with a null handle.
    bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // Bytes of input that one refused character takes.
    using CharacterLength = std::size_t (*)(const char* at, std::size_t left);

    // Converts all of `in`; a character the conversion refuses becomes `replacement`.
    std::string convert(const char* in, std::size_t inLeft, std::string_view replacement,
                        CharacterLength characterLength) {
        // The replacement is copied out as it stands, so it must already be in the target
        // encoding. The length function must return at least 1, or a refused character would keep
        // the loop from ending.
        std::string out;
        std::vector<char> chunk(4096);
        char* src = const_cast<char*>(in);
        while (inLeft > 0) {
            char* dst = chunk.data();
            std::size_t dstLeft = chunk.size();
            // iconv moves src and dst forward and lowers both counts, so each pass goes on where
            // the last one stopped.
            const std::size_t rc = iconv(handle_, &src, &inLeft, &dst, &dstLeft);
            out.append(chunk.data(), chunk.size() - dstLeft);
            if (rc != static_cast<std::size_t>(-1)) {
                continue;
            }
            if (errno == E2BIG) {
                // The output chunk was full. Its content is already saved, so the next pass starts
                // with an empty one.
                continue;
            }
            // EILSEQ, or EINVAL for an incomplete sequence at the end.
            out.append(replacement);
            // Clamped because the input may end inside a character: with one byte left and a
            // length of 2, inLeft would wrap around.
            const std::size_t skip = std::min(characterLength(src, inLeft), inLeft);
            src += skip;
            inLeft -= skip;
        }
        // Flush any shift state of stateful encodings.
        char* dst = chunk.data();
        std::size_t dstLeft = chunk.size();
        // A null input asks iconv for the closing sequence, such as the escape back to ASCII in
        // ISO-2022-JP.
        iconv(handle_, nullptr, nullptr, &dst, &dstLeft);
        out.append(chunk.data(), chunk.size() - dstLeft);
        return out;
    }

private:
    iconv_t handle_;
};

// For decoding: after a refused sequence only its first byte is dropped, so a bad lead byte does
// not take the byte after it along.
std::size_t oneByte(const char*, std::size_t) {
    return 1;
}

// A surrogate pair is one character: an unrepresentable one gives one replacement.
std::size_t utf16LeCharacter(const char* at, std::size_t left) {
    // 3D D8 00 DE reads as D83D DE00, a pair, and counts as four bytes. A lone surrogate, or a
    // unit with fewer than four bytes left, counts as two.
    if (left >= 4) {
        const auto first = static_cast<char16_t>(static_cast<unsigned char>(at[0]) |
                                                 (static_cast<unsigned char>(at[1]) << 8));
        const auto second = static_cast<char16_t>(static_cast<unsigned char>(at[2]) |
                                                  (static_cast<unsigned char>(at[3]) << 8));
        if (isHighSurrogate(first) && isLowSurrogate(second)) {
            return 4;
        }
    }
    return 2;
}

std::u16string fromUtf16Le(const std::string& bytes) {
    std::u16string out;
    out.reserve(bytes.size() / 2);
    // A last odd byte is dropped. The casts to unsigned char keep bytes from 0x80 up from being
    // sign-extended over the other half.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    }
    return out;
}

std::string toUtf16Le(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char16_t u : text) {
        // The low byte is written first whatever the machine's own byte order, to match the
        // "UTF-16LE" given to iconv.
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return out;
}

std::u16string decode(const char* bytes, std::size_t length, unsigned codePage) {
    if (bytes == nullptr || length == 0) {
        return {};
    }
    if (isUtf8(codePage)) {
        return decodeUtf8(std::string_view(bytes, length));
    }
    IconvHandle cd("UTF-16LE", iconvNameOf(codePage));
    if (!cd.ok()) {
        return {};
    }
    // iconv's output here is UTF-16LE bytes, so U+FFFD is prepared in that form, as FD FF.
    static const std::string replacement = toUtf16Le(std::u16string_view(&kReplacement, 1));
    return fromUtf16Le(cd.convert(bytes, length, replacement, oneByte));
}

} // namespace

std::u16string utf8ToCString(const char* bytes, std::size_t length) {
    return decode(bytes, length, kCodePageUtf8);
}

std::u16string multiByteToCString(const char* bytes, std::size_t length, unsigned codePage,
                                  std::size_t* wideLength) {
    // The length is passed on, so NUL bytes inside the input are decoded too. wideLength counts
    // UTF-16 units, and a surrogate pair counts as two.
    std::u16string text = decode(bytes, length, codePage);
    if (wideLength != nullptr) {
        *wideLength = text.size();
    }
    return text;
}

std::u16string multiByteZToCString(const char* text, unsigned codePage) {
    // Null is tested first because strlen needs a real string.
    return text == nullptr ? std::u16string() : decode(text, std::strlen(text), codePage);
}

std::u16string cstringFromUtf8(const char* text) {
    return multiByteZToCString(text, kCodePageUtf8);
}

std::u16string cstringFromStdString(const std::string& text, unsigned codePage) {
    // Goes through c_str(), so decoding ends at the first NUL in the text, unlike
    // multiByteToCString with an explicit length.
    return multiByteZToCString(text.c_str(), codePage);
}

std::u16string cstringFromWide(const wchar_t* text) {
    std::u16string out;
    if (text == nullptr) {
        return out;
    }
    for (; *text != L'\0'; ++text) {
        const auto cp = static_cast<char32_t>(*text);
        // Values beyond Unicode are replaced before they reach appendCodePoint, which cannot split
        // them; a negative wchar_t becomes such a value through the cast.
        appendCodePoint(out, cp > 0x10FFFF ? char32_t{kReplacement} : cp);
    }
    return out;
}

std::string cstringToUtf8(const std::u16string& text) {
    return encodeUtf8(text);
}

std::string cstringToMultiByte(const std::u16string& text, unsigned codePage, std::size_t* byteLength) {
    std::string bytes;
    if (isUtf8(codePage)) {
        bytes = encodeUtf8(text);
    } else if (!text.empty()) {
        IconvHandle cd(iconvNameOf(codePage), "UTF-16LE");
        if (cd.ok()) {
            const std::string source = toUtf16Le(text);
            // A character the page lacks becomes "?", and utf16LeCharacter makes that a single "?"
            // even for a surrogate pair.
            bytes = cd.convert(source.data(), source.size(), "?", utf16LeCharacter);
        }
    }
    if (byteLength != nullptr) {
        *byteLength = bytes.size();
    }
    return bytes;
}

std::string intToStdString(std::int32_t value) {
    return std::to_string(value);
}

std::string wordToStdString(std::uint16_t value) {
    return std::to_string(value);
}

std::string ulongToStdString(std::uint32_t value) {
    return std::to_string(value);
}

std::u16string uint64ToCString(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    // Decimal digits are ASCII, so widening each char gives the right UTF-16 unit.
    return std::u16string(digits.begin(), digits.end());
}

ColorRef parseHtmlColor(const std::string& text) {
    // Anything without a leading "#" and at least one more character gives 0, the same value as
    // for a "#" with no hex digit behind it.
    if (text.size() < 2 || text[0] != '#') {
        return 0;
    }
    std::uint32_t rgb = 0;
    std::size_t digits = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        unsigned nibble = 0;
        if (c >= '0' && c <= '9') {
            nibble = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            nibble = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            nibble = static_cast<unsigned>(c - 'A' + 10);
        } else {
            break;
        }
        // The digits form one number and there is no three-digit short form: "#fff" is 0x000FFF,
        // so its parts are 0, 15 and 255. With more than six digits the last six decide, because
        // the casts below keep only the low 24 bits.
        rgb = (rgb << 4) | nibble;
        ++digits;
    }
    if (digits == 0) {
        return 0;
    }
    return makeColorRef(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                        static_cast<std::uint8_t>(rgb));
}

std::string colorToHtml(ColorRef color) {
    // Exactly "#", six digits and the closing NUL.
    char buffer[8];
    // Red lies in the lowest byte of a ColorRef but comes first in HTML, so 0x0080FF is written as
    // "#ff8000".
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", static_cast<unsigned>(color & 0xFF),
                  static_cast<unsigned>((color >> 8) & 0xFF), static_cast<unsigned>((color >> 16) & 0xFF));
    return buffer;
}

} // namespace talvor
