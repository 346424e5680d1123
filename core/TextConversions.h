#pragma once

// Conversions between narrow byte text (UTF-8 or a legacy code page) and the wide UTF-16 text of
// the model, decimal number texts, and HTML colour texts.
//
// Decoding never throws: byte sequences the code page does not define become U+FFFD, and
// characters an encoding cannot represent become '?' (U+FFFD in UTF-8). A code page that the
// system cannot convert gives empty text.

#include <cstddef>
#include <cstdint>
#include <string>

namespace talvor {

// Windows-style code page numbers, as stored in project settings and source files.
inline constexpr unsigned kCodePageSystemDefault = 0; // UTF-8 on this platform
inline constexpr unsigned kCodePageUtf8 = 65001;

// A colour as 0x00BBGGRR (red in the low byte), the form the settings files were written for.
using ColorRef = std::uint32_t;

constexpr ColorRef makeColorRef(std::uint8_t red, std::uint8_t green, std::uint8_t blue) noexcept {
    return static_cast<ColorRef>(red) | (static_cast<ColorRef>(green) << 8) |
           (static_cast<ColorRef>(blue) << 16);
}

// Exactly `length` bytes decoded as UTF-8, NUL bytes included.
std::u16string utf8ToCString(const char* bytes, std::size_t length);

// Exactly `length` bytes decoded from `codePage`; `wideLength`, when given, receives the number
// of UTF-16 units produced.
std::u16string multiByteToCString(const char* bytes, std::size_t length, unsigned codePage,
                                  std::size_t* wideLength = nullptr);

// The bytes before the terminating NUL decoded from `codePage`; a null pointer gives empty text.
std::u16string multiByteZToCString(const char* text, unsigned codePage);

// A NUL-terminated UTF-8 text; a null pointer gives empty text.
std::u16string cstringFromUtf8(const char* text);

// The string's bytes up to its first NUL byte, decoded from `codePage`.
std::u16string cstringFromStdString(const std::string& text, unsigned codePage);

// A NUL-terminated wide text of this platform (UTF-32) as UTF-16; a null pointer gives empty text.
std::u16string cstringFromWide(const wchar_t* text);

// Every unit of the text as UTF-8, embedded NULs included; a lone surrogate becomes U+FFFD.
std::string cstringToUtf8(const std::u16string& text);

// Appends one code point as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

// The text encoded in `codePage`; `byteLength`, when given, receives the number of bytes.
std::string cstringToMultiByte(const std::u16string& text, unsigned codePage,
                               std::size_t* byteLength = nullptr);

std::string intToStdString(std::int32_t value);
std::string wordToStdString(std::uint16_t value);
std::string ulongToStdString(std::uint32_t value);
std::u16string uint64ToCString(std::uint64_t value);

// "#RRGGBB" (hexadecimal) to 0x00BBGGRR. Text that does not start with "#" and a hexadecimal
// digit gives 0 (black); only the low 24 bits of the number read are used.
ColorRef parseHtmlColor(const std::string& text);

// 0x00BBGGRR to "#rrggbb" in lower-case hexadecimal.
std::string colorToHtml(ColorRef color);

} // namespace talvor
