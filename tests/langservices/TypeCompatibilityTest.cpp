// The type-text rules of overload choice and the expression checks over hand-built trees that
// name nothing (literals and operators); name resolution is exercised over parsed sources.

#include "langservices/TypeCompatibility.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/SourceFileInfo.h"

#include "symbols/SymbolTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace talvor {

namespace {

namespace tt = ModelTokenTypes;
using symboltest::node;

// A null String comes out as "(null)" and an empty one as "", so the comparisons below can tell
// the two apart. The null check comes first, so toStdString is not called on a null value.
std::string text(const String& value) {
    return value.isNull() ? std::string("(null)") : value.toStdString();
}

TEST(TypeCompatibilityTest, PrimitiveNamesAndWideningRanks) {
    // Rank 0 does not mean "not a primitive": byte, char, boolean and void share it with "Int",
    // "int[]" and the empty name. The two columns therefore have to be read together. Only short
    // to double carry an order, 1 to 5. Names match by exact case and without a package or array
    // suffix.
    const struct {
        const char* name;
        bool primitive;
        int rank;
    } cases[] = {
        {"short", true, 1},   {"int", true, 2},
        {"long", true, 3},    {"float", true, 4},
        {"double", true, 5},  {"byte", true, 0},
        {"char", true, 0},    {"boolean", true, 0},
        {"void", true, 0},    {"Int", false, 0},
        {"String", false, 0}, {"int[]", false, 0},
        {"", false, 0},       {"java.lang.Integer", false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isPrimitiveTypeName(String(c.name)), c.primitive) << c.name;
        EXPECT_EQ(numericWideningRank(String(c.name)), c.rank) << c.name;
    }
    // A default-constructed String cannot be written as a table row, since the rows hold character
    // pointers, so it is checked on its own beside the "" row.
    EXPECT_FALSE(isPrimitiveTypeName(String()));
}

TEST(TypeCompatibilityTest, LiteralTypesWidenToWhatIsExpected) {
    // The warning is part of the type text itself, appended after a line break. Code that compares
    // type names has to expect it: a float literal where int is expected gives "float\npossible
    // loss of precision", not "float".
    const std::string loss = "\npossible loss of precision";
    const struct {
        // A plain int, because kShortValueLiteral goes through the same parameter as the token
        // types.
        int code;
        const char* expected;
        // Setting this flag does not bring the warning by itself. A float literal with double
        // expected stays "double" because the rank rises from 4 to 5, while a long literal with
        // int expected falls from 3 to 2 and gets the text. With the flag off, the float literal
        // with int expected gives plain "float".
        bool narrowing;
        std::string result;
    } cases[] = {
        {tt::LITERAL_true, "int", true, "boolean"},
        {tt::LITERAL_false, "", false, "boolean"},
        {tt::NUM_INT, "", false, "int"},
        {tt::NUM_INT, "long", false, "long"},
        {tt::NUM_INT, "char", false, "char"},
        {tt::NUM_INT, "short", false, "short"},
        {tt::NUM_INT, "byte", false, "int"}, // byte is never a target
        {tt::NUM_INT, "String", false, "int"},
        {tt::CHAR_LITERAL, "int", false, "int"},
        {tt::CHAR_LITERAL, "short", false, "char"},
        {tt::STRING_LITERAL, "Object", false, "String"},
        {tt::NUM_FLOAT, "double", true, "double"},
        {tt::NUM_FLOAT, "int", true, "float" + loss},
        {tt::NUM_FLOAT, "int", false, "float"},
        {tt::NUM_LONG, "int", true, "long" + loss},
        {tt::NUM_LONG, "float", true, "float"},
        {tt::NUM_DOUBLE, "long", true, "double" + loss},
        {tt::NUM_DOUBLE, "float", false, "double"},
        {kShortValueLiteral, "int", false, "int"},
        {kShortValueLiteral, "byte", false, "short"},
        {tt::LITERAL_null, "int", true, "given"},
        {tt::IDENT, "int", true, "given"},
    };
    for (const auto& c : cases) {
        // The start value shows which codes leave the out parameter alone: the null literal and
        // IDENT rows expect "given" back, even with int expected and the flag set.
        String result("given");
        const String answer = literalResultType(c.code, String(c.expected), result, c.narrowing);
        EXPECT_EQ(text(result), c.result) << c.code << " -> " << c.expected;
        // The returned String must agree with the out parameter in every row, including those
        // where nothing was changed.
        EXPECT_EQ(text(answer), c.result) << c.code << " -> " << c.expected;
    }
}

TEST(TypeCompatibilityTest, FitsExpectedTypeTable) {
    SourceFileInfo file;
    const NodeRef target = node(tt::IDENT, "x");
    // This one int literal serves all rows, also those whose actual type is boolean or a String,
    // so the expected outcomes follow from the type texts and the presence of a target.
    const NodeRef source = node(tt::NUM_INT, "1");
    const struct {
        const char* actual;
        const char* expected;
        bool withTarget;
        bool fits;
        // The first argument is changed in place. When one primitive fits another, it takes the
        // expected name, so int becomes long. A match of a simple with a qualified name keeps the
        // actual spelling, and a numeric loss adds the warning text.
        std::string rewritten;
    } cases[] = {
        {"int", "", false, true, "int"},      // nothing expected: everything fits
        {"int", "long", false, false, "int"}, // a known expected type needs a target
        {"int", "long", true, true, "long"},  // widening
        {"int", "double", true, true, "double"},
        {"char", "int", true, true, "int"},
        {"int", "char", true, true, "char"},
        {"short", "int", true, true, "int"},
        {"long", "int", true, false, "long\npossible loss of precision"},
        {"double", "float", true, false, "double\npossible loss of precision"},
        {"byte", "int", true, false, "byte"}, // byte widens to nothing
        {"boolean", "int", true, false, "boolean"},
        {"", "int", true, true, ""}, // an unknown type fits everything
        {"java.lang.String", "String", true, true, "java.lang.String"},
        {"String[]", "java.lang.String[]", true, true, "String[]"},
        {"int[]", "long[]", true, false, "int[]"}, // arrays do not widen
        {"int", "int[]", true, false, "int"},
        {"MyBase", "Base", true, false, "MyBase"}, // suffixes count on name boundaries only
        {"Mint", "int", true, false, "Mint"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each row, because the call may rewrite it and the next row must not
        // start from that text.
        String actual(c.actual);
        const bool fits =
            fitsExpectedType(actual, file, c.withTarget ? target : NodeRef(), source, String(c.expected));
        EXPECT_EQ(fits, c.fits) << c.actual << " -> " << c.expected;
        EXPECT_EQ(text(actual), c.rewritten) << c.actual << " -> " << c.expected;
    }
    // All rows share one file, so a single check after the loop covers them all: a misfit is told
    // by the return value and the rewritten text, and nothing is recorded.
    EXPECT_TRUE(file.errors.empty());
    EXPECT_TRUE(file.expressionErrors.empty());
}

// Literal and operator trees: no name to resolve, so the result is the checks' own.
TEST(TypeCompatibilityTest, ExpressionTypesOfOperatorsAndLiterals) {
    const auto lit = [](int type, const char* value) { return node(type, value); };
    const struct {
        // Only a label for failure messages. The tree decides the result: the row "i + 2.5" holds
        // the literal 1 where the label says i, and the instanceof row has no operands at all.
        const char* name;
        NodeRef expression;
        const char* expected;
        // An empty type here means empty and not null, since text() would turn a null into
        // "(null)". The rows for this and null rely on that.
        const char* type;
    } cases[] = {
        {"i + 2.5", node(tt::PLUS, "+", {lit(tt::NUM_INT, "1"), lit(tt::NUM_DOUBLE, "2.5")}), "", "double"},
        {"2L + 1", node(tt::PLUS, "+", {lit(tt::NUM_LONG, "2L"), lit(tt::NUM_INT, "1")}), "", "long"},
        {"\"s\" + 1", node(tt::PLUS, "+", {lit(tt::STRING_LITERAL, "\"s\""), lit(tt::NUM_INT, "1")}), "",
         "String"},
        {"1 < 2", node(tt::LT_, "<", {lit(tt::NUM_INT, "1"), lit(tt::NUM_INT, "2")}), "", "boolean"},
        {"a == b", node(tt::EQUAL, "==", {lit(tt::CHAR_LITERAL, "'a'"), lit(tt::NUM_INT, "2")}), "",
         "boolean"},
        {"true ? 1 : 2",
         node(tt::QUESTION, "?",
              {lit(tt::LITERAL_true, "true"), lit(tt::NUM_INT, "1"), lit(tt::NUM_INT, "2")}),
         "", "int"},
        {"x instanceof T", node(tt::LITERAL_instanceof, "instanceof"), "", "boolean"},
        {"this", node(tt::LITERAL_this, "this"), "", ""},
        {"null", lit(tt::LITERAL_null, "null"), "", ""},
        {"(long) 1",
         node(tt::TYPECAST, "(",
              {node(tt::TYPE, "TYPE", {node(tt::LITERAL_long, "long")}), lit(tt::NUM_INT, "1")}),
         "", "long"},
        {"(String[]) o",
         node(tt::TYPECAST, "(",
              {node(tt::TYPE, "TYPE", {node(tt::ARRAY_DECLARATOR, "[", {node(tt::IDENT, "String")})}),
               lit(tt::LITERAL_null, "null")}),
         "", "String[]"},
        {"new int[3]",
         node(tt::LITERAL_new, "new",
              {node(tt::LITERAL_int, "int"), node(tt::ARRAY_DECLARATOR, "[", {lit(tt::NUM_INT, "3")})}),
         "", "int[]"},
        {"-1 (one operand)", node(tt::PLUS, "+", {lit(tt::NUM_INT, "1")}), "", "int"},
    };
    for (const auto& c : cases) {
        // File and result are new for each row, so neither a finding nor a type left by one tree
        // can affect the next.
        SourceFileInfo file;
        String result;
        const String type =
            checkExpressionTypes(file, result, NodeRef(), NodeRef(), c.expression, String(c.expected));
        EXPECT_EQ(text(type), c.type) << c.name;
        EXPECT_EQ(text(result), c.type) << c.name;
        EXPECT_TRUE(file.errors.empty()) << c.name;
        EXPECT_TRUE(file.expressionErrors.empty()) << c.name;
    }
}

TEST(TypeCompatibilityTest, FindingsGoToTheirListsAtTheirNodes) {
    // File and result are shared by all four steps below, so the list sizes add up and the steps
    // depend on their order.
    SourceFileInfo file;
    String result;

    // Operands that do not fit: the operator node, the type-check list.
    const NodeRef both = node(tt::LAND, "&&", {node(tt::LITERAL_true, "true"), node(tt::NUM_INT, "1")});
    symboltest::testNode(both)->setLine(4);
    symboltest::testNode(both)->setColumn(9);
    EXPECT_EQ(text(checkExpressionTypes(file, result, NodeRef(), NodeRef(), both, String(""))), "");
    // Stops the test when the list has another size, because back() on an empty list would be
    // undefined.
    ASSERT_EQ(file.expressionErrors.size(), 1u);
    // The message joins the left type, the operator's own text and the right type.
    EXPECT_EQ(file.expressionErrors.back().message, "incompatible types:\nboolean&&int");
    EXPECT_EQ(file.expressionErrors.back().getLine(), 4);
    EXPECT_EQ(file.expressionErrors.back().getColumn(), 9);

    // A condition that is no boolean: at the parent node when there is one.
    const NodeRef parent = node(tt::ASSIGN, "=");
    // Only the parent gets a line, so finding 7 below proves that the position came from it and
    // not from the conditional.
    symboltest::testNode(parent)->setLine(7);
    const NodeRef conditional =
        node(tt::QUESTION, "?", {node(tt::NUM_INT, "1"), node(tt::NUM_INT, "2"), node(tt::NUM_INT, "3")});
    EXPECT_EQ(text(checkExpressionTypes(file, result, parent, NodeRef(), conditional, String(""))), "");
    ASSERT_EQ(file.expressionErrors.size(), 2u);
    EXPECT_EQ(file.expressionErrors.back().message, "invalid condition");
    EXPECT_EQ(file.expressionErrors.back().getLine(), 7);

    // An array creation of another type than expected.
    const NodeRef creation = node(
        tt::LITERAL_new, "new",
        {node(tt::LITERAL_int, "int"), node(tt::ARRAY_DECLARATOR, "[", {node(tt::ARRAY_DECLARATOR, "[")})});
    // The nested declarators count as two dimensions, giving int[][]. The misfit is reported here
    // although no target is passed.
    EXPECT_EQ(text(checkExpressionTypes(file, result, NodeRef(), NodeRef(), creation, String("String"))), "");
    ASSERT_EQ(file.expressionErrors.size(), 3u);
    EXPECT_EQ(file.expressionErrors.back().message, "incompatible types:\nString<--int[][]");

    // A branch that does not fit what is expected: the branch node, the error list.
    const NodeRef target = node(tt::IDENT, "x");
    // Built apart from the tree so that its line can be set and recognised in the finding.
    const NodeRef branch = node(tt::STRING_LITERAL, "\"s\"");
    symboltest::testNode(branch)->setLine(12);
    const NodeRef choice =
        node(tt::QUESTION, "?", {node(tt::LITERAL_false, "false"), node(tt::NUM_INT, "1"), branch});
    // The first branch, 1, fits int and adds nothing; only the String branch is reported. The
    // message puts the expected type on the left.
    EXPECT_EQ(text(checkExpressionTypes(file, result, NodeRef(), target, choice, String("int"))), "");
    ASSERT_EQ(file.errors.size(), 1u);
    EXPECT_EQ(file.errors.back().message, "incompatible types:\nint<--String");
    EXPECT_EQ(file.errors.back().getLine(), 12);
    // Still three: this finding went to the error list only.
    EXPECT_EQ(file.expressionErrors.size(), 3u);
}

} // namespace

} // namespace talvor
