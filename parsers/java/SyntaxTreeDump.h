#pragma once

#include "symbols/ParseError.h"

#include "symbols/ModelNode.h"

#include <string>
#include <vector>

namespace talvor {

// Readable forms of a Java syntax tree and its errors, for the tree tool and golden tests.
class SyntaxTreeDump {
public:
    // Every top-level node and its subtree in LISP form, one node a line, children indented:
    // (TYPE "text" line:column [startLine:startColumn-endLine:endColumn] ...), the range only
    // where a ranged node has one. Indentation stops growing at 64 levels.
    static std::string lisp(NodeRef first);
    // One compact line: (TYPE child child) with texts only for names and literals.
    static std::string brief(NodeRef first);
    // One error a line: "line:column message".
    static std::string errors(const std::vector<ParseError>& list);
};

} // namespace talvor
