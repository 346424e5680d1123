/*
 * Reads a call's arguments from its syntax tree and gives literals a type from their token alone,
 * with no symbol lookup. Both literal queries rest on one token table, so a new literal kind is
 * added there.
 */
#include "langservices/CallArguments.h"

#include "symbols/ModelNode.h"
#include "symbols/ModelTokenTypes.h"

namespace talvor {

namespace T = ModelTokenTypes;

namespace {

int literalKind(int tokenType) {
    switch (tokenType) {
    case T::NUM_INT:
        return TypeSpec::Int;
    case T::NUM_LONG:
        return TypeSpec::Long;
    case T::NUM_FLOAT:
        return TypeSpec::Float;
    case T::NUM_DOUBLE:
        return TypeSpec::Double;
    case T::CHAR_LITERAL:
        return TypeSpec::Char;
    case T::LITERAL_true:
    case T::LITERAL_false:
        return TypeSpec::Boolean;
    default:
        // None doubles as "not a literal" for the callers below.
        return TypeSpec::None;
    }
}

} // namespace

std::vector<ModelNode*> CallArguments::expressionsOf(const ModelNode* call) {
    std::vector<ModelNode*> expressions;
    if (call == nullptr || call->getType() != T::METHOD_CALL)
        return expressions;
    ModelNode* list = call->getFirstChild().get();
    // Skips the callee and whatever else comes before the argument list.
    while (list != nullptr && list->getType() != T::ELIST)
        list = list->getNextSibling().get();
    if (list == nullptr)
        return expressions;
    for (ModelNode* argument = list->getFirstChild().get(); argument != nullptr;
         argument = argument->getNextSibling().get()) {
        // An EXPR wrapper is replaced by its first child; an empty one is dropped, so later
        // arguments then move down an index.
        ModelNode* expression = argument->getType() == T::EXPR ? argument->getFirstChild().get() : argument;
        if (expression != nullptr)
            expressions.push_back(expression);
    }
    return expressions;
}

bool CallArguments::isLiteral(const ModelNode* expression) {
    // null is tested by itself because literalKind gives None for it.
    return expression != nullptr &&
           (expression->getType() == T::LITERAL_null || literalKind(expression->getType()) != TypeSpec::None);
}

GenericType CallArguments::literalType(const ModelNode* expression) {
    GenericType type;
    if (expression != nullptr)
        type.kind = literalKind(expression->getType());
    return type;
}

} // namespace talvor
