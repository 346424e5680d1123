/*
 * Implements a nullable UTF-16 string as one word that holds either the address of a counted text
 * block or a small flag value. Constructors from text convert it to UTF-16 and hand it to bitsOf,
 * copies share the block through its count, and a change either detaches through mutableText or
 * builds a new block. Readers check with requireNotNull and operators with requireInitialized
 * before they use the text. The view from text() must not outlive the block it points into.
 */
#include "core/String.h"

#include "core/IntCast.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>

namespace talvor {

// constinit refuses to compile an initializer that would have to run at start-up, so static
// objects elsewhere can rely on this one being ready.
constinit const String NullString{String::NullConstantTag{}};

namespace {

constexpr std::u16string_view kNullText = u"(null)";

} // namespace

std::uintptr_t String::bitsOf(std::u16string&& text) {
    // Empty text gets no block. The word 0 means empty but not null, 1 means null and empty, and 3
    // is NullString.
    if (text.empty()) {
        return 0;
    }
    // The count starts at 1 for the String that takes these bits, which must release them once.
    return reinterpret_cast<std::uintptr_t>(new Block{{1}, std::move(text)});
}

void String::release(std::uintptr_t bits) noexcept {
    // Flag words own nothing and are skipped; the block is deleted by the caller to whom
    // count.release() reports true.
    if (isBlock(bits) && blockOf(bits)->count.release()) {
        delete blockOf(bits);
    }
}

String::String(const std::u16string& text) : bits_(bitsOf(std::u16string(text))) {}

String::String(std::u16string&& text) : bits_(bitsOf(std::move(text))) {}

String::String(std::u16string_view text) : bits_(bitsOf(std::u16string(text))) {}

// A null pointer gives a copy of NullString.
String::String(const char* utf8) : bits_(utf8 == nullptr ? kFlagBits : bitsOf(cstringFromUtf8(utf8))) {}

String::String(const wchar_t* text) : bits_(text == nullptr ? kFlagBits : bitsOf(cstringFromWide(text))) {}

String::String(const char16_t* text) : bits_(text == nullptr ? kFlagBits : bitsOf(std::u16string(text))) {}

String::String(const std::string& utf8) : String(utf8ToCString(utf8.data(), utf8.size())) {}

// A code page that iconv cannot open gives an empty String that is not null.
String::String(const std::string& text, unsigned codePage)
    : String(multiByteToCString(text.data(), text.size(), codePage)) {}

String& String::operator=(const String& other) {
    other.requireInitialized();
    retain(other.bits_); // before the release, so assigning this String's own text keeps it
    release(std::exchange(bits_, other.bits_));
    return *this;
}

// Each block changes hands together with its word, so the counts stay as they are.
void String::swap(String& other) noexcept {
    std::swap(bits_, other.bits_);
}

std::u16string_view String::text() const noexcept {
    if (isBlock(bits_)) {
        return blockOf(bits_)->units;
    }
    // The words 0 and 1 both read as empty here, so a caller that must tell null from empty has to
    // check the flag itself.
    return (bits_ & kNullConstantBit) != 0 ? kNullText : std::u16string_view();
}

void String::requireNotNull() const {
    if (isNull()) {
        throw kDereferencingNull;
    }
}

void String::requireInitialized() const {
    // Refuses the word 1 alone: NullString (3) and an empty String that is not null (0) both pass.
    if (isNullAndEmpty()) {
        throw kUninitialized;
    }
}

std::u16string& String::mutableText() {
    // Only a String that is not null changes its text, so its bits are a block or 0.
    if (!isBlock(bits_)) {
        bits_ = reinterpret_cast<std::uintptr_t>(new Block{{1}, std::u16string()});
    } else if (blockOf(bits_)->count.load() != 1) {
        // A shared block is cloned so that the other copies keep their text. bits_ changes only
        // once the clone exists, so a failed allocation leaves this String as it was.
        const std::uintptr_t shared = bits_;
        bits_ = reinterpret_cast<std::uintptr_t>(new Block{{1}, blockOf(shared)->units});
        release(shared);
    }
    return blockOf(bits_)->units;
}

const std::u16string& String::value() const {
    requireNotNull();
    // Empty text has no block to refer to, so the returned reference needs a string that lives on
    // after the call.
    static const std::u16string empty;
    return isBlock(bits_) ? blockOf(bits_)->units : empty;
}

std::int32_t String::length() const {
    requireNotNull();
    return int_cast(text().size());
}

char16_t String::charAt(std::int32_t index) const {
    requireNotNull();
    const std::u16string_view units = text();
    if (index < 0 || static_cast<std::size_t>(index) > units.size()) {
        throw std::out_of_range("String::charAt: index outside the text");
    }
    // The view has no unit at its own length, so the closing 0 is supplied here instead of being
    // read.
    return static_cast<std::size_t>(index) == units.size() ? u'\0' : units[static_cast<std::size_t>(index)];
}

String String::substring(std::int32_t begin, std::int32_t end) const {
    requireNotNull();
    const std::u16string_view units = text();
    const std::int64_t length = static_cast<std::int64_t>(units.size());
    const std::int64_t first = std::max<std::int64_t>(begin, 0);
    if (first >= length) {
        return makeEmptyString();
    }
    // Done in 64 bits, because end - first could overflow 32 bits when end is near the lowest
    // value. On "hello", (-2, 3) gives first 0 and count 3, so "hel"; (3, 1) gives -2, raised to
    // 0, so the result is empty.
    std::int64_t count = std::max<std::int64_t>(static_cast<std::int64_t>(end) - first, 0);
    count = std::min(count, length - first);
    return String(
        std::u16string(units.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count))));
}

String String::substring(std::int32_t begin) const {
    requireNotNull();
    const std::u16string_view units = text();
    const std::size_t first = static_cast<std::size_t>(std::max(begin, 0));
    if (first >= units.size()) {
        return makeEmptyString();
    }
    return String(std::u16string(units.substr(first)));
}

namespace {

std::int32_t positionOrMinusOne(std::size_t found) {
    return found == std::u16string_view::npos ? -1 : int_cast(found);
}

} // namespace

std::int32_t String::indexOf(char16_t unit) const {
    requireNotNull();
    return positionOrMinusOne(text().find(unit));
}

std::int32_t String::indexOf(const String& other) const {
    requireNotNull();
    other.requireNotNull();
    return positionOrMinusOne(text().find(other.text()));
}

std::int32_t String::lastIndexOf(char16_t unit) const {
    requireNotNull();
    return positionOrMinusOne(text().rfind(unit));
}

bool String::startsWith(const String& prefix) const {
    requireNotNull();
    prefix.requireNotNull();
    return text().starts_with(prefix.text());
}

bool String::endsWith(const String& suffix) const {
    requireNotNull();
    suffix.requireNotNull();
    return text().ends_with(suffix.text());
}

std::int32_t String::compareTo(const String& other) const {
    requireNotNull();
    other.requireNotNull();
    // char16_t is unsigned, so the standard comparison orders by unsigned 16-bit units.
    const int order = text().compare(other.text());
    // compare() promises only the sign of its result, so it is reduced to -1, 0 or 1.
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::int32_t String::replace(const String& oldText, const String& newText) {
    requireNotNull();
    oldText.requireNotNull();
    newText.requireNotNull();
    const std::u16string_view from = oldText.text();
    if (from.empty()) {
        return 0;
    }
    const std::u16string_view units = text();
    std::size_t found = units.find(from);
    if (found == std::u16string_view::npos) {
        return 0;
    }
    const std::u16string_view to = newText.text();
    std::u16string result;
    std::int32_t replaced = 0;
    std::size_t start = 0;
    // Each search resumes behind the last match in the old text, so inserted text is not searched
    // again. Replacing "aa" by "b" in "aaa" gives "ba" and returns 1.
    for (; found != std::u16string_view::npos; found = units.find(from, start)) {
        result.append(units.substr(start, found - start));
        result.append(to);
        start = found + from.size();
        ++replaced;
    }
    result.append(units.substr(start));
    // The views above may point into this String's own block, even through the arguments, so it is
    // released only after the result is complete. Other copies keep the old block.
    release(std::exchange(bits_, bitsOf(std::move(result))));
    return replaced;
}

void String::appendText(std::u16string_view tail) {
    // An empty tail changes nothing, so a shared buffer is not cloned for it.
    if (!tail.empty()) {
        // Copy first: the tail may lie in this String's own buffer.
        const std::u16string copy(tail);
        mutableText().append(copy);
    }
}

void String::append(const String& other) {
    requireNotNull();
    other.requireNotNull();
    appendText(other.text());
}

std::string String::toStdString(unsigned codePage) const {
    requireNotNull();
    return cstringToMultiByte(std::u16string(text()), codePage);
}

String& String::operator+=(const String& other) {
    other.requireInitialized();
    requireNotNull();
    // NullString as the argument adds its text "(null)", as in a concatenation.
    appendText(other.text());
    return *this;
}

bool operator==(const String& a, const String& b) {
    a.requireInitialized();
    b.requireInitialized();
    // Comparing the flags keeps NullString apart from an ordinary text that reads "(null)".
    return a.isNull() == b.isNull() && a.text() == b.text();
}

String operator+(const String& a, const String& b) {
    a.requireInitialized();
    b.requireInitialized();
    std::u16string joined;
    // A NullString operand contributes its text: NullString + "a" gives "(null)a".
    joined.reserve(a.text().size() + b.text().size());
    joined.append(a.text());
    joined.append(b.text());
    return String(std::move(joined));
}

std::ostream& operator<<(std::ostream& out, const String& text) {
    text.requireInitialized();
    return out << stringToStdString(text, kCodePageUtf8);
}

std::string stringToStdString(const String& text, unsigned codePage) {
    return cstringToMultiByte(std::u16string(text.text()), codePage);
}

std::string utf8OrEmpty(const String& text) {
    // The flag is tested first, so NullString gives empty text here and not "(null)".
    return text.isNull() ? std::string() : text.toStdString();
}

std::size_t String::hash() const noexcept {
    const std::size_t h = std::hash<std::u16string_view>{}(text());
    // Inverting the hash separates NullString from an ordinary "(null)", in line with operator==,
    // while equal Strings still hash alike.
    return isNull() ? ~h : h;
}

String stringFromUtf8Z(const char* utf8) {
    // The conversion turns a null pointer into empty text first; handing the pointer straight to
    // String would make a copy of NullString.
    return String(cstringFromUtf8(utf8));
}

String stringFromInt(std::int32_t value) {
    return String(intToStdString(value));
}

String makeEmptyString() {
    // The default constructor would not do here, since String() is null.
    return String(std::u16string());
}

} // namespace talvor
