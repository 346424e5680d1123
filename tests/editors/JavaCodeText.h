#pragma once

// What the Java lexer makes of a styled text, for the tests of commands over real sources: which styles
// are comments, and the code characters it sees.

#include "editing/JavaStyler.h"
#include "editing/TextModel.h"

#include <string>

namespace talvor {

namespace testsupport {

inline bool isJavaCommentStyle(int style) {
    switch (style & 31) {
    case JavaStyle::kComment:
    case JavaStyle::kLineComment:
    case JavaStyle::kDocComment:
    case JavaStyle::kDocLineComment:
    case JavaStyle::kDocKeyword:
    case JavaStyle::kDocKeywordError:
        return true;
    default:
        return false;
    }
}

// Code and not a string or character literal.
inline bool isJavaCodeAt(const TextModel& text, int position) {
    const int style = text.styleAt(position) & 31;
    return !isJavaCommentStyle(style) && style != JavaStyle::kString && style != JavaStyle::kCharacter &&
           style != JavaStyle::kStringEol;
}

// The characters outside comments, but blanks and line ends, of a styled text without [leftStart,
// leftEnd): the code the lexer sees.
inline std::string javaCodeOutside(const TextModel& text, int leftStart = 0, int leftEnd = 0) {
    std::string code;
    for (int p = 0; p < text.length(); ++p) {
        const char c = text.charAt(p);
        if ((p < leftStart || p >= leftEnd) && !isJavaCommentStyle(text.styleAt(p)) && c != ' ' &&
            c != '\t' && c != '\n' && c != '\r')
            code += c;
    }
    return code;
}

} // namespace testsupport

} // namespace talvor
