/*
 * Checks how Java types are read from descriptors, single source words and syntax trees, and how
 * they print back as source text. A TypeSpec carries a kind, a QualifiedName, a count of array
 * dimensions and up to two TypeArguments, each of which can hold a further TypeSpec, so printing a
 * type recurses through its arguments. Most tests walk a table of inputs and stream the row's text
 * into the failure message. Parsers that take a position or result by reference are checked for
 * what they leave there as well as for what they return. Small helpers build the token trees that
 * the tree tests feed in.
 */
#include "symbols/TypeSpec.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/QualifiedName.h"
#include "symbols/TypeArgument.h"

#include "SymbolTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {

namespace {

namespace tt = ModelTokenTypes;
using symboltest::node;

std::string utf8(const String& text) {
    return text.toStdString();
}

// Copies each UTF-16 part into a string of its own, so the answer outlives the name it was read
// from; callers pass temporaries.
std::vector<std::string> partsOf(const QualifiedName& name) {
    std::vector<std::string> parts;
    for (std::u16string_view part : name.parts())
        parts.push_back(String(part).toStdString());
    return parts;
}

// With the flag false only dots separate and a dollar is an ordinary character. With it true
// slashes separate, and dollars split only the piece after the last slash: "a$b/C" gives "a$b" and
// "C", while "java/util/Map$Entry" gives four parts. Dots do not count then, so "java.util" stays
// whole. Empty pieces are kept, and an empty text is one empty part, not zero parts.
TEST(QualifiedNameTest, SplitsAtDotsOrAtSlashesThenDollars) {
    struct Case {
        const char* text;
        bool internal;
        std::vector<std::string> parts;
    } cases[] = {
        {"java.lang.String", false, {"java", "lang", "String"}},
        {"a..b", false, {"a", "", "b"}},
        {"", false, {""}},
        {"Map$Entry", false, {"Map$Entry"}},
        {"java/util/Map$Entry", true, {"java", "util", "Map", "Entry"}},
        {"a$b/C", true, {"a$b", "C"}},
        {"com/x/Outer$Inner$Deep", true, {"com", "x", "Outer", "Inner", "Deep"}},
        {"java.util", true, {"java.util"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(partsOf(QualifiedName(String(c.text), c.internal)), c.parts) << c.text;
}

TEST(QualifiedNameTest, JoinsAndComparesAndMeasures) {
    const QualifiedName name(String("java.util.List"), false);
    EXPECT_EQ(utf8(name.toString(true)), "java/util/List");
    EXPECT_EQ(utf8(name.toString(false)), "java.util.List");
    // A name without parts joins to an empty string that is still not null, so callers can tell it
    // from an absent text.
    const String none = QualifiedName().join(u'.');
    EXPECT_FALSE(none.isNull());
    EXPECT_EQ(none.length(), 0);
    // Equality goes by the parts and not by the spelling they were read from; a name that is only
    // a prefix of the other differs.
    EXPECT_TRUE(name == QualifiedName(String("java/util/List"), true));
    EXPECT_FALSE(name == QualifiedName(String("java.util"), false));

    // Takes whole parts while they fit, counting the separator between them: "java" is 4, the dot
    // 1 and "util" 4, which uses up all 9. The cursor then stands at part 2, "List", for which
    // nothing remains.
    std::size_t cursor = 0;
    int remaining = 9;
    EXPECT_EQ(name.partsWithinLength(cursor, remaining), 2);
    EXPECT_EQ(cursor, 2u);
    EXPECT_EQ(remaining, 0);

    // A null text is refused by throwing a string literal, unlike the empty text above, which is a
    // valid name.
    EXPECT_THROW(QualifiedName(String(), false), const char*);
}

// Reading starts at 1, past the 'L', and stops on the semicolon at index 17 without stepping over
// it. The caller has to skip it, which is why the whole descriptor counts as 18 characters in the
// field descriptor test.
TEST(QualifiedNameTest, ReadsInternalNameUpToSemicolon) {
    const String descriptor("Ljava/lang/String;I");
    int position = 1;
    const QualifiedName name = QualifiedName::readInternalName(descriptor, position, descriptor.length());
    EXPECT_EQ(partsOf(name), (std::vector<std::string>{"java", "lang", "String"}));
    EXPECT_EQ(position, 17);
}

TEST(TypeSpecTest, ReadsFieldDescriptors) {
    struct Case {
        const char* descriptor;
        bool ok;
        int kind;
        int dimensions;
        const char* source;
        // Characters read from position 0, including the brackets, the 'L' and the closing
        // semicolon: "[[J" is 3 and "La$b/C;" is 7. Compared only for rows that parse.
        int consumed;
    } cases[] = {
        {"I", true, TypeSpec::Int, 0, "int", 1},
        {"[[J", true, TypeSpec::Long, 2, "long[][]", 3},
        {"[[I", true, TypeSpec::Int, 2, "int[][]", 3},
        {"V", true, TypeSpec::Void, 0, "void", 1},
        {"Z", true, TypeSpec::Boolean, 0, "boolean", 1},
        {"Ljava/lang/String;", true, TypeSpec::Reference, 0, "java.lang.String", 18},
        {"[Ljava/util/Map$Entry;", true, TypeSpec::Reference, 1, "java.util.Map.Entry[]", 22},
        {"La$b/C;", true, TypeSpec::Reference, 0, "a$b.C", 7},
        {"Ljava/lang/String", false, 0, 0, "", 0},
        {"[", false, 0, 0, "", 0},
        {"L", false, 0, 0, "", 0},
        {"TT;", false, 0, 0, "", 0},
        {"", false, 0, 0, "", 0},
    };
    for (const Case& c : cases) {
        const String descriptor(c.descriptor);
        int position = 0;
        // Starts as Char, a kind that no row yields, so a result written by a failed parse would
        // show up below.
        TypeSpec type(TypeSpec::Char);
        const bool ok = TypeSpec::parseDescriptor(position, descriptor.length(), descriptor, type);
        // Stops the test on a mismatch, because the checks that follow depend on which outcome the
        // row had.
        ASSERT_EQ(ok, c.ok) << c.descriptor;
        if (!ok) {
            EXPECT_EQ(type.kind(), TypeSpec::Char) << "result written on failure: " << c.descriptor;
            // The convenience form has no success flag, so it reports the same malformed texts,
            // the empty one included, with kind None. Only a null text throws.
            EXPECT_EQ(TypeSpec::fromFieldDescriptor(descriptor).kind(), TypeSpec::None);
            continue;
        }
        EXPECT_EQ(type.kind(), c.kind) << c.descriptor;
        EXPECT_EQ(type.dimensions(), c.dimensions) << c.descriptor;
        EXPECT_EQ(utf8(type.toSourceString()), c.source) << c.descriptor;
        EXPECT_EQ(position, c.consumed) << c.descriptor;
    }
    EXPECT_EQ(partsOf(TypeSpec::fromFieldDescriptor(String("Lcom/x/Outer$Inner$Deep;")).name()),
              (std::vector<std::string>{"com", "x", "Outer", "Inner", "Deep"}));
    EXPECT_THROW(TypeSpec::fromFieldDescriptor(String()), const char*);
}

// The outputs are filled as reading goes and are not rolled back on failure: "(I)VX" answers false
// for its trailing X, yet leaves int, void and the parenthesis flag behind. Without an opening
// parenthesis the text is read as a bare result type, so "I" succeeds, while "I)V" stores int and
// then fails on what follows.
TEST(TypeSpecTest, ReadsMethodDescriptors) {
    struct Case {
        const char* descriptor;
        bool ok;
        std::vector<std::string> parameters;
        const char* result; // nullptr: no return type stored
        bool parenthesis;
    } cases[] = {
        {"(I[Ljava/lang/String;)V", true, {"int", "java.lang.String[]"}, "void", true},
        {"()Ljava/util/List;", true, {}, "java.util.List", true},
        {"(I)VX", false, {"int"}, "void", true},
        {")V", false, {}, nullptr, false},
        {"I)V", false, {}, "int", false},
        {"(II", false, {"int", "int"}, nullptr, true},
        {"I", true, {}, "int", false},
        {"(Q)V", false, {}, nullptr, true},
    };
    for (const Case& c : cases) {
        std::vector<TypeSpec> parameters;
        // Begins as None, so the rows without a result can check that no return type was put here.
        TypeSpec result(TypeSpec::None);
        bool parenthesis = false;
        EXPECT_EQ(TypeSpec::parseMethodDescriptor(String(c.descriptor), parameters, result, parenthesis),
                  c.ok)
            << c.descriptor;
        std::vector<std::string> texts;
        for (const TypeSpec& parameter : parameters)
            texts.push_back(utf8(parameter.toSourceString()));
        EXPECT_EQ(texts, c.parameters) << c.descriptor;
        if (c.result != nullptr)
            EXPECT_EQ(utf8(result.toSourceString()), c.result) << c.descriptor;
        else
            EXPECT_EQ(result.kind(), TypeSpec::None) << c.descriptor;
        EXPECT_EQ(parenthesis, c.parenthesis) << c.descriptor;
    }
}

// A leading space is tolerated, but a trailing or inner one gives None. Keywords match by exact
// case, so "Int" is a reference. Brackets and angle brackets are not interpreted: "int[]" becomes
// a reference whose single part is the text itself, with dimensions 0.
TEST(TypeSpecTest, ReadsOneSourceWord) {
    struct Case {
        const char* text;
        int kind;
        std::vector<std::string> parts;
    } cases[] = {
        {"int", TypeSpec::Int, {}},
        {" int", TypeSpec::Int, {}},
        {"int ", TypeSpec::None, {}},
        {"double", TypeSpec::Double, {}},
        {"Int", TypeSpec::Reference, {"Int"}},
        {"a.b.C", TypeSpec::Reference, {"a", "b", "C"}},
        {"int[]", TypeSpec::Reference, {"int[]"}},
        {"List<String>", TypeSpec::Reference, {"List<String>"}},
        {"a b", TypeSpec::None, {}},
        {"", TypeSpec::Reference, {""}},
    };
    for (const Case& c : cases) {
        const TypeSpec type = TypeSpec::fromString(String(c.text));
        EXPECT_EQ(type.kind(), c.kind) << "'" << c.text << "'";
        EXPECT_EQ(type.dimensions(), 0);
        EXPECT_EQ(partsOf(type.name()), c.parts) << "'" << c.text << "'";
    }
}

TEST(TypeSpecTest, PrintsSourceTextsAndDefaults) {
    TypeSpec list = TypeSpec::fromNameParts(QualifiedName(String("java.util.List"), false));
    TypeSpec::ArgumentRef argument(new TypeArgument());
    argument->type = TypeSpec::fromNameParts(QualifiedName(String("String"), false));
    list.setFirstArgument(argument);
    // The dimensions apply to the whole parameterized type, so their brackets print after the
    // argument list and not after the bare name.
    list.setDimensions(2);
    EXPECT_EQ(utf8(list.toSourceString()), "java.util.List<String>[][]");

    TypeSpec chars(TypeSpec::Char);
    chars.setDimensions(10);
    EXPECT_EQ(utf8(chars.toSourceString()), "char[][][][][][][][][][]");
    EXPECT_EQ(utf8(TypeSpec(TypeSpec::None).toSourceString()), "");

    // Copies share the argument objects.
    const TypeSpec copy = list;
    EXPECT_EQ(copy.firstArgument().get(), argument.get());

    // Looks the texts up by raw kind number. Numbers without a default value, such as 9, 12 and
    // -1, answer an empty text instead of failing.
    struct Default {
        int kind;
        const char* text;
    } defaults[] = {{0, ""}, {1, "false"}, {3, "(char)0"}, {6, "(float)0.0"}, {8, "0.0"},
                    {9, ""}, {10, "null"}, {12, ""},       {-1, ""}};
    for (const Default& d : defaults)
        EXPECT_EQ(utf8(TypeSpec::defaultValueText(d.kind)), d.text) << d.kind;

    EXPECT_EQ(utf8(arraySuffix(0)), "");
    EXPECT_EQ(utf8(arraySuffix(3)), "[][][]");
    EXPECT_EQ(utf8(arraySuffix(9)), "[][][][][][][][][]");
}

TEST(TypeSpecTest, ArgumentTexts) {
    TypeArgument wildcard;
    wildcard.wildcard = String("?");
    EXPECT_EQ(utf8(wildcard.sourceText()), "?");
    wildcard.boundKind = String("extends");
    wildcard.boundType = TypeSpec::fromNameParts(QualifiedName(String("Number"), false));
    EXPECT_EQ(utf8(wildcard.sourceText()), "? extends Number");
    wildcard.boundKind = String("super");
    // The bound type is still Number from the step before, yet the text becomes "? super ?": a
    // bound wildcard takes precedence over a bound type.
    wildcard.boundWildcard = String("?");
    EXPECT_EQ(utf8(wildcard.sourceText()), "? super ?");

    TypeArgument fresh;
    // An unused argument has a null wildcard, not an empty one.
    EXPECT_TRUE(fresh.wildcard.isNull());
    EXPECT_EQ(fresh.type.kind(), TypeSpec::None);
}

// TYPE(child) as the tree parser hands declarations' types over.
NodeRef typeNode(const NodeRef& child) {
    return node(tt::TYPE, "TYPE", {child});
}

NodeRef ident(const char* text) {
    return node(tt::IDENT, text);
}

// Wraps each argument in a TYPE_ARGUMENT node of its own and appends them in order, so the order
// given is the order printed.
NodeRef arguments(std::initializer_list<NodeRef> args) {
    NodeRef made = node(tt::TYPE_ARGUMENTS, "<");
    for (const NodeRef& arg : args)
        made->addChild(node(tt::TYPE_ARGUMENT, "TYPE_ARGUMENT", {arg}));
    return made;
}

TEST(TypeSpecTest, BuildsTypesFromSyntaxTrees) {
    struct Case {
        const char* label;
        // Null in the rows whose tree takes several steps to build; the loop below makes those.
        NodeRef tree;
        // False expects a TYPE node with the type as its child; true takes the given node as the
        // type. The same IDENT "Foo" therefore gives None with false and a reference with true.
        bool nodeIsType;
        int kind;
        int dimensions;
        const char* source;
    };
    const Case cases[] = {
        {"int", typeNode(node(tt::LITERAL_int, "int")), false, TypeSpec::Int, 0, "int"},
        {"int[][]",
         typeNode(node(tt::ARRAY_DECLARATOR, "[",
                       {node(tt::ARRAY_DECLARATOR, "[", {node(tt::LITERAL_int, "int")})})),
         false, TypeSpec::Int, 2, "int[][]"},
        {"java.util.Map",
         typeNode(node(tt::DOT, ".", {node(tt::DOT, ".", {ident("java"), ident("util")}), ident("Map")})),
         false, TypeSpec::Reference, 0, "java.util.Map"},
        {"List<String>", typeNode(ident("List")), false, TypeSpec::Reference, 0, "List<String>"},
        {"Map.Entry<K, V>", nullptr, false, TypeSpec::Reference, 0, "Map.Entry<K, V>"},
        {"java.util.List<String>", nullptr, false, TypeSpec::Reference, 0, "java.util.List<String>"},
        {"List<? extends Number>", nullptr, false, TypeSpec::Reference, 0, "List<? extends Number>"},
        {"Class<? super T>[]", nullptr, false, TypeSpec::Reference, 1, "Class<? super T>[]"},
        {"List<?>", nullptr, false, TypeSpec::Reference, 0, "List<?>"},
        {"not a TYPE node", ident("Foo"), false, TypeSpec::None, 0, ""},
        {"type node itself", ident("Foo"), true, TypeSpec::Reference, 0, "Foo"},
        {"empty array declarator", typeNode(node(tt::ARRAY_DECLARATOR, "[")), false, TypeSpec::None, 0, ""},
    };
    for (const Case& c : cases) {
        NodeRef tree = c.tree;
        const std::string label = c.label;
        // The label selects the tree, so a label changed in the table must change here too.
        // Otherwise a null row keeps its null tree, reads as None and fails its expected kind.
        if (label == "List<String>") {
            // For a simple name the arguments are the next sibling of the IDENT, under the same
            // parent.
            tree->getFirstChild()->setNextSibling(arguments({typeNode(ident("String"))}));
        } else if (label == "Map.Entry<K, V>") {
            // For a qualified name the arguments are the last child of the DOT, after its two name
            // operands.
            tree = typeNode(node(
                tt::DOT, ".",
                {ident("Map"), ident("Entry"), arguments({typeNode(ident("K")), typeNode(ident("V"))})}));
        } else if (label == "java.util.List<String>") {
            tree = typeNode(node(tt::DOT, ".",
                                 {node(tt::DOT, ".", {ident("java"), ident("util")}), ident("List"),
                                  arguments({typeNode(ident("String"))})}));
        } else if (label == "List<? extends Number>") {
            NodeRef list = ident("List");
            list->setNextSibling(arguments(
                {node(tt::WILDCARD_TYPE, "?", {node(tt::TYPE_UPPER_BOUNDS, "extends", {ident("Number")})})}));
            tree = typeNode(list);
        } else if (label == "Class<? super T>[]") {
            NodeRef cls = ident("Class");
            cls->setNextSibling(arguments(
                {node(tt::WILDCARD_TYPE, "?", {node(tt::TYPE_LOWER_BOUNDS, "super", {ident("T")})})}));
            // Name and arguments both lie inside the declarator, so its one array level covers all
            // of Class<? super T> and gives dimensions 1.
            NodeRef array = node(tt::ARRAY_DECLARATOR, "[");
            array->setFirstChild(cls);
            tree = typeNode(array);
        } else if (label == "List<?>") {
            NodeRef list = ident("List");
            list->setNextSibling(arguments({node(tt::WILDCARD_TYPE, "?")}));
            tree = typeNode(list);
        }
        const TypeSpec type = TypeSpec::fromTypeNode(tree, c.nodeIsType);
        EXPECT_EQ(type.kind(), c.kind) << c.label;
        EXPECT_EQ(type.dimensions(), c.dimensions) << c.label;
        EXPECT_EQ(utf8(type.toSourceString()), c.source) << c.label;
    }
    // A null node answers None and does not throw, unlike a null descriptor or name text.
    EXPECT_EQ(TypeSpec::fromTypeNode(NodeRef(), false).kind(), TypeSpec::None);
}

// Types read from source share the parts of equal names; a name changed later copies them first,
// and parts that join to the same text stay apart.
TEST(TypeSpecTest, SourceTypeNamesShareTheirPartsUntilOneChanges) {
    // Builds a fresh tree on each call, so parts found shared cannot come from the two types
    // having been read from the same nodes.
    const auto mapType = [] {
        return TypeSpec::fromTypeNode(
            typeNode(node(tt::DOT, ".", {node(tt::DOT, ".", {ident("java"), ident("util")}), ident("Map")})),
            false);
    };
    const TypeSpec first = mapType();
    const TypeSpec second = mapType();
    EXPECT_TRUE(first.name().sharesPartsWith(second.name()));

    // Appending to this copy must reach neither the type already read nor one read afterwards,
    // hence the third call of mapType below.
    QualifiedName changed = second.name();
    changed.append(u"Entry");
    EXPECT_EQ(partsOf(changed), (std::vector<std::string>{"java", "util", "Map", "Entry"}));
    EXPECT_EQ(partsOf(first.name()), (std::vector<std::string>{"java", "util", "Map"}));
    EXPECT_EQ(partsOf(mapType().name()), (std::vector<std::string>{"java", "util", "Map"}));

    // Both names run together as "abc" once the separators are left out, so sharing decided by
    // that text alone would give one of them the other's parts.
    const TypeSpec ab =
        TypeSpec::fromTypeNode(typeNode(node(tt::DOT, ".", {ident("a"), ident("bc")})), false);
    const TypeSpec abc =
        TypeSpec::fromTypeNode(typeNode(node(tt::DOT, ".", {ident("ab"), ident("c")})), false);
    EXPECT_EQ(partsOf(ab.name()), (std::vector<std::string>{"a", "bc"}));
    EXPECT_EQ(partsOf(abc.name()), (std::vector<std::string>{"ab", "c"}));
}

// A third argument is dropped without an error: Triple<A, B, C> prints as Triple<A, B>.
TEST(TypeSpecTest, KeepsAtMostTwoArgumentsAndStopsAtAnEmptyBound) {
    NodeRef name = ident("Triple");
    name->setNextSibling(arguments({typeNode(ident("A")), typeNode(ident("B")), typeNode(ident("C"))}));
    EXPECT_EQ(utf8(TypeSpec::fromTypeNode(typeNode(name), false).toSourceString()), "Triple<A, B>");

    // A bound without its type ends the reading: the second argument is not read.
    NodeRef pair = ident("Pair");
    pair->setNextSibling(arguments(
        {node(tt::WILDCARD_TYPE, "?", {node(tt::TYPE_UPPER_BOUNDS, "extends")}), typeNode(ident("B"))}));
    const TypeSpec type = TypeSpec::fromTypeNode(typeNode(pair), false);
    // The argument cut short is still kept, with its bound kind set. This must hold before it is
    // dereferenced below.
    ASSERT_TRUE(type.firstArgument());
    EXPECT_FALSE(type.secondArgument());
    EXPECT_EQ(utf8(type.firstArgument()->boundKind), "extends");
}

// None is also the answer for 'L', although it begins a valid reference descriptor: the letter
// lookup covers primitives, so None here does not by itself mean a malformed descriptor.
TEST(TypeSpecTest, MapsKeywordTokensAndDescriptorLetters) {
    EXPECT_EQ(TypeSpec::primitiveKindOfToken(tt::LITERAL_void), TypeSpec::Void);
    EXPECT_EQ(TypeSpec::primitiveKindOfToken(tt::LITERAL_double), TypeSpec::Double);
    EXPECT_EQ(TypeSpec::primitiveKindOfToken(tt::IDENT), TypeSpec::None);
    EXPECT_EQ(TypeSpec::descriptorKind(u'J'), TypeSpec::Long);
    EXPECT_EQ(TypeSpec::descriptorKind(u'L'), TypeSpec::None);
}

} // namespace

} // namespace talvor
