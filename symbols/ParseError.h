#pragma once

#include <antlr/CommonToken.hpp>
#include <antlr/TokenRefCount.hpp>

#include <string>

namespace talvor {

// One diagnostic of a source file: the token it is placed at (type, text, line, column) and a
// narrow message. Syntax errors of the parsers and findings of the symbol model share it.
class ParseError {
public:
    ParseError(antlr::RefToken errorToken, std::string errorMessage);

    // A new token of type 0 carrying the text and position.
    static antlr::RefToken makeToken(const std::string& text, int line, int column);

    int getLine() const;
    int getColumn() const;
    std::string getText() const;

    antlr::RefToken token;
    std::string message;
};

} // namespace talvor
