// Broken Java: the errors reported, where the parse picks up again, and the error nodes that keep
// the partial trees.

#include "parsers/java/JavaParser.hpp"
#include "parsers/java/SyntaxTreeDump.h"
#include "parsers/java/SyntaxTreeValidator.h"
#include "sourcemodel/JavaSourceParse.h"
#include "support/BrokenAnnotations.h"

#include <gtest/gtest.h>

#include <string>

namespace talvor {

namespace {

struct RecoveryCase {
    const char* source;
    const char* errors;
    const char* tree;
};

const char* const kEmptyClassA = "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE OBJBLOCK)";

const RecoveryCase cases[] = {
    // Package name without its ';': the name survives as an error node, the import parses.
    {"package a.b\nimport java.util.List;\nclass A {}", "2:1 expecting ';', found 'import'\n",
     "(PACKAGE_DEF ANNOTATIONS (SPLIT_ERROR_EXPR (DOT a b))) (IMPORT (DOT (DOT java util) List)) (CLASS_DEF "
     "MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE OBJBLOCK)"},
    {"package a.b c;\nclass A {}", "1:13 expecting ';', found 'c'\n",
     "(PACKAGE_DEF ANNOTATIONS (SPLIT_ERROR_EXPR (DOT a b))) (CLASS_DEF MODIFIERS A EXTENDS_CLAUSE "
     "IMPLEMENTS_CLAUSE OBJBLOCK)"},
    {"import ;\nclass A {}", "1:8 unexpected token: ;\n",
     "(IMPORT (MISSING_ERROR_EXPR MISSING_ERROR_EXPR)) (CLASS_DEF MODIFIERS A EXTENDS_CLAUSE "
     "IMPLEMENTS_CLAUSE OBJBLOCK)"},
    {"import a.b\nclass A {}", "2:1 unexpected token: class\n",
     "(IMPORT (SPLIT_ERROR_EXPR (DOT a b)) (MISSING_ERROR_EXPR MISSING_ERROR_EXPR)) (CLASS_DEF MODIFIERS A "
     "EXTENDS_CLAUSE IMPLEMENTS_CLAUSE OBJBLOCK)"},
    // An import as the last token: reported, the tree so far is kept.
    {"class A {}\nimport", "2:1 unexpected token: import\n", kEmptyClassA},
    // Two failures at one place: the progress guard steps over "int".
    {"class A { int ; void m() {} }", "1:11 unexpected token: int\n1:11 unexpected token: int\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m PARAMETERS SLIST)))"},
    {"class A { void m() { x = ; y(); x = 1 2 z; return; } }",
     "1:26 unexpected token: ;\n1:39 unexpected token: 2\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m PARAMETERS (SLIST (SPLIT_ERROR_EXPR x) (EXPR (METHOD_CALL y ELIST)) (SPLIT_ERROR_EXPR "
     "x) LITERAL_return))))"},
    {"class A { void m() {", "1:21 expecting '}', found ''\n1:21 expecting '}', found ''\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m PARAMETERS SLIST)))"},
    // An unclosed '<' is reported once and does not disable the check for later declarations.
    {"class A { List<String x; int y; List<String> z; }",
     "1:23 (currentLtLevel != 0) || ltCounter == currentLtLevel\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (SPLIT_ERROR_EXPR String) "
     "(VARIABLE_DEF MODIFIERS (TYPE LITERAL_int) y) (VARIABLE_DEF MODIFIERS (TYPE List (TYPE_ARGUMENTS "
     "(TYPE_ARGUMENT (TYPE String)) GT)) z)))"},
    // A wrong token where a '}' is due is reported; the rest of the file still parses.
    {"class A { void m(int x) { switch (x) { foo(); case 1: break; } } }\nclass B {}",
     "1:40 unexpected token: foo\n1:40 Fatal error:  Unbalanced { } pair!\n1:47 unexpected token: case\n1:66 "
     "unexpected token: }\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m (PARAMETERS (PARAMETER_DEF MODIFIERS (TYPE LITERAL_int) x)) (SLIST (LITERAL_switch "
     "(EXPR x)) (EXPR (METHOD_CALL foo ELIST)) LITERAL_break)))) (CLASS_DEF MODIFIERS B EXTENDS_CLAUSE "
     "IMPLEMENTS_CLAUSE OBJBLOCK)"},
    // A skip at end of input ends whatever the brace depth; the annotation ends at its ')', before the
    // class it modifies.
    {"@A({a,) class X {", "1:7 unexpected token: )\n1:18 expecting '}', found ''\n",
     "(CLASS_DEF (MODIFIERS (ANNOTATION A (SPLIT_ERROR_EXPR a))) X EXTENDS_CLAUSE IMPLEMENTS_CLAUSE "
     "OBJBLOCK)"},
    {"@Deprecated enum E { A B }\nclass C {}", "1:24 unexpected token: B\n",
     "(SPLIT_ERROR_EXPR Deprecated) (CLASS_DEF MODIFIERS C EXTENDS_CLAUSE IMPLEMENTS_CLAUSE OBJBLOCK)"},
    {"class A extends a.b. { int x; }", "1:22 expecting an identifier, found '{'\n",
     "(CLASS_DEF MODIFIERS A (EXTENDS_CLAUSE (SPLIT_ERROR_EXPR (DOT a b))) IMPLEMENTS_CLAUSE (OBJBLOCK "
     "(VARIABLE_DEF MODIFIERS (TYPE LITERAL_int) x)))"},
    {"class A { void m( }", "1:19 unexpected token: }\n", kEmptyClassA},
    {"class A { A(int x); int y; }", "1:19 unexpected token: ;\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (VARIABLE_DEF MODIFIERS (TYPE "
     "LITERAL_int) y)))"},
    {"class A { void m() { if (x) } }", "1:29 unexpected token: }\n1:29 unexpected token: }\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m PARAMETERS (SLIST (LITERAL_if (EXPR x) EMPTY_STAT)))))"},
    // A broken do-while condition leaves the body and what the condition had parsed.
    {"class A { void m() { do f(); while (a b); g(); } }", "1:39 unexpected token: b\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m PARAMETERS (SLIST (EXPR (METHOD_CALL f ELIST)) (SPLIT_ERROR_EXPR a) (EXPR (METHOD_CALL "
     "g ELIST))))))"},
    {"class A { void m() { do f(); while (true) } }", "1:43 expecting ';', found '}'\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m PARAMETERS (SLIST (EXPR (METHOD_CALL f ELIST)) (EXPR LITERAL_true)))))"},
    {"class A { void m() { switch (x) { case : f(); } } }", "1:40 unexpected token: :\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m PARAMETERS (SLIST (LITERAL_switch (EXPR x) (CASE_GROUP CASE_ERROR (SLIST (EXPR "
     "(METHOD_CALL f ELIST)))))))))"},
    {"class A { void m() { switch (x) { case a.b f(); } } }", "1:44 unexpected token: f\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m PARAMETERS (SLIST (LITERAL_switch (EXPR x) (CASE_GROUP (CASE_ERROR (SPLIT_ERROR_EXPR "
     "(DOT a b))) (SLIST EMPTY_STAT)))))))"},
    // A creation whose arguments break off keeps its type and a MISSING_ERROR_EXPR.
    {"class A { void m() { x = new Foo(a, ; } }", "1:37 unexpected token: ;\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m PARAMETERS (SLIST (SPLIT_ERROR_EXPR x) (SPLIT_ERROR_EXPR (LITERAL_new Foo "
     "MISSING_ERROR_EXPR)) (SPLIT_ERROR_EXPR a)))))"},
    // The same when the type breaks off: nothing follows a type that was never noted.
    {"class A { void m() { x = new Foo<>(); y = new Bar(; } }",
     "1:34 unexpected token: >\n1:51 unexpected token: ;\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m PARAMETERS (SLIST (SPLIT_ERROR_EXPR x) (SPLIT_ERROR_EXPR y) (SPLIT_ERROR_EXPR "
     "(LITERAL_new Bar MISSING_ERROR_EXPR))))))"},
    {"class A { void m() { f(a.b. ; g(); } }", "1:27 unexpected token: .\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m PARAMETERS (SLIST (SPLIT_ERROR_EXPR (METHOD_CALL f)) (SPLIT_ERROR_EXPR (DOT a b)) "
     "(EXPR (METHOD_CALL g ELIST))))))"},
    // The steps of a broken chain share their nodes: only the longest becomes an error node.
    {"class A { void m() { f().g().h + ; } }", "1:34 unexpected token: ;\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m PARAMETERS (SLIST (SPLIT_ERROR_EXPR (DOT (METHOD_CALL (DOT (METHOD_CALL f ELIST) g) "
     "ELIST) h))))))"},
    {"class A { int[][] m = { {1} {2} }; int[] v = {1 2, 3}; }",
     "1:29 expecting ',', found '{'\n1:49 unexpected token: 2\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (VARIABLE_DEF MODIFIERS (TYPE "
     "(ARRAY_DECLARATOR (ARRAY_DECLARATOR LITERAL_int))) m (ASSIGN (ARRAY_INIT (ARRAY_INIT (EXPR 1)) "
     "(ARRAY_INIT (EXPR 2))))) (VARIABLE_DEF MODIFIERS (TYPE (ARRAY_DECLARATOR LITERAL_int)) v (ASSIGN "
     "(ARRAY_INIT (EXPR 3))))))"},
    {"class A { @X({{1}, 2}) int x; }", "1:15 unexpected token: {\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (VARIABLE_DEF (MODIFIERS (ANNOTATION "
     "X (ANNOTATION_ARRAY_INIT 2))) (TYPE LITERAL_int) x)))"},
    // A second failed label where the first recovery consumed nothing gives up on the switch.
    {"class A { void m() { switch (x) { case (y) case 2 } } }",
     "1:44 unexpected token: case\n1:51 expecting ':', found '}'\n1:51 Internal inconsistency: "
     "should-consume is true but at RCURLY\n1:55 unexpected token: }\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m PARAMETERS (SLIST (SPLIT_ERROR_EXPR x)))))"},
    {"class A { void m() { switch (x) { case 1 case 2 } g(); } }",
     "1:40 unexpected token: 1\n1:49 expecting ':', found '}'\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m PARAMETERS (SLIST (LITERAL_switch (EXPR x) (CASE_GROUP CASE_ERROR CASE_ERROR SLIST)) "
     "(EXPR (METHOD_CALL g ELIST))))))"},
    {"enum E { A B }", "1:12 unexpected token: B\n", ""},
    // Newer syntax: reported, and the parse goes on with the partial trees kept.
    {"class A { void m() { f(x -> x + 1); g(); } }", "1:27 unexpected token: >\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m PARAMETERS (SLIST (SPLIT_ERROR_EXPR (METHOD_CALL f)) (SPLIT_ERROR_EXPR x) (EXPR "
     "(METHOD_CALL g ELIST))))))"},
    {"class A { void m() { List<String> l = new ArrayList<>(); g(); } }", "1:53 unexpected token: >\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m PARAMETERS (SLIST (SPLIT_ERROR_EXPR String) (SPLIT_ERROR_EXPR List) (EXPR (METHOD_CALL "
     "g ELIST))))))"},
    {"record R(int x) { } class B { }", "1:1 unexpected token: record\n",
     "(CLASS_DEF MODIFIERS B EXTENDS_CLAUSE IMPLEMENTS_CLAUSE OBJBLOCK)"},
    {"class A { @Override public default void m() { } }", "1:28 unexpected token: default\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (SPLIT_ERROR_EXPR Override) "
     "(METHOD_DEF MODIFIERS (TYPE LITERAL_void) m PARAMETERS SLIST)))"},
    // A modifier or '@' that starts no definition is stepped over, not resumed at for ever.
    {"import static ", "1:8 unexpected token: static\n1:8 unexpected token: static\n",
     "(IMPORT (MISSING_ERROR_EXPR MISSING_ERROR_EXPR))"},
    {"@;class A{}", "1:1 unexpected token: @\n", kEmptyClassA},
    {"} class A {}", "1:1 unexpected token: }\n", kEmptyClassA},
    // A broken condition after "else": what it held stays, in a block before the body that parses.
    {"class A { void m(String s) { if (s.x()) { } else if (s.eq\"b\")) { g(); } } }",
     "1:58 unexpected token: \"b\"\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m (PARAMETERS (PARAMETER_DEF MODIFIERS (TYPE String) s)) (SLIST (LITERAL_if (EXPR "
     "(METHOD_CALL (DOT s x) ELIST)) SLIST (SLIST (SPLIT_ERROR_EXPR (DOT s eq)) (SLIST (EXPR (METHOD_CALL g "
     "ELIST)))))))))"},
    // Broken arguments of a constructor call stay below it.
    {"class A { A(int x) { super(String.fo\"b\", x); g(); } }",
     "1:37 unexpected token: \"b\"\n1:37 unexpected token: \"b\"\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (CTOR_DEF MODIFIERS A (PARAMETERS "
     "(PARAMETER_DEF MODIFIERS (TYPE LITERAL_int) x)) (SLIST (EXPR (SUPER_CTOR_CALL (ELIST (SPLIT_ERROR_EXPR "
     "(DOT String fo))))) (EXPR (METHOD_CALL g ELIST))))))"},
    // A for-init cut short before ')' is no enhanced for: what its initializer held stays.
    {"class A { void m(String s) { for (int i = s.le) - 1; i >= 0; i--) { g(); } } }",
     "1:47 expecting ';', found ')'\n1:65 expecting ';', found ')'\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m (PARAMETERS (PARAMETER_DEF MODIFIERS (TYPE String) s)) (SLIST (LITERAL_for (FOR_INIT "
     "(VARIABLE_DEF MODIFIERS (TYPE LITERAL_int) i (ASSIGN (EXPR (DOT s le))))) FOR_CONDITION FOR_ITERATOR "
     "EMPTY_STAT) (EXPR (GE i 0)) (SPLIT_ERROR_EXPR i) (SLIST (EXPR (METHOD_CALL g ELIST)))))))"},
    // A traditional header broken after its initializer keeps the loop and its variables; what the
    // broken part had parsed becomes the loop's body (in its scope), the rest parses on after it.
    {"class A { void m(C c) { for (It it = c.it(); it.ha); ) { g(); } } }",
     "1:51 expecting ';', found ')'\n1:54 unexpected token: )\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m (PARAMETERS (PARAMETER_DEF MODIFIERS (TYPE C) c)) (SLIST (LITERAL_for (FOR_INIT "
     "(VARIABLE_DEF MODIFIERS (TYPE It) it (ASSIGN (EXPR (METHOD_CALL (DOT c it) ELIST))))) (FOR_CONDITION "
     "(EXPR (DOT it ha))) FOR_ITERATOR EMPTY_STAT) (SLIST (EXPR (METHOD_CALL g ELIST)))))))"},
    {"class A { void m(C c) { for (It it = c.it(), u = it; u.; ) { g(); } } }",
     "1:55 unexpected token: .\n1:58 unexpected token: )\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m (PARAMETERS (PARAMETER_DEF MODIFIERS (TYPE C) c)) (SLIST (LITERAL_for (FOR_INIT "
     "(VARIABLE_DEF MODIFIERS (TYPE It) it (ASSIGN (EXPR (METHOD_CALL (DOT c it) ELIST)))) (VARIABLE_DEF "
     "MODIFIERS (TYPE It) u (ASSIGN (EXPR it)))) FOR_CONDITION FOR_ITERATOR (SLIST (SPLIT_ERROR_EXPR u))) "
     "(SLIST (EXPR (METHOD_CALL g ELIST)))))))"},
    {"class A { void m(S s) { for (int i = 0; i < 3; s.le { g(); } } }", "1:53 expecting ')', found '{'\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m (PARAMETERS (PARAMETER_DEF MODIFIERS (TYPE S) s)) (SLIST (LITERAL_for (FOR_INIT "
     "(VARIABLE_DEF MODIFIERS (TYPE LITERAL_int) i (ASSIGN (EXPR 0)))) (FOR_CONDITION (EXPR (LT_ i 3))) "
     "(FOR_ITERATOR (ELIST (EXPR (DOT s le)))) EMPTY_STAT) (SLIST (EXPR (METHOD_CALL g ELIST)))))))"},
    // A wildcard's bound cut short stays as a plain type argument does, whatever its nesting.
    {"class A { List<? extends Map.En x; int y; }",
     "1:33 (currentLtLevel != 0) || ltCounter == currentLtLevel\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (SPLIT_ERROR_EXPR (DOT Map En)) "
     "(VARIABLE_DEF MODIFIERS (TYPE LITERAL_int) y)))"},
    {"class A { Map<String, ? super a.B.C x; int y; }",
     "1:37 (currentLtLevel != 0) || ltCounter == currentLtLevel\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (SPLIT_ERROR_EXPR String) "
     "(SPLIT_ERROR_EXPR (DOT (DOT a B) C)) (VARIABLE_DEF MODIFIERS (TYPE LITERAL_int) y)))"},
    // An annotation type's member cut short in a type argument, a wildcard's bound, an array type or a
    // default value: the annotation type and its other members stay, top-level or nested.
    {"public @interface P { Class<Map.En value(); int n(); }",
     "1:36 (currentLtLevel != 0) || ltCounter == currentLtLevel\n",
     "(ANNOTATION_DEF (MODIFIERS LITERAL_public) P (OBJBLOCK (SPLIT_ERROR_EXPR (DOT Map En)) "
     "(ANNOTATION_FIELD_DEF MODIFIERS (TYPE LITERAL_int) n)))"},
    // The bound is an array type: the ">" is missing before the member's name.
    {"class A { @interface P { Class<? extends Map.En[] value() default Object.class; int n(); } int y; }",
     "1:51 (currentLtLevel != 0) || ltCounter == currentLtLevel\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (ANNOTATION_DEF MODIFIERS P "
     "(OBJBLOCK "
     "(SPLIT_ERROR_EXPR (DOT Map En)) (ANNOTATION_FIELD_DEF MODIFIERS (TYPE LITERAL_int) n))) (VARIABLE_DEF "
     "MODIFIERS (TYPE LITERAL_int) y)))"},
    {"interface I { @interface P { int value() default Integer.; String s(); } }",
     "1:57 unexpected token: .\n",
     "(INTERFACE_DEF MODIFIERS I EXTENDS_CLAUSE (OBJBLOCK (ANNOTATION_DEF MODIFIERS P (OBJBLOCK "
     "(SPLIT_ERROR_EXPR Integer) (ANNOTATION_FIELD_DEF MODIFIERS (TYPE String) s)))))"},
    // The same in the members of an enum.
    {"enum E { A; Class<Map.En x; int y; }", "1:26 (currentLtLevel != 0) || ltCounter == currentLtLevel\n",
     "(ENUM_DEF MODIFIERS E IMPLEMENTS_CLAUSE (OBJBLOCK (ENUM_CONSTANT_DEF ANNOTATIONS A) (SPLIT_ERROR_EXPR "
     "(DOT "
     "Map En)) (VARIABLE_DEF MODIFIERS (TYPE LITERAL_int) y)))"},
    // A value of an annotation's array cut short keeps its partial name in the array, alone or among
    // other values, named, in an annotation nested in the array; on a type, a method, an interface's
    // method, an enum constant and a member of an anonymous class, and as an annotation type member's
    // default. A local keeps its declaration too.
    {"@interface A { Class<?>[] value() default { String. }; int n(); }", "1:51 unexpected token: .\n",
     "(ANNOTATION_DEF MODIFIERS A (OBJBLOCK (ANNOTATION_FIELD_DEF MODIFIERS (TYPE (ARRAY_DECLARATOR Class "
     "(TYPE_ARGUMENTS (TYPE_ARGUMENT WILDCARD_TYPE) GT))) value (ANNOTATION_ARRAY_INIT (SPLIT_ERROR_EXPR "
     "String))) (ANNOTATION_FIELD_DEF MODIFIERS (TYPE LITERAL_int) n)))"},
    {"@A({ String., Integer.MAX_VALUE }) class C { int x; }", "1:12 unexpected token: .\n",
     "(CLASS_DEF (MODIFIERS (ANNOTATION A (ANNOTATION_ARRAY_INIT (SPLIT_ERROR_EXPR String) (DOT Integer "
     "MAX_VALUE)))) C EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (VARIABLE_DEF MODIFIERS (TYPE LITERAL_int) "
     "x)))"},
    {"class C { @A(v = { 1, String. }) void m() {} int x; }", "1:29 unexpected token: .\n",
     "(CLASS_DEF MODIFIERS C EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF (MODIFIERS (ANNOTATION A "
     "(ANNOTATION_MEMBER_VALUE_PAIR v (ANNOTATION_ARRAY_INIT 1 (SPLIT_ERROR_EXPR String))))) (TYPE "
     "LITERAL_void) m PARAMETERS SLIST) (VARIABLE_DEF MODIFIERS (TYPE LITERAL_int) x)))"},
    {"interface I { @A({ @B(String.) }) int f(); int g(); }", "1:29 unexpected token: .\n",
     "(INTERFACE_DEF MODIFIERS I EXTENDS_CLAUSE (OBJBLOCK (METHOD_DEF (MODIFIERS (ANNOTATION A "
     "(ANNOTATION_ARRAY_INIT (SPLIT_ERROR_EXPR B) (SPLIT_ERROR_EXPR String)))) (TYPE LITERAL_int) f "
     "PARAMETERS) (METHOD_DEF MODIFIERS (TYPE LITERAL_int) g PARAMETERS)))"},
    {"enum E { @A({ String. }) ONE, TWO; int x; }", "1:21 unexpected token: .\n",
     "(ENUM_DEF MODIFIERS E IMPLEMENTS_CLAUSE (OBJBLOCK (ENUM_CONSTANT_DEF (ANNOTATIONS (ANNOTATION A "
     "(ANNOTATION_ARRAY_INIT (SPLIT_ERROR_EXPR String)))) ONE) (ENUM_CONSTANT_DEF ANNOTATIONS TWO) "
     "(VARIABLE_DEF MODIFIERS (TYPE LITERAL_int) x)))"},
    {"class C { Object o = new Object() { @A({ String. }) int y; int z; }; }", "1:48 unexpected token: .\n",
     "(CLASS_DEF MODIFIERS C EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (VARIABLE_DEF MODIFIERS (TYPE "
     "Object) "
     "o (ASSIGN (EXPR (LITERAL_new Object ELIST (OBJBLOCK (VARIABLE_DEF (MODIFIERS (ANNOTATION A "
     "(ANNOTATION_ARRAY_INIT (SPLIT_ERROR_EXPR String)))) (TYPE LITERAL_int) y) (VARIABLE_DEF MODIFIERS "
     "(TYPE LITERAL_int) z))))))))"},
    {"class C { void m() { @A({ String. }) int q = 1; } }", "1:33 unexpected token: .\n",
     "(CLASS_DEF MODIFIERS C EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m PARAMETERS (SLIST (VARIABLE_DEF (MODIFIERS (ANNOTATION A (ANNOTATION_ARRAY_INIT "
     "(SPLIT_ERROR_EXPR String)))) (TYPE LITERAL_int) q (ASSIGN (EXPR 1)))))))"},
    // A broken member of an enum constant's body is skipped by the body's scope: the constant, the
    // other constants and members and the enclosing type stay, whatever the nesting, and so do the
    // partial trees, of one or several broken members.
    {"enum E { ONE { Class<Map.En x; void f() {} }, TWO; int x; }",
     "1:29 (currentLtLevel != 0) || ltCounter == currentLtLevel\n",
     "(ENUM_DEF MODIFIERS E IMPLEMENTS_CLAUSE (OBJBLOCK (ENUM_CONSTANT_DEF ANNOTATIONS ONE (OBJBLOCK "
     "(SPLIT_ERROR_EXPR (DOT Map En)) (METHOD_DEF MODIFIERS (TYPE LITERAL_void) f PARAMETERS SLIST))) "
     "(ENUM_CONSTANT_DEF ANNOTATIONS TWO) (VARIABLE_DEF MODIFIERS (TYPE LITERAL_int) x)))"},
    {"class A { enum E { ONE { int n = Integer.; }, TWO { void f( { } }; } int y; }",
     "1:41 unexpected token: .\n1:61 unexpected token: {\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (ENUM_DEF MODIFIERS E "
     "IMPLEMENTS_CLAUSE (OBJBLOCK (ENUM_CONSTANT_DEF ANNOTATIONS ONE (OBJBLOCK (SPLIT_ERROR_EXPR Integer))) "
     "(ENUM_CONSTANT_DEF ANNOTATIONS TWO (OBJBLOCK (INSTANCE_INIT SLIST))))) (VARIABLE_DEF MODIFIERS (TYPE "
     "LITERAL_int) y)))"},
    {"interface I { enum E { ONE { Class<Map.En x; Class<Map.Ke y; int z; } } }",
     "1:43 (currentLtLevel != 0) || ltCounter == currentLtLevel\n1:59 (currentLtLevel != 0) || ltCounter "
     "== currentLtLevel\n",
     "(INTERFACE_DEF MODIFIERS I EXTENDS_CLAUSE (OBJBLOCK (ENUM_DEF MODIFIERS E IMPLEMENTS_CLAUSE (OBJBLOCK "
     "(ENUM_CONSTANT_DEF ANNOTATIONS ONE (OBJBLOCK (SPLIT_ERROR_EXPR (DOT Map En)) (SPLIT_ERROR_EXPR (DOT "
     "Map Ke)) (VARIABLE_DEF MODIFIERS (TYPE LITERAL_int) z)))))))"},
    // An array bound cut short keeps its name; a primitive type without brackets is no bound.
    {"class C { List<? extends Map.En[] a; int x; }",
     "1:35 (currentLtLevel != 0) || ltCounter == currentLtLevel\n",
     "(CLASS_DEF MODIFIERS C EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (SPLIT_ERROR_EXPR (DOT Map En)) "
     "(VARIABLE_DEF MODIFIERS (TYPE LITERAL_int) x)))"},
    {"class C { List<? super int> a; int x; }", "1:27 unexpected token: >\n",
     "(CLASS_DEF MODIFIERS C EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (VARIABLE_DEF MODIFIERS (TYPE "
     "LITERAL_int) x)))"},
    // The class literal of a primitive type, void or an array of them before a non-name.
    {"class A { void m() { Object o = boolean.class.; Object p = int[][].class. ; f(void.class.); } }",
     "1:46 unexpected token: .\n1:73 unexpected token: .\n1:89 unexpected token: .\n",
     "(CLASS_DEF MODIFIERS A EXTENDS_CLAUSE IMPLEMENTS_CLAUSE (OBJBLOCK (METHOD_DEF MODIFIERS (TYPE "
     "LITERAL_void) m PARAMETERS (SLIST (SPLIT_ERROR_EXPR Object) (SPLIT_ERROR_EXPR (DOT LITERAL_boolean "
     "LITERAL_class)) (SPLIT_ERROR_EXPR Object) (SPLIT_ERROR_EXPR (DOT (ARRAY_DECLARATOR (ARRAY_DECLARATOR "
     "LITERAL_int)) LITERAL_class)) (SPLIT_ERROR_EXPR (METHOD_CALL f)) (SPLIT_ERROR_EXPR (DOT LITERAL_void "
     "LITERAL_class))))))"},
};

TEST(JavaParserRecovery, ErrorsAndTreesOfBrokenSources) {
    for (const RecoveryCase& c : cases) {
        const JavaSourceParse parse = JavaSourceParse::runText(c.source);
        EXPECT_EQ(SyntaxTreeDump::errors(parse.errors), c.errors) << c.source;
        EXPECT_EQ(SyntaxTreeDump::brief(parse.tree), c.tree) << c.source;
        EXPECT_EQ(SyntaxTreeValidator::check(parse.tree), "") << c.source;
    }
}

// Drops the arguments of every annotation in the trees from `node` on: what stays is the declarations.
void dropAnnotationArguments(NodeRef node) {
    for (; node; node = node->getNextSibling()) {
        if (node->getType() == JavaParser::ANNOTATION && node->getFirstChild())
            node->getFirstChild()->setNextSibling(NodeRef());
        dropAnnotationArguments(node->getFirstChild());
    }
}

// An annotation whose arguments are being typed on any declaration an annotation can modify: the error
// is reported, and the tree holds every declaration as the finished annotation's tree does (annotation
// arguments aside), with no error nodes outside the annotation.
TEST(JavaParserRecovery, AnnotationsBrokenInTheirArgumentsKeepTheirDeclarations) {
    for (const testsupport::AnnotatedPlace& place : testsupport::annotatedPlaces()) {
        const JavaSourceParse finished =
            JavaSourceParse::runText(testsupport::annotatedSource(place, testsupport::kFinishedAnnotation));
        ASSERT_EQ(SyntaxTreeDump::errors(finished.errors), "") << place.kind;
        dropAnnotationArguments(finished.tree);
        const std::string expected = SyntaxTreeDump::brief(finished.tree);
        for (const std::string& annotation : testsupport::brokenAnnotations()) {
            if (!testsupport::keepsDeclaration(place, annotation))
                continue;
            const std::string source = testsupport::annotatedSource(place, annotation);
            const JavaSourceParse parse = JavaSourceParse::runText(source);
            EXPECT_NE(SyntaxTreeDump::errors(parse.errors), "") << source;
            EXPECT_EQ(SyntaxTreeValidator::check(parse.tree), "") << source;
            dropAnnotationArguments(parse.tree);
            EXPECT_EQ(SyntaxTreeDump::brief(parse.tree), expected) << place.kind << ": " << annotation;
        }
    }
}

} // namespace

} // namespace talvor
