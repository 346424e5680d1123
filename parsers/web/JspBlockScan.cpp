/*
 * Moves a lexer past one JSP block without parsing the language inside it. skipBlanked takes the
 * opening "<%" and leaves the rest to skipBody, which picks one of two closing marks by the bytes
 * that follow. The Result tells the caller whether that mark was found or the input ran out first.
 */
#include "parsers/web/JspBlockScan.h"

#include "parsers/web/WebLexerInput.h"

#include <antlr/CharScanner.hpp>

namespace talvor {

namespace {

constexpr int kEnd = WebLexerInput::kEndOfInput;

} // namespace

JspBlockScan::Result JspBlockScan::skipBody(antlr::CharScanner& scanner) {
    if (scanner.LA(1) == kEnd || scanner.LA(2) == kEnd)
        return Result::TooShort;
    // "<%--%>" is not a closed comment: the opening dashes are consumed first, so the closing mark
    // needs two dashes of its own.
    if (scanner.LA(1) == '-' && scanner.LA(2) == '-' && scanner.LA(3) != kEnd) {
        scanner.consume();
        scanner.consume();
        for (;;) {
            const int c = scanner.LA(1);
            if (c == kEnd)
                return Result::MissingCommentEnd;
            if (c == '-' && scanner.LA(2) == '-' && scanner.LA(3) == '%' && scanner.LA(4) == '>') {
                for (int i = 0; i < 4; ++i)
                    scanner.consume();
                return Result::Closed;
            }
            scanner.consume();
        }
    }
    const int kind = scanner.LA(1);
    if ((kind == '=' || kind == '!' || kind == '@') && scanner.LA(3) != kEnd)
        scanner.consume();
    for (;;) {
        const int c = scanner.LA(1);
        if (c == kEnd)
            return Result::MissingEnd;
        if (c == '%' && scanner.LA(2) == '>') {
            scanner.consume();
            scanner.consume();
            return Result::Closed;
        }
        scanner.consume();
    }
}

JspBlockScan::Result JspBlockScan::skipBlanked(antlr::CharScanner& scanner, std::string& text,
                                               const WebLexerInput& input) {
    // These are the two bytes skipBody tests first, so once "<%" is consumed it cannot answer
    // TooShort.
    if (scanner.LA(3) == kEnd || scanner.LA(4) == kEnd)
        return Result::TooShort;
    const std::size_t textLength = text.size();
    const std::size_t start = input.consumedCount();
    scanner.consume();
    scanner.consume();
    const Result result = skipBody(scanner);
    // Consuming added the raw block to the token text; it is cut off and replaced, so "<%=x%>"
    // leaves six spaces.
    text.resize(textLength);
    text.append(input.consumedCount() - start, ' ');
    return result;
}

} // namespace talvor
