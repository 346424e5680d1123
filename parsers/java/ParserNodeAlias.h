#pragma once

// Included by the generated JavaParser.hpp, after the frame. The tool's generated code names
// every runtime type through a namespace macro: from here on it names a namespace that sees all
// of the runtime's names, with the tree types standing for ours (nodes in the tree's arena, raw
// handles, the factory that links them), plain handles for the rules' token labels and look-ahead
// sets read in place. The headers the generated code includes later (the lexer's and the
// runtime's) are included first, so that they are read with the runtime's own names.

#include "parsers/java/JavaLexer.hpp"
#include "parsers/java/JavaParserASTFactory.h"
#include "parsers/java/JavaParserFrame.h"
#include "parsers/java/JavaTreeParserFrame.h"
#include "parsers/java/NodeArray.h"
#include "parsers/java/NodePair.h"
#include "parsers/java/TokenHandle.h"
#include "parsers/java/TokenSet.h"

#include <antlr/ASTFactory.hpp>
#include <antlr/MismatchedTokenException.hpp>
#include <antlr/NoViableAltException.hpp>
#include <antlr/SemanticException.hpp>
#include <antlr/TokenBuffer.hpp>
#include <antlr/TokenStream.hpp>
#include <antlr/TreeParser.hpp>
#include <antlr/config.hpp>

namespace talvor {

namespace antlr_parser_nodes {
using namespace antlr;
using RefAST = NodeRef;
using ASTPair = NodePair;
using ASTArray = NodeArray;
using ASTFactory = JavaParserASTFactory;
inline const NodeRef nullAST;
using RefToken = TokenHandle;
inline const TokenHandle nullToken;
using BitSet = TokenSet;
} // namespace antlr_parser_nodes

namespace std_parser_nodes {
using namespace std;
} // namespace std_parser_nodes

} // namespace talvor

#undef ANTLR_USE_NAMESPACE
#define ANTLR_USE_NAMESPACE(_x_) talvor::_x_##_parser_nodes::

// The generated getAST answers our handle; under its own name it would override the runtime's
// virtual one, which answers the runtime's. The frames answer that one with an empty tree.
#ifndef getAST
#define getAST generatedTree
#endif
