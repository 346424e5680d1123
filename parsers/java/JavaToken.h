#pragma once

#include <antlr/CommonToken.hpp>

#include <cstddef>
#include <string_view>

namespace talvor {

// The Java lexer's token: the runtime's common token in a block recycled per thread, since a
// parse makes and drops one per word of the file (not in address-sanitizer builds).
class JavaToken : public antlr::CommonToken {
public:
    JavaToken() = default;
    JavaToken(const JavaToken&) = delete;
    JavaToken& operator=(const JavaToken&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    // The text without a copy; valid until the text changes or the token goes.
    std::string_view textView() const { return text; }
    // Sets the text from bytes without a temporary string.
    void assignText(std::string_view bytes) { text.assign(bytes.data(), bytes.size()); }

    // The lexer's token factory.
    static antlr::RefToken factory();
};

} // namespace talvor
