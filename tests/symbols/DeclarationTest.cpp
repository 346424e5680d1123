/*
 * Builds symbols by hand and checks how declarations print, compare, take over a re-read copy and
 * reset, and how diagnostics, qualifier prefixes and position lookups treat them. The tests set
 * the owner links themselves, often to objects on the stack, and the prefix and nesting queries
 * then follow those links outward. Positions come either from an extent or from the line and
 * column of the name, and several checks hinge on which of the two is used. Two tests also look at
 * state kept elsewhere: the back pointer a syntax node holds to its symbol, and the global symbols
 * table.
 */
#include "symbols/FieldInfo.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/ScopeQueries.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolDiagnostics.h"
#include "symbols/SymbolsTable.h"
#include "symbols/TypeArgument.h"

#include "SymbolTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace talvor {

namespace {

using SymbolRef = SymbolsTable::SymbolRef;
using symboltest::TestClass;
using symboltest::TestMethod;
using symboltest::TestPackage;

// An object whose text is a fixed literal: an initializer as the tree parser hands it over.
class Literal : public Object {
public:
    explicit Literal(const char* text) : text_(text) {}
    String toString() const override { return text_; }

private:
    String text_;
};

// Takes bit positions, not access-flag masks: Static is 3 here, which corresponds to the flag
// 0x0008.
JavaModifiers modifiersOf(std::initializer_list<int> bits) {
    JavaModifiers modifiers;
    for (int bit : bits)
        modifiers.set(bit);
    return modifiers;
}

// The initial value and the owner stay unset, so a test that needs either must assign it
// afterwards.
antlr_improved::RefCount<FieldInfo> makeField(const char* name, std::initializer_list<int> bits, int kind) {
    return antlr_improved::RefCount<FieldInfo>(
        new FieldInfo(String(name), modifiersOf(bits), TypeSpec(kind)));
}

TEST(FieldInfoTest, DeclarationTexts) {
    auto x = makeField("x", {JavaModifiers::Private, JavaModifiers::Static}, TypeSpec::Int);
    x->initialValue = std::make_unique<Literal>("5");
    EXPECT_EQ(x->getDeclarationText(0).toStdString(), "private static int x = 5;");
    // The flag removes only the semicolon; the modifiers, the type and the initial value stay.
    EXPECT_EQ(x->getDeclarationText(LSymbol::kWithoutSemicolon).toStdString(), "private static int x = 5");
    EXPECT_EQ(x->toString().toStdString(), "private static int x = 5;");

    // The owner links x to C to p yield the prefix "p.C.". The qualified text also drops "private"
    // and the semicolon, and passing true leaves out the prefix as well.
    TestPackage package("p");
    TestClass owner("C");
    owner.owner = &package;
    x->owner = &owner;
    EXPECT_EQ(x->getQualifiedDeclarationText(false).toStdString(), "static int p.C.x = 5");
    EXPECT_EQ(x->getQualifiedDeclarationText(true).toStdString(), "static int x = 5");

    // A class-file parameter has no name.
    FieldInfo parameter(NullString, JavaModifiers(), TypeSpec(TypeSpec::Long));
    // The null name becomes an empty text that is not null. The field's own modifiers text
    // includes the type, so "long" appears although no modifier is set.
    EXPECT_EQ(parameter.getDisplayName().toStdString(), "");
    EXPECT_FALSE(parameter.getDisplayName().isNull());
    EXPECT_EQ(parameter.getModifiersText(0).toStdString(), "long");

    // A default-constructed String makes the constructor throw a C string, while NullString above
    // is accepted, so the two can't be swapped for each other.
    EXPECT_THROW(FieldInfo(String(), JavaModifiers(), TypeSpec()), const char*);

    LSymbol bare;
    bare.name = String("x");
    EXPECT_EQ(bare.toString().toStdString(), "x;");
    EXPECT_TRUE(CodeUnit().getName().isNull());
}

TEST(FieldInfoTest, ModifierTextLeavesOutAccessAndAbstractOnRequest) {
    auto field =
        makeField("f", {JavaModifiers::Public, JavaModifiers::Abstract, JavaModifiers::Final}, TypeSpec::Int);
    // The qualified call picks the base class version, which leaves out the type. Its text ends
    // with a blank when it has a modifier to show, and the option bits combine with a bitwise or.
    EXPECT_EQ(field->CommonInfo::getModifiersText(0).toStdString(), "public abstract final ");
    EXPECT_EQ(field->CommonInfo::getModifiersText(LSymbol::kWithoutAccess).toStdString(), "abstract final ");
    EXPECT_EQ(field->CommonInfo::getModifiersText(LSymbol::kWithoutAccess | LSymbol::kWithoutAbstract)
                  .toStdString(),
              "final ");
    CommonInfo plain;
    EXPECT_EQ(plain.getModifiersText(0).toStdString(), "");
}

// The type, its dimensions, the access flags and the deprecated mark must agree for two fields to
// count as equal.
TEST(FieldInfoTest, EqualDeclarations) {
    // The type is replaced as a whole, so the dimensions have to be set after that assignment or
    // they would be lost.
    auto reference = [](const char* typeName, int dimensions) {
        auto field = makeField("v", {}, TypeSpec::Reference);
        field->type = TypeSpec::fromNameParts(QualifiedName(String(typeName), false));
        field->type.setDimensions(dimensions);
        return field;
    };
    auto a = makeField("v", {}, TypeSpec::Int);
    auto b = makeField("v", {}, TypeSpec::Int);
    a->initialValue = std::make_unique<Literal>("1");
    b->initialValue = std::make_unique<Literal>("2");
    EXPECT_TRUE(a->equalsDeclaration(*b)) << "initial values are not compared";
    b->type.setDimensions(1);
    EXPECT_FALSE(a->equalsDeclaration(*b));

    auto list = reference("java.util.List", 0);
    auto generic = reference("java.util.List", 0);
    generic->type.setFirstArgument(TypeSpec::ArgumentRef(new TypeArgument()));
    EXPECT_TRUE(list->equalsDeclaration(*generic)) << "type arguments are not compared";
    EXPECT_FALSE(list->equalsDeclaration(*reference("java.util.Set", 0)));
    EXPECT_FALSE(list->equalsDeclaration(*reference("java.util.List", 1)));

    auto threadsafe = makeField("v", {JavaModifiers::Threadsafe}, TypeSpec::Int);
    EXPECT_TRUE(makeField("v", {}, TypeSpec::Int)->equalsDeclaration(*threadsafe))
        << "bit 12 is no access flag";
    // Final is bit 4, so the flags are 0x0010 on one side and 0 on the other, and the fields
    // differ.
    EXPECT_FALSE(makeField("v", {JavaModifiers::Final}, TypeSpec::Int)->equalsDeclaration(*threadsafe));
    auto deprecated = makeField("v", {}, TypeSpec::Int);
    deprecated->deprecated = true;
    EXPECT_FALSE(makeField("v", {}, TypeSpec::Int)->equalsDeclaration(*deprecated));

    // A symbol that is no FieldInfo makes the comparison throw instead of returning false, even
    // with the same name. Callers must already know that both sides are fields.
    CommonInfo other;
    other.name = String("v");
    EXPECT_THROW(a->equalsDeclaration(other), std::bad_cast);
}

TEST(FieldInfoTest, CopyFromTakesTheNewDeclarationAndItsNode) {
    auto known = makeField("v", {}, TypeSpec::Int);
    known->initialValue = std::make_unique<Literal>("1");
    auto reread = makeField("v", {JavaModifiers::Final}, TypeSpec::Long);
    reread->initialValue = std::make_unique<Literal>("2");
    reread->line = 4;
    reread->column = 9;
    reread->nameLength = 1;
    reread->extent = Extent{4, 1, 4, 20};
    const NodeRef node = symboltest::node(ModelTokenTypes::IDENT, "v");
    // Setting the node on the symbol also sets the node's pointer back to the symbol, so the link
    // runs both ways.
    reread->setDeclarationNode(symboltest::kept(node));
    EXPECT_EQ(symboltest::testNode(node)->getDeclaringSymbol(), reread.get());

    // The known object keeps its identity and takes the modifiers, type, value and positions of
    // the other. The node is moved rather than shared: the source ends without one and the node's
    // back pointer is redirected.
    known->copyFrom(*reread);
    EXPECT_EQ(known->getDeclarationText(0).toStdString(), "final long v = 2;");
    EXPECT_EQ(known->line, 4);
    EXPECT_EQ(known->extent, (Extent{4, 1, 4, 20}));
    EXPECT_EQ(known->declaringNode, node);
    EXPECT_FALSE(reread->declaringNode);
    EXPECT_EQ(symboltest::testNode(node)->getDeclaringSymbol(), known.get())
        << "the node must not point at the re-read copy";

    // This drops the last reference to the symbol while the test still holds the node. The symbol
    // must clear the back pointer as it goes, or the node would point at freed memory.
    known = nullptr;
    EXPECT_EQ(symboltest::testNode(node)->getDeclaringSymbol(), nullptr);
}

TEST(FieldInfoTest, ResetMakesAFreshSymbol) {
    auto field = makeField("v", {JavaModifiers::Static}, TypeSpec::Int);
    TestClass owner("C");
    field->owner = &owner;
    field->mergeState = LSymbol::Current;
    field->line = 3;
    field->extent = Extent{1, 2, 3, 4};
    // The object itself is reused: it takes the given name, while its owner, merge state,
    // position, modifiers and type return to those of a new symbol.
    field->reset(String("w"));
    EXPECT_EQ(field->owner, nullptr);
    EXPECT_EQ(field->mergeState, LSymbol::New);
    EXPECT_EQ(field->line, 0);
    EXPECT_EQ(field->extent, Extent{});
    EXPECT_TRUE(field->modifiers.empty());
    EXPECT_EQ(field->type.kind(), TypeSpec::None);
    EXPECT_EQ(field->name.toStdString(), "w");
}

TEST(CommonInfoTest, TypeParametersShowAndRegisterOnce) {
    CommonInfo generic;
    generic.name = String("Box");
    String text = makeEmptyString();
    // Without type parameters nothing is appended, not even an empty pair of angle brackets.
    generic.appendTypeParametersText(text, true);
    EXPECT_EQ(text.toStdString(), "");

    SymbolRef t(new CommonInfo());
    t->name = String("T");
    SymbolRef u(new CommonInfo());
    u->name = String("U");
    generic.addTypeParameter(t);
    generic.addTypeParameter(u);
    EXPECT_EQ(generic.getDisplayName().toStdString(), "Box<T, U>");

    // The table is shared by the whole process, so the test compares against the count it found
    // rather than against fixed numbers.
    SymbolsTable& global = SymbolsTable::global();
    const int before = global.count();
    generic.registerTypeParameters();
    // The second call adds nothing: two parameters give two entries in all, not four.
    generic.registerTypeParameters();
    EXPECT_EQ(global.count(), before + 2);
    EXPECT_EQ(t->owner, &generic);
    // The entries are owned by an object on this test's stack, so they must leave the global table
    // before the test returns.
    generic.unregisterTypeParameters();
    EXPECT_EQ(global.count(), before);
}

TEST(QualifierPrefixTest, WalksOutwardThroughTypesAndMethods) {
    TestPackage package("p");
    TestClass outer("C");
    outer.owner = &package;
    auto field = makeField("f", {}, TypeSpec::Int);
    field->owner = &outer;
    EXPECT_EQ(getQualifierPrefix(*field).toStdString(), "p.C.");

    TestMethod method("m", "m(int)");
    method.owner = &outer;
    auto parameter = makeField("a", {}, TypeSpec::Int);
    parameter->owner = &method;
    // A symbol owned directly by a method gets no prefix at all, although the method itself sits
    // inside p.C.
    EXPECT_EQ(getQualifierPrefix(*parameter).toStdString(), "");

    TestClass local("L");
    local.owner = &method;
    auto member = makeField("g", {}, TypeSpec::Int);
    member->owner = &local;
    // When the walk passes through a method on its way out, the method contributes its signature
    // "m(int)" instead of its bare name.
    EXPECT_EQ(getQualifierPrefix(*member).toStdString(), "p.C.m(int).L.");

    TestPackage unnamed("");
    TestClass top("Top");
    top.owner = &unnamed;
    auto topField = makeField("t", {}, TypeSpec::Int);
    topField->owner = &top;
    // An unnamed package contributes neither text nor a leading dot.
    EXPECT_EQ(getQualifierPrefix(*topField).toStdString(), "Top.");

    TestClass servlet("<JspServlet>0_page_jsp");
    servlet.owner = &unnamed;
    auto jspField = makeField("out", {}, TypeSpec::Int);
    jspField->owner = &servlet;
    // The owner is the same unnamed package as for Top, yet a class with this form of name yields
    // "p." in place of its own name.
    EXPECT_EQ(getQualifierPrefix(*jspField).toStdString(), "p.");
}

TEST(DiagnosticsTest, ReportsAtDeclarationsAndNodes) {
    SourceFileInfo file;
    auto field = makeField("count", {}, TypeSpec::Int);
    field->line = 12;
    field->column = 8;
    reportDuplicateDeclaration(*field, file, "duplicated declaration: count");

    const NodeRef call = symboltest::node(ModelTokenTypes::METHOD_CALL, "(");
    symboltest::testNode(call)->setLine(3);
    symboltest::testNode(call)->setColumn(20);
    // The start at column 5 differs from the node's own column 20 on purpose, so the checks below
    // can tell which position a report used.
    symboltest::testNode(call)->setStart(3, 5);
    reportErrorAtNode(call, file, "undefined field");
    reportErrorAtNode(call, file, "undefined field");
    reportTypeCheckAtNode(call, file, "invalid condition");
    reportErrorAtNode(symboltest::node(ModelTokenTypes::IDENT, ""), file, "unexpected token");

    // One duplicate declaration, two identical errors and one error at a node without text make
    // four: repeats are not folded. The type check goes to a separate list.
    ASSERT_EQ(file.errors.size(), 4u);
    auto it = file.errors.begin();
    EXPECT_EQ(it->getText(), "count");
    EXPECT_EQ(it->getLine(), 12);
    EXPECT_EQ(it->getColumn(), 8);
    EXPECT_EQ(it->token->getType(), 0);
    ++it;
    EXPECT_EQ(it->message, "undefined field");
    EXPECT_EQ(it->getColumn(), 5) << "a node with a range reports at its start";
    ++it;
    EXPECT_EQ(it->getColumn(), 5);
    ++it;
    EXPECT_EQ(it->getText(), "");
    ASSERT_EQ(file.expressionErrors.size(), 1u);
    EXPECT_EQ(file.expressionErrors.front().getColumn(), 20)
        << "type checks report at the node's own position";
}

TEST(ScopeQueriesTest, ExtentsAndNesting) {
    TestClass cls("C");
    cls.extent = Extent{1, 0, 20, 1};
    cls.line = 1;
    cls.column = 13;
    auto field = makeField("value", {}, TypeSpec::Int);
    field->line = 3;
    field->column = 8;
    field->owner = &cls;
    const SymbolRef fieldRef(field);

    // Without an extent the name's own span counts, both ends included: column 8 plus the five
    // letters of "value" gives 8 to 13, so 7 and 14 miss.
    EXPECT_TRUE(extentContains(3, 8, fieldRef));
    EXPECT_TRUE(extentContains(3, 13, fieldRef));
    EXPECT_FALSE(extentContains(3, 14, fieldRef));
    EXPECT_FALSE(extentContains(3, 7, fieldRef));
    const SymbolRef bare(new LSymbol());
    // A symbol without a position must not match a query at 0, 0, though its line and column hold
    // the same zeros.
    EXPECT_FALSE(extentContains(0, 0, bare));

    SymbolsTable members;
    members.add(fieldRef);
    // Passing true lets the span of the name count as a hit; with false only an extent does.
    EXPECT_EQ(findInnermostInTable(members, 3, 10, true), field.get());
    EXPECT_EQ(findInnermostInTable(members, 3, 10, false), nullptr) << "a field has no extent of its own";
    field->extent = Extent{3, 4, 3, 20};
    // An extent excludes its start and includes its end: for 3:4 to 3:20, column 4 misses and
    // column 20 hits.
    EXPECT_EQ(findInnermostInTable(members, 3, 4, false), nullptr) << "the start itself is outside";
    EXPECT_EQ(findInnermostInTable(members, 3, 20, false), field.get());
    members.clear();

    // A default-constructed array is accepted and finds nothing. Blocks can be added only after
    // withSize has made a real, empty one.
    EXPECT_EQ(findInnermostInBlocks(ArrayBase(), 1, 1, false), nullptr);
    ArrayBase blocks = ArrayBase::withSize(0);
    blocks.add(antlr_improved::RefCount<Object>(fieldRef));
    EXPECT_EQ(findInnermostInBlocks(blocks, 3, 10, false), field.get());

    // The query follows owner links outward and counts the symbol itself as inside, so it holds
    // for a class and itself but not from class to field.
    EXPECT_TRUE(isSameOrInside(field.get(), &cls));
    EXPECT_TRUE(isSameOrInside(&cls, &cls));
    EXPECT_FALSE(isSameOrInside(&cls, field.get()));
    EXPECT_FALSE(isInsideStatement(*field));

    // Starting from -1 shows that the call really writes both values: a unit without an extent
    // reports zeros instead of leaving them untouched.
    int endLine = -1;
    int endColumn = -1;
    CodeUnit().getExtentEnd(endLine, endColumn);
    EXPECT_EQ(endLine, 0);
    EXPECT_EQ(endColumn, 0);
}

} // namespace

} // namespace talvor
