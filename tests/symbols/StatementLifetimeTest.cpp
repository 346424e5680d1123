#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/JavaStatementBlock.h"
#include "symbols/MethodInfo.h"
#include "symbols/ModelNode.h"
#include "symbols/SymbolsTable.h"

#include "StatementTestSupport.h"
#include "SymbolTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace talvor {

namespace {

using namespace statementtest;

// The statement link of a node of the tests' tree.
CodeUnit* unitOf(const KeptNode& node) {
    return node->getStatementUnit();
}

int globalEntriesNamed(const char* name) {
    return static_cast<int>(SymbolsTable::global().equalRange(String(name)).empty() ? 0 : 1);
}

// The enum-constant case: a block made for an SLIST with no owner, dropped by the rule that made
// it while the syntax tree stays.
TEST(StatementLifetimeTest, NodeLinkDoesNotOutliveItsStatement) {
    const KeptNode slist = symboltest::kept(symboltest::node(0, "SLIST"));
    const KeptNode forNode = symboltest::kept(symboltest::node(0, "for"));
    {
        const BlockRef loose = newStatementBlock(1);
        loose->setDeclaringNode(slist);
        EXPECT_EQ(unitOf(slist), loose.get());
        const StatementRef loop = newJavaStatement(-1, JavaStatement::For);
        loose->addChild(loop);
        loop->setDeclaringNode(forNode);
        EXPECT_EQ(unitOf(forNode), loop.get());
        EXPECT_EQ(loose->getDeclaringNode(), slist);
    }
    EXPECT_EQ(unitOf(slist), nullptr);
    EXPECT_EQ(unitOf(forNode), nullptr);

    // A node taken over by a later statement keeps pointing at that one.
    const BlockRef later = newStatementBlock(1);
    {
        const BlockRef first = newStatementBlock(1);
        first->setDeclaringNode(slist);
        later->setDeclaringNode(slist);
        EXPECT_EQ(unitOf(slist), later.get());
    }
    EXPECT_EQ(unitOf(slist), later.get());
    // Re-pointing a statement at another node frees the old node's link.
    later->setDeclaringNode(forNode);
    EXPECT_EQ(unitOf(slist), nullptr);
    EXPECT_EQ(unitOf(forNode), later.get());
}

// Whatever outlives its scope is told so: locals, local classes and nested statements lose the
// raw links to the statements that are gone, and the global table keeps none of them.
TEST(StatementLifetimeTest, ReleasingATreeLeavesNoDanglingLinks) {
    ClassRef demo(new ClassInfo());
    MethodRef run(new MethodInfo(String("run"), JavaModifiers()));
    run->owner = demo.get();
    BlockRef root = newStatementBlock(1);
    run->setBody(antlr_improved::RefCount<CodeUnit>(root));

    StatementRef loop = newJavaStatement(-1, JavaStatement::ForEach);
    root->addChild(loop);
    const FieldRef element = loop->addLocalVariable(local("lifetimeElement", 3, 14));
    BlockRef loopBody = newStatementBlock(2);
    loop->addChild(StatementRef(loopBody));
    const FieldRef inner = loopBody->addLocalVariable(local("lifetimeInner", 4, 9));
    ClassRef anonymous(new ClassInfo());
    anonymous->setQualifiedName(QualifiedName(String("new Runnable()"), false));
    anonymous->unpublished = true;
    loopBody->addLocalClass(anonymous);
    ASSERT_EQ(globalEntriesNamed("lifetimeElement"), 1);
    ASSERT_EQ(globalEntriesNamed("lifetimeInner"), 1);

    // Held from outside: the loop, its body and the declarations. The rest goes with the method.
    root.reset();
    run.reset();
    EXPECT_EQ(loop->rootBlock, nullptr);
    EXPECT_EQ(loopBody->rootBlock, nullptr);
    EXPECT_EQ(loop->owner, nullptr);
    EXPECT_EQ(loopBody->owner, loop.get());
    EXPECT_EQ(loop->getOwningMethod(), nullptr);
    EXPECT_EQ(globalEntriesNamed("lifetimeElement"), 0);
    EXPECT_EQ(globalEntriesNamed("lifetimeInner"), 0);

    loop.reset();
    EXPECT_EQ(element->owner, nullptr);
    EXPECT_EQ(element.useCount(), 1);
    EXPECT_EQ(loopBody->owner, nullptr);
    EXPECT_EQ(inner->owner, loopBody.get());
    EXPECT_EQ(anonymous->owner, loopBody.get());

    loopBody.reset();
    EXPECT_EQ(inner->owner, nullptr);
    EXPECT_EQ(anonymous->owner, nullptr);
    EXPECT_EQ(anonymous.useCount(), 1);
    EXPECT_EQ(anonymous->getPackage(), nullptr);
}

// A whole method with nested scopes goes away with the last reference to the method: the leak
// checker of the sanitizer build sees any cycle between statements and their owners.
TEST(StatementLifetimeTest, MethodReleaseFreesTheWholeTree) {
    const int before = SymbolsTable::global().count();
    {
        ClassRef demo(new ClassInfo());
        MethodRef run(new MethodInfo(String("run"), JavaModifiers()));
        run->owner = demo.get();
        BlockRef root = newStatementBlock(1);
        run->setBody(antlr_improved::RefCount<CodeUnit>(root));
        JavaStatement* parent = root.get();
        for (int depth = 0; depth < 200; ++depth) {
            const StatementRef holding = newJavaStatement(depth, JavaStatement::Try);
            parent->addChild(holding);
            const StatementRef handler = newJavaStatement(-1, JavaStatement::Catch);
            holding->addChild(handler);
            handler->addLocalVariable(local("caught", depth + 2, 10));
            const BlockRef handlerBody = newStatementBlock(depth + 2);
            handler->addChild(StatementRef(handlerBody));
            ClassRef anonymous(new ClassInfo());
            anonymous->setQualifiedName(QualifiedName(String("new Object()"), false));
            anonymous->unpublished = true;
            handlerBody->addLocalClass(anonymous);
            parent = handlerBody.get();
        }
        EXPECT_EQ(SymbolsTable::global().count(), before + 200);
    }
    EXPECT_EQ(SymbolsTable::global().count(), before);
}

} // namespace

} // namespace talvor
