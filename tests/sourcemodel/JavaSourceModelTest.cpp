// The symbol pass over Java sources: package, imports, types, supertypes, type parameters and
// members as the model holds them after a parse, re-parses that merge, and the recovery cases.

#include "parsers/java/TNode.h"
#include "sourcemodel/JavaSourceFile.h"
#include "sourcemodel/JavaSourceTestSupport.h"
#include "symbols/ClassInfo.h"
#include "symbols/DeltaQueue.h"
#include "symbols/FieldInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/TypeParameterInfo.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace talvor {

namespace {

// Parses small Java snippets held as strings and checks what the resulting model stores. Each test
// hands text to the fixture's parse(), then looks symbols up through type() and member() and
// compares their fields. The file object lives for a whole test, so a second parse() in the same
// test is a re-parse that merges into the symbols of the first. Several tests keep raw symbol
// pointers across such a re-parse and compare addresses, which is how they prove that a
// declaration kept its identity.
std::string joined(const QualifiedName& name) {
    return name.toString(false).toStdString();
}

// Tests here run without a package manager: SetUp() gives the file a path and nothing else, so the
// checks cover the file's own tables and not a package index. The test framework builds a new
// fixture per test, so no symbols carry over from one test to the next.
class JavaSourceModelTest : public ::testing::Test {
protected:
    void SetUp() override { file.setPath(String("/src/p/q/Unit.java")); }

    // The result tells whether the parse ran to its end, not whether the source was correct: text
    // with syntax errors still gives true and leaves its reports in file.errors. The null argument
    // means that no stop request can end the parse.
    bool parse(const std::string& text, std::uint64_t tick = 0) {
        std::istringstream in(text);
        return file.parseStream(in, "Unit.java", 8, nullptr, 0, tick);
    }

    // Searches the file's flat list of classes, which holds member types beside top-level ones, so
    // "Inner" is found without going through its owner. The first match by simple name wins; null
    // means no such type, or a symbol of that name that is not a ClassInfo.
    ClassInfo* type(const std::string& simpleName) {
        // Entries of the table can be null, hence the test of the symbol before its name is read.
        for (const auto& symbol : file.classes.symbols()) {
            if (symbol && symbol->name.toStdString() == simpleName)
                return dynamic_cast<ClassInfo*>(symbol.get());
        }
        return nullptr;
    }

    // Looks in one table by name alone, so overloads cannot be told apart and the snippets keep
    // method names unique within a class. Callers cast the result; a dynamic_cast of the null
    // returned for a missing name stays null, so one null check covers both a missing member and a
    // wrong kind.
    static LSymbol* member(SymbolsTable& table, const std::string& name) {
        for (const auto& symbol : table.symbols()) {
            if (symbol && symbol->name.toStdString() == name)
                return symbol.get();
        }
        return nullptr;
    }

    JavaSourceFile file;
};

TEST_F(JavaSourceModelTest, HeaderGivesPackageAndImportsInOrder) {
    ASSERT_TRUE(parse("package p.q;\n"
                      "import java.util.*;\n"
                      "import static java.lang.Math.max;\n"
                      "import a.B;\n"
                      "class C {}\n"));
    EXPECT_EQ(joined(file.packageName), "p.q");
    ASSERT_EQ(file.importDeclarations.size(), 3u);
    struct Expected {
        const char* name;
        bool isStatic;
        bool onDemand;
        int line;
    } const expected[] = {
        {"java.util.*", false, true, 2},
        {"java.lang.Math.max", true, false, 3},
        {"a.B", false, false, 4},
    };
    // The size assertion above stops the test before this loop could index past a shorter list.
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(file.importDeclarations[i]->getName().toStdString(), expected[i].name);
        EXPECT_EQ(file.importDeclarations[i]->isStatic(), expected[i].isStatic);
        EXPECT_EQ(file.importDeclarations[i]->isOnDemand(), expected[i].onDemand);
        EXPECT_EQ(file.importDeclarations[i]->line, expected[i].line);
    }
    ASSERT_EQ(file.syntaxTrees.size(), 1u);
    EXPECT_EQ(TNode::from(file.syntaxTrees[0])->getDeclaringSymbol(), &file)
        << "the package node points at the file";
}

TEST_F(JavaSourceModelTest, NoPackageDeclarationMeansTheUnnamedPackage) {
    // The first parse leaves a package name behind, so the second one shows that a missing
    // declaration clears it rather than keeping "old".
    ASSERT_TRUE(parse("package old;\nclass A {}\n"));
    ASSERT_TRUE(parse("class A {}\n"));
    EXPECT_TRUE(file.packageName.empty());
    // The flag is set although the name is empty, so an empty name by itself does not mean that
    // the package is undetermined.
    EXPECT_TRUE(file.packageSet);
    ASSERT_NE(type("A"), nullptr);
    EXPECT_EQ(joined(type("A")->qualifiedName), "A");
}

TEST_F(JavaSourceModelTest, ByteOrderMarkDoesNotHideThePackage) {
    // The three bytes are the UTF-8 byte order mark. The last hex escape ends at the "p" of
    // "package" because that is no hex digit; a letter from a to f in its place would be read as
    // part of the escape.
    ASSERT_TRUE(parse("\xEF\xBB\xBFpackage p.q;\nclass A {}\n"));
    EXPECT_EQ(joined(file.packageName), "p.q");
    EXPECT_TRUE(file.errors.empty());
}

TEST_F(JavaSourceModelTest, TypeKindsModifiersAndSupertypes) {
    ASSERT_TRUE(parse("package p;\n"
                      "public abstract class C<T extends Number & Comparable<T>, U> extends p.Base "
                      "implements I, J<String> {}\n"
                      "interface I extends K, L<T> {}\n"
                      "enum E implements I { A, B }\n"
                      "@interface N {}\n"));
    struct Expected {
        const char* name;
        const char* qualified;
        std::vector<int> bits;
        const char* superclass;
        const char* interfaces;
    } const expected[] = {
        {"C", "p.C", {JavaModifiers::Public, JavaModifiers::Abstract}, "p.Base", "I J"},
        {"I", "p.I", {JavaModifiers::Interface}, "java.lang.Object", "K L"},
        {"E", "p.E", {JavaModifiers::Enum}, "java.lang.Enum", "I"},
        {"N", "p.N", {JavaModifiers::Annotation}, "java.lang.Object", ""},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        ClassInfo* cls = type(e.name);
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(joined(cls->qualifiedName), e.qualified);
        EXPECT_EQ(cls->owner, nullptr);
        // Comparing the count and then testing each expected bit proves the exact set: an extra
        // modifier fails the count, a wrong one fails the loop. Interface, enum and annotation
        // kinds are modifier bits too, so "I" has one bit although its source has no modifier
        // keyword.
        EXPECT_EQ(cls->modifiers.bitsInDisplayOrder().size(), e.bits.size());
        for (int bit : e.bits)
            EXPECT_TRUE(cls->modifiers.test(bit)) << bit;
        // The model may leave the superclass name empty for a type that names none; the test reads
        // that as java.lang.Object.
        EXPECT_EQ(cls->superclassName.empty() ? std::string("java.lang.Object") : joined(cls->superclassName),
                  e.superclass);
        // Names are joined with single spaces in source order. Type arguments do not show up: "K,
        // L<T>" becomes "K L".
        std::string interfaces;
        for (const QualifiedName& name : cls->interfaceNames)
            interfaces += (interfaces.empty() ? "" : " ") + joined(name);
        EXPECT_EQ(interfaces, e.interfaces);
        EXPECT_EQ(cls->getSourceFile(), &file);
        EXPECT_EQ(cls->sourceFileName.toStdString(), "Unit.java");
        // The link must hold in both directions: the symbol has its node, and the node leads back
        // to this same symbol.
        ASSERT_TRUE(cls->declaringNode);
        EXPECT_EQ(TNode::from(cls->declaringNode)->getDeclaringSymbol(), cls);
    }
    ClassInfo* c = type("C");
    ASSERT_EQ(c->typeParameters().size(), 2);
    auto* t = dynamic_cast<TypeParameterInfo*>(c->typeParameters().at(0).get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name.toStdString(), "T");
    // The bound is written "Comparable<T>" in the source, but the text kept for it drops the type
    // argument.
    EXPECT_EQ(t->bounds.toStdString(), "Number & Comparable");
    EXPECT_EQ(c->line, 2);
    // The position is that of the name, not of the first modifier: "public " takes 7 columns,
    // "abstract " 9 and "class " 6, so "C" stands in column 23.
    EXPECT_EQ(c->column, 23);
    EXPECT_EQ(c->nameLength, 1);
    EXPECT_EQ(c->extent.startLine, 2);
    EXPECT_EQ(c->extent.endLine, 2);
    // Columns can be compared directly because the two checks above put the start and the end on
    // the same line.
    EXPECT_GT(c->extent.endColumn, c->extent.startColumn);
}

TEST_F(JavaSourceModelTest, MembersOfEveryKindOfBody) {
    ASSERT_TRUE(parse("class C {\n"
                      "  private int a, b[];\n"
                      "  C(String s) throws java.io.IOException { }\n"
                      "  static <T> T pick(T first, T... rest) { return first; }\n"
                      "  static { }\n"
                      "  class Inner { long x; }\n"
                      "}\n"
                      "enum E { A, B; int v; E() {} }\n"
                      "@interface N { int value() default 1; String name(); }\n"));
    ClassInfo* c = type("C");
    ASSERT_NE(c, nullptr);
    auto* a = dynamic_cast<FieldInfo*>(member(c->fieldTable, "a"));
    auto* b = dynamic_cast<FieldInfo*>(member(c->fieldTable, "b"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->modifiers.test(JavaModifiers::Private));
    EXPECT_EQ(a->type.kind(), TypeSpec::Int);
    // Brackets after a name belong to that declarator alone, so "int a, b[]" gives a plain int and
    // an array of one dimension from a single declaration.
    EXPECT_EQ(b->type.dimensions(), 1);
    EXPECT_EQ(TNode::from(a->declaringNode)->getDeclaringSymbol(), a)
        << "the node points at the stored field";

    // Constructors are filed in the method table under "<init>", the name they have in class
    // files, and not under the class's name.
    auto* ctor = dynamic_cast<MethodInfo*>(member(c->methodTable, "<init>"));
    ASSERT_NE(ctor, nullptr);
    EXPECT_TRUE(ctor->isConstructor());
    EXPECT_EQ(ctor->getParameterCount(), 1);
    EXPECT_EQ(ctor->thrownExceptions().size(), 1u);
    auto* pick = dynamic_cast<MethodInfo*>(member(c->methodTable, "pick"));
    ASSERT_NE(pick, nullptr);
    // A variable-arity parameter appears in the signature as an array, so "T... rest" reads "T[]".
    EXPECT_EQ(pick->getSignatureText().toStdString(), "pick(T, T[])");
    EXPECT_EQ(pick->typeParameters().size(), 1);

    ClassInfo* inner = type("Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(joined(inner->qualifiedName), "C.Inner");
    EXPECT_EQ(inner->owner, c);
    // A member type is reachable in two ways, through its owner's nested table and through the
    // file's class list that type() searches; both must hold it.
    EXPECT_NE(member(c->nestedClassTable, "Inner"), nullptr);
    EXPECT_NE(member(inner->fieldTable, "x"), nullptr);

    ClassInfo* e = type("E");
    ASSERT_NE(e, nullptr);
    // Enum constants share the field table with ordinary fields such as "v"; the Enum modifier bit
    // checked below marks a constant.
    for (const char* name : {"A", "B", "v"})
        EXPECT_NE(member(e->fieldTable, name), nullptr) << name;
    EXPECT_TRUE(dynamic_cast<FieldInfo*>(member(e->fieldTable, "A"))->modifiers.test(JavaModifiers::Enum));
    EXPECT_NE(member(e->methodTable, "<init>"), nullptr);

    ClassInfo* n = type("N");
    ASSERT_NE(n, nullptr);
    // Elements of an annotation type are stored as methods, with or without a default value.
    EXPECT_NE(member(n->methodTable, "value"), nullptr);
    EXPECT_NE(member(n->methodTable, "name"), nullptr);
}

TEST_F(JavaSourceModelTest, ReparseKeepsIdentityAndDropsRemovedDeclarations) {
    ASSERT_TRUE(parse("class C { int kept; int gone; class Old {} }\nclass D {}\n"));
    ClassInfo* c = type("C");
    ASSERT_NE(c, nullptr);
    // Both pointers are taken before the re-parse so that the address checks below can tell a kept
    // symbol from a new one with the same name.
    LSymbol* kept = member(c->fieldTable, "kept");
    ASSERT_TRUE(parse("class C { int kept; }\n"));
    EXPECT_EQ(type("C"), c);
    EXPECT_EQ(member(c->fieldTable, "kept"), kept);
    EXPECT_EQ(member(c->fieldTable, "gone"), nullptr);
    EXPECT_EQ(member(c->nestedClassTable, "Old"), nullptr);
    EXPECT_EQ(type("D"), nullptr);
    // Removing a member type has to clear two places, the owner's nested table checked above and
    // the file's class list checked here.
    EXPECT_EQ(type("Old"), nullptr);
}

// "T... a" and "T[] a" declare the same parameter type; only the first makes the method of variable
// arity, and a re-parse that turns one into the other updates the method it keeps.
TEST_F(JavaSourceModelTest, VariableArityFollowsTheLastParameterAcrossReparses) {
    // "f" starts with an array and "g" with variable arity; the second parse swaps them, so the
    // flag is seen to change both ways. The constructor stays as it is and serves as the control.
    ASSERT_TRUE(parse("class C { void f(Object[] a) {} void g(int n, int... a) {} C(String... s) {} }\n"));
    ClassInfo* c = type("C");
    ASSERT_NE(c, nullptr);
    auto* f = dynamic_cast<MethodInfo*>(member(c->methodTable, "f"));
    auto* g = dynamic_cast<MethodInfo*>(member(c->methodTable, "g"));
    auto* ctor = dynamic_cast<MethodInfo*>(member(c->methodTable, "<init>"));
    ASSERT_TRUE(f != nullptr && g != nullptr && ctor != nullptr);
    EXPECT_FALSE(f->isVariableArity());
    EXPECT_TRUE(g->isVariableArity());
    EXPECT_TRUE(ctor->isVariableArity());
    // The signature text is the same for "int..." and "int[]", so the flag alone tells the two
    // forms apart.
    EXPECT_EQ(g->getSignatureText().toStdString(), "g(int, int[])");

    ASSERT_TRUE(parse("class C { void f(Object... a) {} void g(int n, int[] a) {} C(String... s) {} }\n"));
    // The parameter types are equal in both forms, so the re-parse matches the old methods and
    // must update the flag on those same objects.
    EXPECT_EQ(member(c->methodTable, "f"), f);
    EXPECT_EQ(member(c->methodTable, "g"), g);
    EXPECT_TRUE(f->isVariableArity());
    EXPECT_FALSE(g->isVariableArity());
    EXPECT_TRUE(ctor->isVariableArity());
}

// The change set of a re-parse names what went and what came, and nothing that stayed as it was.
TEST_F(JavaSourceModelTest, ReparsePublishesTheRemovedAndAddedDeclarations) {
    DeltaQueue deltas;
    ASSERT_TRUE(SymbolsDatabase::global().addDeltaListener(&deltas));
    const auto& names = javasourcetest::symbolNames;
    ASSERT_TRUE(parse("class C { int kept; int gone; class Old { int inner; } void m() {} }\n"));
    auto first = deltas.pop();
    ASSERT_TRUE(first);
    // Additions are listed one by one, down to "inner" inside the nested class. Removal works
    // differently: further down "Old" is reported without its member.
    EXPECT_EQ(names(first->added), (std::set<std::string>{"C", "kept", "gone", "Old", "inner", "m"}));
    EXPECT_TRUE(first->removed.empty());

    ASSERT_TRUE(parse("class C { int kept; void m() {} int fresh; }\n"));
    auto second = deltas.pop();
    ASSERT_TRUE(second);
    EXPECT_EQ(names(second->removed), (std::set<std::string>{"gone", "Old"}))
        << "a removed class stands for its members";
    EXPECT_EQ(names(second->added), (std::set<std::string>{"fresh"}));
    // The loop rules out "kept" and nothing else, so an entry for the class itself would not fail
    // the test.
    for (const auto& symbol : second->changed)
        EXPECT_NE(symbol->name.toStdString(), "kept") << "an unchanged field is not reported";

    // The queue is a local object registered with a global database, so it has to be taken off the
    // list before it goes out of scope.
    ASSERT_TRUE(SymbolsDatabase::global().removeDeltaListener(&deltas));
}

// Each annotation among a declaration's modifiers leaves one record on the declared symbol,
// whatever its value; keywords leave none.
TEST_F(JavaSourceModelTest, AnnotationsLeaveOneRecordEach) {
    // The snippet mixes annotations without a value, with a single value, with arrays and with a
    // nested annotation. "pairs" carries @P and @E and must count 2: the @Q inside @P is part of a
    // value and leaves no record of its own.
    ASSERT_TRUE(parse("@A class C {\n"
                      "  public static final int plain = 1;\n"
                      "  @Deprecated public void marked() {}\n"
                      "  @S(\"x\") @T({a, b}) int values;\n"
                      "  @P(k = {1, 2}, n = @Q(), e = {}) @E() void pairs() {}\n"
                      "  enum En { @A @B ONE, TWO }\n"
                      "  @G <T> T generic(T t) { return t; }\n"
                      "  @G @H <T extends Number> C(T t) {}\n"
                      "  @K static class Box<E> {}\n"
                      "}\n"));
    EXPECT_TRUE(file.errors.empty());
    ClassInfo* c = type("C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->annotations.size(), 1u);
    struct Case {
        const char* name;
        bool method;
        std::size_t records;
    } const cases[] = {
        {"plain", false, 0}, {"marked", true, 1},  {"values", false, 2},
        {"pairs", true, 2},  {"generic", true, 1}, {"<init>", true, 2},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.name);
        // Fields and methods are both reached through CommonInfo, which holds the annotation list,
        // so one loop can check either kind.
        auto* symbol = dynamic_cast<CommonInfo*>(
            member(expected.method ? c->methodTable : c->fieldTable, expected.name));
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->annotations.size(), expected.records);
        // A type parameter never takes its declaration's annotations.
        for (std::int32_t i = 0; i < symbol->typeParameterCount(); ++i)
            EXPECT_TRUE(dynamic_cast<CommonInfo*>(symbol->typeParameters().at(i).get())->annotations.empty());
    }
    ClassInfo* box = type("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->annotations.size(), 1u);
    // Asserted rather than expected because the next line reads element 0.
    ASSERT_EQ(box->typeParameters().size(), 1);
    EXPECT_TRUE(dynamic_cast<CommonInfo*>(box->typeParameters().at(0).get())->annotations.empty());
    ClassInfo* en = type("En");
    ASSERT_NE(en, nullptr);
    auto* one = dynamic_cast<CommonInfo*>(member(en->fieldTable, "ONE"));
    auto* two = dynamic_cast<CommonInfo*>(member(en->fieldTable, "TWO"));
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(one->annotations.size(), 2u);
    EXPECT_EQ(two->annotations.size(), 0u) << "records go to the next declaration only";

    // Annotations move in both directions here: the class goes from one record to none, "plain"
    // from none to two and "marked" from one to none. Stale records and records added on top of
    // old ones would both show up in the counts.
    ASSERT_TRUE(parse("class C { @X @Y public static final int plain = 1; void marked() {} }\n"));
    ASSERT_EQ(type("C"), c);
    EXPECT_EQ(c->annotations.size(), 0u) << "a re-parse replaces the records of a kept symbol";
    EXPECT_EQ(dynamic_cast<CommonInfo*>(member(c->fieldTable, "plain"))->annotations.size(), 2u);
    EXPECT_EQ(dynamic_cast<CommonInfo*>(member(c->methodTable, "marked"))->annotations.size(), 0u);
}

// Recovery leaves fragments and members where they do not belong; what follows them still counts.
TEST_F(JavaSourceModelTest, WalkGoesOnAfterErrorNodesAndUnexpectedMembers) {
    // The constants lack a comma, and the interface holds a constructor and a static block, which
    // Java does not allow there. The checks look at what comes after each of these: the class
    // behind the enum, then "m" and "x" behind the misplaced members.
    parse("@Deprecated enum E { A B }\n"
          "class After { int f; }\n"
          "interface I { I() {} static { } void m(); int x = 1; }\n");
    EXPECT_FALSE(file.errors.empty());
    ASSERT_NE(type("After"), nullptr);
    EXPECT_NE(member(type("After")->fieldTable, "f"), nullptr);
    ClassInfo* i = type("I");
    ASSERT_NE(i, nullptr);
    EXPECT_NE(member(i->methodTable, "m"), nullptr);
    EXPECT_NE(member(i->fieldTable, "x"), nullptr);
}

TEST_F(JavaSourceModelTest, SyntaxErrorsAreInstalledInOrderWithTheModel) {
    // One error sits on each line, a missing initializer and an unfinished parameter list, so the
    // order check below has two different lines to compare.
    ASSERT_TRUE(parse("class A { int x = ; }\nclass B { void m( }\n"));
    ASSERT_GE(file.errors.size(), 2u);
    // Lines count from 1, so 0 lets the first error pass. The comparison accepts equal lines
    // because one line may hold several errors.
    int previousLine = 0;
    for (const ParseError& error : file.errors) {
        EXPECT_GE(error.getLine(), previousLine);
        previousLine = error.getLine();
    }
    EXPECT_NE(type("A"), nullptr);
    EXPECT_NE(type("B"), nullptr);
    ASSERT_TRUE(parse("class A {}\n"));
    EXPECT_TRUE(file.errors.empty()) << "the errors of the previous parse go";
}

TEST_F(JavaSourceModelTest, ClassNamesAreFiledForPositionQueries) {
    ASSERT_TRUE(parse("class Alpha extends Beta {}\n"));
    struct Case {
        // Columns count from 1 and the one just behind a name still finds it. "Alpha" fills
        // columns 7 to 11, so 12 answers too, while 6 and 13 do not; "Beta" fills 21 to 24, so 25
        // is the last hit.
        int column;
        const char* found;
    } const cases[] = {{7, "Alpha"}, {12, "Alpha"}, {6, nullptr}, {13, nullptr},
                       {21, "Beta"}, {25, "Beta"},  {26, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        NodeRef node = file.findNodeAt(1, c.column, true);
        if (c.found == nullptr) {
            // An expected miss must end the round here, since the checks below read the node's
            // text and compare it with a null name.
            EXPECT_FALSE(node);
            continue;
        }
        ASSERT_TRUE(node);
        EXPECT_EQ(node->getText(), c.found);
    }
}

// Declared types are walked down to their last name, so each name answers a position query, and
// the valid shapes produce no report of the tree parser.
TEST_F(JavaSourceModelTest, DeclaredTypesAreWalkedAndFiled) {
    struct Case {
        const char* type;
        // Null means that the type has no name to look up, so such a case checks for silence and
        // an empty error list and then moves on.
        const char* lastName; // the last identifier of the type, searched on its line
    } const cases[] = {
        {"int[][]", nullptr},
        {"java.util.List<int[]>", "List"},
        {"Map<String, ?>", "String"},
        {"java.util.List<? extends Number>", "Number"},
        {"Class<? super T>", "T"},
        {"a.b.Outer<K>.Inner<V>[]", "V"},
        {"@Deprecated final @x.Marker int", "Marker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string line = std::string("  ") + c.type + " f;";
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(parse("class A {\n" + line + "\n  void m(" + c.type + " p) {}\n}\n"));
        // Reports of the tree parser go to the error stream and not into file.errors, so both are
        // checked. Reading the captured text also ends the capture, which must happen before the
        // next round starts another.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(file.errors.empty());
        if (c.lastName == nullptr)
            continue;
        for (int row : {2, 3}) {
            const std::string text = row == 2 ? line : "  void m(" + std::string(c.type) + " p) {}";
            // rfind() gives an offset from 0 and the query takes a column from 1, hence the added
            // 1. For "Map<String, ?>" the name starts at offset 6 of the field's line, so column 7
            // is asked; on the method's line it is offset 13 and column 14.
            const NodeRef found = file.findNodeAt(row, static_cast<int>(text.rfind(c.lastName)) + 1, true);
            ASSERT_TRUE(found) << "line " << row;
            EXPECT_EQ(found->getText(), c.lastName);
        }
    }
}

} // namespace

} // namespace talvor
