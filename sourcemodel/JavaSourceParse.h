#pragma once

#include "symbols/KeptNode.h"
#include "symbols/ParseError.h"

#include <istream>
#include <string>
#include <vector>

namespace talvor {

class ThreadStopSync;

// Lexes and parses one Java text: the file's tree (its first top-level node, the others its
// siblings) and the syntax errors in the order reported. A stop request leaves as
// KillThreadException.
class JavaSourceParse {
public:
    static JavaSourceParse run(std::istream& in, const std::string& fileName, int tabWidth = 8,
                               const talvor::ThreadStopSync* stop = nullptr);
    // The same over a text already in memory, which the lexer takes over.
    static JavaSourceParse runSource(std::string text, const std::string& fileName, int tabWidth = 8,
                                     const talvor::ThreadStopSync* stop = nullptr);
    static JavaSourceParse runText(const std::string& text, int tabWidth = 8);

    // Kept with its arena.
    KeptNode tree;
    std::vector<ParseError> errors;
};

} // namespace talvor
