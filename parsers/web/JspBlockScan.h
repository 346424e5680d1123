#pragma once

#include <string>

namespace antlr {
class CharScanner;
}

namespace talvor {

class WebLexerInput;

// The rest of a JSP block after its "<%", as both web lexers pass over it: "<%--" opens a comment
// that runs to "--%>"; every other block (expression, declaration, directive, scriptlet) runs to
// the first "%>", whatever its own language's quotes or comments say. Bytes go through the
// scanner's consume, so they land in its token text and its line count.
class JspBlockScan {
public:
    enum class Result {
        Closed,
        MissingEnd,        // the input ended before "%>"
        MissingCommentEnd, // the input ended before "--%>"
        TooShort           // fewer than two bytes follow "<%": no block at all, nothing consumed
    };

    static Result skipBody(antlr::CharScanner& scanner);
    // At "<%": the whole block, left in `text` (the scanner's token text) as one space per byte,
    // so that a tag keeps its length. TooShort consumes nothing.
    static Result skipBlanked(antlr::CharScanner& scanner, std::string& text, const WebLexerInput& input);
};

} // namespace talvor
