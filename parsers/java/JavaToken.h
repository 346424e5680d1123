#pragma once

#include <antlr/CommonToken.hpp>

#include <cstddef>

// The Java lexer's token: the runtime's common token in a block recycled per thread, since a
// parse makes and drops one per word of the file.
class JavaToken : public antlr::CommonToken {
public:
    JavaToken() = default;
    JavaToken(const JavaToken&) = delete;
    JavaToken& operator=(const JavaToken&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    // The lexer's token factory.
    static antlr::RefToken factory();
};
