#pragma once

#include "core/String.h"
#include "symbols/ModelNode.h"

namespace talvor {

class SourceFileInfo;

// The static type of an expression as a type text (TypeCompatibility.h), checked on the way: what
// the walk finds wrong goes to the file's diagnostics. Callers hold the database write mutex.

// The static type of `expression` where `expected` is wanted (also left in `result`). `parent`
// (may be empty) is where findings about the whole expression are placed; `target` (may be
// empty) the node that receives the value.
String checkExpressionTypes(SourceFileInfo& file, String& result, const NodeRef& parent,
                            const NodeRef& target, const NodeRef& expression, const String& expected);

} // namespace talvor
