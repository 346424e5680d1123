#include "langservices/ExpressionTypeCheck.h"

#include "langservices/ExpressionNodes.h"
#include "langservices/ExpressionValue.h"
#include "langservices/OverloadChoice.h"
#include "langservices/TypeCompatibility.h"
#include "symbols/FieldInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolDiagnostics.h"
#include "symbols/SymbolResultSet.h"
#include "symbols/TypeSpec.h"

#include <string>
#include <vector>

namespace talvor {

namespace tt = ModelTokenTypes;
using ClassRef = antlr_improved::RefCount<ClassInfo>;
using SymbolRef = antlr_improved::RefCount<LSymbol>;

namespace {

// The source text of a TYPE node's type, "[]" for each array declarator around it.
String typeTextOfTypeNode(const NodeRef& typeNode) {
    const TypeSpec type = TypeSpec::fromTypeNode(typeNode, false);
    return type.kind() == TypeSpec::None ? makeEmptyString() : type.toSourceString();
}

std::string incompatible(const String& left, const std::string& separator, const String& right) {
    return "incompatible types:\n" + utf8OrEmpty(left) + separator + utf8OrEmpty(right);
}

// Findings about a whole expression go to its parent node; reached without one (from a call's
// argument check), they are placed at the expression itself.
const NodeRef& findingNode(const NodeRef& parent, const NodeRef& expression) {
    return parent ? parent : expression;
}

bool isComparison(int type) {
    return (type >= tt::LOR && type <= tt::GE) || type == tt::LT_ || type == tt::GT;
}

bool isLiteral(int type) {
    return type >= tt::LITERAL_true && type <= tt::NUM_DOUBLE;
}

// The last steps of checkExpressionTypes for the type text `local` found.
String finishExpressionType(SourceFileInfo& file, String& result, const NodeRef& parent,
                            const NodeRef& target, const NodeRef& expression, const String& wanted,
                            String local) {
    // An assignment "s += c" of a char to a String appends it.
    if (endsWithTypeName(wanted, u"String") && isTypeText(local, u"char") && parent &&
        parent->getType() == tt::PLUS_ASSIGN)
        local = wanted;
    fitsExpectedType(local, file, target, expression, wanted);
    result = local;
    return local;
}

// The type text of a member's value: as declared, unless reading it through type arguments gives
// another class (a type variable bound to a class, V of Map<K, V> read as the value class).
String typeTextReadThrough(const String& declared, CodeUnit* declaration, const GenericType& read) {
    // A type variable may stand for an array of a primitive (List<int[]>'s get gives an int[]).
    if (!read.known() || (read.kind == TypeSpec::Reference ? !read.cls : read.dimensions == 0))
        return declared;
    String element = declared;
    const int dimensions = cutDimensions(element);
    const ClassRef declaredClass = classOfTypeText(declaration, element);
    if (declaredClass.get() == read.cls.get() && dimensions == read.dimensions)
        return declared;
    return read.typeText();
}

// One expression's check: where it stands and what is wanted of it. A kind's check sets `type` to
// the type text it found and answers true, so that the common last steps follow; false when it
// ended the check itself, its answer in `result` (empty after a reported error).
struct ExpressionCheck {
    SourceFileInfo& file;
    String& result;
    const NodeRef& parent;
    const NodeRef& target;
    const NodeRef& expression;
    const String& wanted;
};

// "new T(...)" or "new T[n]...": an array creation is checked against the wanted type here.
bool checkCreation(ExpressionCheck& c, String& type) {
    NodeRef typeNode = c.expression->getFirstChild();
    NodeRef declarator = typeNode ? typeNode->getNextSibling() : NodeRef();
    if (declarator && declarator->getType() == tt::ARRAY_DECLARATOR) {
        String created = dottedNameOfNode(typeNode);
        for (NodeRef level = declarator; level && level->getType() == tt::ARRAY_DECLARATOR;
             level = level->getFirstChild())
            created += typeTextOf(u"[]");
        if (eitherEndsWith(c.wanted, created)) {
            c.result = created;
            return false;
        }
        reportTypeCheckAtNode(findingNode(c.parent, c.expression), c.file,
                              incompatible(c.wanted, "<--", created));
        return false;
    }
    type = typeNode ? dottedNameOfNode(typeNode) : makeEmptyString();
    return true;
}

// The overload that the arguments choose, its result read through the receiver's type arguments;
// when none is chosen, or a wanted type is not met by it, of several overloads the first whose
// result fits what is wanted, else the last one.
bool checkMethodCall(ExpressionCheck& c, String& type) {
    const NodeRef called = rightOperand(c.expression->getFirstChild());
    ExpressionValue value;
    ExpressionValue::initContext(called, value);
    auto* chosenMethod = dynamic_cast<MethodInfo*>(value.resolveNode(called).get());
    if (chosenMethod != nullptr) {
        const String declared = chosenMethod->returnType.toSourceString();
        const String read = typeTextReadThrough(declared, chosenMethod, value.callResultType());
        if (c.wanted.length() == 0 || eitherEndsWith(read, c.wanted)) {
            type = read;
            return true;
        }
    }
    SymbolResultSet candidates;
    resolveNameAt(called, &candidates);
    std::vector<MethodInfo*> methods;
    for (const SymbolRef& candidate : candidates.symbols()) {
        if (auto* method = dynamic_cast<MethodInfo*>(candidate.get()))
            methods.push_back(method);
    }
    orderByDeclaringClass(methods);
    for (MethodInfo* method : methods) {
        type = method->returnType.toSourceString();
        if (eitherEndsWith(type, c.wanted))
            break;
    }
    return true;
}

// A name or a qualified name: the field it names.
bool checkFieldName(ExpressionCheck& c, String& type) {
    const NodeRef name = rightOperand(c.expression);
    if (!name || name->getType() == tt::LITERAL_new)
        return false;
    ExpressionValue value;
    ExpressionValue::initContext(name, value);
    const SymbolRef symbol = value.resolveNode(name);
    if (dynamic_cast<CommonInfo*>(symbol.get()) == nullptr) {
        reportErrorAtNode(name, c.file, "undefined field");
        return false;
    }
    auto* field = dynamic_cast<FieldInfo*>(symbol.get());
    if (field == nullptr) {
        reportErrorAtNode(name, c.file, "unexpected token");
        return false;
    }
    type = field->type.toSourceString();
    // A field typed by a type variable that its receiver makes an array (Box<int[]>'s value).
    if (const GenericType& read = value.valueType(); read.known() && read.dimensions > 0)
        type = typeTextReadThrough(type, field, read);
    return true;
}

// "a[i][j]": the array variable's element type, one dimension less per index; indexing what is no
// array that deep gives no known type.
bool checkIndex(ExpressionCheck& c, String& type) {
    int count = 0;
    NodeRef array = c.expression;
    while (array && array->getType() == tt::INDEX_OP) {
        ++count;
        array = array->getFirstChild();
    }
    const NodeRef name = rightOperand(array);
    auto* variable = array && array->getType() != tt::METHOD_CALL
                         ? dynamic_cast<FieldInfo*>(resolveNameAt(name, nullptr).get())
                         : nullptr;
    // An array that no variable declares (l.get(0)[1], a field typed by a type variable): the
    // element's type with the type arguments read through.
    if (variable == nullptr || variable->type.dimensions() < count) {
        if (const GenericType element = ExpressionValue::typeOfExpression(c.expression); element.known()) {
            type = element.typeText();
            return true;
        }
    }
    if (variable == nullptr) {
        reportErrorAtNode(name ? name : c.expression, c.file, "undefined field");
        return false;
    }
    if (variable->type.dimensions() >= count) {
        TypeSpec element = variable->type;
        element.setDimensions(variable->type.dimensions() - count);
        type = element.toSourceString();
    }
    return true;
}

// "c ? a : b": a boolean condition, both branches fit what is wanted, the result their common type.
bool checkConditional(ExpressionCheck& c, String& type) {
    NodeRef condition = c.expression->getFirstChild();
    String conditionType;
    checkExpressionTypes(c.file, conditionType, c.parent, NodeRef(), condition, c.wanted);
    if (!isTypeText(conditionType, u"boolean")) {
        reportTypeCheckAtNode(findingNode(c.parent, c.expression), c.file, "invalid condition");
        return false;
    }
    NodeRef whenTrue = condition ? condition->getNextSibling() : NodeRef();
    NodeRef whenFalse = whenTrue ? whenTrue->getNextSibling() : NodeRef();
    String trueType;
    String falseType;
    checkExpressionTypes(c.file, trueType, c.parent, c.target, whenTrue, c.wanted);
    checkExpressionTypes(c.file, falseType, c.parent, c.target, whenFalse, c.wanted);
    const std::pair<String*, NodeRef> branches[] = {{&trueType, whenTrue}, {&falseType, whenFalse}};
    for (const auto& [branchType, branch] : branches) {
        if (!fitsExpectedType(*branchType, c.file, c.target, branch, c.wanted)) {
            reportErrorAtNode(branch ? branch : c.expression, c.file,
                              incompatible(c.wanted, "<--", *branchType));
            return false;
        }
    }
    // A null branch has no type text of its own; the common type takes the other's.
    if (whenTrue && whenTrue->getType() == tt::LITERAL_null)
        trueType = typeTextOf(u"null");
    if (whenFalse && whenFalse->getType() == tt::LITERAL_null)
        falseType = typeTextOf(u"null");
    type = conditionalResultType(trueType, falseType, contextOfNode(c.expression, c.file));
    return true;
}

// Any other operator: the operands' types made one by numeric widening (or String for a "+" with a
// String operand), the right converted to the left's; a comparison is boolean.
bool checkOperator(ExpressionCheck& c, String& type) {
    const int kind = c.expression->getType();
    NodeRef leftNode = c.expression->getFirstChild();
    NodeRef rightNode = leftNode ? leftNode->getNextSibling() : NodeRef();
    String left;
    String right = makeEmptyString();
    checkExpressionTypes(c.file, left, c.parent, NodeRef(), leftNode, c.wanted);
    if (rightNode)
        checkExpressionTypes(c.file, right, c.parent, NodeRef(), rightNode, c.wanted);
    const int leftRank = numericWideningRank(left);
    const int rightRank = numericWideningRank(right);
    if (leftRank != 0 && rightRank != 0) {
        if (leftRank <= rightRank)
            left = right;
        else
            right = left;
    }
    if (kind == tt::PLUS && (endsWithTypeName(left, u"String") || endsWithTypeName(right, u"String"))) {
        left = typeTextOf(u"String");
        right = left;
    }
    if (!eitherEndsWith(left, right)) {
        String converted;
        checkExpressionTypes(c.file, converted, c.parent, leftNode, rightNode, left);
        if (!eitherEndsWith(left, converted)) {
            reportTypeCheckAtNode(c.expression, c.file,
                                  incompatible(left, c.expression->getText(), converted));
            return false;
        }
    }
    if (isComparison(kind)) {
        c.result = typeTextOf(u"boolean");
        return false;
    }
    type = left;
    return true;
}

bool checkExpressionKind(ExpressionCheck& c, String& type) {
    const int kind = c.expression->getType();
    if (kind == tt::LITERAL_new)
        return checkCreation(c, type);
    if (kind == tt::TYPECAST) {
        type = typeTextOfTypeNode(c.expression->getFirstChild());
        return true;
    }
    if (kind == tt::METHOD_CALL)
        return checkMethodCall(c, type);
    if (kind == tt::IDENT || kind == tt::DOT)
        return checkFieldName(c, type);
    if (isLiteral(kind)) {
        literalResultType(kind, c.wanted, type, false);
        return true;
    }
    if (kind == tt::LITERAL_instanceof) {
        type = typeTextOf(u"boolean");
        return true;
    }
    // The type of "this" is not computed here: unknown, so it fits everything.
    if (kind == tt::LITERAL_this)
        return true;
    if (kind == tt::INDEX_OP)
        return checkIndex(c, type);
    if (kind == tt::QUESTION)
        return checkConditional(c, type);
    return checkOperator(c, type);
}

} // namespace

String checkExpressionTypes(SourceFileInfo& file, String& result, const NodeRef& parent,
                            const NodeRef& target, const NodeRef& expression, const String& expected) {
    String local = makeEmptyString();
    result = local;
    if (!expression)
        return local;
    const String wanted = expected.isNull() ? makeEmptyString() : expected;
    ExpressionCheck check{file, result, parent, target, expression, wanted};
    if (!checkExpressionKind(check, local))
        return result;
    return finishExpressionType(file, result, parent, target, expression, wanted, local);
}

} // namespace talvor
