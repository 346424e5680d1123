// Deeply nested and very long sources: the parse ends with one nesting error instead of exhausting
// the stack, keeps what it built before, and deep trees can be dumped, checked, copied and freed.

#include "parsers/java/JavaParser.hpp"
#include "parsers/java/SyntaxTreeDump.h"
#include "parsers/java/SyntaxTreeValidator.h"
#include "parsers/java/TNode.h"
#include "sourcemodel/JavaSourceParse.h"
#include "symbols/SyntaxTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace talvor {

namespace {

// Joins count copies of the text; a count of 0 gives an empty string. The space is reserved up
// front because the tests ask for 100000 copies.
std::string repeat(const std::string& text, int count) {
    std::string result;
    result.reserve(text.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// A method body around the statements; a field before it shows what the parse keeps.
std::string inMethod(const std::string& statements) {
    // The closing braces are added even when the statements leave something open, so an unclosed
    // case has them as its next tokens.
    return "class A { int before; void f() { " + statements + " } }";
}

struct NestingCase {
    const char* name;
    // Builds a complete source for a given depth, so that one table serves both the shallow and
    // the very deep test.
    std::function<std::string(int)> source;
};

// Each entry nests another construct, so each exercises its own recursive path. With n = 2 the
// first gives "int v = ((1));". Some nest without brackets: "a ? b : a ? b : c;" puts each
// conditional into the else part of the one before. The generic case writes a space before each
// ">" so that neighbouring closers are not read as a shift operator.
const NestingCase nestingCases[] = {
    {"parentheses", [](int n) { return inMethod("int v = " + repeat("(", n) + "1" + repeat(")", n) + ";"); }},
    {"unclosed parentheses", [](int n) { return inMethod("int v = " + repeat("(", n)); }},
    {"call arguments", [](int n) { return inMethod("f(" + repeat("g(", n) + repeat(")", n) + ");"); }},
    {"blocks", [](int n) { return inMethod(repeat("{", n) + repeat("}", n)); }},
    {"unbraced statements", [](int n) { return inMethod(repeat("if (x) ", n) + ";"); }},
    {"prefix operators", [](int n) { return inMethod("boolean v = " + repeat("!", n) + "x;"); }},
    {"casts", [](int n) { return inMethod("Object v = " + repeat("(Object) ", n) + "x;"); }},
    {"conditional chain", [](int n) { return inMethod("int v = " + repeat("a ? b : ", n) + "c;"); }},
    {"assignment chain", [](int n) { return inMethod(repeat("a = ", n) + "b;"); }},
    {"nested classes",
     [](int n) { return "class A { int before; " + repeat("class B { ", n) + repeat("}", n) + " }"; }},
    {"anonymous classes",
     [](int n) { return inMethod(repeat("new Object() { void g() { ", n) + repeat("} };", n)); }},
    {"array initialisers",
     [](int n) { return "class A { int before; int[] a = " + repeat("{", n) + repeat("}", n) + "; }"; }},
    {"generic arguments",
     [](int n) { return "class A { int before; B" + repeat("<B", n) + repeat(" >", n) + " b; }"; }},
    {"annotations",
     [](int n) { return "class A { int before; " + repeat("@B(", n) + "1" + repeat(")", n) + " int c; }"; }},
};

TEST(JavaParserNesting, RealisticDepthsParseWithoutErrors) {
    for (const NestingCase& c : nestingCases) {
        // This source is broken at any depth, so it cannot meet the expectation of no errors.
        if (std::string(c.name) == "unclosed parentheses")
            continue;
        // Sixty levels must stay below the limit for every construct, including those that use up
        // more than one counted level per repetition.
        const JavaSourceParse parse = JavaSourceParse::runText(c.source(60));
        EXPECT_EQ(SyntaxTreeDump::errors(parse.errors), "") << c.name;
        EXPECT_EQ(SyntaxTreeValidator::check(parse.tree), "") << c.name;
    }
}

TEST(JavaParserNesting, HostileDepthEndsWithOneErrorAndTheTreeSoFar) {
    for (const NestingCase& c : nestingCases) {
        const JavaSourceParse parse = JavaSourceParse::runText(c.source(100000));
        // Exactly one error: the closing tokens left over after the limit must not bring further
        // ones. This is an assertion because the next lines read errors[0].
        ASSERT_EQ(parse.errors.size(), 1u) << c.name << '\n' << SyntaxTreeDump::errors(parse.errors);
        // The expected text is built from maxNesting, so changing the limit does not break the
        // test.
        EXPECT_EQ(parse.errors[0].message, "Nesting deeper than " + std::to_string(JavaParser::maxNesting) +
                                               " levels; the rest of the file is not parsed")
            << c.name;
        // The error has to carry a token with a real position, as lines count from 1.
        EXPECT_GT(parse.errors[0].token->getLine(), 0) << c.name;
        ASSERT_TRUE(parse.tree) << c.name;
        EXPECT_EQ(parse.tree->getType(), JavaParser::CLASS_DEF) << c.name;
        EXPECT_EQ(SyntaxTreeValidator::check(parse.tree), "") << c.name;
        // The field stands ahead of the deep construct in every source, so it was already parsed
        // when the limit was hit and must still be in the tree.
        EXPECT_NE(SyntaxTreeDump::brief(parse.tree).find("before"), std::string::npos) << c.name;
    }
}

TEST(JavaParserNesting, LimitOnlyCountsOpenLevels) {
    // Many nested constructs one after the other never add up to the limit.
    const std::string siblings = repeat("{ int v = ((((1)))) + f(g(h(2))); }", 5000);
    const JavaSourceParse parse = JavaSourceParse::runText(inMethod(siblings));
    EXPECT_EQ(SyntaxTreeDump::errors(parse.errors), "");
}

// Left-nested operator chains and long qualified names build trees as deep as they are long,
// without any nesting in the source.
struct ChainCase {
    const char* name;
    std::string source;
    // True for a source that ends in a syntax error after its chain; the long partial tree must
    // then survive the recovery.
    bool broken;
};

TEST(JavaParserNesting, LongChainsParseDumpCheckAndFree) {
    // With this many links the trees are about 100000 levels deep, so a dump, check or release
    // that used a stack frame per level could run out of stack.
    const int n = 100000;
    const ChainCase cases[] = {
        {"sum", inMethod("int v = " + repeat("a + ", n) + "a;"), false},
        {"concatenation", inMethod("String s = " + repeat("\"x\" + ", n) + "\"x\";"), false},
        {"qualified name", inMethod("a" + repeat(".b", n) + " = 1;"), false},
        {"call chain", inMethod("a" + repeat(".b()", n) + ";"), false},
        {"sum cut short", inMethod("int v = " + repeat("a + ", n) + ";"), true},
        {"call chain cut short", inMethod("a" + repeat(".b()", n) + ". ;"), true},
    };
    for (const ChainCase& c : cases) {
        {
            const JavaSourceParse parse = JavaSourceParse::runText(c.source);
            // Compares two booleans: a whole chain must have no errors, and a broken one must have
            // at least one.
            EXPECT_EQ(parse.errors.empty(), !c.broken) << c.name << '\n'
                                                       << SyntaxTreeDump::errors(parse.errors);
            EXPECT_EQ(SyntaxTreeValidator::check(parse.tree), "") << c.name;
            const std::string brief = SyntaxTreeDump::brief(parse.tree);
            // Each of the n links writes at least one character, so a longer dump shows that the
            // chain was not cut, in the broken cases either.
            EXPECT_GT(brief.size(), static_cast<std::size_t>(n)) << c.name;
            const std::string lisp = SyntaxTreeDump::lisp(parse.tree);
            EXPECT_GT(lisp.size(), static_cast<std::size_t>(n)) << c.name;
        } // the tree is freed here
    }
}

TEST(JavaParserNesting, PositionFallsBackThroughALongChainOfFirstChildren) {
    const SyntaxTree::Ref tree = SyntaxTree::create();
    // The nodes are made directly in a tree of their own, without a parser, so no position is set
    // on them along the way.
    NodeRef root = TNode::make(*tree);
    NodeRef node = root;
    for (int i = 0; i < 100000; ++i) {
        NodeRef child = TNode::make(*tree);
        // Every node gets one child and the walk moves down to it, so after the loop node is the
        // leaf, 100000 levels below root.
        node->setFirstChild(child);
        node = child;
    }
    auto* leaf = TNode::from(node);
    ASSERT_NE(leaf, nullptr);
    // Only the leaf gets a position. The root has none of its own, so its getLine and getColumn
    // must find 7 and 3 by following first children all the way down.
    leaf->setLine(7);
    leaf->setColumn(3);
    const auto* top = TNode::from(root);
    EXPECT_EQ(top->getLine(), 7);
    EXPECT_EQ(top->getColumn(), 3);
    EXPECT_EQ(SyntaxTreeValidator::check(root), "");
}

} // namespace

} // namespace talvor
