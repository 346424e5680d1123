#pragma once

#include "symbols/ModelNode.h"

#include <string>

namespace talvor {

class LSymbol;
class SourceFileInfo;

// Findings of the symbol model, appended to a source file's lists as ParseError records. Callers
// hold the database write lock; the lists have no lock of their own.

// At the declaration's position, with its display name as the token text; to the error list.
void reportDuplicateDeclaration(const LSymbol& symbol, SourceFileInfo& file, const std::string& message);
// At the node (a node with a source range: its range start); to the error list.
void reportErrorAtNode(const NodeRef& node, SourceFileInfo& file, const std::string& message);
// At the node's own position; to the type-check list.
void reportTypeCheckAtNode(const NodeRef& node, SourceFileInfo& file, const std::string& message);

} // namespace talvor
