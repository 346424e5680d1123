#pragma once

// Included by the generated JavaTreeParser.hpp, after the frame. As ParserNodeAlias.h does for the
// parser: the namespace macro names a namespace that sees all of the runtime's names, with the tree
// types standing for ours, the node exceptions for the runtime's, and TreeParser for the frame (the
// tool's generated constructor names the runtime's TreeParser as its base instead of the frame).

#include "parsers/java/JavaParserASTFactory.h"
#include "parsers/java/JavaParserFrame.h"
#include "parsers/java/JavaTreeParserFrame.h"
#include "parsers/java/NodeMismatchException.h"
#include "parsers/java/NodeNoViableAltException.h"

#include <antlr/ASTFactory.hpp>
#include <antlr/MismatchedTokenException.hpp>
#include <antlr/NoViableAltException.hpp>
#include <antlr/SemanticException.hpp>
#include <antlr/TokenBuffer.hpp>
#include <antlr/TokenStream.hpp>
#include <antlr/TreeParser.hpp>
#include <antlr/config.hpp>

namespace antlr_tree_base {
using namespace antlr;
using TreeParser = JavaTreeParserFrame;
using RefAST = NodeRef;
using ASTFactory = JavaParserASTFactory;
using NoViableAltException = NodeNoViableAltException;
using MismatchedTokenException = NodeMismatchException;
inline const NodeRef nullAST;
} // namespace antlr_tree_base

namespace std_tree_base {
using namespace std;
} // namespace std_tree_base

#undef ANTLR_USE_NAMESPACE
#define ANTLR_USE_NAMESPACE(_x_) _x_##_tree_base::

// See ParserNodeAlias.h.
#ifndef getAST
#define getAST generatedTree
#endif
