/*
 * Decides how Java type texts relate: whether an argument fits a parameter or a value an expected
 * type, what a literal becomes where another type is wanted, and what type a conditional yields.
 * The texts are compared first, by name, array suffix, unboxing and widening rank. Where two
 * reference types remain, both are resolved to classes and ClassInfo::isAssignableTo decides, with
 * the receiving class as its first argument. A class that cannot be resolved does not fit, or
 * makes a conditional's type unknown. cutDimensions, literalResultType and fitsExpectedType
 * rewrite a text passed by reference.
 */
#include "langservices/TypeCompatibility.h"

#include "langservices/ExpressionNodes.h"
#include "langservices/PrimitiveBoxes.h"
#include "langservices/TypeNameClass.h"
#include "symbols/FieldInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/TypeSpec.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace talvor {

namespace tt = ModelTokenTypes;
using ClassRef = antlr_improved::RefCount<ClassInfo>;
using SymbolRef = antlr_improved::RefCount<LSymbol>;

namespace {

bool endsWithBrackets(const String& value) {
    return !value.isNull() && value.value().ends_with(u"[]");
}
// The primitive type of a primitive or of its box ("Integer", "java.lang.Integer"); empty otherwise.
String unboxedType(const String& type) {
    // The table holds simple names, so a box is compared both bare and with java.lang. in front.
    // endsWithTypeName rules out a null text before value() is read; the exact comparison then
    // rejects a class such as my.pkg.Integer, which merely ends in the same name.
    for (const PrimitiveBoxes::Entry& boxing : PrimitiveBoxes::conversions()) {
        if (isTypeText(type, boxing.primitive) ||
            (endsWithTypeName(type, boxing.box) &&
             (type.value() == boxing.box || type.value() == std::u16string(u"java.lang.") + boxing.box)))
            return typeTextOf(boxing.primitive);
    }
    return makeEmptyString();
}

// A primitive comes back qualified, int as java.lang.Integer. A box, another class, void and an
// empty or null text come back unchanged.
String boxedType(const String& type) {
    for (const PrimitiveBoxes::Entry& boxing : PrimitiveBoxes::conversions()) {
        if (isTypeText(type, boxing.primitive))
            return String(std::u16string(u"java.lang.") + boxing.box);
    }
    return type;
}

// Binary numeric promotion of two primitive numeric types, with the conditional's own rule that
// byte and short give short.
String promotedNumericType(const String& a, const String& b) {
    if (a.value() == b.value())
        return a;
    const auto either = [&](const char16_t* name) { return isTypeText(a, name) || isTypeText(b, name); };
    // Without this test byte and short would reach the final int. byte with char matches neither
    // this nor the loop and does give int.
    if (either(u"byte") && either(u"short"))
        return typeTextOf(u"short");
    // Widest first, because the first name found on either side wins: long and float give float.
    for (const char16_t* wider : {u"double", u"float", u"long"}) {
        if (either(wider))
            return typeTextOf(wider);
    }
    return typeTextOf(u"int");
}

// The classes every array is: Object, Cloneable, Serializable.
bool isArraySupertype(const ClassInfo& cls) {
    const std::u16string name = cls.qualifiedName.join(u'.').value();
    return name == u"java.lang.Object" || name == u"java.lang.Cloneable" || name == u"java.io.Serializable";
}

} // namespace

String typeTextOf(const char16_t* value) {
    return String(std::u16string(value));
}

bool isTypeText(const String& value, const char16_t* expected) {
    return !value.isNull() && value.value() == expected;
}

bool endsWithTypeName(const String& value, const char16_t* name) {
    const std::u16string tail(name);
    if (value.isNull())
        return false;
    const std::u16string& whole = value.value();
    if (whole.size() < tail.size() || whole.compare(whole.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    // The character before the tail must be a dot. For String in java.lang.String that is index 16
    // - 6 - 1 = 9, a dot; in MyString it is index 1, a y, so the name is refused.
    return whole.size() == tail.size() || whole[whole.size() - tail.size() - 1] == u'.';
}

ClassRef classOfTypeText(CodeUnit* context, const String& typeText) {
    // Primitives and arrays answer with the same empty ref as an unresolved name, so a caller that
    // must tell them apart has to look at the text itself.
    if (typeText.isNull() || typeText.length() == 0 || isPrimitiveTypeName(typeText) ||
        endsWithBrackets(typeText))
        return ClassRef();
    // Everything from the first angle bracket on is dropped, so Map<String, Integer> is looked up
    // as Map. A text that starts with the bracket leaves no name and gives no class.
    std::u16string name = typeText.value();
    if (const std::size_t open = name.find(u'<'); open != std::u16string::npos)
        name.erase(open);
    if (name.empty())
        return ClassRef();
    return classOfTypeName(context, QualifiedName(String(name), false));
}

int cutDimensions(String& typeText) {
    if (typeText.isNull())
        return 0;
    std::u16string value = typeText.value();
    int dimensions = 0;
    for (bool more = true; more;) {
        more = false;
        // Both suffixes are tried until a pass cuts nothing, since they can be mixed: int[]...
        // loses the dots, then the brackets, and gives int with 2. A text that is nothing but a
        // suffix is left whole, so the element name does not become empty.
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

bool parameterAccepts(const String& parameter, CodeUnit* declaration, const String& argument,
                      CodeUnit* context, bool boxing) {
    // An unknown argument passes before anything is resolved, and so does a simple name against
    // its qualified form, such as String for java.lang.String.
    if (argument.length() == 0 || eitherEndsWith(parameter, argument))
        return true;
    String parameterElement = parameter;
    String argumentElement = argument;
    const int parameterDimensions = cutDimensions(parameterElement);
    const int argumentDimensions = cutDimensions(argumentElement);
    if (parameterDimensions > 0 || argumentDimensions > 0) {
        // String[] refuses a String. The dots of a variable arity count as a dimension too, so
        // String... takes a String[] here but not a single String.
        if (argumentDimensions < parameterDimensions)
            return false;
        if (argumentDimensions == parameterDimensions) {
            // Arrays of primitives only as the same type; of references as their elements are.
            if (isPrimitiveTypeName(parameterElement) || isPrimitiveTypeName(argumentElement))
                return parameterElement.value() == argumentElement.value();
            // Only reference elements without dimensions get here, so one recursion settles it:
            // String[] for Object[] asks whether String goes into Object. Boxing has no part in
            // converting between array types.
            return parameterAccepts(parameterElement, declaration, argumentElement, context, false);
        }
        // The argument has dimensions left over, so its elements at this depth are arrays
        // themselves. int[][] fits Object[] because an int[] is an Object, but it does not fit
        // int[].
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
        // void counts as a primitive name but has no box to convert to, so it is refused even with
        // boxing. An int for an Object parameter goes on as java.lang.Integer, whose class is then
        // tested against Object.
        if (!boxing || isTypeText(argument, u"void"))
            return false;
        const ClassRef parameterClass = classOfTypeText(declaration, parameter);
        const ClassRef box = classOfTypeText(context, boxedType(argument));
        return parameterClass && box && ClassInfo::isAssignableTo(*parameterClass, *box);
    }
    // From here on the parameter is primitive. A reference argument counts as its unboxed type, or
    // as an empty text when boxing is off or it is no box. The empty text has rank 0 and equals no
    // keyword, so it fails the tests that follow.
    const String unboxed = isPrimitiveTypeName(argument) ? argument
                           : boxing                      ? unboxedType(argument)
                                                         : makeEmptyString();
    const int parameterRank = numericWideningRank(parameter);
    const int argumentRank = numericWideningRank(unboxed);
    // A short (1) widens to long (3), but a long (3) does not go into int (2). Rank 0 means
    // unranked, not lowest: without the two zero tests a Character would pass for boolean, as 0 >=
    // 0.
    if (parameterRank != 0 && argumentRank != 0 && parameterRank >= argumentRank)
        return true;
    // Unranked types are matched by name, which lets a Boolean argument reach a boolean parameter.
    if (unboxed.length() != 0 && isPrimitiveTypeName(parameter) && parameter.value() == unboxed.value())
        return true;
    return (isTypeText(parameter, u"int") && isTypeText(unboxed, u"char")) ||
           (isTypeText(parameter, u"char") && isTypeText(unboxed, u"int"));
}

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

// The result text is overwritten before the expected one is tested, so the two must not be the
// same object.
String literalResultType(int literalCode, const String& expected, String& result, bool narrowing) {
    const auto expectedIs = [&expected](std::initializer_list<const char16_t*> names) {
        return std::any_of(names.begin(), names.end(),
                           [&expected](const char16_t* name) { return isTypeText(expected, name); });
    };
    const auto lossOfPrecision = [&result] { result = result + typeTextOf(kLossOfPrecisionSuffix); };
    switch (literalCode) {
    case tt::LITERAL_true:
    case tt::LITERAL_false:
        result = typeTextOf(u"boolean");
        break;
    case tt::NUM_INT:
        result = typeTextOf(u"int");
        // The listed types are taken over as they stand, the narrower char and short included,
        // whatever the narrowing flag says.
        if (expectedIs({u"float", u"long", u"double", u"char", u"short"}))
            result = expected;
        break;
    case tt::CHAR_LITERAL:
        result = typeTextOf(u"char");
        if (expectedIs({u"int", u"float", u"long", u"double"}))
            result = expected;
        break;
    case tt::STRING_LITERAL:
        result = typeTextOf(u"String");
        break;
    case tt::NUM_FLOAT:
        result = typeTextOf(u"float");
        // Without narrowing, an expected int or long leaves plain float, and the mismatch shows
        // only in the differing type.
        if (expectedIs({u"int", u"long"}) && narrowing)
            lossOfPrecision();
        else if (expectedIs({u"double"}))
            result = expected;
        break;
    case tt::NUM_LONG:
        result = typeTextOf(u"long");
        if (expectedIs({u"int"}) && narrowing)
            lossOfPrecision();
        else if (expectedIs({u"double", u"float"}))
            result = expected;
        break;
    case tt::NUM_DOUBLE:
        result = typeTextOf(u"double");
        if (expectedIs({u"int", u"float", u"long"}) && narrowing)
            lossOfPrecision();
        break;
    case kShortValueLiteral:
        result = typeTextOf(u"short");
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
    // A null text becomes the empty one, which the match below accepts as unknown.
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
    // A primitive value is treated as a literal of its type. An int where long is wanted turns the
    // actual text into long, and the last match succeeds. A double where int is wanted becomes
    // double with the loss-of-precision suffix; the match fails and the caller is left with that
    // text.
    const auto primitive =
        std::find_if(primitiveCodes.begin(), primitiveCodes.end(),
                     [&actual](const auto& entry) { return isTypeText(actual, entry.first); });
    if (primitive != primitiveCodes.end()) {
        literalResultType(primitive->second, expected, actual, true);
    } else if (!isPrimitiveTypeName(expected)) {
        // These classes come from the symbols the two nodes resolve to, not from the actual type
        // text. If either is missing, that text stays as it was and the final match fails again.
        const ClassRef targetClass = targetClassOfNode(target, file, expected);
        const ClassRef sourceClass = valueClassOfNode(source, file);
        if (targetClass && sourceClass && ClassInfo::isAssignableTo(*targetClass, *sourceClass))
            actual = expected;
    }
    return eitherEndsWith(actual, expected);
}

ClassRef targetClassOfNode(const NodeRef& target, SourceFileInfo& file, const String& expected) {
    (void)file;
    const SymbolRef symbol = resolveNameAt(rightOperand(target), nullptr);
    if (auto* cls = dynamic_cast<ClassInfo*>(symbol.get()))
        return ClassRef(cls);
    if (auto* field = dynamic_cast<FieldInfo*>(symbol.get()))
        return classOfTypeText(field, expected);
    return ClassRef();
}

ClassRef valueClassOfNode(const NodeRef& source, SourceFileInfo& file) {
    (void)file;
    const SymbolRef symbol = resolveNameAt(rightOperand(source), nullptr);
    if (auto* cls = dynamic_cast<ClassInfo*>(symbol.get()))
        return ClassRef(cls);
    // The method itself is the context, so its own type variables can be found: a result type T
    // declared as T extends Number leads to the class Number.
    if (auto* method = dynamic_cast<MethodInfo*>(symbol.get()))
        return classOfTypeText(method, method->returnType.toSourceString());
    if (auto* field = dynamic_cast<FieldInfo*>(symbol.get()))
        return classOfTypeText(field, field->type.toSourceString());
    return ClassRef();
}

String conditionalResultType(const String& whenTrue, const String& whenFalse, CodeUnit* context) {
    const bool trueIsNull = isTypeText(whenTrue, u"null");
    const bool falseIsNull = isTypeText(whenFalse, u"null");
    // Null is handled before the unknown test. Against int it gives java.lang.Integer, since null
    // needs a reference type; against an unknown type it gives the empty text back.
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
        // Integer and int give int. Two boxes spelled differently, Integer and java.lang.Integer,
        // also unbox alike, but with no primitive among them the result must stay a reference, so
        // they go on to the comparison below.
        if (trueValue.value() == falseValue.value()) {
            if (somePrimitive)
                return trueValue;
        } else if (!isTypeText(trueValue, u"boolean") && !isTypeText(falseValue, u"boolean")) {
            // Boxes take part through their primitives: Integer and long give long. A boolean
            // beside a number skips this and is boxed below, where Boolean and Integer end at
            // Object.
            return promotedNumericType(trueValue, falseValue);
        }
    }
    // References, a primitive taken as its box: the type the other is assignable to, else Object.
    const String left = boxedType(whenTrue);
    const String right = boxedType(whenFalse);
    // Both texts name one class, and the longer one keeps the package: String and java.lang.String
    // give java.lang.String.
    if (eitherEndsWith(left, right))
        return left.length() >= right.length() ? left : right;
    const ClassRef leftClass = classOfTypeText(context, left);
    const ClassRef rightClass = classOfTypeText(context, right);
    if (!leftClass || !rightClass) {
        // Arrays and unresolved names: only what is certain.
        return makeEmptyString();
    }
    // Asks whether the right type goes into the left one, so the more general of the two is the
    // result.
    if (ClassInfo::isAssignableTo(*leftClass, *rightClass))
        return left;
    if (ClassInfo::isAssignableTo(*rightClass, *leftClass))
        return right;
    return typeTextOf(u"java.lang.Object");
}

} // namespace talvor
