/*
 * Checks the scopes that Java statements form: which class each kind gets, how children, locals
 * and local classes are linked to their owners, and how names are looked up, collected and found
 * by position. Most tests start from a Body, a class with one method whose body is a root block,
 * and hang statements under it with addChild(). Once a statement is part of a body, its locals are
 * also visible in the global symbols table under their name and declaring statement, and they
 * leave it when that part of the tree is replaced. Position checks depend on the line and column
 * numbers given to the helpers.
 */
#include "symbols/ClassInfo.h"
#include "symbols/Degree1ExJavaStatement.h"
#include "symbols/Degree1JavaStatement.h"
#include "symbols/Degree2JavaStatement.h"
#include "symbols/FieldInfo.h"
#include "symbols/JavaStatementBlock.h"
#include "symbols/MethodInfo.h"
#include "symbols/SymbolsTable.h"
#include "symbols/VisitedUnits.h"

#include "StatementTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace talvor {

namespace {

using namespace statementtest;
using SymbolRef = SymbolsTable::SymbolRef;

// Null and empty strings would both read as "" otherwise; the marker keeps them apart in failure
// messages and comparisons.
std::string nameOrNullText(const String& value) {
    return value.isNull() ? std::string("(null)") : value.toStdString();
}

// The position is set twice: line and column say where the class is declared, the extent which
// positions lie inside it. The anonymous flag sets nothing but unpublished; the "new X()" form of
// the name has to be passed in by the caller.
ClassRef localClass(const char* name, Extent extent, bool anonymous = false) {
    ClassRef made(new ClassInfo());
    made->setQualifiedName(QualifiedName(String(name), false));
    made->fromClassFile = false;
    made->line = extent.startLine;
    made->column = extent.startColumn;
    made->extent = extent;
    made->unpublished = anonymous;
    return made;
}

// Depth and extent are independent: depth drives the indent of the text forms, the extent decides
// position lookups. Nothing here ties the depth to the nesting, so the caller has to pass one that
// fits.
BlockRef block(int depth, Extent extent) {
    BlockRef made = newStatementBlock(depth);
    made->setExtent(extent.startLine, extent.startColumn, extent.endLine, extent.endColumn);
    return made;
}

// The -1 is the depth, which matters only for kinds that are made as blocks; a switch made this
// way reports depth=-1.
StatementRef statement(int kind) {
    return newJavaStatement(-1, kind);
}

// The names in a collected table, in table order.
std::vector<std::string> names(const SymbolsTable& table) {
    std::vector<std::string> result;
    for (const SymbolRef& symbol : table.symbols())
        result.push_back(symbol ? nameOrNullText(symbol->name) : "(empty)");
    return result;
}

// Entries of the global table with that name held by `owner`.
int globalEntries(const char* name, const CodeUnit* owner) {
    // The owner is compared as a pointer, so equal names in other scopes, or left by another test,
    // do not count. Empty references in the table are skipped.
    int count = 0;
    for (const SymbolRef& symbol : SymbolsTable::global().symbols()) {
        if (symbol && nameOrNullText(symbol->name) == name && symbol->owner == owner)
            ++count;
    }
    return count;
}

// class Demo { static void run() { body } } with the body set through the method.
struct Body {
    explicit Body(bool isStatic = true) {
        demo->setQualifiedName(QualifiedName(String("p.Demo"), false));
        JavaModifiers modifiers;
        // The modifier goes on the method because statements have no static flag of their own to
        // set; they answer from the method that owns them.
        if (isStatic)
            modifiers.set(JavaModifiers::Static);
        run = MethodRef(new MethodInfo(String("run"), modifiers));
        run->returnType = TypeSpec::fromString(String("void"));
        run->owner = demo.get();
        root = block(1, {1, 20, 40, 2});
        // Installing the body makes the method the owner of the block and the block its own root,
        // which later children take over as their root block.
        run->setBody(antlr_improved::RefCount<CodeUnit>(root));
    }
    // Runs while class, method and block all still exist. Members are then destroyed in reverse
    // order, root, run, demo, so the class goes last and the method's raw owner link holds until
    // then.
    ~Body() { run->detachBody(); }

    ClassRef demo{new ClassInfo()};
    MethodRef run;
    BlockRef root;
};

TEST(StatementScopeTest, EveryKindMakesItsClass) {
    struct Case {
        int kind;
        const std::type_info* type; // null: no object
    };
    // Kinds are given by number to cover the whole range from 0 to 17. Several kinds share a
    // class, and 15 lies in the range but gives an empty reference, while 18 and -1, just outside
    // it, throw.
    const Case cases[] = {
        {0, &typeid(JavaStatement)},           {1, &typeid(Degree1JavaStatement)},
        {2, &typeid(Degree2JavaStatement)},    {3, &typeid(Degree1ExJavaStatement)},
        {4, &typeid(Degree1ExJavaStatement)},  {5, &typeid(Degree1JavaStatement)},
        {6, &typeid(Degree1JavaStatement)},    {7, &typeid(JavaStatement)},
        {8, &typeid(JavaStatement)},           {9, &typeid(JavaStatement)},
        {10, &typeid(JavaStatementBlock)},     {11, &typeid(JavaStatement)},
        {12, &typeid(Degree1JavaStatement)},   {13, &typeid(JavaStatementBlock)},
        {14, &typeid(Degree1ExJavaStatement)}, {15, nullptr},
        {16, &typeid(JavaStatement)},          {17, &typeid(JavaStatement)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const StatementRef made = newJavaStatement(7, c.kind);
        if (c.type == nullptr) {
            EXPECT_FALSE(made);
            continue;
        }
        ASSERT_TRUE(made);
        // typeid gives the class of the object itself only for a dereferenced object; applied to
        // the pointer it would name the declared type for every kind.
        const JavaStatement& statement = *made;
        EXPECT_EQ(typeid(statement), *c.type);
        // An exact match is meant: the Degree classes and the block are JavaStatements too, but
        // they carry scope tables and a plain statement has none.
        const bool plain = *c.type == typeid(JavaStatement);
        EXPECT_EQ(made->isPlainStatement(), plain);
        EXPECT_EQ(made->hasClassScope(), !plain);
        EXPECT_EQ(made->hasScopeTables(), !plain);
        EXPECT_EQ(made->getScopeTables() != nullptr, !plain);
        EXPECT_EQ(made->rootBlock, nullptr);
        EXPECT_TRUE(made->isStatement());
        EXPECT_FALSE(made->unpublished);
        // The 7 passed above arrives as the depth of a block, and other kinds have nowhere to show
        // it. A block starts with a default extent, while any other statement returns null from
        // getExtent(), so callers have to test for that.
        if (auto* made_block = dynamic_cast<JavaStatementBlock*>(made.get())) {
            EXPECT_EQ(made_block->depth, 7);
            EXPECT_EQ(made_block->statements.size(), 0);
            EXPECT_EQ(*made_block->getExtent(), Extent{});
        } else {
            EXPECT_EQ(made->getExtent(), nullptr);
        }
    }
    EXPECT_THROW(newJavaStatement(-1, 18), std::out_of_range);
    EXPECT_THROW(newJavaStatement(-1, -1), std::out_of_range);

    // A second preparation keeps the tables (and what they hold).
    const StatementRef loop = statement(JavaStatement::For);
    loop->addLocalVariable(local("i", 3, 14));
    StatementScopeTables* tables = loop->getScopeTables();
    // The tables must survive as the same object: others may hold a pointer to them, and the local
    // added before would be lost with a new set.
    loop->initScope();
    EXPECT_EQ(loop->getScopeTables(), tables);
    EXPECT_EQ(loop->getScopeTables()->variables().size(), 1);
}

// A body shaped as the statement rules build it:
//   { expr; for (int i, j) { int k; }  try { } catch (E e) { } finally { }  if (c) a(); else b(); }
TEST(StatementScopeTest, LinkingSetsOwnersRootAndGlobalChain) {
    Body body;
    JavaStatementBlock& root = *body.root;
    EXPECT_EQ(root.rootBlock, &root);
    EXPECT_EQ(root.owner, body.run.get());
    EXPECT_EQ(root.getOwningMethod(), body.run.get());
    // The method hands out its body block for a position inside the block's extent, here (5,5) in
    // (1,20)-(40,2).
    EXPECT_EQ(body.run->findInnermostAt(5, 5, false), &root);

    const StatementRef expression = statement(JavaStatement::Expression);
    root.addChild(expression);
    const StatementRef loop = statement(JavaStatement::For);
    root.addChild(loop);
    const FieldRef i = loop->addLocalVariable(local("i", 3, 18));
    const FieldRef j = loop->addLocalVariable(local("j", 3, 25));
    const BlockRef loopBody = block(2, {3, 40, 5, 5});
    loop->addChild(StatementRef(loopBody));
    const FieldRef k = loopBody->addLocalVariable(local("k", 4, 13));

    // A try statement is itself a block. Its body, handlers and finally block are its children in
    // source order, so the handler ends up at index 1 of three.
    const StatementRef holding = newJavaStatement(1, JavaStatement::Try);
    root.addChild(holding);
    const BlockRef tryBody = block(2, {6, 13, 7, 9});
    holding->addChild(StatementRef(tryBody));
    const StatementRef handler = statement(JavaStatement::Catch);
    holding->addChild(handler);
    // The exception variable belongs to the catch statement and not to the block under it, just as
    // i and j belong to the loop and not to its body.
    const FieldRef e = handler->addLocalVariable(local("e", 7, 20));
    const BlockRef handlerBody = block(2, {7, 23, 8, 9});
    handler->addChild(StatementRef(handlerBody));
    const BlockRef finallyBody = block(2, {8, 18, 9, 9});
    holding->addChild(StatementRef(finallyBody));

    const StatementRef branch = statement(JavaStatement::If);
    root.addChild(branch);
    const StatementRef thenPart = statement(JavaStatement::Expression);
    const StatementRef elsePart = statement(JavaStatement::Expression);
    branch->addChild(thenPart);
    branch->addChild(elsePart);

    // Owners follow the nesting; every statement shares the body's root block.
    const std::vector<std::pair<JavaStatement*, CodeUnit*>> owners = {
        {expression.get(), &root},
        {loop.get(), &root},
        {loopBody.get(), loop.get()},
        {holding.get(), &root},
        {tryBody.get(), holding.get()},
        {handler.get(), holding.get()},
        {handlerBody.get(), handler.get()},
        {finallyBody.get(), holding.get()},
        {branch.get(), &root},
        {thenPart.get(), branch.get()},
        {elsePart.get(), branch.get()},
    };
    for (const auto& [child, expectedOwner] : owners) {
        EXPECT_EQ(child->owner, expectedOwner) << nameOrNullText(child->getName());
        EXPECT_EQ(child->rootBlock, &root) << nameOrNullText(child->getName());
        EXPECT_EQ(child->getOwningMethod(), body.run.get());
        EXPECT_EQ(child->getClass(), body.demo.get());
    }
    // Only direct children count: the expression, the loop, the try and the if. Everything deeper
    // hangs under one of these.
    EXPECT_EQ(root.statements.size(), 4);
    auto* holdingBlock = dynamic_cast<JavaStatementBlock*>(holding.get());
    ASSERT_NE(holdingBlock, nullptr);
    EXPECT_EQ(holdingBlock->depth, 1);
    ASSERT_EQ(holdingBlock->statements.size(), 3);
    EXPECT_EQ(holdingBlock->statements.at(1).get(), handler.get());
    auto* ifStatement = dynamic_cast<Degree2JavaStatement*>(branch.get());
    EXPECT_EQ(ifStatement->firstChild, thenPart);
    EXPECT_EQ(ifStatement->secondChild, elsePart);

    // Locals: owned by their declaring statement, in declaration order, and in the global table
    // under (name, statement).
    EXPECT_EQ(i->owner, loop.get());
    EXPECT_EQ(e->owner, handler.get());
    ASSERT_EQ(loop->getScopeTables()->variables().size(), 2);
    EXPECT_EQ(loop->getScopeTables()->variables().at(0).get(), i.get());
    EXPECT_EQ(loop->getScopeTables()->variables().at(1).get(), j.get());
    // One entry each, found under the declaring statement as owner: i under the loop, k under the
    // loop's body, e under the handler.
    EXPECT_EQ(globalEntries("i", loop.get()), 1);
    EXPECT_EQ(globalEntries("k", loopBody.get()), 1);
    EXPECT_EQ(globalEntries("e", handler.get()), 1);

    // Static answers come from the method.
    EXPECT_TRUE(handlerBody->isStaticScope());
    EXPECT_TRUE(handlerBody->isStatic());
    EXPECT_EQ(nameOrNullText(expression->getName()), "statement in " + nameOrNullText(body.run->getName()));

    // Replacing the body takes the old tree's locals out of the global table; the old tree
    // itself stays readable for whoever still holds it.
    body.run->setBody(antlr_improved::RefCount<CodeUnit>(block(1, {1, 20, 2, 2})));
    EXPECT_EQ(root.owner, nullptr);
    EXPECT_EQ(globalEntries("i", loop.get()), 0);
    EXPECT_EQ(globalEntries("k", loopBody.get()), 0);
    EXPECT_EQ(globalEntries("e", handler.get()), 0);
    // The old loop keeps both of its locals; what is cut is the chain from its table to the global
    // one, so chained() is null.
    EXPECT_EQ(loop->getScopeTables()->variableTable.count(), 2);
    EXPECT_EQ(loop->getScopeTables()->variableTable.chained(), nullptr);
    EXPECT_FALSE(handlerBody->isStatic()); // no owning method any more
    // The " in run" part comes from the owning method and disappears with it.
    EXPECT_EQ(nameOrNullText(expression->getName()), "statement");
}

TEST(StatementScopeTest, StaticAnswersOfStatementsWithoutMethod) {
    Body instance(false);
    const StatementRef inMethod = statement(JavaStatement::While);
    instance.root->addChild(inMethod);
    EXPECT_FALSE(inMethod->isStatic());
    EXPECT_FALSE(inMethod->isStaticScope());

    // An enum constant's body block has no owner at all: no method, no class, no package.
    const BlockRef loose = block(1, {1, 1, 2, 2});
    const StatementRef inside = statement(JavaStatement::Synchronized);
    loose->addChild(inside);
    // The cast is needed because the braces require one element type, and loose.get() would
    // otherwise be a pointer to the block class.
    for (JavaStatement* unit : {static_cast<JavaStatement*>(loose.get()), inside.get()}) {
        EXPECT_FALSE(unit->isStatic());
        EXPECT_FALSE(unit->isStaticScope());
        EXPECT_EQ(unit->getOwningMethod(), nullptr);
        EXPECT_EQ(unit->getClass(), nullptr);
        EXPECT_EQ(unit->getPackage(), nullptr);
    }
}

TEST(StatementScopeTest, AddChildKeepsOneOrTwoChildren) {
    Body body;
    const StatementRef branch = statement(JavaStatement::If);
    body.root->addChild(branch);
    const StatementRef first = statement(JavaStatement::Return);
    const StatementRef second = statement(JavaStatement::ForEach);
    const StatementRef third = statement(JavaStatement::Empty);
    // The first two children become the then and else parts. A third does not extend the list but
    // takes the second place, so first stays where it is.
    branch->addChild(first);
    branch->addChild(second);
    second->addLocalVariable(local("item", 12, 20));
    // Shows that the local really was in the global table, without which the count of 0 further
    // down would prove nothing.
    ASSERT_EQ(globalEntries("item", second.get()), 1);
    branch->addChild(third);
    // The cast to a reference throws on a wrong class, so no null check is needed afterwards.
    auto& ifStatement = dynamic_cast<Degree2JavaStatement&>(*branch);
    EXPECT_EQ(ifStatement.firstChild, first);
    EXPECT_EQ(ifStatement.secondChild, third);
    // The replaced else branch is no longer part of the body.
    EXPECT_EQ(second->owner, nullptr);
    EXPECT_EQ(globalEntries("item", second.get()), 0);

    const StatementRef labeled = statement(JavaStatement::Labeled);
    body.root->addChild(labeled);
    const StatementRef oldBody = statement(JavaStatement::Do);
    const StatementRef newBody = statement(JavaStatement::Break);
    // With room for one child, the second addChild() replaces the first, and the replaced
    // statement loses its owner.
    labeled->addChild(oldBody);
    labeled->addChild(newBody);
    EXPECT_EQ(dynamic_cast<Degree1JavaStatement&>(*labeled).child, newBody);
    EXPECT_EQ(oldBody->owner, nullptr);
    EXPECT_EQ(newBody->owner, labeled.get());

    // A plain statement takes no children.
    const StatementRef plain = statement(JavaStatement::Expression);
    body.root->addChild(plain);
    const StatementRef ignored = statement(JavaStatement::Expression);
    plain->addChild(ignored);
    EXPECT_EQ(ignored->owner, nullptr);
    EXPECT_EQ(ignored->rootBlock, nullptr);
    // The statement kept no reference, so the local one is the only one left.
    EXPECT_EQ(ignored.useCount(), 1);
}

TEST(StatementScopeTest, LookupInOneScope) {
    Body body;
    JavaStatementBlock& root = *body.root;
    // Item is declared both as a variable and as a class, so the kinds asked for decide which of
    // the two is found.
    root.addLocalVariable(local("count", 3, 9));
    root.addLocalVariable(local("Item", 4, 9));
    const ClassRef item = root.addLocalClass(localClass("Item", {5, 5, 9, 5}));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->owner, &root);
    const StatementRef plain = statement(JavaStatement::Return);
    root.addChild(plain);

    struct Case {
        const char* name;
        unsigned kinds;
        const char* expected; // declaration kind found: "variable", "class" or ""
    };
    // In the kinds, bit 1 asks for variables and bit 4 for classes. When both are asked for, as
    // with Item and 5, the class wins. A miss gives an empty reference, and adding 16 changes
    // nothing for a local class.
    const Case cases[] = {
        {"count", 1, "variable"}, {"count", 4, ""},     {"count", 2, ""},        {"count", 7, "variable"},
        {"Item", 4, "class"},     {"Item", 5, "class"}, {"Item", 1, "variable"}, {"Item", 4 + 16, "class"},
        {"Item", 2, ""},          {"missing", 7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.kinds));
        // The outcome in a single scope is the same for either value of the last argument.
        for (bool allowMiss : {true, false}) {
            const SymbolRef found =
                root.lookupIdentifierInTheSameScope(String(c.name), c.kinds, 0, allowMiss);
            const std::string kind = !found ? "" : (found->getKind() & 4) != 0 ? "class" : "variable";
            EXPECT_EQ(kind, c.expected);
            if (found) {
                EXPECT_EQ(found->owner, &root);
            }
        }
        EXPECT_FALSE(plain->lookupIdentifierInTheSameScope(String(c.name), c.kinds, 0, true));
    }
    // The lookup scopes of a block are its table of classes. A plain statement returns null there,
    // but its local table can still be used and is just empty, so these two calls need different
    // handling.
    EXPECT_EQ(root.getLookupScopes(), &root.getScopeTables()->classTable);
    EXPECT_EQ(plain->getLookupScopes(), nullptr);
    EXPECT_EQ(&root.getLocalTable(), &root.getScopeTables()->variableTable);
    EXPECT_EQ(plain->getLocalTable().count(), 0);
}

TEST(StatementScopeTest, CollectMembersOffersWhatIsDeclaredBefore) {
    Body body;
    JavaStatementBlock& root = *body.root;
    // Declaration order: a (3,9), b (5,13), c (5,30), d (8,5); local class L at (6,5).
    for (const auto& [name, line, column] :
         std::vector<std::tuple<const char*, int, int>>{{"a", 3, 9}, {"b", 5, 13}, {"c", 5, 30}, {"d", 8, 5}})
        root.addLocalVariable(local(name, line, column));
    root.addLocalClass(localClass("L", {6, 5, 7, 5}));

    struct Case {
        int line;
        int column;
        unsigned kinds;
        std::vector<std::string> expected; // table order (by name)
    };
    // A declaration counts when its position is strictly before the one asked for, by line first
    // and then by column. At (5,20) b at (5,13) is in and c at (5,30) is not; at (6,6) the class
    // L, starting at (6,5), already is.
    const Case cases[] = {
        {2, 1, 7, {}}, // before everything
        {3, 9, 1, {}}, // at a's own position: not before it
        {3, 10, 1, {"a"}},
        {5, 20, 1, {"a", "b"}}, // same line as c, column before it
        {5, 31, 1, {"a", "b", "c"}},
        {6, 6, 7, {"L", "a", "b", "c"}},
        {6, 6, 4, {"L"}},
        {30, 1, 1, {"a", "b", "c", "d"}}, // after all
        {30, 1, 2, {}},                   // methods are never locals
        {0, 0, 7, {}},                    // no position: nothing counts as before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + ":" + std::to_string(c.column) + " kinds " +
                     std::to_string(c.kinds));
        // Result, signatures and visited units are all new for each case; a kept set of visited
        // units would make every later case come out empty.
        SymbolsTable result;
        CodeUnit::SignatureSet signatures;
        VisitedUnits visited;
        root.collectMembers(result, signatures, visited, c.line, c.column, c.kinds, 0, false, 1);
        EXPECT_EQ(names(result), c.expected);
        // A unit already visited in this collection adds nothing more.
        SymbolsTable again;
        // The result table is new but the visited set is the one just used, so the empty result
        // comes from the visit and not from names already present.
        root.collectMembers(again, signatures, visited, c.line, c.column, c.kinds, 0, false, 1);
        EXPECT_EQ(again.count(), 0);
    }

    // Static-only collections still offer locals; a plain statement offers nothing.
    SymbolsTable statics;
    CodeUnit::SignatureSet signatures;
    VisitedUnits visited;
    root.collectMembers(statics, signatures, visited, 30, 1, 1, 1, false, 1);
    EXPECT_EQ(statics.count(), 4);
    const StatementRef plain = statement(JavaStatement::Continue);
    root.addChild(plain);
    SymbolsTable nothing;
    // The visited set holds root by now but not this statement, so the empty result is due to the
    // statement having no declarations to offer.
    plain->collectMembers(nothing, signatures, visited, 30, 1, 7, 0, false, 1);
    EXPECT_EQ(nothing.count(), 0);
}

TEST(StatementScopeTest, NearerDeclarationHidesFartherOne) {
    Body body;
    JavaStatementBlock& root = *body.root;
    // The same name twice in one scope (a reported duplicate) and once more in a nested block.
    root.addLocalVariable(local("x", 3, 5));
    const FieldRef secondX = root.addLocalVariable(local("x", 7, 5));
    EXPECT_EQ(root.getScopeTables()->variables().size(), 2);
    const BlockRef inner = block(2, {8, 10, 20, 5});
    root.addChild(StatementRef(inner));
    const FieldRef innerX = inner->addLocalVariable(local("x", 9, 9));

    // Innermost scope first, then outward, with the name-only insert mode of the member walk.
    SymbolsTable result;
    CodeUnit::SignatureSet signatures;
    VisitedUnits visited;
    // The order of these two calls decides the winner: the x at (9,9) goes in first, and the outer
    // ones with the same name are then not added.
    inner->collectMembers(result, signatures, visited, 10, 1, 1, 0, false, 1);
    root.collectMembers(result, signatures, visited, 10, 1, 1, 0, false, 1);
    ASSERT_EQ(result.count(), 1);
    EXPECT_EQ(result.symbols().front().get(), innerX.get());

    SymbolsTable outerOnly;
    // root is already in the other set, so reusing that one would collect nothing here.
    VisitedUnits fresh;
    root.collectMembers(outerOnly, signatures, fresh, 10, 1, 1, 0, false, 1);
    ASSERT_EQ(outerOnly.count(), 1);
    EXPECT_EQ(outerOnly.symbols().front().get(), secondX.get());
}

TEST(StatementScopeTest, FindInnermostAtPositions) {
    Body body;
    JavaStatementBlock& root = *body.root; // (1,20)-(40,2)
    const BlockRef a = block(2, {3, 10, 10, 5});
    root.addChild(StatementRef(a));
    const BlockRef b = block(3, {5, 1, 7, 1});
    a->addChild(StatementRef(b));
    const ClassRef named = root.addLocalClass(localClass("L", {12, 1, 20, 1}));
    // The position of this statement says nothing about what it contains, so the search has to
    // look through it at its children.
    const StatementRef holding = newJavaStatement(1, JavaStatement::Try); // no extent
    root.addChild(holding);
    const BlockRef tryBody = block(2, {22, 5, 25, 5});
    holding->addChild(tryBody);
    const StatementRef loop = statement(JavaStatement::For);
    root.addChild(loop);
    // The loop has both a class and a body to search, and neither range overlaps the other.
    const ClassRef inLoop = loop->addLocalClass(localClass("M", {30, 1, 31, 1}));
    const BlockRef loopBody = block(2, {32, 1, 35, 1});
    loop->addChild(StatementRef(loopBody));

    struct Case {
        CodeUnit* scope;
        int line;
        int column;
        CodeUnit* expected;
    };
    // A range excludes its start and includes its end. The answer is the child that holds the
    // position, and null means no child does, even when the scope itself covers it, as root does
    // for (10,6). To get from root to b at (6,1) the caller has to ask again with a.
    const Case cases[] = {
        {&root, 4, 1, a.get()},
        {&root, 3, 10, nullptr}, // the start itself is not inside
        {&root, 3, 11, a.get()},
        {&root, 6, 1, a.get()}, // one level per step
        {a.get(), 6, 1, b.get()},
        {&root, 10, 5, a.get()}, // the end is inside
        {&root, 10, 6, nullptr},
        {&root, 15, 1, named.get()},
        {&root, 23, 1, tryBody.get()}, // through the try statement, which has no extent
        {holding.get(), 23, 1, tryBody.get()},
        {&root, 33, 1, loopBody.get()}, // and through the loop
        {loop.get(), 30, 5, inLoop.get()},
        {loop.get(), 33, 1, loopBody.get()},
        {loop.get(), 36, 1, nullptr},
        {tryBody.get(), 23, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + ":" + std::to_string(c.column));
        EXPECT_EQ(c.scope->findInnermostAt(c.line, c.column, false), c.expected);
    }
    const StatementRef plain = statement(JavaStatement::Expression);
    EXPECT_EQ(plain->findInnermostAt(15, 1, false), nullptr);
}

TEST(StatementScopeTest, LocalClasses) {
    Body body;
    JavaStatementBlock& root = *body.root;
    const ClassRef given = localClass("Helper", {3, 5, 8, 5});
    // The checks below follow the returned reference, which is the one stored in the table of the
    // scope.
    const ClassRef named = root.addLocalClass(given);
    ASSERT_TRUE(named);
    EXPECT_EQ(named->owner, &root);
    EXPECT_EQ(nameOrNullText(named->name), "Helper");
    EXPECT_EQ(root.getScopeTables()->classTable.count(), 1);
    EXPECT_EQ(root.getScopeTables()->classTable.symbols().front().get(), named.get());

    // A named class kept out of change sets is still a named class of the scope.
    const ClassRef hidden = localClass("Hidden", {13, 5, 13, 20}, true);
    const ClassRef hiddenStored = root.addLocalClass(hidden);
    // It has the same unpublished flag as the anonymous class below, yet it is found by name, so
    // the flag alone does not make a class anonymous.
    ASSERT_TRUE(hiddenStored);
    EXPECT_TRUE(hiddenStored->unpublished);
    EXPECT_EQ(root.lookupIdentifierInTheSameScope(String("Hidden"), 4, 0, true).get(), hiddenStored.get());

    const ClassRef anonymous = localClass("new Runnable()", {9, 30, 12, 5}, true);
    EXPECT_EQ(root.addLocalClass(anonymous), anonymous);
    EXPECT_EQ(anonymous->owner, &root);
    const StatementScopeTables& tables = *root.getScopeTables();
    // The named classes Helper and Hidden are in the lookup table. The anonymous one is missing
    // there but is kept in the full list, which holds three in the order of adding, and in the
    // list of anonymous classes.
    EXPECT_EQ(tables.classTable.count(), 2);
    ASSERT_EQ(tables.classes().size(), 3);
    EXPECT_EQ(tables.classes().at(0).get(), named.get());
    EXPECT_EQ(tables.classes().at(1).get(), hiddenStored.get());
    EXPECT_EQ(tables.classes().at(2).get(), anonymous.get());
    ASSERT_EQ(tables.anonymousClasses().size(), 1);
    EXPECT_EQ(tables.anonymousClasses().at(0).get(), anonymous.get());

    // Only a block can own an anonymous class; a plain statement takes nothing at all.
    const StatementRef loop = statement(JavaStatement::While);
    root.addChild(loop);
    const ClassRef stray = localClass("new Object()", {14, 1, 15, 1}, true);
    // The refusal is thrown as a C string, so it takes a handler for const char*; one for
    // std::exception would miss it.
    try {
        loop->addLocalClass(stray);
        ADD_FAILURE() << "an anonymous class was given to a loop";
    } catch (const char* message) {
        EXPECT_STREQ(message, "ClassInfo() : Invalid argument.");
    }
    const StatementRef plain = statement(JavaStatement::Expression);
    const ClassRef ignored = localClass("Ignored", {16, 1, 17, 1});
    // The class comes back as if it had been stored, so the return value does not tell a caller
    // that nothing was kept; the null owner does. The same goes for the variable below.
    EXPECT_EQ(plain->addLocalClass(ignored), ignored);
    EXPECT_EQ(ignored->owner, nullptr);
    const FieldRef ignoredVariable = local("v", 16, 5);
    EXPECT_EQ(plain->addLocalVariable(ignoredVariable), ignoredVariable);
    EXPECT_EQ(ignoredVariable->owner, nullptr);
}

TEST(StatementScopeTest, TextForms) {
    Body body;
    JavaStatementBlock& root = *body.root;
    const std::string name = nameOrNullText(root.getName());
    // The address differs from run to run, so it is cut out from between "<" and ">" and put into
    // the expected texts.
    const std::size_t open = name.find('<');
    const std::size_t close = name.find('>');
    ASSERT_NE(close, std::string::npos);
    const std::string address = name.substr(open + 1, close - open - 1);
    EXPECT_EQ(name, "{}-block <" + address + "> in " + nameOrNullText(body.run->getName()) + " with depth=1");
    // Finding no other character means the address is written in upper-case hex digits, with no
    // "0x" before it.
    EXPECT_EQ(address.find_first_not_of("0123456789ABCDEF"), std::string::npos);

    root.addLocalVariable(local("n", 3, 9));
    const StatementRef expression = statement(JavaStatement::Expression);
    root.addChild(expression);
    const BlockRef nested = block(2, {4, 9, 6, 9});
    root.addChild(StatementRef(nested));
    const std::string nestedName = nameOrNullText(nested->getName());
    const std::string nestedAddress =
        nestedName.substr(nestedName.find('<') + 1, nestedName.find('>') - nestedName.find('<') - 1);
    const std::string dump = nameOrNullText(root.toString());
    // The root has depth 1 and indents by two spaces. Each child's text gets the same two in
    // front, so the nested block, which indents itself by four, opens at column six but closes at
    // four. Its text ends with a line end and the parent adds another, which leaves the empty
    // line.
    const std::string expected = "  { // " + address + "\n" + "  int n;\n" + "  " +
                                 nameOrNullText(expression->toString()) + "\n" + "  " + "    { // " +
                                 nestedAddress + "\n    } // " + nestedAddress + "\n" + "\n" + "  } // " +
                                 address + "\n";
    EXPECT_EQ(dump, expected);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix; the rest of the text is left open.
    EXPECT_EQ(nameOrNullText(expression->toString()).rfind("class JavaStatement<", 0), 0u);

    // A switch block made by kind has depth -1: no indent.
    const StatementRef switchBlock = statement(JavaStatement::Switch);
    const std::string switchName = nameOrNullText(switchBlock->getName());
    // Only the end of the name is compared, since the address before it varies.
    EXPECT_EQ(switchName.substr(switchName.size() - std::strlen(" with depth=-1")), " with depth=-1");
    EXPECT_EQ(nameOrNullText(switchBlock->toString()).rfind("{ // ", 0), 0u);
    EXPECT_EQ(nameOrNullText(statement(JavaStatement::Break)->getName()), "statement");
}

} // namespace

} // namespace talvor
