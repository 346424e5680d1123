// talvor-jtok [--tab N] FILE...: prints the tokens of Java sources as the lexer makes them, one a
// line: "line:column TYPE_NAME text". Lexical errors go to the standard error stream.

#include "parsers/java/JavaLexer.hpp"
#include "parsers/java/JavaTokenNames.h"

#include <antlr/TokenStreamException.hpp>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// One token a line: line ends and other control bytes in a token's text are shown escaped.
void writeText(std::ostream& out, const std::string& text)
{
    for (unsigned char c : text) {
        switch (c) {
        case '\n': out << "\\n"; break;
        case '\r': out << "\\r"; break;
        case '\t': out << "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                out << hex;
            } else {
                out << static_cast<char>(c);
            }
        }
    }
}

bool dumpFile(const std::string& path, int tabWidth, std::ostream& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "talvor-jtok: cannot open " << path << '\n';
        return false;
    }
    try {
        JavaLexer lexer(in);
        lexer.setFilename(path);
        lexer.setTabsize(tabWidth);
        for (;;) {
            antlr::RefToken token = lexer.nextToken();
            const char* name = JavaTokenNames::constantName(token->getType());
            out << token->getLine() << ':' << token->getColumn() << ' ' << (name ? name : "?") << ' ';
            writeText(out, token->getText());
            out << '\n';
            if (token->getType() == antlr::Token::EOF_TYPE)
                return true;
        }
    } catch (const antlr::TokenStreamException& e) {
        std::cerr << "talvor-jtok: " << path << ": " << e.getMessage() << '\n';
        return false;
    }
}

int usage()
{
    std::cerr << "usage: talvor-jtok [--tab N] FILE...\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int tabWidth = 8;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--tab") {
            if (++i == argc)
                return usage();
            const std::string_view value = argv[i];
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), tabWidth);
            if (error != std::errc() || end != value.data() + value.size() || tabWidth < 1)
                return usage();
        } else if (arg.starts_with("--")) {
            return usage();
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.empty())
        return usage();

    bool ok = true;
    for (const std::string& file : files) {
        if (files.size() > 1)
            std::cout << "==> " << file << '\n';
        ok = dumpFile(file, tabWidth, std::cout) && ok;
    }
    return ok ? 0 : 1;
}
