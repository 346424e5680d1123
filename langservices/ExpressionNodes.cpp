/*
 * Reads the syntax tree around an expression's node: it descends through nested DOT nodes to spell
 * a name and climbs parent links to find what encloses the node and how its name is read. The
 * small null-tolerant steps in expressionnodes carry most of these walks, so a missing child or
 * parent ends a walk instead of needing a check at each use. Scope lookup goes in stages: the
 * nearest unit on the tree, then that unit's owner chain up to a symbol, then the file as the last
 * resort. The tree is only read, and long climbs stop after kMaxClimb steps.
 */
#include "langservices/ExpressionNodes.h"

#include "langservices/ExpressionValue.h"
#include "symbols/CodeUnit.h"
#include "symbols/LSymbol.h"
#include "symbols/ModelNode.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolKinds.h"

#include <string>
#include <vector>

namespace talvor {

namespace T = ModelTokenTypes;

namespace expressionnodes {

ModelNode* parentOf(const ModelNode* node) {
    const auto* model = node;
    return model != nullptr ? model->getParentNode() : nullptr;
}

// The raw pointer holds no reference count, so the tree must outlive its use.
ModelNode* firstChildOf(const ModelNode* node) {
    return node != nullptr ? node->getFirstChild().get() : nullptr;
}

ModelNode* nextSiblingOf(const ModelNode* node) {
    return node != nullptr ? node->getNextSibling().get() : nullptr;
}

int typeOf(const ModelNode* node) {
    return node != nullptr ? node->getType() : 0;
}

// The next sibling that is not a type-argument list (a.<T>m(), Map.Entry<K, V>).
ModelNode* nextOperand(const ModelNode* node) {
    ModelNode* next = nextSiblingOf(node);
    while (next != nullptr && typeOf(next) == T::TYPE_ARGUMENTS)
        next = nextSiblingOf(next);
    return next;
}

// The first ancestor that is not a DOT.
ModelNode* firstNonDotAncestor(const ModelNode* node) {
    ModelNode* up = parentOf(node);
    for (int steps = 0; up != nullptr && typeOf(up) == T::DOT && steps < kMaxClimb; ++steps)
        up = parentOf(up);
    return up;
}

} // namespace expressionnodes

using namespace expressionnodes;

// The tree leans left: a.b.c is DOT(DOT(a, b), c). Walking down the left side collects "c", then
// "b", and stops at "a", so the parts are appended in reverse. A DOT without a right operand adds
// an empty part, giving "a.".
String dottedNameOfNode(const NodeRef& node) {
    std::vector<std::string> parts;
    const ModelNode* current = node.get();
    for (int steps = 0; current != nullptr && typeOf(current) == T::DOT && steps < kMaxClimb; ++steps) {
        const ModelNode* left = firstChildOf(current);
        const ModelNode* right = nextOperand(left);
        parts.push_back(right != nullptr ? right->getText() : std::string());
        current = left;
    }
    std::string text = current != nullptr ? current->getText() : std::string();
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        text += "." + *part;
    return String(text);
}

CodeUnit* scopeUnitOfNode(const NodeRef& node) {
    const ModelNode* below = nullptr;
    const ModelNode* current = node.get();
    for (int steps = 0; current != nullptr && steps < kMaxClimb; ++steps) {
        const auto* model = current;
        if (model == nullptr)
            return nullptr;
        if (CodeUnit* unit = model->getStatementUnit())
            return unit;
        if (LSymbol* symbol = model->getDeclaringSymbol()) {
            // In a class header (extends, implements) names are seen from outside the class.
            if ((symbol->getKind() & symbolkind::kType) != 0 && typeOf(current) != T::OBJBLOCK &&
                typeOf(below) != T::OBJBLOCK)
                return symbol->getParent();
            return symbol;
        }
        below = current;
        current = model->getParentNode();
    }
    return nullptr;
}

LSymbol* scopeOfNode(const NodeRef& node) {
    CodeUnit* unit = scopeUnitOfNode(node);
    for (int steps = 0; unit != nullptr && steps < kMaxClimb; ++steps, unit = unit->owner) {
        if (auto* symbol = dynamic_cast<LSymbol*>(unit))
            return symbol;
    }
    return nullptr;
}

int modeOfNode(const NodeRef& node) {
    const ModelNode* current = node.get();
    ModelNode* parent = parentOf(current);
    if (parent == nullptr)
        return ExpressionValue::kVariableOrTypeMode;
    // A name right of a "." is judged by where the whole dotted name stands. In a.b.c(), "c"
    // climbs to the outer DOT, the first child of METHOD_CALL, and gives kMethodMode; "b" climbs
    // only to the inner DOT, itself a first child, and gives kVariableOrTypeMode.
    for (int steps = 0; steps < kMaxClimb; ++steps) {
        const int type = typeOf(parent);
        if (type == T::CTOR_DEF || type == T::METHOD_DEF)
            return ExpressionValue::kMethodMode;
        if (type == T::DOT && parentOf(parent) != nullptr && firstChildOf(parent) != current) {
            current = parent;
            parent = parentOf(parent);
            continue;
        }
        break;
    }
    const int type = typeOf(parent);
    if (firstChildOf(parent) == current) {
        // Only the indexed operand must be a variable: in a[i], "i" is not the first child and
        // falls through to the default.
        if (type == T::INDEX_OP)
            return ExpressionValue::kVariableMode;
        if (type == T::METHOD_CALL)
            return ExpressionValue::kMethodMode;
        if (type == T::DOT)
            return ExpressionValue::kVariableOrTypeMode;
    }
    if (type == T::SPLIT_ERROR_EXPR || type == T::STATIC_IMPORT)
        return ExpressionValue::kAnyMode;
    return ExpressionValue::kVariableOrTypeMode;
}

bool isInNewExpression(const NodeRef& node) {
    return typeOf(firstNonDotAncestor(node.get())) == T::LITERAL_new;
}

NodeRef rightOperand(const NodeRef& node) {
    if (node && node->getType() == T::DOT) {
        NodeRef left = node->getFirstChild();
        return left ? left->getNextSibling() : NodeRef();
    }
    return node;
}

antlr_improved::RefCount<LSymbol> resolveNameAt(const NodeRef& node, SymbolResultSet* results) {
    if (!node)
        return antlr_improved::RefCount<LSymbol>();
    // The context must be set from the node before the name is resolved.
    ExpressionValue value;
    ExpressionValue::initContext(node, value);
    return value.resolveNode(node, results);
}

CodeUnit* contextOfNode(const NodeRef& node, SourceFileInfo& file) {
    LSymbol* scope = scopeOfNode(node);
    // Never null, since the file stands in; the casts give both branches one pointer type.
    return scope != nullptr ? static_cast<CodeUnit*>(scope) : static_cast<CodeUnit*>(&file);
}

} // namespace talvor
