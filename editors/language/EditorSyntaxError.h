#pragma once

#include <string>

namespace talvor {

class ParseError;

// One syntax error a Java-aware view shows: squiggled in the text (indicator 9), as a tip under the
// mouse and as a mark in the overview ruler. Lines count from 0, columns as the control counts them
// (tabs expanded); the end column is inclusive.
struct EditorSyntaxError {
    int startLine = 0;
    int startColumn = 0;
    int endLine = 0;
    int endColumn = 0;
    int markTop = 0;    // the ruler's mark, in ruler pixels, written when the ruler lays out its marks
    int markBottom = 0; // exclusive
    std::string message;

    // The record of a parse error of the source model (1-based line and column), over its token's text.
    static EditorSyntaxError fromParseError(const ParseError& error);
    // Whether (line, column) lies in the error's range; columns count only on its first and last line.
    bool contains(int line, int column) const;
};

} // namespace talvor
