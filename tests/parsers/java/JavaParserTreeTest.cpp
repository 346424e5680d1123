// Trees of valid Java: the shapes the tree parser and code assistance read, and node ranges.

#include "parsers/java/JavaParser.hpp"
#include "parsers/java/SyntaxTreeDump.h"
#include "parsers/java/SyntaxTreeValidator.h"
#include "parsers/java/TNode.h"
#include "sourcemodel/JavaSourceParse.h"

#include <gtest/gtest.h>

#include <string>

namespace talvor {

namespace {

// One row of a table: Java source and the tree text it must give. A node with children is written
// (NODE child child), a node without children stands bare, and siblings are separated by a space.
// Names and numbers appear as their own text, so "x++; --y;" gives the siblings (EXPR (POST_INC
// x)) and (EXPR (DEC y)).
struct ShapeCase {
    const char* body; // statements of a method, members of a class, or a whole file
    // Only the part that the body adds; expectShapes puts the nodes of the surrounding class and
    // method around it. Some empty parts still have a node, such as MODIFIERS and EXTENDS_CLAUSE
    // of a class, while absent type parameters have none.
    const char* tree;
};

// Statements inside "class A { void m() { ... } }": the trees of the statement list.
const ShapeCase statementCases[] = {
    {"a = b += c;", "(EXPR (ASSIGN a (PLUS_ASSIGN b c)))"},
    {"x = a - b - c;", "(EXPR (ASSIGN x (MINUS (MINUS a b) c)))"},
    {"y = (int) -v;", "(EXPR (ASSIGN y (TYPECAST (TYPE LITERAL_int) (UNARY_MINUS v))))"},
    {"z = (a) - b;", "(EXPR (ASSIGN z (MINUS a b)))"},
    {"w = (a) b;", "(EXPR (ASSIGN w (TYPECAST (TYPE a) b)))"},
    {"q = (a).b;", "(EXPR (ASSIGN q (DOT a b)))"},
    // A parenthesised dotted name is a cast only when an operand follows the ')'.
    {"z = (a.b) + c;", "(EXPR (ASSIGN z (PLUS (DOT a b) c)))"},
    {"z = (a.b) !c;", "(EXPR (ASSIGN z (TYPECAST (TYPE (DOT a b)) (LNOT c))))"},
    {"z = (a) (b);", "(EXPR (ASSIGN z (TYPECAST (TYPE a) b)))"},
    {"f((a)); g((a.b), c);",
     "(EXPR (METHOD_CALL f (ELIST (EXPR a)))) (EXPR (METHOD_CALL g (ELIST (EXPR (DOT a b)) (EXPR c))))"},
    {"f(x instanceof int);",
     "(EXPR (METHOD_CALL f (ELIST (EXPR (LITERAL_instanceof x (TYPE LITERAL_int))))))"},
    {"a.b.c(x);", "(EXPR (METHOD_CALL (DOT (DOT a b) c) (ELIST (EXPR x))))"},
    {"f().g();", "(EXPR (METHOD_CALL (DOT (METHOD_CALL f ELIST) g) ELIST))"},
    {"this.<T>m();",
     "(EXPR (METHOD_CALL (DOT LITERAL_this (TYPE_ARGUMENTS (TYPE_ARGUMENT (TYPE T)) GT) m) ELIST))"},
    {"<T>g(1);", "(EXPR (METHOD_CALL g (TYPE_ARGUMENTS (TYPE_ARGUMENT (TYPE T)) GT) (ELIST (EXPR 1))))"},
    {"<T>g;", "(EXPR g)"},
    {"k = int[].class;", "(EXPR (ASSIGN k (DOT (ARRAY_DECLARATOR LITERAL_int) LITERAL_class)))"},
    {"k = String.class;", "(EXPR (ASSIGN k (DOT String LITERAL_class)))"},
    {"x = new int[2][];",
     "(EXPR (ASSIGN x (LITERAL_new LITERAL_int (ARRAY_DECLARATOR (ARRAY_DECLARATOR (EXPR 2))))))"},
    {"y = new T() { };", "(EXPR (ASSIGN y (LITERAL_new T ELIST OBJBLOCK)))"},
    {"z = new int[] {1, 2};",
     "(EXPR (ASSIGN z (LITERAL_new LITERAL_int ARRAY_DECLARATOR (ARRAY_INIT (EXPR 1) (EXPR 2)))))"},
    {"o.new I();", "(EXPR (DOT o (LITERAL_new I ELIST)))"},
    {"s = e.super.m(1);", "(EXPR (ASSIGN s (METHOD_CALL (DOT (DOT e LITERAL_super) m) (ELIST (EXPR 1)))))"},
    {"x++; --y;", "(EXPR (POST_INC x)) (EXPR (DEC y))"},
    {"i = a[1][2];", "(EXPR (ASSIGN i (INDEX_OP (INDEX_OP a (EXPR 1)) (EXPR 2))))"},
    {"b = !c ? d : e ? f : g;", "(EXPR (ASSIGN b (QUESTION (LNOT c) d (QUESTION e f g))))"},
    {"for (;;) ;", "(LITERAL_for FOR_INIT FOR_CONDITION FOR_ITERATOR EMPTY_STAT)"},
    {"for (String s : list) f(s);", "(LITERAL_for (FOR_EACH_CLAUSE (PARAMETER_DEF MODIFIERS (TYPE String) s) "
                                    "(EXPR list)) (EXPR (METHOD_CALL f (ELIST (EXPR s)))))"},
    {"for (final int[] a : m) ;", "(LITERAL_for (FOR_EACH_CLAUSE (PARAMETER_DEF (MODIFIERS LITERAL_final) "
                                  "(TYPE (ARRAY_DECLARATOR LITERAL_int)) a) (EXPR m)) EMPTY_STAT)"},
    {"for (java.util.Map.Entry e : s) ;", "(LITERAL_for (FOR_EACH_CLAUSE (PARAMETER_DEF MODIFIERS (TYPE (DOT "
                                          "(DOT (DOT java util) Map) Entry)) e) (EXPR s)) EMPTY_STAT)"},
    {"for (x ? y : z;;) ;",
     "(LITERAL_for (FOR_INIT (ELIST (EXPR (QUESTION x y z)))) FOR_CONDITION FOR_ITERATOR EMPTY_STAT)"},
    {"for (int i = 0, j = 1; i < j; i++, j--) {}",
     "(LITERAL_for (FOR_INIT (VARIABLE_DEF MODIFIERS (TYPE LITERAL_int) i (ASSIGN (EXPR 0))) (VARIABLE_DEF "
     "MODIFIERS (TYPE LITERAL_int) j (ASSIGN (EXPR 1)))) (FOR_CONDITION (EXPR (LT_ i j))) (FOR_ITERATOR "
     "(ELIST (EXPR (POST_INC i)) (EXPR (POST_DEC j)))) SLIST)"},
    {"return;", "LITERAL_return"},
    {"outer: for (;;) { break outer; }",
     "(LABELED_STAT outer (LITERAL_for FOR_INIT FOR_CONDITION FOR_ITERATOR (SLIST (LITERAL_break outer))))"},
    {"switch (x) { }", "(LITERAL_switch (EXPR x))"},
    {"switch (y) { case 1: case 2: a(); default: b(); }",
     "(LITERAL_switch (EXPR y) (CASE_GROUP (LITERAL_case (EXPR 1)) (LITERAL_case (EXPR 2)) (SLIST (EXPR "
     "(METHOD_CALL a ELIST)))) (CASE_GROUP LITERAL_default (SLIST (EXPR (METHOD_CALL b ELIST)))))"},
    {"switch (y) { case 1: }", "(LITERAL_switch (EXPR y) (CASE_GROUP (LITERAL_case (EXPR 1)) SLIST))"},
    {"; if (a) int x = 1; else ;", "EMPTY_STAT (LITERAL_if (EXPR a) (VARIABLE_DEF MODIFIERS (TYPE "
                                   "LITERAL_int) x (ASSIGN (EXPR 1))) EMPTY_STAT)"},
    {"try { } catch (E e) { } finally { }", "(LITERAL_try SLIST (LITERAL_catch (PARAMETER_DEF MODIFIERS "
                                            "(TYPE E) e) SLIST) (LITERAL_finally SLIST))"},
    {"try { } foo();", "(LITERAL_try SLIST) (EXPR (METHOD_CALL foo ELIST))"},
    {"synchronized (this) { } class L { } final class M { }",
     "(LITERAL_synchronized (EXPR LITERAL_this) SLIST) (CLASS_DEF MODIFIERS L EXTENDS_CLAUSE "
     "IMPLEMENTS_CLAUSE OBJBLOCK) (CLASS_DEF (MODIFIERS LITERAL_final) M EXTENDS_CLAUSE IMPLEMENTS_CLAUSE "
     "OBJBLOCK)"},
    {"assert x : y; throw e;", "(LITERAL_assert (EXPR x) (EXPR y)) (LITERAL_throw (EXPR e))"},
    {"do f(); while (c);", "(LITERAL_do (EXPR (METHOD_CALL f ELIST)) (EXPR c))"},
    {"int a = 1, b; foo.bar(); List<String> x = null;",
     "(VARIABLE_DEF MODIFIERS (TYPE LITERAL_int) a (ASSIGN (EXPR 1))) (VARIABLE_DEF MODIFIERS (TYPE "
     "LITERAL_int) b) (EXPR (METHOD_CALL (DOT foo bar) ELIST)) (VARIABLE_DEF MODIFIERS (TYPE List "
     "(TYPE_ARGUMENTS (TYPE_ARGUMENT (TYPE String)) GT)) x (ASSIGN (EXPR LITERAL_null)))"},
    {"for (Runnable r = new Runnable() { public void run() { switch (k) { case 1: } } }; ; ) ;",
     "(LITERAL_for (FOR_INIT (VARIABLE_DEF MODIFIERS (TYPE Runnable) r (ASSIGN (EXPR (LITERAL_new Runnable "
     "ELIST (OBJBLOCK (METHOD_DEF (MODIFIERS LITERAL_public) (TYPE LITERAL_void) run PARAMETERS (SLIST "
     "(LITERAL_switch (EXPR k) (CASE_GROUP (LITERAL_case (EXPR 1)) SLIST)))))))))) FOR_CONDITION "
     "FOR_ITERATOR EMPTY_STAT)"},
};

// Members inside "class A { ... }": the children of the OBJBLOCK.
const ShapeCase memberCases[] = {
    {"int x; void m() {}", "(VARIABLE_DEF MODIFIERS (TYPE LITERAL_int) x) (METHOD_DEF MODIFIERS (TYPE "
                           "LITERAL_void) m PARAMETERS SLIST)"},
    {"A() { super(); }", "(CTOR_DEF MODIFIERS A PARAMETERS (SLIST (EXPR (SUPER_CTOR_CALL ELIST))))"},
    {"A(int x) { this(x, 0); f(); }",
     "(CTOR_DEF MODIFIERS A (PARAMETERS (PARAMETER_DEF MODIFIERS (TYPE LITERAL_int) x)) (SLIST (EXPR "
     "(CTOR_CALL (ELIST (EXPR x) (EXPR 0)))) (EXPR (METHOD_CALL f ELIST))))"},
    {"A() { super.f(); }",
     "(CTOR_DEF MODIFIERS A PARAMETERS (SLIST (EXPR (METHOD_CALL (DOT LITERAL_super f) ELIST))))"},
    {"abstract void m() throws E, b.C;", "(METHOD_DEF (MODIFIERS LITERAL_abstract) (TYPE LITERAL_void) m "
                                         "PARAMETERS (LITERAL_throws E (DOT b C)))"},
    {"static { } static int x; { }", "(STATIC_INIT SLIST) (VARIABLE_DEF (MODIFIERS LITERAL_static) (TYPE "
                                     "LITERAL_int) x) (INSTANCE_INIT SLIST)"},
    {"static class B {}",
     "(CLASS_DEF (MODIFIERS LITERAL_static) B EXTENDS_CLAUSE IMPLEMENTS_CLAUSE OBJBLOCK)"},
    {"<T> T id(T t) { return t; }",
     "(METHOD_DEF MODIFIERS (TYPE_PARAMETERS (TYPE_PARAMETER T) GT) (TYPE T) id (PARAMETERS (PARAMETER_DEF "
     "MODIFIERS (TYPE T) t)) (SLIST (LITERAL_return (EXPR t))))"},
    {"int a[] = {1, 2,}, b;",
     "(VARIABLE_DEF MODIFIERS (TYPE (ARRAY_DECLARATOR LITERAL_int)) a (ASSIGN (ARRAY_INIT (EXPR 1) (EXPR "
     "2)))) (VARIABLE_DEF MODIFIERS (TYPE LITERAL_int) b)"},
    {"int[] b; int[] e = {};",
     "(VARIABLE_DEF MODIFIERS (TYPE (ARRAY_DECLARATOR LITERAL_int)) b) (VARIABLE_DEF MODIFIERS (TYPE "
     "(ARRAY_DECLARATOR LITERAL_int)) e (ASSIGN ARRAY_INIT))"},
    {"Map<K, List<V>> m;", "(VARIABLE_DEF MODIFIERS (TYPE Map (TYPE_ARGUMENTS (TYPE_ARGUMENT (TYPE K)) "
                           "(TYPE_ARGUMENT (TYPE List (TYPE_ARGUMENTS (TYPE_ARGUMENT (TYPE V)) SR))))) m)"},
    {"Map<A, Map<B, List<C>>> n;",
     "(VARIABLE_DEF MODIFIERS (TYPE Map (TYPE_ARGUMENTS (TYPE_ARGUMENT (TYPE A)) (TYPE_ARGUMENT (TYPE Map "
     "(TYPE_ARGUMENTS (TYPE_ARGUMENT (TYPE B)) (TYPE_ARGUMENT (TYPE List (TYPE_ARGUMENTS (TYPE_ARGUMENT "
     "(TYPE C)) BSR)))))))) n)"},
    {"List<? super X> w; List<?> q; List<int[]> r;",
     "(VARIABLE_DEF MODIFIERS (TYPE List (TYPE_ARGUMENTS (TYPE_ARGUMENT (WILDCARD_TYPE (TYPE_LOWER_BOUNDS "
     "X))) GT)) w) (VARIABLE_DEF MODIFIERS (TYPE List (TYPE_ARGUMENTS (TYPE_ARGUMENT WILDCARD_TYPE) GT)) q) "
     "(VARIABLE_DEF MODIFIERS (TYPE List (TYPE_ARGUMENTS (TYPE_ARGUMENT (TYPE (ARRAY_DECLARATOR "
     "LITERAL_int))) GT)) r)"},
    // An array type as a wildcard's bound: of a class, a generic class or a primitive type.
    {"List<? extends Fac[]> a; Class<? super int[][]> b; Map<K, ? extends Map.Entry<K, V>[]> m;",
     "(VARIABLE_DEF MODIFIERS (TYPE List (TYPE_ARGUMENTS (TYPE_ARGUMENT (WILDCARD_TYPE (TYPE_UPPER_BOUNDS "
     "(ARRAY_DECLARATOR Fac)))) GT)) a) (VARIABLE_DEF MODIFIERS (TYPE Class (TYPE_ARGUMENTS (TYPE_ARGUMENT "
     "(WILDCARD_TYPE (TYPE_LOWER_BOUNDS (ARRAY_DECLARATOR (ARRAY_DECLARATOR LITERAL_int))))) GT)) b) "
     "(VARIABLE_DEF MODIFIERS (TYPE Map (TYPE_ARGUMENTS (TYPE_ARGUMENT (TYPE K)) (TYPE_ARGUMENT "
     "(WILDCARD_TYPE (TYPE_UPPER_BOUNDS (ARRAY_DECLARATOR (DOT Map Entry (TYPE_ARGUMENTS (TYPE_ARGUMENT "
     "(TYPE K)) (TYPE_ARGUMENT (TYPE V)) GT)))))) GT)) m)"},
    // A wildcard's bound may be an array type.
    {"List<? extends String[]> a; Map<K, ? super int[][]> b;",
     "(VARIABLE_DEF MODIFIERS (TYPE List (TYPE_ARGUMENTS (TYPE_ARGUMENT (WILDCARD_TYPE (TYPE_UPPER_BOUNDS "
     "(ARRAY_DECLARATOR String)))) GT)) a) (VARIABLE_DEF MODIFIERS (TYPE Map (TYPE_ARGUMENTS (TYPE_ARGUMENT "
     "(TYPE K)) (TYPE_ARGUMENT (WILDCARD_TYPE (TYPE_LOWER_BOUNDS (ARRAY_DECLARATOR (ARRAY_DECLARATOR "
     "LITERAL_int))))) GT)) b)"},
    {"void m(final @A int x, String... rest) {}",
     "(METHOD_DEF MODIFIERS (TYPE LITERAL_void) m (PARAMETERS (PARAMETER_DEF (MODIFIERS LITERAL_final "
     "(ANNOTATION A)) (TYPE LITERAL_int) x) (VARIABLE_PARAMETER_DEF MODIFIERS (TYPE String) rest)) SLIST)"},
    {"void n(int... xs) {}", "(METHOD_DEF MODIFIERS (TYPE LITERAL_void) n (PARAMETERS "
                             "(VARIABLE_PARAMETER_DEF MODIFIERS (TYPE LITERAL_int) xs)) SLIST)"},
};

// Whole files.
const ShapeCase fileCases[] = {
    {"class A<K, V extends Comparable<V> & java.io.Serializable> { }",
     "(CLASS_DEF MODIFIERS A (TYPE_PARAMETERS (TYPE_PARAMETER K) (TYPE_PARAMETER V (TYPE_UPPER_BOUNDS "
     "Comparable (TYPE_ARGUMENTS (TYPE_ARGUMENT (TYPE V)) GT) (DOT (DOT java io) Serializable))) GT) "
     "EXTENDS_CLAUSE IMPLEMENTS_CLAUSE OBJBLOCK)"},
    {"class A<V extends Comparable<V>> { }",
     "(CLASS_DEF MODIFIERS A (TYPE_PARAMETERS (TYPE_PARAMETER V (TYPE_UPPER_BOUNDS Comparable "
     "(TYPE_ARGUMENTS (TYPE_ARGUMENT (TYPE V)) SR)))) EXTENDS_CLAUSE IMPLEMENTS_CLAUSE OBJBLOCK)"},
    {"enum E { A, B, ; }", "(ENUM_DEF MODIFIERS E IMPLEMENTS_CLAUSE (OBJBLOCK (ENUM_CONSTANT_DEF ANNOTATIONS "
                           "A) (ENUM_CONSTANT_DEF ANNOTATIONS B)))"},
    {"enum E { A(1) { void f() {} } }",
     "(ENUM_DEF MODIFIERS E IMPLEMENTS_CLAUSE (OBJBLOCK (ENUM_CONSTANT_DEF ANNOTATIONS A (ELIST (EXPR 1)) "
     "(OBJBLOCK (METHOD_DEF MODIFIERS (TYPE LITERAL_void) f PARAMETERS SLIST)))))"},
    {"@interface T { int v() default 3; String[] names(); int MAX = 5; }",
     "(ANNOTATION_DEF MODIFIERS T (OBJBLOCK (ANNOTATION_FIELD_DEF MODIFIERS (TYPE LITERAL_int) v 3) "
     "(ANNOTATION_FIELD_DEF MODIFIERS (TYPE (ARRAY_DECLARATOR String)) names) (VARIABLE_DEF MODIFIERS (TYPE "
     "LITERAL_int) MAX (ASSIGN (EXPR 5)))))"},
    {"@Ann package p;", "(PACKAGE_DEF (ANNOTATIONS (ANNOTATION Ann)) p)"},
    {"@Ann class A { }",
     "(CLASS_DEF (MODIFIERS (ANNOTATION Ann)) A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE OBJBLOCK)"},
    {"@Ann(a = 1, b = {2, 3}) @B(@C) class A { }",
     "(CLASS_DEF (MODIFIERS (ANNOTATION Ann (ANNOTATION_MEMBER_VALUE_PAIR a 1) (ANNOTATION_MEMBER_VALUE_PAIR "
     "b (ANNOTATION_ARRAY_INIT 2 3))) (ANNOTATION B (ANNOTATION C))) A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE "
     "OBJBLOCK)"},
    {"import static a.B.*; import a.b.C; interface I extends J, K {}",
     "(STATIC_IMPORT (DOT (DOT a B) STAR)) (IMPORT (DOT (DOT a b) C)) (INTERFACE_DEF MODIFIERS I "
     "(EXTENDS_CLAUSE J K) OBJBLOCK)"},
};

// Runs the rows from begin up to, but not including, end. The source is prefix + body + suffix and
// the expected tree is wrapBegin + tree + wrapEnd, so both pairs must describe the same
// surroundings, and each node that wrapBegin leaves open must be closed by wrapEnd. A mismatch
// names its body and does not stop the loop, so one run reports all rows that differ.
void expectShapes(const ShapeCase* begin, const ShapeCase* end, const char* prefix, const char* suffix,
                  const char* wrapBegin, const char* wrapEnd) {
    for (const ShapeCase* c = begin; c != end; ++c) {
        const JavaSourceParse parse = JavaSourceParse::runText(std::string(prefix) + c->body + suffix);
        EXPECT_EQ(SyntaxTreeDump::errors(parse.errors), "") << c->body;
        EXPECT_EQ(SyntaxTreeDump::brief(parse.tree), std::string(wrapBegin) + c->tree + wrapEnd) << c->body;
        EXPECT_EQ(SyntaxTreeValidator::check(parse.tree), "") << c->body;
    }
}

// The rows fix how operators group and when parentheses are a cast. "a - b - c" groups to the left
// as (MINUS (MINUS a b) c), while a conditional in the last branch of another nests to the right.
// "(a) - b" is a subtraction, but "(a) b" and "(a) (b)" are casts. Parentheses that only group
// leave no node, so the range test below covers them.
TEST(JavaParserTree, Statements) {
    // For "return;" the expected tree ends in (SLIST LITERAL_return)))), since wrapBegin leaves
    // CLASS_DEF, OBJBLOCK, METHOD_DEF and SLIST open. A row needs at least one statement, because
    // an empty list is printed as bare SLIST.
    expectShapes(std::begin(statementCases), std::end(statementCases), "class A { void m() { ", " } }",
                 "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS "
                 "(TYPE LITERAL_void) m PARAMETERS (SLIST ",
                 "))))");
}

// The token that closes type arguments is the last child of the innermost list it closes. Map<K,
// List<V>> ends in a single >> token, so SR sits in the list of List and the list of Map has no
// closing node; three levels end in one BSR the same way. Brackets after a name go into the type
// of that name alone: "int a[] = {1, 2,}, b;" gives an array a and a plain int b.
TEST(JavaParserTree, Members) {
    // The class has the same name as the constructors in the rows. Only CLASS_DEF and OBJBLOCK
    // stay open here, hence two closing parentheses.
    expectShapes(std::begin(memberCases), std::end(memberCases), "class A { ", " }",
                 "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK ", "))");
}

// "@Ann package p;" and "@Ann class A { }" begin alike, yet the annotation lands under ANNOTATIONS
// in the first and under MODIFIERS in the second, so its place depends on what follows it. The
// default of an annotation field hangs on the field directly, as in v 3, while a constant in the
// same body gets (ASSIGN (EXPR 5)).
TEST(JavaParserTree, Files) {
    expectShapes(std::begin(fileCases), std::end(fileCases), "", "", "", "");
}

// The first node of a type in document order.
const TNode* findFirst(const NodeRef& first, int type) {
    // Tests a node before its children, and those before its next sibling, so of two nested nodes
    // of one type the outer one is found. Starting from a sibling list covers files with several
    // top-level nodes. An empty reference skips the loop, which ends the recursion at a leaf.
    for (NodeRef node = first; node; node = node->getNextSibling()) {
        // The returned pointer owns nothing, so callers keep the parse result alive while they use
        // the node.
        if (node->getType() == type)
            return TNode::from(node);
        if (const TNode* found = findFirst(node->getFirstChild(), type))
            return found;
    }
    return nullptr;
}

// Gives start line and column, then end line and column, as in 1:27-1:29, so that a test compares
// one string and a failure prints both ranges in full.
std::string rangeOf(const TNode* node) {
    // A node that was not found shows up as an ordinary mismatch instead of a read through a null
    // pointer.
    if (node == nullptr)
        return "missing";
    return std::to_string(node->getStartLine()) + ":" + std::to_string(node->getStartColumn()) + "-" +
           std::to_string(node->getEndLine()) + ":" + std::to_string(node->getEndColumn());
}

// Lines and columns count from 1, and the end column is that of the last character itself. A
// construct here is often less than the whole expression: METHOD_CALL spans only the parentheses
// of its arguments, LITERAL_new runs from the keyword to the closing parenthesis and leaves out
// the class body, and LITERAL_switch spans only its braces.
TEST(JavaParserTree, RangesRunFromTheFirstToTheLastTokenOfTheirConstruct) {
    const struct {
        const char* statements;
        // The first node of this type in document order is meant. For "{ }" that is the body of m,
        // columns 20 to 26, and not the inner block at 22 to 24.
        int type;
        // A cast takes its range from parentheses around it as a whole: "x = (int) y;" expects
        // 0:0-0:0, while the outer pair in "x = ((int) y);" gives 1:26-1:34.
        const char* range;
    } cases[] = {
        {"a.b.c(x);", JavaParser::METHOD_CALL, "1:27-1:29"},
        {"x = new T(a) { };", JavaParser::LITERAL_new, "1:26-1:33"},
        {"x = (int) y;", JavaParser::TYPECAST, "0:0-0:0"},
        {"x = ((int) y);", JavaParser::TYPECAST, "1:26-1:34"},
        {"x = (y = 2);", JavaParser::ASSIGN, "0:0-0:0"},
        {"switch (k) {\n}", JavaParser::LITERAL_switch, "1:33-2:1"},
        {"{ }", JavaParser::SLIST, "1:20-1:26"},
    };
    for (const auto& c : cases) {
        const JavaSourceParse parse =
            JavaSourceParse::runText(std::string("class A { void m() { ") + c.statements + " } }");
        EXPECT_EQ(SyntaxTreeDump::errors(parse.errors), "") << c.statements;
        EXPECT_EQ(rangeOf(findFirst(parse.tree, c.type)), c.range) << c.statements;
    }
    // A parenthesised assignment takes the parentheses; the outer assignment has none.
    const JavaSourceParse nested = JavaSourceParse::runText("class A { void m() { x = (y = 2); } }");
    const TNode* outer = findFirst(nested.tree, JavaParser::ASSIGN);
    // Ends the test here, because the lines below read through the pointer.
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(rangeOf(outer), "0:0-0:0");
    // The first child of the outer assignment is its left side x, and the sibling after that is
    // the inner assignment. With x at column 22 the parentheses stand at 26 and 32, and the range
    // includes both.
    EXPECT_EQ(rangeOf(TNode::from(outer->getFirstChild()->getNextSibling())), "1:26-1:32");
}

} // namespace

} // namespace talvor
