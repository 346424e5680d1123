/*
 * Turns Java source text into a syntax tree plus a list of syntax errors; a stream is first read
 * whole into a string, and every entry point ends in runSource.
 */
#include "parsers/java/JavaSourceParse.h"

#include "parsers/java/JavaLexer.hpp"
#include "parsers/java/JavaParser.hpp"

#include <iterator>
#include <sstream>
#include <string>
#include <utility>

JavaSourceParse JavaSourceParse::run(std::istream& in, const std::string& fileName, int tabWidth,
                                     const talvor::ThreadStopSync* stop) {
    // One bulk read: the runtime's buffer would take the stream a byte at a time.
    return runSource(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
                     fileName, tabWidth, stop);
}

JavaSourceParse JavaSourceParse::runSource(std::string text, const std::string& fileName, int tabWidth,
                                           const talvor::ThreadStopSync* stop) {
    JavaSourceParse result;
    // Only satisfies the lexer's constructor; the real text arrives through takeSource.
    std::istringstream none;
    JavaLexer lexer(none);
    lexer.takeSource(std::move(text));
    JavaParser parser(lexer);
    // Errors go straight into result, so it is declared before the parser and outlives it.
    parser.init(lexer, result.errors, fileName, tabWidth);
    parser.setStopSync(stop);
    parser.compilationUnit();
    result.tree = parser.keptTree();
    return result;
}

JavaSourceParse JavaSourceParse::runText(const std::string& text, int tabWidth) {
    return runSource(text, "Test.java", tabWidth);
}
