/*
 * Folds the constant initializers of parsed Java fields and stores the results in the field
 * symbols. The walk goes from the file's classes through nested ones to each field, finds the
 * initializer node, evaluates its tree recursively and converts the result to the declared type.
 * Evaluation passes small tagged values upwards, and a value of kind None, meaning no constant,
 * makes the operators above it None as well. A field that gets no folded value keeps the source
 * text of its initializer instead, if that is a plain literal. Nothing is kept between calls
 * except what is written to the fields.
 */
#include "sourcemodel/SourceConstants.h"

#include "classpath/PrimitiveTypeValue.h"
#include "core/TextConversions.h"
#include "parsers/java/JavaTokenTypes.hpp"
#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/JavaModifiers.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolKinds.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace talvor {

namespace {

using T = JavaTokenTypes;

// Deeper than any real constant expression; a corrupt tree ends here.
constexpr int kMaxDepth = 200;

// The result of evaluating one node. The kind decides which member counts: integer, real or text.
// Byte and short have no kind of their own; they are held as Int, already narrowed to their range.
struct Value {
    enum Kind { None, Bool, Char, Int, Long, Float, Double, Text } kind = None;
    std::int64_t integer = 0; // Bool, Char, Int, Long
    double real = 0;          // Float (of float precision), Double
    std::string text;

    // Bool also lives in the integer member but is left out here, so that true + 1 is refused as
    // arithmetic.
    bool integral() const { return kind == Char || kind == Int || kind == Long; }
    bool numeric() const { return integral() || kind == Float || kind == Double; }
    double asReal() const { return integral() ? static_cast<double>(integer) : real; }
};

Value none() {
    return Value();
}

// Keeps the low 32 bits and extends their sign, so an Int always holds a value in int range:
// 2147483648 becomes -2147483648. Callers rely on this for the wrapping of int results.
Value ofInt(std::int64_t v) {
    Value value;
    value.kind = Value::Int;
    value.integer = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    return value;
}

Value ofLong(std::int64_t v) {
    Value value;
    value.kind = Value::Long;
    value.integer = v;
    return value;
}

// A Float is rounded to float precision at once, though stored in a double: 16777217 becomes
// 16777216. The kind must be Float or Double.
Value ofReal(Value::Kind kind, double v) {
    Value value;
    value.kind = kind;
    value.real = kind == Value::Float ? static_cast<double>(static_cast<float>(v)) : v;
    return value;
}

Value ofBool(bool v) {
    Value value;
    value.kind = Value::Bool;
    value.integer = v ? 1 : 0;
    return value;
}

Value ofText(std::string text) {
    Value value;
    value.kind = Value::Text;
    value.text = std::move(text);
    return value;
}

// Java's Double.toString and Float.toString: the shortest digits that read back, decimal from
// 10^-3 to 10^7, else "d.dddE±n"; at least one digit after the point.
std::string javaReal(double value, bool isFloat) {
    // NaN, the infinities and zero leave here, because the digit handling below expects a mantissa
    // and an exponent. Zero needs signbit, as -0.0 == 0 holds.
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0)
        return std::signbit(value) ? "-0.0" : "0.0";
    char buffer[64];
    // A float must be printed as a float: 0.1f widened to double would give the digits
    // 0.10000000149011612 instead of 0.1.
    const std::to_chars_result written =
        isFloat ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value),
                                std::chars_format::scientific)
                : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string scientific(buffer, written.ptr);
    std::string sign;
    if (scientific[0] == '-') {
        sign = "-";
        scientific.erase(0, 1);
    }
    const std::size_t e = scientific.find('e');
    std::string digits = scientific.substr(0, e);
    // Without the point only the digits remain, and the exponent alone tells where the point goes:
    // 1234.5 is written 1.2345e+03, giving the digits 12345 and the exponent 3.
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e-3 && magnitude < 1e7) {
        std::string text;
        // For 0.005 the digits are 5 and the exponent is -3, so two zeros go between the point and
        // the 5.
        if (exponent < 0) {
            text = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else {
            // The number of digits before the point. With exponent 3 it is 4, and 12345 becomes
            // 1234.5; 100.0 has the single digit 1 and is padded to 100 before the .0 is added.
            const std::size_t point = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= point)
                text = digits + std::string(point - digits.size(), '0') + ".0";
            else
                text = digits.substr(0, point) + "." + digits.substr(point);
        }
        return sign + text;
    }
    // A lone digit gets a zero after the point: 1e+10 becomes 1.0E10. std::to_string also drops
    // the plus sign and the leading zero that to_chars writes in the exponent.
    std::string mantissa = digits.substr(0, 1) + "." + (digits.size() > 1 ? digits.substr(1) : "0");
    return sign + mantissa + "E" + std::to_string(exponent);
}

// The text a value adds to a string concatenation. A Char gives its character and not its number,
// so "a" + 'b' is "ab". None gives an empty string, so callers must rule it out first.
std::string textOf(const Value& value) {
    switch (value.kind) {
    case Value::Bool:
        return value.integer != 0 ? "true" : "false";
    case Value::Char: {
        std::string out;
        appendUtf8(out, static_cast<char32_t>(value.integer));
        return out;
    }
    case Value::Int:
    case Value::Long:
        return std::to_string(value.integer);
    case Value::Float:
        return javaReal(value.real, true);
    case Value::Double:
        return javaReal(value.real, false);
    case Value::Text:
        return value.text;
    case Value::None:
        break;
    }
    return std::string();
}

// The characters of a character or string literal's text between its quotes, escapes read.
bool unescape(const std::string& quoted, std::string& out, std::uint32_t* firstCode) {
    // Fewer than two characters cannot hold both quotes, and the size - 2 below would wrap around.
    if (quoted.size() < 2)
        return false;
    const std::string body = quoted.substr(1, quoted.size() - 2);
    bool first = true;
    for (std::size_t i = 0; i < body.size();) {
        // Each round reads one character or escape: code is its value and length the number of
        // source bytes it takes, by which i moves on.
        std::uint32_t code = static_cast<unsigned char>(body[i]);
        std::size_t length = 1;
        if (body[i] == '\\' && i + 1 < body.size()) {
            const char c = body[i + 1];
            length = 2;
            switch (c) {
            case 'n':
                code = '\n';
                break;
            case 't':
                code = '\t';
                break;
            case 'b':
                code = '\b';
                break;
            case 'r':
                code = '\r';
                break;
            case 'f':
                code = '\f';
                break;
            case '\'':
                code = '\'';
                break;
            case '"':
                code = '"';
                break;
            case '\\':
                code = '\\';
                break;
            case 'u': {
                std::size_t at = i + 1;
                while (at < body.size() && body[at] == 'u')
                    ++at;
                if (at + 4 > body.size())
                    return false;
                code = static_cast<std::uint32_t>(std::strtoul(body.substr(at, 4).c_str(), nullptr, 16));
                length = at + 4 - i;
                break;
            }
            // What is left must be an octal escape; any other letter after the backslash makes the
            // whole literal unreadable.
            default:
                if (c < '0' || c > '7')
                    return false;
                code = 0;
                length = 1;
                // The length counts the backslash, so at most three digits are taken, and a digit
                // that would pass 0377 (255) stays outside. \101 gives 65, while \477 is read as
                // \47 followed by the plain character 7.
                while (length < 4 && i + length < body.size() && body[i + length] >= '0' &&
                       body[i + length] <= '7' &&
                       code * 8 + static_cast<std::uint32_t>(body[i + length] - '0') <= 0377) {
                    code = code * 8 + static_cast<std::uint32_t>(body[i + length] - '0');
                    ++length;
                }
            }
            appendUtf8(out, static_cast<char32_t>(code));
        } else {
            // A UTF-8 sequence stays as it is; a character literal's code is read from it.
            if (code >= 0xC0) {
                // The lead byte tells the length of the sequence and holds the top bits; each
                // further byte adds six. C3 A9 gives 3, then 3 * 64 + 41 = 233. The bytes
                // themselves are copied unchanged.
                length = code >= 0xF0 ? 4 : code >= 0xE0 ? 3 : 2;
                std::uint32_t decoded = code & (code >= 0xF0 ? 0x07 : code >= 0xE0 ? 0x0F : 0x1F);
                for (std::size_t k = 1; k < length && i + k < body.size(); ++k)
                    decoded = (decoded << 6) | (static_cast<unsigned char>(body[i + k]) & 0x3F);
                code = decoded;
            }
            out.append(body, i, length);
        }
        // Only the first character's code is reported. For an empty body the caller's variable
        // stays as it was.
        if (first && firstCode != nullptr)
            *firstCode = code;
        first = false;
        i += length;
    }
    return true;
}

// Reads one literal token. Any other node type ends in none, and so do names, method calls and
// null: this is what makes an expression that contains them not constant.
Value literal(int type, const std::string& text) {
    switch (type) {
    case T::NUM_INT:
    case T::NUM_LONG: {
        std::string digits = text;
        // The suffix is dropped because from_chars would stop at it; whether the result is a long
        // is decided by the token type.
        if (!digits.empty() && (digits.back() == 'l' || digits.back() == 'L'))
            digits.pop_back();
        int base = 10;
        // A lone 0 stays decimal. For octal the leading zero may remain, as it adds nothing: 017
        // gives 15.
        if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
            base = 16;
            digits.erase(0, 2);
        } else if (digits.size() > 1 && digits[0] == '0') {
            base = 8;
        }
        // Parsed unsigned so that the full bit patterns fit: 0xFFFFFFFF becomes the int -1. It
        // also lets the smallest int work: 2147483648 wraps to -2147483648 here, and the minus
        // above it leaves that value as it is.
        std::uint64_t bits = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), bits, base);
        // Overflow of 64 bits or any character left over, such as an underscore between digits,
        // gives no constant.
        if (error != std::errc() || end != digits.data() + digits.size())
            return none();
        return type == T::NUM_LONG ? ofLong(static_cast<std::int64_t>(bits))
                                   : ofInt(static_cast<std::int64_t>(bits));
    }
    case T::NUM_FLOAT:
    case T::NUM_DOUBLE: {
        std::string digits = text;
        if (!digits.empty() && std::strchr("fFdD", digits.back()) != nullptr)
            digits.pop_back();
        char* end = nullptr;
        const double value = std::strtod(digits.c_str(), &end);
        if (end == digits.c_str())
            return none();
        return ofReal(type == T::NUM_FLOAT ? Value::Float : Value::Double, value);
    }
    case T::CHAR_LITERAL: {
        std::string ignored;
        std::uint32_t code = 0;
        if (!unescape(text, ignored, &code))
            return none();
        Value value;
        value.kind = Value::Char;
        value.integer = code;
        return value;
    }
    case T::STRING_LITERAL: {
        std::string out;
        return unescape(text, out, nullptr) ? ofText(std::move(out)) : none();
    }
    case T::LITERAL_true:
        return ofBool(true);
    case T::LITERAL_false:
        return ofBool(false);
    default:
        return none();
    }
}

// Binary numeric promotion: the kind both operands become.
Value::Kind promoted(const Value& a, const Value& b) {
    if (a.kind == Value::Double || b.kind == Value::Double)
        return Value::Double;
    if (a.kind == Value::Float || b.kind == Value::Float)
        return Value::Float;
    if (a.kind == Value::Long || b.kind == Value::Long)
        return Value::Long;
    return Value::Int;
}

Value integral(Value::Kind kind, std::int64_t v) {
    return kind == Value::Long ? ofLong(v) : ofInt(v);
}

// Both operands must be numeric, and the result has their promoted kind. Operators that do not
// exist for that kind, such as & on doubles, end in none.
Value arithmetic(int op, const Value& a, const Value& b) {
    if (!a.numeric() || !b.numeric())
        return none();
    const Value::Kind kind = promoted(a, b);
    if (kind == Value::Float || kind == Value::Double) {
        const double x = a.asReal();
        const double y = b.asReal();
        switch (op) {
        case T::PLUS:
            return ofReal(kind, x + y);
        case T::MINUS:
            return ofReal(kind, x - y);
        case T::STAR:
            return ofReal(kind, x * y);
        case T::DIV:
            return ofReal(kind, x / y);
        case T::MOD:
            // std::fmod gives the result the sign of the dividend, as Java's % does: -5.5 % 2 is
            // -1.5. Division by zero needs no check in this branch, as it yields an infinity or
            // NaN.
            return ofReal(kind, std::fmod(x, y));
        default:
            return none();
        }
    }
    // Two's complement wrapping, as the language defines it.
    const auto x = static_cast<std::uint64_t>(a.integer);
    // The sums, differences and products are formed unsigned, since signed overflow is undefined
    // in C++. ofInt then cuts an int result to 32 bits: 2147483647 + 1 gives -2147483648.
    const auto y = static_cast<std::uint64_t>(b.integer);
    switch (op) {
    case T::PLUS:
        return integral(kind, static_cast<std::int64_t>(x + y));
    case T::MINUS:
        return integral(kind, static_cast<std::int64_t>(x - y));
    case T::STAR:
        return integral(kind, static_cast<std::int64_t>(x * y));
    case T::DIV:
    case T::MOD: {
        if (b.integer == 0)
            return none(); // an ArithmeticException: no constant
        const std::int64_t left = kind == Value::Int ? static_cast<std::int32_t>(a.integer) : a.integer;
        const std::int64_t right = kind == Value::Int ? static_cast<std::int32_t>(b.integer) : b.integer;
        // The smallest long divided by -1 does not fit and would be undefined in C++, for / and
        // for %. Negating the unsigned bits wraps back to the smallest value, which is Java's
        // answer; the remainder is 0.
        if (right == -1)
            return integral(kind, op == T::DIV ? static_cast<std::int64_t>(0 - x) : 0);
        return integral(kind, op == T::DIV ? left / right : left % right);
    }
    case T::BAND:
        return integral(kind, a.integer & b.integer);
    case T::BOR:
        return integral(kind, a.integer | b.integer);
    case T::BXOR:
        return integral(kind, a.integer ^ b.integer);
    default:
        return none();
    }
}

// The left operand alone decides the kind of the result, so an int shifted by a long stays an int.
// Operands that are not integral give none.
Value shift(int op, const Value& a, const Value& b) {
    if (!a.integral() || !b.integral())
        return none();
    const bool isLong = a.kind == Value::Long;
    // Only the low five or six bits of the distance count, as in Java: 1 << 33 on an int shifts by
    // 1 and gives 2. This also keeps the C++ shifts within their defined range.
    const int distance = static_cast<int>(b.integer & (isLong ? 63 : 31));
    if (isLong) {
        const auto bits = static_cast<std::uint64_t>(a.integer);
        switch (op) {
        case T::SL:
            return ofLong(static_cast<std::int64_t>(bits << distance));
        case T::SR:
            return ofLong(a.integer >> distance);
        default:
            return ofLong(static_cast<std::int64_t>(bits >> distance));
        }
    }
    // An int must be shifted as 32 bits and not as the 64 it is stored in: -1 >>> 28 is 15, where
    // the sign-extended value would bring in more ones from above.
    const auto bits = static_cast<std::uint32_t>(a.integer);
    switch (op) {
    case T::SL:
        return ofInt(static_cast<std::int32_t>(bits << distance));
    case T::SR:
        return ofInt(static_cast<std::int32_t>(bits) >> distance);
    default:
        return ofInt(static_cast<std::int32_t>(bits >> distance));
    }
}

// Booleans can be compared for equality only, numbers in all six ways. Texts give none, even for
// ==.
Value comparison(int op, const Value& a, const Value& b) {
    if (a.kind == Value::Bool && b.kind == Value::Bool && (op == T::EQUAL || op == T::NOT_EQUAL))
        return ofBool((a.integer == b.integer) == (op == T::EQUAL));
    if (!a.numeric() || !b.numeric())
        return none();
    const Value::Kind kind = promoted(a, b);
    const bool real = kind == Value::Float || kind == Value::Double;
    const double x = a.asReal();
    const double y = b.asReal();
    const auto compare = [&](auto left, auto right) {
        switch (op) {
        case T::EQUAL:
            return left == right;
        case T::NOT_EQUAL:
            return left != right;
        case T::LT_:
            return left < right;
        case T::GT:
            return left > right;
        case T::LE:
            return left <= right;
        default:
            return left >= right;
        }
    };
    // Integers are compared as integers because a double cannot tell large longs apart:
    // 9007199254740993 and 9007199254740992 would become equal.
    return ofBool(real ? compare(x, y) : compare(a.integer, b.integer));
}

// The value converted to a primitive kind (a cast or an assignment); none when it cannot be.
Value converted(const Value& value, int kind) {
    if (kind == TypeSpec::Boolean)
        return value.kind == Value::Bool ? value : none();
    if (!value.numeric())
        return none();
    const bool real = value.kind == Value::Float || value.kind == Value::Double;
    switch (kind) {
    case TypeSpec::Byte:
    case TypeSpec::Short:
    case TypeSpec::Char:
    case TypeSpec::Int: {
        std::int64_t v = real ? static_cast<std::int64_t>(std::isnan(value.real) ? 0 : std::trunc(value.real))
                              : value.integer;
        // Narrowing keeps the low bits and reads them in the new type: (byte) 200 is -56, (short)
        // 70000 is 4464 and (char) -1 is 65535.
        if (kind == TypeSpec::Byte)
            v = static_cast<std::int8_t>(v);
        else if (kind == TypeSpec::Short)
            v = static_cast<std::int16_t>(v);
        else if (kind == TypeSpec::Char)
            v = static_cast<std::uint16_t>(v);
        Value result = ofInt(v);
        // The kind matters for later concatenation: "x" + (char) 65 must give "xA" and not "x65".
        if (kind == TypeSpec::Char)
            result.kind = Value::Char;
        return result;
    }
    case TypeSpec::Long:
        return ofLong(real ? static_cast<std::int64_t>(std::isnan(value.real) ? 0 : std::trunc(value.real))
                           : value.integer);
    case TypeSpec::Float:
        return ofReal(Value::Float, value.asReal());
    case TypeSpec::Double:
        return ofReal(Value::Double, value.asReal());
    default:
        return none();
    }
}

// Accepts the simple and the qualified spelling, as the name is compared just as the type node
// gives it. An array of strings is refused by its dimensions.
bool isStringType(const TypeSpec& type) {
    if (type.kind() != TypeSpec::Reference || type.dimensions() != 0)
        return false;
    const std::u16string name = type.name().join(u'.').value();
    return name == u"String" || name == u"java.lang.String";
}

Value evaluate(const ModelNode* node, int depth);

// Evaluates the child at the given position, counted from 0. A missing child gives none, so
// callers need not check the shape of the tree. The depth grows here, which is what bounds the
// recursion.
Value operand(const ModelNode* node, int index, int depth) {
    NodeRef child = node->getFirstChild();
    for (int i = 0; child && i < index; ++i)
        child = child->getNextSibling();
    return child ? evaluate(child.get(), depth + 1) : none();
}

// Dispatches on the node type: operators evaluate their operands first and combine them, and
// anything unknown is tried as a literal. A null node is allowed and gives none.
Value evaluate(const ModelNode* node, int depth) {
    if (node == nullptr || depth > kMaxDepth)
        return none();
    const int type = node->getType();
    switch (type) {
    case T::EXPR:
        return operand(node, 0, depth);
    case T::UNARY_PLUS: {
        const Value v = operand(node, 0, depth);
        // The plus sign promotes a char to int, so "" + +'a' is "97"; other numbers pass
        // unchanged.
        return v.numeric() ? (v.kind == Value::Char ? ofInt(v.integer) : v) : none();
    }
    case T::UNARY_MINUS: {
        const Value v = operand(node, 0, depth);
        if (!v.numeric())
            return none();
        // Negated directly and not subtracted from zero, since 0 - 0.0 would lose the sign of
        // -0.0.
        if (v.kind == Value::Float || v.kind == Value::Double)
            return ofReal(v.kind, -v.real);
        return integral(v.kind == Value::Long ? Value::Long : Value::Int,
                        static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(v.integer)));
    }
    case T::BNOT: {
        const Value v = operand(node, 0, depth);
        return v.integral() ? integral(v.kind == Value::Long ? Value::Long : Value::Int, ~v.integer) : none();
    }
    case T::LNOT: {
        const Value v = operand(node, 0, depth);
        return v.kind == Value::Bool ? ofBool(v.integer == 0) : none();
    }
    case T::PLUS: {
        const Value a = operand(node, 0, depth);
        const Value b = operand(node, 1, depth);
        // This check comes before the concatenation, where an operand without a value would pass
        // as an empty string.
        if (a.kind == Value::None || b.kind == Value::None)
            return none();
        // One text operand is enough to concatenate. The nesting of the tree decides the rest: (1
        // + 2) + "a" gives "3a", but ("a" + 1) + 2 gives "a12".
        if (a.kind == Value::Text || b.kind == Value::Text)
            return ofText(textOf(a) + textOf(b));
        return arithmetic(type, a, b);
    }
    case T::MINUS:
    case T::STAR:
    case T::DIV:
    case T::MOD:
        return arithmetic(type, operand(node, 0, depth), operand(node, 1, depth));
    case T::BAND:
    case T::BOR:
    case T::BXOR: {
        const Value a = operand(node, 0, depth);
        const Value b = operand(node, 1, depth);
        // On two booleans these operators are logical. Both integers are 0 or 1, so the bit
        // operations give the right answer.
        if (a.kind == Value::Bool && b.kind == Value::Bool)
            return ofBool(type == T::BAND  ? (a.integer & b.integer) != 0
                          : type == T::BOR ? (a.integer | b.integer) != 0
                                           : a.integer != b.integer);
        return a.integral() && b.integral() ? arithmetic(type, a, b) : none();
    }
    case T::SL:
    case T::SR:
    case T::BSR:
        return shift(type, operand(node, 0, depth), operand(node, 1, depth));
    case T::LAND:
    case T::LOR: {
        const Value a = operand(node, 0, depth);
        const Value b = operand(node, 1, depth);
        // There is no short cut: false && x is no constant when x has no value, since a Java
        // constant expression needs constants on both sides.
        if (a.kind != Value::Bool || b.kind != Value::Bool)
            return none();
        return ofBool(type == T::LAND ? (a.integer != 0 && b.integer != 0)
                                      : (a.integer != 0 || b.integer != 0));
    }
    case T::EQUAL:
    case T::NOT_EQUAL:
    case T::LT_:
    case T::GT:
    case T::LE:
    case T::GE:
        return comparison(type, operand(node, 0, depth), operand(node, 1, depth));
    case T::QUESTION: {
        const Value condition = operand(node, 0, depth);
        const Value a = operand(node, 1, depth);
        const Value b = operand(node, 2, depth);
        // The arm that is not chosen must be constant too, and below it still has a say in the
        // kind of the result.
        if (condition.kind != Value::Bool || a.kind == Value::None || b.kind == Value::None)
            return none();
        // The arms of one kind, as the operands of a numeric operator otherwise.
        if (a.kind == b.kind)
            return condition.integer != 0 ? a : b;
        if (!a.numeric() || !b.numeric())
            return none();
        // true ? 1 : 2.5 takes the left arm but promotes it to Double, so the result is 1.0.
        const Value::Kind kind = promoted(a, b);
        const Value& chosen = condition.integer != 0 ? a : b;
        return kind == Value::Float || kind == Value::Double ? ofReal(kind, chosen.asReal())
                                                             : integral(kind, chosen.integer);
    }
    case T::TYPECAST: {
        const NodeRef typeNode = node->getFirstChild();
        if (!typeNode)
            return none();
        // The first child is the type and its sibling the operand. Only String and the primitive
        // types can hold a constant, so a cast to an array or to another class gives none.
        const TypeSpec target = TypeSpec::fromTypeNode(typeNode, false);
        const Value v = evaluate(typeNode->getNextSibling().get(), depth + 1);
        if (isStringType(target))
            return v.kind == Value::Text ? v : none();
        return target.dimensions() == 0 ? converted(v, target.kind()) : none();
    }
    default:
        return literal(type, node->getText());
    }
}

// The expression a field's declaration assigns: the node after its name.
const ModelNode* initializerOf(const FieldInfo& field) {
    ModelNode* declared = field.getDeclaringNode().get();
    if (declared == nullptr)
        return nullptr;
    if (declared->getType() == T::VARIABLE_DEF) {
        NodeRef child = declared->getFirstChild();
        while (child && child->getType() != T::IDENT)
            child = child->getNextSibling();
        declared = child.get();
    }
    if (declared == nullptr || declared->getType() != T::IDENT)
        return nullptr;
    const NodeRef assign = declared->getNextSibling();
    return assign && assign->getType() == T::ASSIGN ? assign->getFirstChild().get() : nullptr;
}

// The literal an initializer is, as written (a negative number with its sign); null for any other
// expression.
String literalText(const ModelNode* expression) {
    while (expression != nullptr && expression->getType() == T::EXPR)
        expression = expression->getFirstChild().get();
    if (expression == nullptr)
        return String();
    std::string sign;
    if (expression->getType() == T::UNARY_MINUS) {
        expression = expression->getFirstChild().get();
        // A minus must have exactly one operand. A second minus below it is no literal either, so
        // - -5 gives an empty text.
        if (expression == nullptr || expression->getNextSibling())
            return String();
        sign = "-";
    }
    switch (expression->getType()) {
    case T::NUM_INT:
    case T::NUM_LONG:
    case T::NUM_FLOAT:
    case T::NUM_DOUBLE:
        // The source spelling is kept, with its base and suffix: -0x10L stays -0x10L.
        return String(sign + expression->getText());
    case T::STRING_LITERAL:
    case T::CHAR_LITERAL:
    case T::LITERAL_true:
    case T::LITERAL_false:
    case T::LITERAL_null:
        // A minus before a string, a character, a boolean or null is not a literal, so nothing is
        // returned.
        return sign.empty() ? String(expression->getText()) : String();
    default:
        return String();
    }
}

// Sets both members of every field, also to empty, so that nothing from an earlier fill remains.
// Nested classes follow by recursion.
void fillClass(ClassInfo& cls, int depth) {
    if (depth > kMaxDepth)
        return;
    const bool isInterface = (cls.getKind() & symbolkind::kInterface) != 0;
    for (const auto& entry : cls.fieldTable.symbols()) {
        auto* field = dynamic_cast<FieldInfo*>(entry.get());
        if (field == nullptr)
            continue;
        const JavaModifiers& modifiers = field->getModifiers();
        // The fields of an interface are static and final in Java even when the modifiers are not
        // written.
        const bool constant =
            isInterface || (modifiers.test(JavaModifiers::Static) && modifiers.test(JavaModifiers::Final));
        const ModelNode* initializer = initializerOf(*field);
        field->initialValue = constant ? SourceConstants::fold(initializer, field->type) : nullptr;
        // At most one of the two members is filled. A static final Integer with the initializer 5
        // does not fold, as its type is a class, and so keeps the text "5".
        field->initializerText = field->initialValue ? String() : literalText(initializer);
    }
    for (const auto& entry : cls.nestedClassTable.symbols())
        if (auto* nested = dynamic_cast<ClassInfo*>(entry.get()))
            fillClass(*nested, depth + 1);
}

} // namespace

// Evaluates first and then fits the value to the declared type: a long field with the initializer
// 5 gets a long value. Other class types and arrays give null, even when the expression itself is
// constant.
std::unique_ptr<PrimitiveTypeValue> SourceConstants::fold(const ModelNode* expression,
                                                          const TypeSpec& declared) {
    if (expression == nullptr)
        return nullptr;
    const Value value = evaluate(expression, 0);
    if (value.kind == Value::None)
        return nullptr;
    if (isStringType(declared))
        return value.kind == Value::Text
                   ? std::make_unique<PrimitiveTypeValue>(PrimitiveTypeValue::kText, 0, value.text)
                   : nullptr;
    if (declared.kind() == TypeSpec::Reference || declared.dimensions() != 0)
        return nullptr;
    const Value typed = converted(value, declared.kind());
    switch (typed.kind) {
    case Value::Bool:
    case Value::Char:
    case Value::Int:
        // Going through a 32-bit unsigned type keeps the sign from spreading into higher bits: -1
        // is handed over as 0xFFFFFFFF.
        return std::make_unique<PrimitiveTypeValue>(PrimitiveTypeValue::kInt,
                                                    static_cast<std::uint32_t>(typed.integer));
    case Value::Long:
        return std::make_unique<PrimitiveTypeValue>(PrimitiveTypeValue::kLong,
                                                    static_cast<std::uint64_t>(typed.integer));
    case Value::Float: {
        // The bit pattern is stored and not the number: 1.0f becomes 0x3F800000. The narrowing to
        // float loses nothing, as the value was already rounded to float.
        const float f = static_cast<float>(typed.real);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        return std::make_unique<PrimitiveTypeValue>(PrimitiveTypeValue::kFloat, bits);
    }
    case Value::Double: {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &typed.real, sizeof bits);
        return std::make_unique<PrimitiveTypeValue>(PrimitiveTypeValue::kDouble, bits);
    }
    default:
        return nullptr;
    }
}

void SourceConstants::fill(SourceFileInfo& file) {
    for (const auto& entry : file.classes.symbols())
        if (auto* cls = dynamic_cast<ClassInfo*>(entry.get()))
            fillClass(*cls, 0);
}

} // namespace talvor
