#pragma once

// Included by the generated JavaTreeParser.cpp only, after its library headers. The tool's
// generated constructor names the library's TreeParser as its base instead of the frame. The
// namespace qualifier it writes is a macro: from here on it names a namespace that sees all of the
// library's names, with TreeParser standing for the frame, the real direct base.

#include "parsers/java/JavaTreeParserFrame.h"

#include <antlr/config.hpp>

namespace antlr_tree_base {
using namespace antlr;
using TreeParser = JavaTreeParserFrame;
} // namespace antlr_tree_base

#undef ANTLR_USE_NAMESPACE
#define ANTLR_USE_NAMESPACE(_x_) _x_##_tree_base::
