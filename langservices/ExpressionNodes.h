#pragma once

#include "core/RefCount.h"
#include "core/String.h"
#include "symbols/ModelNode.h"

namespace talvor {

class CodeUnit;
class LSymbol;
class SourceFileInfo;
class SymbolResultSet;

// Where an expression's node stands in the syntax tree: its dotted name, the declaration owning it,
// and the kind of name it is read as.

// The identifiers under nested DOT nodes joined with ".".
String dottedNameOfNode(const NodeRef& node);
// The innermost declaration or statement unit owning the node (a class header answers the class's
// parent); null when no node above carries one.
CodeUnit* scopeUnitOfNode(const NodeRef& node);
// The innermost declaration owning the node: scopeUnitOfNode, or for a statement unit the
// declaration that encloses it (its method).
LSymbol* scopeOfNode(const NodeRef& node);
// The kind mask an identifier at this node is evaluated with (ExpressionValue::k*Mode).
int modeOfNode(const NodeRef& node);
// The first ancestor that is not a DOT is the keyword new.
bool isInNewExpression(const NodeRef& node);
// The name after a ".", or the node itself.
NodeRef rightOperand(const NodeRef& node);
// What the name at the node resolves to where it is written; every candidate also into `results`
// when given.
antlr_improved::RefCount<LSymbol> resolveNameAt(const NodeRef& node, SymbolResultSet* results);
// The unit in which type names written at the node are resolved: its scope, else the file.
CodeUnit* contextOfNode(const NodeRef& node, SourceFileInfo& file);

// Steps over the tree that null nodes end.
namespace expressionnodes {

// Deeper than any real expression; a corrupt parent cycle ends here.
constexpr int kMaxClimb = 100000;

ModelNode* parentOf(const ModelNode* node);
ModelNode* firstChildOf(const ModelNode* node);
ModelNode* nextSiblingOf(const ModelNode* node);
int typeOf(const ModelNode* node);
// The next sibling that is not a type-argument list (a.<T>m(), Map.Entry<K, V>).
ModelNode* nextOperand(const ModelNode* node);
// The first ancestor that is not a DOT.
ModelNode* firstNonDotAncestor(const ModelNode* node);

} // namespace expressionnodes

} // namespace talvor
