#pragma once

// Included by the generated JavaTreeParser.hpp, after the frame. As ParserNodeAlias.h does for the
// parser, the namespace macro names a namespace that sees the runtime's names with the tree types
// standing for ours, and here also the node exceptions for the runtime's and TreeParser for the
// frame (the tool's generated constructor names the runtime's TreeParser as its base instead of
// the frame).

#include "parsers/java/JavaTreeParserFrame.h"
#include "parsers/java/NodeMismatchException.h"
#include "parsers/java/NodeNoViableAltException.h"
#include "parsers/java/ParserNodeAlias.h"

namespace talvor {

namespace antlr_tree_base {
using namespace antlr_parser_nodes;
using TreeParser = JavaTreeParserFrame;
using NoViableAltException = NodeNoViableAltException;
using MismatchedTokenException = NodeMismatchException;
} // namespace antlr_tree_base

namespace std_tree_base {
using namespace std;
} // namespace std_tree_base

} // namespace talvor

#undef ANTLR_USE_NAMESPACE
#define ANTLR_USE_NAMESPACE(_x_) talvor::_x_##_tree_base::
