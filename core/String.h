#pragma once

// The nullable UTF-16 text value of the model, in the manner of a Java string reference.
//
// Readers refuse a null String by throwing the C string String::kDereferencingNull; operators and
// assignment refuse a null String with empty text by throwing String::kUninitialized. The shared
// constant NullString is null but holds the text "(null)", so it passes the operators' check
// while every reader refuses it. Both messages are thrown as `const char*`.
//
// Copies share one immutable text buffer, so passing a String by value is cheap and copies may
// travel between threads; a String being changed is copied first when its buffer is shared.

#include "core/AtomicRefCount.h"
#include "core/RefCount.h"
#include "core/TextConversions.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace talvor {

class String {
public:
    static constexpr const char* kDereferencingNull = "Error: dereferencing null String";
    static constexpr const char* kUninitialized = "Error: accessing uninitialized String";

    // A null String with empty text.
    String() noexcept = default;
    String(const std::u16string& text);
    String(std::u16string&& text);
    explicit String(std::u16string_view text);
    // A null source gives a null copy without any error (unlike assignment).
    String(const String& other) noexcept : bits_(other.bits_) { retain(bits_); }
    // Never throws, whatever the source, so containers of null Strings can be sorted and swapped.
    // The source keeps its null flags and loses its text.
    String(String&& other) noexcept : bits_(other.bits_) { other.bits_ = flagsOf(bits_); }
    // UTF-8; a null pointer gives a copy of NullString.
    String(const char* utf8);
    // This platform's wide text (UTF-32); a null pointer gives a copy of NullString.
    String(const wchar_t* text);
    // A null pointer gives a copy of NullString.
    String(const char16_t* text);
    // Every byte is decoded, NULs included.
    String(const std::string& utf8);
    String(const std::string& text, unsigned codePage);
    ~String() { release(bits_); }

    // Throws kUninitialized (leaving this String as it was) when the source is null and empty.
    String& operator=(const String& other);
    // Takes any source, null ones included: moving never throws.
    String& operator=(String&& other) noexcept {
        const std::uintptr_t taken = other.bits_;
        other.bits_ = flagsOf(taken);
        release(std::exchange(bits_, taken));
        return *this;
    }

    void swap(String& other) noexcept;
    friend void swap(String& a, String& b) noexcept { a.swap(b); }

    bool isNull() const noexcept { return (bits_ & kNullBit) != 0; }

    // Readers: each throws kDereferencingNull when this String, or a String argument, is null.
    const std::u16string& value() const;
    std::int32_t length() const;
    // The unit at `index`; the index equal to the length gives 0. Any other index outside the
    // text throws std::out_of_range.
    char16_t charAt(std::int32_t index) const;
    // Units from `begin` up to `end`, clamped into the text; never null.
    String substring(std::int32_t begin, std::int32_t end) const;
    String substring(std::int32_t begin) const;
    // -1 when absent.
    std::int32_t indexOf(char16_t unit) const;
    // -1 when absent; an empty argument gives 0.
    std::int32_t indexOf(const String& text) const;
    std::int32_t lastIndexOf(char16_t unit) const;
    bool startsWith(const String& prefix) const;
    bool endsWith(const String& suffix) const;
    // -1, 0 or 1 by the first differing unit as an unsigned 16-bit number; a proper prefix is
    // the smaller.
    std::int32_t compareTo(const String& other) const;
    // Replaces every non-overlapping occurrence, left to right; returns how many. An empty
    // `oldText` replaces nothing.
    std::int32_t replace(const String& oldText, const String& newText);
    // Appends in place; the null flag is unchanged.
    void append(const String& other);
    std::string toStdString(unsigned codePage = kCodePageUtf8) const;

    // Throws kUninitialized for a null and empty argument, then kDereferencingNull for a null
    // target; appends.
    String& operator+=(const String& other);

    // Either operand null and empty throws kUninitialized. Operands whose null flags differ are
    // unequal; otherwise the texts decide, unit by unit.
    friend bool operator==(const String& a, const String& b);
    // Either operand null and empty throws kUninitialized; the result is never null.
    friend String operator+(const String& a, const String& b);
    // A null and empty String throws kUninitialized; writes the text as UTF-8.
    friend std::ostream& operator<<(std::ostream& out, const String& text);

    // The text without any null check: "(null)" for NullString, empty for other null Strings.
    friend std::string stringToStdString(const String& text, unsigned codePage);

    // Never throws: null Strings hash by their flag and text too.
    std::size_t hash() const noexcept;
    // True when both share one text buffer, so their texts are equal without reading them (false
    // says nothing). Never throws.
    bool sharesText(const String& other) const noexcept { return isBlock(bits_) && bits_ == other.bits_; }

    // Makes a copy of NullString; it exists for NullString's own definition, which must be a
    // constant so that static objects of other files may copy it while they are constructed.
    struct NullConstantTag {};
    constexpr explicit String(NullConstantTag) noexcept : bits_(kNullBit | kNullConstantBit) {}

private:
    std::u16string_view text() const noexcept;
    bool isNullAndEmpty() const noexcept { return bits_ == kNullBit; }
    void requireNotNull() const;
    void requireInitialized() const;
    std::u16string& mutableText();
    void appendText(std::u16string_view tail);

    // A text with its count, shared by the copies of a String.
    struct Block {
        talvor::AtomicRefCount count;
        std::u16string units;
    };
    // A String is one word: the address of its Block, or, without text, its flags. Blocks are
    // aligned to at least 8 bytes, so an address never looks like flags.
    static constexpr std::uintptr_t kNullBit = 1;
    // Set only in NullString and its copies: the text is "(null)" without any block, which is what
    // lets NullString be ready before any other static object is made.
    static constexpr std::uintptr_t kNullConstantBit = 2;
    static constexpr std::uintptr_t kFlagBits = kNullBit | kNullConstantBit;
    static_assert(alignof(Block) > kFlagBits, "a block's address must leave the flag bits clear");

    static bool isBlock(std::uintptr_t bits) noexcept { return (bits & ~kFlagBits) != 0; }
    static Block* blockOf(std::uintptr_t bits) noexcept { return reinterpret_cast<Block*>(bits); }
    // What a String without text keeps of `bits`: its null flags (a text belongs to a non-null String).
    static std::uintptr_t flagsOf(std::uintptr_t bits) noexcept { return isBlock(bits) ? 0 : bits; }
    static void retain(std::uintptr_t bits) noexcept {
        if (isBlock(bits))
            blockOf(bits)->count.retain();
    }
    static void release(std::uintptr_t bits) noexcept;
    // Not null: a new block, or no block for empty text.
    static std::uintptr_t bitsOf(std::u16string&& text);

    std::uintptr_t bits_ = kNullBit;
};

// The process-wide null constant, text "(null)". It is constant-initialised (no start-up order
// to worry about) and outlives every dynamically initialised static object.
static_assert(sizeof(String) == sizeof(std::uintptr_t), "a String is one word");

extern const String NullString;

// From a NUL-terminated UTF-8 C string; never null (a null pointer gives empty text).
String stringFromUtf8Z(const char* utf8);
String stringFromInt(std::int32_t value);
// Empty and not null.
String makeEmptyString();
std::string stringToStdString(const String& text, unsigned codePage = kCodePageUtf8);
// The text in UTF-8; empty for a null String (which toStdString refuses). For messages and dumps.
std::string utf8OrEmpty(const String& text);

} // namespace talvor

template <>
struct std::hash<talvor::String> {
    std::size_t operator()(const talvor::String& text) const noexcept { return text.hash(); }
};
