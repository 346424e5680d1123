// talvor-jtok [--tab N] FILE...: prints the tokens of Java sources as the lexer makes them, one a
// line: "line:column TYPE_NAME text". Lexical errors go to the standard error stream.

#include "core/FileUtils.h"
#include "parsers/java/JavaLexer.hpp"
#include "parsers/java/JavaTokenNames.h"
#include "tools/TokenText.h"
#include "tools/ToolArguments.h"

#include <antlr/TokenStreamException.hpp>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

// Reads each named file whole into memory, runs the lexer over it and writes tokens to standard
// output as they come. A file that cannot be read or lexed ends its own dump with a message and a
// false result, and main goes on to the next. Tokens printed before a lexical error stay in the
// output.
bool dumpFile(const std::string& path, int tabWidth, std::ostream& out) {
    std::string bytes;
    std::string error;
    if (!talvor::readRegularFile(path, bytes, &error)) {
        std::cerr << "talvor-jtok: " << error << '\n';
        return false;
    }
    std::istringstream in(std::move(bytes));
    try {
        JavaLexer lexer(in);
        lexer.setFilename(path);
        lexer.setTabsize(tabWidth);
        for (;;) {
            antlr::RefToken token = lexer.nextToken();
            // A type without a constant name gives null, printed as "?".
            const char* name = JavaTokenNames::constantName(token->getType());
            out << token->getLine() << ':' << token->getColumn() << ' ' << (name ? name : "?") << ' ';
            writeTokenText(out, token->getText());
            out << '\n';
            // Tested after printing, so the end-of-file token gets a line too.
            if (token->getType() == antlr::Token::EOF_TYPE)
                return true;
        }
    } catch (const antlr::TokenStreamException& e) {
        std::cerr << "talvor-jtok: " << path << ": " << e.getMessage() << '\n';
        return false;
    }
}

int usage() {
    std::cerr << "usage: talvor-jtok [--tab N] FILE...\n";
    return 2;
}

} // namespace

} // namespace talvor

using namespace talvor;

int main(int argc, char** argv) {
    ToolArguments arguments({}, {"--tab"});
    // Empty after bad arguments or an unusable tab width; both lead to the usage text and status
    // 2.
    const auto tabWidth = arguments.parse(argc, argv) ? arguments.positiveInt("--tab", 8) : std::nullopt;
    if (!tabWidth)
        return usage();

    const std::vector<std::string>& files = arguments.files();
    bool ok = true;
    for (const std::string& file : files) {
        if (files.size() > 1)
            std::cout << "==> " << file << '\n';
        // The call stands left of &&, so a file is still dumped after an earlier one failed.
        ok = dumpFile(file, *tabWidth, std::cout) && ok;
    }
    return ok ? 0 : 1;
}
