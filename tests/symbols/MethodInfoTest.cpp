/*
 * Checks how MethodInfo renders itself as text, reads class-file descriptors, compares itself with
 * other methods and takes over another declaration. Most tests build their methods from C strings
 * through method(), which relies on typeOf() for the types, and compare the resulting text
 * exactly, spaces and line ends included. The descriptor tests start from a bare MethodInfo and
 * fill it with setFromDescriptor() instead. Owners are raw links, so an owning class or method has
 * to outlive the symbols that point to it. One test puts an entry in the global symbols table and
 * takes it out again at its end.
 */
#include "symbols/MethodInfo.h"
#include "core/Throwable.h"
#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/SymbolsTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {

namespace {

using MethodRef = antlr_improved::RefCount<MethodInfo>;

// An int list is taken so that a call can name the modifier bits in braces; an empty list gives a
// set with no bits.
JavaModifiers mods(std::initializer_list<int> bits) {
    JavaModifiers set;
    for (int bit : bits)
        set.set(bit);
    return set;
}

// One source word with optional "[]" pairs.
TypeSpec typeOf(const char* text) {
    // Each trailing "[]" is cut off and counted: "String[][]" passes through the loop twice and
    // leaves "String" with 2 dimensions. The size test keeps at least one character of the word,
    // so a lone "[]" is left alone.
    std::string word = text;
    int dimensions = 0;
    while (word.size() > 2 && word.compare(word.size() - 2, 2, "[]") == 0) {
        word.resize(word.size() - 2);
        ++dimensions;
    }
    // The element type is read from the bare word and the array depth is set afterwards, so a word
    // without brackets ends with 0 dimensions.
    TypeSpec type = TypeSpec::fromString(String(word));
    type.setDimensions(dimensions);
    return type;
}

// name(type1 name1, type2 name2, ...) returning `result`; a null parameter name when nameN is "".
MethodRef method(const char* name, const char* result,
                 std::vector<std::pair<const char*, const char*>> parameters, JavaModifiers modifiers = {}) {
    MethodRef made(new MethodInfo(String(name), modifiers));
    // An empty result stands for a constructor, which has no result type at all; "void" is a type
    // of its own and goes through typeOf().
    made->returnType = std::string(result).empty() ? TypeSpec(TypeSpec::None) : typeOf(result);
    for (const auto& [type, parameterName] : parameters)
        made->addNewParameter(JavaModifiers(),
                              std::string(parameterName).empty() ? NullString : String(parameterName),
                              typeOf(type));
    return made;
}

std::string text(const String& value) {
    return value.toStdString();
}

TEST(MethodInfoTest, TextsOfMethodsAndConstructors) {
    const MethodRef max = method("max", "int", {{"int", "a"}, {"int", "b"}},
                                 mods({JavaModifiers::Public, JavaModifiers::Static}));
    EXPECT_EQ(text(max->getDisplayName()), "max(int a, int b)");
    EXPECT_EQ(text(max->getSignatureText()), "max(int, int)");
    EXPECT_EQ(text(max->getParametersText()), "(int, int)");
    EXPECT_EQ(text(max->getDeclarationText(LSymbol::kWithoutSemicolon)),
              "public static int max(int a, int b)");
    EXPECT_EQ(text(max->toString()), "public static int max(int a, int b)");

    // Declared before both constructors, so it is destroyed after them and their owner link stays
    // valid to the end of the test.
    ClassInfo point;
    point.setQualifiedName(QualifiedName(String("geo.Point"), false));
    const MethodRef constructor =
        method("<init>", "", {{"int", "x"}, {"int", "y"}}, mods({JavaModifiers::Public}));
    constructor->owner = &point;
    // The display name swaps "<init>" for the last part of the owner's qualified name, geo.Point
    // giving "Point", whereas the signature text keeps "<init>" whatever the owner is.
    EXPECT_EQ(text(constructor->getDisplayName()), "Point(int x, int y)");
    EXPECT_EQ(text(constructor->getSignatureText()), "<init>(int, int)");
    const MethodRef single = method("<init>", "", {{"int", "x"}}, mods({JavaModifiers::Public}));
    single->owner = &point;
    // With no result type the two texts differ: toString() has two spaces between the modifier and
    // the name, the declaration text has one.
    EXPECT_EQ(text(single->toString()), "public  Point(int x)");
    EXPECT_EQ(text(single->getDeclarationText(0)), "public Point(int x)\r\n{\r\nreturn ;\r\n}");
}

TEST(MethodInfoTest, StubBodiesFollowTheResultKind) {
    struct Case {
        const char* name;
        const char* result;
        const char* declaration;
    };
    // With flags 0 the declaration text carries a body whose return line follows the result type:
    // 0 for int, false for boolean, null for a class type, and no return line at all for void.
    // Lines are joined with "\r\n" and the last one has no line end.
    const Case cases[] = {
        {"size", "int", "int size()\r\n{\r\nreturn 0;\r\n}"},
        {"buf", "char[]", "char[] buf()\r\n{\r\nreturn (char)0;\r\n}"},
        {"run", "void", "void run()\r\n{\r\n}"},
        {"ok", "boolean", "boolean ok()\r\n{\r\nreturn false;\r\n}"},
        {"name", "String", "String name()\r\n{\r\nreturn null;\r\n}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(method(c.name, c.result, {})->getDeclarationText(0)), c.declaration) << c.name;
}

TEST(MethodInfoTest, DescriptorsGiveUnnamedParametersAndUnreadableOnesThrow) {
    MethodRef m(new MethodInfo(String("m"), JavaModifiers()));
    // The list splits into I, Ljava/lang/String; and [[J, so it gives int, java.lang.String and
    // long[][]; each "[" adds one dimension to the type after it.
    m->setFromDescriptor(String("(ILjava/lang/String;[[J)V"));
    ASSERT_EQ(m->getParameterCount(), 3);
    EXPECT_EQ(text(m->getDisplayName()), "m(int, java.lang.String, long[][])");
    // Descriptors carry no parameter names. The display name then shows bare types, while the
    // declaration text makes up a1, a2 and a3, counted from 1, because a declaration needs names.
    EXPECT_EQ(text(m->getDeclarationText(LSymbol::kWithoutSemicolon)),
              "void m(int a1, java.lang.String a2, long[][] a3)");

    // The last ones have the parameters read above, so only their result types are read again.
    for (const char* bad : {"V", "(I", "(Q)V", "(I)", "(ILjava/lang/String;[[J)", "(ILjava/lang/String;[[J)Q",
                            "(ILjava/lang/String;[[J)VV", "(ILjava/lang/String;[[J)V)"}) {
        // A new method for each string, so the count below shows what this one failed read left
        // behind.
        MethodRef unreadable(new MethodInfo(String("u"), JavaModifiers()));
        try {
            unreadable->setFromDescriptor(String(bad));
            ADD_FAILURE() << bad << " was read";
        } catch (ClassFileParseException* failure) {
            // The exception is thrown as a pointer, so whoever catches it has to free it.
            delete failure;
        }
        // Holds even where the parameter list itself was readable and the result type was not, as
        // in "(I)": a failed read leaves no parameters on the method.
        EXPECT_EQ(unreadable->getParameterCount(), 0) << bad;
    }
}

TEST(MethodInfoTest, MethodsWithTheSameParameterListShareItsTypes) {
    struct Case {
        const char* descriptor;
        const char* display;
        const char* result;
    };
    const std::vector<Case> cases{
        {"(Ljava/util/Map$Entry;I)V", "m(java.util.Map.Entry, int)", "void"},
        {"(Ljava/util/Map$Entry;I)[Ljava/lang/Object;", "m(java.util.Map.Entry, int)", "java.lang.Object[]"},
        {"(Ljava/util/Map$Entry;J)Z", "m(java.util.Map.Entry, long)", "boolean"},
        {"()J", "m()", "long"},
    };
    // The methods are kept until the end because the checks after the loop compare addresses
    // inside them.
    std::vector<MethodRef> read;
    for (const Case& c : cases) {
        read.emplace_back(new MethodInfo(String("m"), JavaModifiers()));
        read.back()->setFromDescriptor(String(c.descriptor));
        EXPECT_EQ(text(read.back()->getDisplayName()), c.display) << c.descriptor;
        EXPECT_EQ(text(read.back()->returnType.toSourceString()), c.result) << c.descriptor;
    }
    // getParameterType() returns a pointer, so this compares storage, not type names. Methods 0
    // and 1 differ in their result alone and share one list; method 2 has another second
    // parameter, so its equal first type, Map.Entry, lives in a different list.
    EXPECT_EQ(read[0]->getParameterType(0), read[1]->getParameterType(0)) << "one list, read once";
    EXPECT_NE(read[0]->getParameterType(0), read[2]->getParameterType(0));
    EXPECT_EQ(read[3]->getParameterCount(), 0);
}

// Class-file methods keep their parameters as bare types until a symbol is asked for.
TEST(MethodInfoTest, DescriptorParametersBecomeSymbolsWhenAskedAndGoWithAReRead) {
    // Letting go of parameters walks them only while the global table holds something.
    const antlr_improved::RefCount<FieldInfo> marker(
        new FieldInfo(String("marker"), JavaModifiers(), TypeSpec(TypeSpec::Int)));
    SymbolsTable::global().add(SymbolsTable::SymbolRef(marker));
    const MethodRef read(new MethodInfo(String("m"), JavaModifiers()));
    read->setFromDescriptor(String("(ILjava/lang/String;)V"));
    const MethodRef reread(new MethodInfo(String("m"), JavaModifiers()));
    reread->setFromDescriptor(String("(ILjava/lang/String;)V"));
    EXPECT_TRUE(read->equalsDeclaration(*reread));

    // The target is filled twice before any symbol is asked for, and the count of 2 afterwards
    // shows that the second copy replaces the bare types instead of adding to them.
    const MethodRef target = method("m", "void", {});
    target->copyFrom(*read);
    target->copyFrom(*reread);
    ASSERT_EQ(target->getParameterCount(), 2);
    EXPECT_EQ(text(target->getParameterType(1)->toSourceString()), "java.lang.String");
    EXPECT_EQ(text(target->getDisplayName()), "m(int, java.lang.String)");
    // Asking for a parameter yields a symbol that belongs to the method asked, not to the one the
    // types were copied from. Its name is null, as the descriptor had none.
    EXPECT_EQ(target->getParameter(1)->owner, target.get());
    EXPECT_TRUE(target->getParameter(0)->name.isNull());
    EXPECT_EQ(target->getParameterCount(), 2);
    EXPECT_TRUE(target->equalsDeclaration(*read));
    // The same copy again, now over parameters that have been handed out as symbols; they are
    // replaced too, so the count is still 2 and not 4.
    target->copyFrom(*reread);
    EXPECT_EQ(target->getParameterCount(), 2);
    target->reset(String("g"));
    EXPECT_EQ(target->getParameterCount(), 0);
    // The table is shared by the whole process, so the marker is taken out again.
    SymbolsTable::global().removeSymbol(SymbolsTable::SymbolRef(marker));
}

TEST(MethodInfoTest, SignatureComparison) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> a;
        std::vector<std::pair<const char*, const char*>> b;
        int sign;
    };
    // A short name equals a qualified one when it matches whole parts after a dot: "Map.Entry"
    // fits "java.util.Map.Entry", but "MyString" does not fit "String" although it ends the same
    // way. Type arguments get no such leniency, and a list that is the start of a longer one sorts
    // first.
    const Case cases[] = {
        {{{"int", "a"}, {"int", "b"}}, {{"int", "x"}, {"int", "y"}}, 0},
        {{{"int", "a"}, {"int", "b"}}, {{"int", "a"}, {"long", "b"}}, -1},
        {{{"String", "s"}}, {{"java.lang.String", "s"}}, 0},
        {{{"String[]", "s"}}, {{"java.lang.String[]", "s"}}, 0},
        {{{"Map.Entry", "e"}}, {{"java.util.Map.Entry", "e"}}, 0},
        {{{"MyString", "s"}}, {{"String", "s"}}, -1},
        {{{"List<String>", "l"}}, {{"java.util.List<java.lang.String>", "l"}}, -1},
        {{{"int", "a"}}, {{"int", "a"}, {"int", "b"}}, -1},
    };
    for (const Case& c : cases) {
        const int order =
            MethodInfo::compareSignature(*method("max", "int", c.a), *method("max", "int", c.b));
        // Only the sign of the order counts, so it is reduced to -1, 0 or 1; an order of -7 gives
        // 0 - 1 = -1.
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << text(method("max", "int", c.a)->getSignatureText());
    }
    EXPECT_NE(MethodInfo::compareSignature(*method("a", "int", {}), *method("b", "int", {})), 0);
    // matches() looks past the result type and the parameter names, both of which make
    // equalsDeclaration() answer false.
    EXPECT_TRUE(method("f", "int", {{"int", "a"}})->matches(*method("f", "long", {{"int", "b"}})));
}

TEST(MethodInfoTest, DeclarationEqualityAndCopy) {
    const MethodRef base = method("f", "int", {{"int", "a"}});
    EXPECT_FALSE(base->equalsDeclaration(*method("f", "int", {{"int", "b"}})));
    EXPECT_FALSE(base->equalsDeclaration(*method("f", "long", {{"int", "a"}})));
    const MethodRef throwing = method("f", "int", {{"int", "a"}});
    throwing->addThrownException(String("java/io/IOException"));
    // Thrown exceptions are not part of declaration equality, so a method that gained only these
    // still counts as the same declaration.
    EXPECT_TRUE(base->equalsDeclaration(*throwing));

    // A re-read takes the new exceptions; a copy from source keeps the Code attribute it had.
    const MethodRef target = method("f", "int", {});
    target->setCodeAttribute(antlr_improved::RefCount<MethodCode>(new MethodCode()));
    target->copyFrom(*throwing);
    EXPECT_EQ(target->getParameterCount(), 1);
    // The copied parameter belongs to the target; a link to the source method would dangle once
    // that method is gone.
    EXPECT_EQ(target->getParameter(0)->owner, target.get());
    EXPECT_EQ(target->thrownExceptions(), std::vector<std::string>{"java/io/IOException"});
    EXPECT_TRUE(target->codeAttribute);
    target->reset(String("g"));
    EXPECT_EQ(target->getParameterCount(), 0);
    EXPECT_FALSE(target->codeAttribute);
    EXPECT_EQ(target->returnType.kind(), TypeSpec::None);
}

} // namespace

} // namespace talvor
