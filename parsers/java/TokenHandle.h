#pragma once

// The handle of a token that the parser's rules keep within a call (their token labels): a plain
// pointer, no count, so that a rule frame has nothing to destroy and an exception passes it without
// stopping there. The parser keeps every token of a parse alive until the parse ends
// (JavaParserFrame), which is what makes the handle safe; converting it back to a counted
// reference shares the token's one count.

#include <antlr/Token.hpp>
#include <antlr/TokenRefCount.hpp>

namespace talvor {

class TokenHandle {
public:
    TokenHandle() = default;
    TokenHandle(const antlr::RefToken& token) : token_(token.get()) {}

    operator antlr::RefToken() const { return antlr::RefToken(token_); }

    antlr::Token* get() const { return token_; }
    antlr::Token* operator->() const { return token_; }
    explicit operator bool() const { return token_ != nullptr; }

    friend bool operator==(const TokenHandle& a, const TokenHandle& b) = default;

private:
    antlr::Token* token_ = nullptr;
};

} // namespace talvor
