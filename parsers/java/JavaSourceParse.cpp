#include "parsers/java/JavaSourceParse.h"

#include "parsers/java/JavaLexer.hpp"
#include "parsers/java/JavaParser.hpp"

#include <sstream>

JavaSourceParse JavaSourceParse::run(std::istream& in, const std::string& fileName, int tabWidth,
                                     const talvor::ThreadStopSync* stop) {
    JavaSourceParse result;
    JavaLexer lexer(in);
    JavaParser parser(lexer);
    parser.init(lexer, result.errors, fileName, tabWidth);
    parser.setStopSync(stop);
    parser.compilationUnit();
    result.tree = parser.getAST();
    return result;
}

JavaSourceParse JavaSourceParse::runText(const std::string& text, int tabWidth) {
    std::istringstream in(text);
    return run(in, "Test.java", tabWidth);
}
