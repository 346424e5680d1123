/*
 * Builds diagnostics around a reference-counted ANTLR token and reads their position and text
 * through it; without a token the getters answer 0 or an empty string.
 */
#include "symbols/ParseError.h"

#include <utility>

namespace talvor {

ParseError::ParseError(antlr::RefToken errorToken, std::string errorMessage)
    : token(std::move(errorToken)), message(std::move(errorMessage)) {}

antlr::RefToken ParseError::makeToken(const std::string& text, int line, int column) {
    auto* made = new antlr::CommonToken(0, text);
    made->setLine(line);
    made->setColumn(column);
    // The reference takes over the raw pointer, so the token needs no delete.
    return antlr::RefToken(made);
}

int ParseError::getLine() const {
    return token ? token->getLine() : 0;
}

int ParseError::getColumn() const {
    return token ? token->getColumn() : 0;
}

std::string ParseError::getText() const {
    return token ? token->getText() : std::string();
}

} // namespace talvor
