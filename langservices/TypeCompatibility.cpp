#include "langservices/TypeCompatibility.h"

#include "langservices/CallChoiceMemo.h"
#include "langservices/ExpressionValue.h"
#include "langservices/PrimitiveBoxes.h"
#include "langservices/TypeNameClass.h"
#include "symbols/FieldInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolDiagnostics.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolResultSet.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/TypeSpec.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace talvor {

namespace tt = ModelTokenTypes;
using ClassRef = antlr_improved::RefCount<ClassInfo>;
using SymbolRef = antlr_improved::RefCount<LSymbol>;

namespace {

String text(const char16_t* value) {
    return String(std::u16string(value));
}

bool isText(const String& value, const char16_t* expected) {
    return !value.isNull() && value.value() == expected;
}

// `value` ends with `name` on a name boundary ("java.lang.String" and "String", not "MyString").
bool endsWithName(const String& value, const char16_t* name) {
    const std::u16string tail(name);
    if (value.isNull())
        return false;
    const std::u16string& whole = value.value();
    if (whole.size() < tail.size() || whole.compare(whole.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    return whole.size() == tail.size() || whole[whole.size() - tail.size() - 1] == u'.';
}

bool endsWithBrackets(const String& value) {
    return !value.isNull() && value.value().ends_with(u"[]");
}

// The name after a ".", or the node itself.
NodeRef rightOperand(const NodeRef& node) {
    if (node && node->getType() == tt::DOT) {
        NodeRef left = node->getFirstChild();
        return left ? left->getNextSibling() : NodeRef();
    }
    return node;
}

SymbolRef resolveName(const NodeRef& node, SymbolResultSet* results) {
    if (!node)
        return SymbolRef();
    ExpressionValue value;
    ExpressionValue::initContext(node, value);
    return value.resolveNode(node, results);
}

// The unit in which type names written at the node are resolved.
CodeUnit* contextOfNode(const NodeRef& node, SourceFileInfo& file) {
    LSymbol* scope = scopeOfNode(node);
    return scope != nullptr ? static_cast<CodeUnit*>(scope) : static_cast<CodeUnit*>(&file);
}

// The class a type text names as seen from `context`; type arguments are not part of the name.
ClassRef classOfTypeText(CodeUnit* context, const String& typeText) {
    if (typeText.isNull() || typeText.length() == 0 || isPrimitiveTypeName(typeText) ||
        endsWithBrackets(typeText))
        return ClassRef();
    std::u16string name = typeText.value();
    if (const std::size_t open = name.find(u'<'); open != std::u16string::npos)
        name.erase(open);
    if (name.empty())
        return ClassRef();
    return classOfTypeName(context, QualifiedName(String(name), false));
}

// The source text of a TYPE node's type, "[]" for each array declarator around it.
String typeTextOfTypeNode(const NodeRef& typeNode) {
    const TypeSpec type = TypeSpec::fromTypeNode(typeNode, false);
    return type.kind() == TypeSpec::None ? makeEmptyString() : type.toSourceString();
}

// A check of a call reached again while its own arguments are checked (overload choice resolves
// the called name, which asks for the same check) answers "no choice" at once. Such an answer for
// an outer call makes the checks nested in it depend on where they were asked: those are not
// remembered.
struct CallBeingChecked {
    const ModelNode* call;
    bool answeredForOuter;
};
thread_local std::vector<CallBeingChecked> callsBeingChecked;

class CallCheckGuard {
public:
    explicit CallCheckGuard(const ModelNode* call) {
        const auto found =
            std::find_if(callsBeingChecked.begin(), callsBeingChecked.end(),
                         [&](const CallBeingChecked& checked) { return checked.call == call; });
        reentered_ = found != callsBeingChecked.end();
        if (reentered_) {
            for (auto inner = found + 1; inner != callsBeingChecked.end(); ++inner)
                inner->answeredForOuter = true;
        } else {
            callsBeingChecked.push_back({call, false});
        }
    }
    ~CallCheckGuard() {
        if (!reentered_)
            callsBeingChecked.pop_back();
    }
    CallCheckGuard(const CallCheckGuard&) = delete;
    CallCheckGuard& operator=(const CallCheckGuard&) = delete;
    bool reentered() const { return reentered_; }
    // Whether the check may be remembered: no outer call was answered "no choice" within it.
    bool standsAlone() const { return !reentered_ && !callsBeingChecked.back().answeredForOuter; }

private:
    bool reentered_ = false;
};

// The primitive type of a primitive or of its box ("Integer", "java.lang.Integer"); empty otherwise.
String unboxedType(const String& type) {
    for (const PrimitiveBoxes::Entry& boxing : PrimitiveBoxes::conversions()) {
        if (isText(type, boxing.primitive) ||
            (endsWithName(type, boxing.box) &&
             (type.value() == boxing.box || type.value() == std::u16string(u"java.lang.") + boxing.box)))
            return text(boxing.primitive);
    }
    return makeEmptyString();
}

String boxedType(const String& type) {
    for (const PrimitiveBoxes::Entry& boxing : PrimitiveBoxes::conversions()) {
        if (isText(type, boxing.primitive))
            return String(std::u16string(u"java.lang.") + boxing.box);
    }
    return type;
}

// Binary numeric promotion of two primitive numeric types, with the conditional's own rule that
// byte and short give short.
String promotedNumericType(const String& a, const String& b) {
    if (a.value() == b.value())
        return a;
    const auto either = [&](const char16_t* name) { return isText(a, name) || isText(b, name); };
    if (either(u"byte") && either(u"short"))
        return text(u"short");
    for (const char16_t* wider : {u"double", u"float", u"long"}) {
        if (either(wider))
            return text(wider);
    }
    return text(u"int");
}

// Cuts the "[]" (or a variable arity's "...") suffixes off a type text; answers how many there were.
int cutDimensions(String& typeText) {
    if (typeText.isNull())
        return 0;
    std::u16string value = typeText.value();
    int dimensions = 0;
    for (bool more = true; more;) {
        more = false;
        for (const std::u16string suffix : {u"[]", u"..."}) {
            if (value.size() > suffix.size() && value.ends_with(suffix)) {
                value.resize(value.size() - suffix.size());
                ++dimensions;
                more = true;
            }
        }
    }
    if (dimensions > 0)
        typeText = String(value);
    return dimensions;
}

// The classes every array is: Object, Cloneable, Serializable.
bool isArraySupertype(const ClassInfo& cls) {
    const std::u16string name = cls.qualifiedName.join(u'.').value();
    return name == u"java.lang.Object" || name == u"java.lang.Cloneable" || name == u"java.io.Serializable";
}

// Whether a parameter of type text `parameter` accepts an argument of type text `argument`; with
// `boxing` also by boxing or unboxing the argument. The parameter's type is named where the method
// is declared (its type variables are the method's and its class's), the argument's where the call
// is written.
bool parameterAccepts(const String& parameter, CodeUnit* declaration, const String& argument,
                      CodeUnit* context, bool boxing = true) {
    if (argument.length() == 0 || eitherEndsWith(parameter, argument))
        return true;
    String parameterElement = parameter;
    String argumentElement = argument;
    const int parameterDimensions = cutDimensions(parameterElement);
    const int argumentDimensions = cutDimensions(argumentElement);
    if (parameterDimensions > 0 || argumentDimensions > 0) {
        if (argumentDimensions < parameterDimensions)
            return false;
        if (argumentDimensions == parameterDimensions) {
            // Arrays of primitives only as the same type; of references as their elements are.
            if (isPrimitiveTypeName(parameterElement) || isPrimitiveTypeName(argumentElement))
                return parameterElement.value() == argumentElement.value();
            return parameterAccepts(parameterElement, declaration, argumentElement, context, false);
        }
        if (parameterDimensions > 0 && isPrimitiveTypeName(parameterElement))
            return false;
        const ClassRef parameterClass = classOfTypeText(declaration, parameterElement);
        return parameterClass && isArraySupertype(*parameterClass);
    }
    if (!isPrimitiveTypeName(parameter) && !isPrimitiveTypeName(argument)) {
        const ClassRef parameterClass = classOfTypeText(declaration, parameter);
        const ClassRef argumentClass = classOfTypeText(context, argument);
        if (parameterClass && argumentClass && ClassInfo::isAssignableTo(*parameterClass, *argumentClass))
            return true;
        // Unboxing does not reach a reference parameter.
        return false;
    }
    // Boxing of a primitive argument to a reference parameter, unboxing of a box to a primitive one.
    if (isPrimitiveTypeName(argument) && !isPrimitiveTypeName(parameter)) {
        if (!boxing || isText(argument, u"void"))
            return false;
        const ClassRef parameterClass = classOfTypeText(declaration, parameter);
        const ClassRef box = classOfTypeText(context, boxedType(argument));
        return parameterClass && box && ClassInfo::isAssignableTo(*parameterClass, *box);
    }
    const String unboxed = isPrimitiveTypeName(argument) ? argument
                           : boxing                      ? unboxedType(argument)
                                                         : makeEmptyString();
    const int parameterRank = numericWideningRank(parameter);
    const int argumentRank = numericWideningRank(unboxed);
    if (parameterRank != 0 && argumentRank != 0 && parameterRank >= argumentRank)
        return true;
    if (unboxed.length() != 0 && isPrimitiveTypeName(parameter) && parameter.value() == unboxed.value())
        return true;
    return (isText(parameter, u"int") && isText(unboxed, u"char")) ||
           (isText(parameter, u"char") && isText(unboxed, u"int"));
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

// Deeper than any real nesting of blocks and classes; a corrupt owner cycle ends here.
constexpr int kMaxEnclosingUnits = 100000;

// A static method of an interface is a member of that interface alone: the classes implementing it
// and its subinterfaces do not inherit it (EnumSet.of is not Set.of). It is found where the lookup
// starts at the interface (Set.of) or inside its body.
bool isMemberWhereLookedUp(MethodInfo& method, CodeUnit* lookedUpIn) {
    const auto* declaring = dynamic_cast<const ClassInfo*>(method.getClass());
    if (!method.isStatic() || declaring == nullptr || (declaring->getKind() & symbolkind::kInterface) == 0)
        return true;
    int steps = 0;
    for (CodeUnit* unit = lookedUpIn; unit != nullptr && steps < kMaxEnclosingUnits;
         unit = unit->owner, ++steps) {
        if (unit == declaring)
            return true;
    }
    return false;
}

// The phases of method lookup: fixed arity without boxing, with boxing, variable arity.
enum class CallPhase { Strict, Loose, VariableArity };

// A type text with one array dimension (or a variable arity's "...") less.
String elementTypeText(const String& typeText) {
    if (typeText.isNull())
        return typeText;
    std::u16string value = typeText.value();
    for (const std::u16string suffix : {u"[]", u"..."}) {
        if (value.size() > suffix.size() && value.ends_with(suffix)) {
            value.resize(value.size() - suffix.size());
            return String(value);
        }
    }
    return typeText;
}

// The type text of the parameter that takes the call's argument at `index`; called with variable
// arity, the last parameter's element type takes that argument and every one after it. Null when
// the method has no such parameter.
String parameterTextAt(const MethodInfo& method, int index, bool variableArity) {
    const int count = method.getParameterCount();
    const bool trailing = variableArity && count > 0 && index >= count - 1;
    const int at = trailing ? count - 1 : index;
    const TypeSpec* parameter = at >= 0 && at < count ? method.getParameterType(at) : nullptr;
    if (parameter == nullptr)
        return String();
    const String text = parameter->toSourceString();
    return trailing ? elementTypeText(text) : text;
}

// Whether the method takes arguments of these type texts in the phase; `exact` tells whether it
// takes each by its own type.
bool takesArguments(MethodInfo& method, const std::vector<String>& arguments, CodeUnit* context,
                    CallPhase phase, bool& exact) {
    const int count = method.getParameterCount();
    const int given = static_cast<int>(arguments.size());
    const bool variableArity = phase == CallPhase::VariableArity;
    if (variableArity ? !method.isVariableArity() || count == 0 || given < count - 1 : given != count)
        return false;
    exact = true;
    for (int i = 0; i < given; ++i) {
        const String parameter = parameterTextAt(method, i, variableArity);
        const String& argument = arguments[static_cast<std::size_t>(i)];
        if (parameter.isNull() ||
            !parameterAccepts(parameter, &method, argument, context, phase != CallPhase::Strict))
            return false;
        exact = exact && argument.length() != 0 && eitherEndsWith(parameter, argument);
    }
    return true;
}

// Whether `a` is at least as specific as `b` for a call of `arguments` arguments that both take in
// the phase: each parameter of `a` fits the one of `b` at its place. Called with variable arity,
// the places are the arguments', each trailing one the last parameter's element, and one place more
// when `b` has a parameter for no argument (so that m(String...) is more specific than
// m(Object...) for m()).
bool atLeastAsSpecific(MethodInfo& a, MethodInfo& b, int arguments, CallPhase phase) {
    const bool variableArity = phase == CallPhase::VariableArity;
    const int places = variableArity ? std::max(arguments, b.getParameterCount()) : a.getParameterCount();
    for (int i = 0; i < places; ++i) {
        const String mine = parameterTextAt(a, i, variableArity);
        const String theirs = parameterTextAt(b, i, variableArity);
        if (mine.isNull() || theirs.isNull() ||
            !parameterAccepts(theirs, &b, mine, &a, phase == CallPhase::Loose))
            return false;
    }
    return true;
}

// Of methods with the same parameters after erasure (an override whose parameter types spell the
// type arguments of its supertype), the one of the subclass.
bool declaredBelow(const MethodInfo& a, const MethodInfo& b) {
    const auto* mine = dynamic_cast<const ClassInfo*>(a.getClass());
    const auto* theirs = dynamic_cast<const ClassInfo*>(b.getClass());
    return mine != nullptr && theirs != nullptr && mine != theirs &&
           ClassInfo::isAssignableTo(*theirs, *mine);
}

// Overloads in an order of their own. A lookup's result set groups the declarations of one name by
// the address of their class, which depends on what was read and freed before, so "the first that
// fits" would differ from one run to the next: by the declaring class's qualified name instead, one
// class's overloads in the order they are declared.
void orderByDeclaringClass(std::vector<MethodInfo*>& methods) {
    std::vector<std::pair<std::u16string, MethodInfo*>> keyed;
    keyed.reserve(methods.size());
    for (MethodInfo* method : methods) {
        const auto* cls = dynamic_cast<const ClassInfo*>(method->getClass());
        keyed.emplace_back(cls != nullptr ? cls->qualifiedName.toString(false).value() : std::u16string(),
                           method);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        methods[i] = keyed[i].second;
}

} // namespace

bool isPrimitiveTypeName(const String& value) {
    static const std::array<std::u16string, 9> names = {u"int",     u"double", u"float", u"short", u"long",
                                                        u"boolean", u"char",   u"byte",  u"void"};
    return !value.isNull() && std::find(names.begin(), names.end(), value.value()) != names.end();
}

int numericWideningRank(const String& value) {
    if (value.isNull())
        return 0;
    const std::u16string& name = value.value();
    if (name == u"short")
        return 1;
    if (name == u"int")
        return 2;
    if (name == u"long")
        return 3;
    if (name == u"float")
        return 4;
    if (name == u"double")
        return 5;
    return 0;
}

String literalResultType(int literalCode, const String& expected, String& result, bool narrowing) {
    const auto expectedIs = [&expected](std::initializer_list<const char16_t*> names) {
        return std::any_of(names.begin(), names.end(),
                           [&expected](const char16_t* name) { return isText(expected, name); });
    };
    const auto lossOfPrecision = [&result] { result = result + text(kLossOfPrecisionSuffix); };
    switch (literalCode) {
    case tt::LITERAL_true:
    case tt::LITERAL_false:
        result = text(u"boolean");
        break;
    case tt::NUM_INT:
        result = text(u"int");
        if (expectedIs({u"float", u"long", u"double", u"char", u"short"}))
            result = expected;
        break;
    case tt::CHAR_LITERAL:
        result = text(u"char");
        if (expectedIs({u"int", u"float", u"long", u"double"}))
            result = expected;
        break;
    case tt::STRING_LITERAL:
        result = text(u"String");
        break;
    case tt::NUM_FLOAT:
        result = text(u"float");
        if (expectedIs({u"int", u"long"}) && narrowing)
            lossOfPrecision();
        else if (expectedIs({u"double"}))
            result = expected;
        break;
    case tt::NUM_LONG:
        result = text(u"long");
        if (expectedIs({u"int"}) && narrowing)
            lossOfPrecision();
        else if (expectedIs({u"double", u"float"}))
            result = expected;
        break;
    case tt::NUM_DOUBLE:
        result = text(u"double");
        if (expectedIs({u"int", u"float", u"long"}) && narrowing)
            lossOfPrecision();
        break;
    case kShortValueLiteral:
        result = text(u"short");
        if (expectedIs({u"float", u"long", u"double", u"char", u"int"}))
            result = expected;
        break;
    default:
        // The null literal and anything else keep the type they were given.
        break;
    }
    return result;
}

bool fitsExpectedType(String& actual, SourceFileInfo& file, const NodeRef& target, const NodeRef& source,
                      const String& expected) {
    if (expected.isNull() || expected.length() == 0)
        return true;
    if (!target)
        return false;
    if (actual.isNull())
        actual = makeEmptyString();
    if (eitherEndsWith(actual, expected))
        return true;
    if (endsWithBrackets(actual) || endsWithBrackets(expected))
        return false;
    static const std::array<std::pair<const char16_t*, int>, 6> primitiveCodes = {{
        {u"int", tt::NUM_INT},
        {u"char", tt::CHAR_LITERAL},
        {u"float", tt::NUM_FLOAT},
        {u"long", tt::NUM_LONG},
        {u"double", tt::NUM_DOUBLE},
        {u"short", kShortValueLiteral},
    }};
    const auto primitive = std::find_if(primitiveCodes.begin(), primitiveCodes.end(),
                                        [&actual](const auto& entry) { return isText(actual, entry.first); });
    if (primitive != primitiveCodes.end()) {
        literalResultType(primitive->second, expected, actual, true);
    } else if (!isPrimitiveTypeName(expected)) {
        const ClassRef targetClass = targetClassOfNode(target, file, expected);
        const ClassRef sourceClass = valueClassOfNode(source, file);
        if (targetClass && sourceClass && ClassInfo::isAssignableTo(*targetClass, *sourceClass))
            actual = expected;
    }
    return eitherEndsWith(actual, expected);
}

ClassRef targetClassOfNode(const NodeRef& target, SourceFileInfo& file, const String& expected) {
    (void)file;
    const SymbolRef symbol = resolveName(rightOperand(target), nullptr);
    if (auto* cls = dynamic_cast<ClassInfo*>(symbol.get()))
        return ClassRef(cls);
    if (auto* field = dynamic_cast<FieldInfo*>(symbol.get()))
        return classOfTypeText(field, expected);
    return ClassRef();
}

ClassRef valueClassOfNode(const NodeRef& source, SourceFileInfo& file) {
    (void)file;
    const SymbolRef symbol = resolveName(rightOperand(source), nullptr);
    if (auto* cls = dynamic_cast<ClassInfo*>(symbol.get()))
        return ClassRef(cls);
    if (auto* method = dynamic_cast<MethodInfo*>(symbol.get()))
        return classOfTypeText(method, method->returnType.toSourceString());
    if (auto* field = dynamic_cast<FieldInfo*>(symbol.get()))
        return classOfTypeText(field, field->type.toSourceString());
    return ClassRef();
}

String conditionalResultType(const String& whenTrue, const String& whenFalse, CodeUnit* context) {
    const bool trueIsNull = isText(whenTrue, u"null");
    const bool falseIsNull = isText(whenFalse, u"null");
    if (trueIsNull || falseIsNull) {
        if (trueIsNull && falseIsNull)
            return makeEmptyString();
        return boxedType(trueIsNull ? whenFalse : whenTrue);
    }
    if (whenTrue.isNull() || whenFalse.isNull() || whenTrue.length() == 0 || whenFalse.length() == 0)
        return makeEmptyString();
    if (whenTrue.value() == whenFalse.value())
        return whenTrue;
    const String trueValue = unboxedType(whenTrue);
    const String falseValue = unboxedType(whenFalse);
    if (trueValue.length() != 0 && falseValue.length() != 0) {
        const bool somePrimitive = isPrimitiveTypeName(whenTrue) || isPrimitiveTypeName(whenFalse);
        if (trueValue.value() == falseValue.value()) {
            if (somePrimitive)
                return trueValue;
        } else if (!isText(trueValue, u"boolean") && !isText(falseValue, u"boolean")) {
            return promotedNumericType(trueValue, falseValue);
        }
    }
    // References, a primitive taken as its box: the type the other is assignable to, else Object.
    const String left = boxedType(whenTrue);
    const String right = boxedType(whenFalse);
    if (eitherEndsWith(left, right))
        return left.length() >= right.length() ? left : right;
    const ClassRef leftClass = classOfTypeText(context, left);
    const ClassRef rightClass = classOfTypeText(context, right);
    if (!leftClass || !rightClass) {
        // Arrays and unresolved names: only what is certain.
        return makeEmptyString();
    }
    if (ClassInfo::isAssignableTo(*leftClass, *rightClass))
        return left;
    if (ClassInfo::isAssignableTo(*rightClass, *leftClass))
        return right;
    return text(u"java.lang.Object");
}

namespace {

// The last steps of checkExpressionTypes for the type text `local` found.
String finishExpressionType(SourceFileInfo& file, String& result, const NodeRef& parent,
                            const NodeRef& target, const NodeRef& expression, const String& wanted,
                            String local) {
    // An assignment "s += c" of a char to a String appends it.
    if (endsWithName(wanted, u"String") && isText(local, u"char") && parent &&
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

} // namespace

namespace {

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
            created += text(u"[]");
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
    resolveName(called, &candidates);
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
                         ? dynamic_cast<FieldInfo*>(resolveName(name, nullptr).get())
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
    if (!isText(conditionType, u"boolean")) {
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
        trueType = text(u"null");
    if (whenFalse && whenFalse->getType() == tt::LITERAL_null)
        falseType = text(u"null");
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
    if (kind == tt::PLUS && (endsWithName(left, u"String") || endsWithName(right, u"String"))) {
        left = text(u"String");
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
        c.result = text(u"boolean");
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
        type = text(u"boolean");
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

namespace {

// An argument that is "this" or "Outer.this" is a value of the class it stands in, so overloads bind
// by that class as the compiler binds them. Only the argument itself: inside a larger expression
// "this" stays unknown and fits everything. Null where the class is unknown or its name leads
// elsewhere from here (a local or anonymous class).
String thisArgumentType(SourceFileInfo& file, const NodeRef& argument) {
    const NodeRef right = rightOperand(argument);
    if (!right || right->getType() != tt::LITERAL_this)
        return String();
    const GenericType value = ExpressionValue::typeOfExpression(argument);
    const String named = value.isClassValue() ? value.typeText() : String();
    if (named.isNull() || classOfTypeText(contextOfNode(argument, file), named).get() != value.cls.get())
        return String();
    return named;
}

} // namespace

std::vector<String> argumentTypesOf(SourceFileInfo& file, const NodeRef& arguments) {
    std::vector<String> types;
    if (!arguments)
        return types;
    for (NodeRef wrapper = arguments->getFirstChild(); wrapper; wrapper = wrapper->getNextSibling()) {
        NodeRef argument = wrapper->getFirstChild();
        if (!argument)
            break;
        String argumentType = thisArgumentType(file, argument);
        if (argumentType.isNull())
            checkExpressionTypes(file, argumentType, NodeRef(), NodeRef(), argument, makeEmptyString());
        types.push_back(argumentType);
    }
    return types;
}

antlr_improved::RefCount<MethodInfo> chooseOverload(std::vector<MethodInfo*> methods,
                                                    const std::vector<String>& argumentTypes,
                                                    CodeUnit* context) {
    orderByDeclaringClass(methods);
    // As the compiler chooses, in three phases: the candidates that fit without boxing, else those
    // that fit with it, else those of variable arity whose last parameter takes the trailing
    // arguments (none, one or several); of the first phase that has any, the most specific. One
    // that takes each argument by its own type answers first: append(int) for an int, not
    // append(char) because it sorts first. Without a most specific one, the first that fits.
    antlr_improved::RefCount<MethodInfo> firstFit;
    for (const CallPhase phase : {CallPhase::Strict, CallPhase::Loose, CallPhase::VariableArity}) {
        std::vector<MethodInfo*> fitting;
        for (MethodInfo* method : methods) {
            bool exact = false;
            if (!takesArguments(*method, argumentTypes, context, phase, exact))
                continue;
            if (exact && phase == CallPhase::Strict) {
                firstFit = antlr_improved::RefCount<MethodInfo>(method);
                break;
            }
            fitting.push_back(method);
        }
        if (!firstFit && !fitting.empty()) {
            const int arguments = static_cast<int>(argumentTypes.size());
            MethodInfo* best = nullptr;
            for (MethodInfo* method : fitting) {
                if (std::all_of(fitting.begin(), fitting.end(),
                                [&](MethodInfo* other) {
                                    return other == method ||
                                           atLeastAsSpecific(*method, *other, arguments, phase);
                                }) &&
                    (best == nullptr || declaredBelow(*method, *best)))
                    best = method;
            }
            firstFit = antlr_improved::RefCount<MethodInfo>(best != nullptr ? best : fitting.front());
        }
        if (firstFit)
            break;
    }
    return firstFit;
}

bool checkNodeTypes(SourceFileInfo& file, const NodeRef& call, antlr_improved::RefCount<MethodInfo>* chosen) {
    if (!call)
        return false;
    const CallChoiceMemo::Scope memo;
    // Only a caller that wants the choice is answered from the memo: one that wants the findings
    // reported gets the check made in full.
    if (chosen != nullptr) {
        if (const CallChoiceMemo::Choice* known = CallChoiceMemo::find(call.get())) {
            if (known->fits)
                *chosen = known->chosen;
            return known->fits;
        }
    }
    CallCheckGuard guard(call.get());
    if (guard.reentered())
        return false;
    CallChoiceMemo::countCheck();
    NodeRef called = call->getFirstChild();
    // Explicit type arguments (a.<T>m()) stand between the name and the argument list.
    NodeRef arguments = called ? called->getNextSibling() : NodeRef();
    while (arguments && arguments->getType() == tt::TYPE_ARGUMENTS)
        arguments = arguments->getNextSibling();
    const std::vector<String> argumentTypes = argumentTypesOf(file, arguments);
    const NodeRef name = rightOperand(called);
    SymbolResultSet candidates;
    ExpressionValue lookup;
    if (name) {
        ExpressionValue::initContext(name, lookup);
        lookup.resolveNode(name, &candidates);
    }
    if (candidates.empty()) {
        if (guard.standsAlone())
            CallChoiceMemo::remember(call.get(), {});
        return false;
    }
    CodeUnit* context = contextOfNode(call, file);
    String lastName = makeEmptyString();
    std::vector<MethodInfo*> methods;
    for (const SymbolRef& candidate : candidates.symbols()) {
        if (!candidate)
            continue;
        lastName = candidate->name;
        auto* method = dynamic_cast<MethodInfo*>(candidate.get());
        if (method != nullptr && isMemberWhereLookedUp(*method, lookup.context.get()))
            methods.push_back(method);
    }
    const antlr_improved::RefCount<MethodInfo> firstFit = chooseOverload(methods, argumentTypes, context);
    if (guard.standsAlone())
        CallChoiceMemo::remember(call.get(), {static_cast<bool>(firstFit), firstFit});
    if (firstFit) {
        if (chosen != nullptr)
            *chosen = firstFit;
        return true;
    }
    if (chosen == nullptr)
        reportErrorAtNode(name ? name : call, file, "parameter(s) not matched: " + utf8OrEmpty(lastName));
    return false;
}

} // namespace talvor
