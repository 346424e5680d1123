#include "sourcemodel/JavaSourceParse.h"

#include "parsers/java/JavaLexer.hpp"
#include "parsers/java/JavaParser.hpp"

#include <iterator>
#include <sstream>
#include <string>
#include <utility>

namespace talvor {

namespace {

// The rest of the stream in one piece: the runtime's buffer would take it a byte at a time. A
// stream over a string not read yet (the driver's file text) gives up its string, without a copy.
std::string takeText(std::istream& in) {
    if (auto* buffer = dynamic_cast<std::stringbuf*>(in.rdbuf());
        buffer != nullptr &&
        buffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in) == std::streampos(0))
        return std::move(*buffer).str();
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

JavaSourceParse JavaSourceParse::run(std::istream& in, const std::string& fileName, int tabWidth,
                                     const talvor::ThreadStopSync* stop) {
    return runSource(takeText(in), fileName, tabWidth, stop);
}

JavaSourceParse JavaSourceParse::runSource(std::string text, const std::string& fileName, int tabWidth,
                                           const talvor::ThreadStopSync* stop) {
    JavaSourceParse result;
    std::istringstream none;
    JavaLexer lexer(none);
    lexer.takeSource(std::move(text));
    JavaParser parser(lexer);
    parser.init(lexer, result.errors, fileName, tabWidth);
    parser.setStopSync(stop);
    parser.compilationUnit();
    result.tree = parser.keptTree();
    return result;
}

JavaSourceParse JavaSourceParse::runText(const std::string& text, int tabWidth) {
    return runSource(text, "Test.java", tabWidth);
}

} // namespace talvor
