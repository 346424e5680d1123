// The tree parser inside bodies: position queries over the statement scope tree, the expression
// walk's reports, parameters, anonymous and local classes, links from nodes to blocks, re-parses
// and hostile depths.

#include "parsers/java/JavaTokenTypes.hpp"
#include "parsers/java/JavaTreeParser.hpp"
#include "parsers/java/SourceSymbolDump.h"
#include "parsers/java/TNode.h"
#include "platform/SingleLock.h"
#include "sourcemodel/JavaSourceFile.h"
#include "sourcemodel/JavaSourceParse.h"
#include "sourcemodel/JavaSourceTestSupport.h"
#include "support/SourceMarkers.h"
#include "support/StderrCapture.h"
#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/IdentifierLookup.h"
#include "symbols/JavaStatementBlock.h"
#include "symbols/MethodInfo.h"
#include "symbols/SymbolsLockState.h"
#include "symbols/VisitedUnits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

using javasourcetest::readFixture;
using javasourcetest::walk;

std::string repeat(const std::string& text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// Lines that hold `part`.
int countLines(const std::string& text, const std::string& part) {
    // A line that holds the text twice still counts once, so the result is a number of lines and
    // not of occurrences.
    int count = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
}

// Searches only the file's own class table, so a member type isn't found here. The result is null
// when no symbol has the name. It is a plain pointer with no share in the symbol: a caller that
// needs the symbol past a re-parse must hold a RefCount of its own.
ClassInfo* classNamed(const SourceFileInfo& file, const std::string& name) {
    for (const auto& symbol : file.classes.symbols()) {
        if (symbol && symbol->name.toStdString() == name)
            return dynamic_cast<ClassInfo*>(symbol.get());
    }
    return nullptr;
}

// The first symbol of that name ends the search, so overloads can't be told apart. If that symbol
// isn't a method, the cast makes the result null.
MethodInfo* methodNamed(ClassInfo& cls, const std::string& name) {
    for (const auto& symbol : cls.methodTable.symbols()) {
        if (symbol && symbol->name.toStdString() == name)
            return dynamic_cast<MethodInfo*>(symbol.get());
    }
    return nullptr;
}

// Keeps its own stack instead of recursing, so the depth of a tree costs no call stack. The
// siblings of the root are visited as well. Siblings come from left to right, but the lists of
// children wait on the stack and the last is taken first: for A with child a and B with child b
// the order is A, B, b, a. It is not the order of the source text.
void forEachNode(const NodeRef& root, const std::function<void(const NodeRef&)>& visit) {
    std::vector<NodeRef> pending{root};
    while (!pending.empty()) {
        const NodeRef node = pending.back();
        pending.pop_back();
        for (NodeRef current = node; current; current = current->getNextSibling()) {
            visit(current);
            if (current->getFirstChild())
                pending.push_back(current->getFirstChild());
        }
    }
}

// Each test starts with a fresh file object. A test that calls parse twice re-parses that same
// object under the same path, which is what the tests about kept symbols and repeated numbering
// depend on.
class JavaBodyWalkTest : public ::testing::Test {
protected:
    bool parse(const std::string& text) {
        file.setPath(String("/src/p/Unit.java"));
        std::istringstream in(text);
        return file.parseStream(in, "Unit.java", 8, nullptr, 0, 0);
    }

    JavaSourceFile file;
};

// ---------------------------------------------------------------------------------------------
// Position queries: the innermost unit at each marker, and the locals and parameters visible there.

std::string describe(const CodeUnit* unit) {
    if (const auto* block = dynamic_cast<const JavaStatementBlock*>(unit)) {
        // The start of a block is part of its description, so that nested blocks of one method can
        // be told apart. A block with no owning method gives a question mark instead of a null
        // access.
        const MethodInfo* method = block->getOwningMethod();
        return "block " + std::to_string(block->extent.startLine) + ":" +
               std::to_string(block->extent.startColumn) + " of " +
               (method != nullptr ? method->name.toStdString() : std::string("?"));
    }
    if (const auto* cls = dynamic_cast<const ClassInfo*>(unit))
        return "class " + cls->name.toStdString();
    if (const auto* method = dynamic_cast<const MethodInfo*>(unit))
        return "method " + method->name.toStdString();
    if (const auto* field = dynamic_cast<const FieldInfo*>(unit))
        return "field " + field->name.toStdString();
    // The file is recognized by being its own source file, without a cast to a file type.
    if (unit != nullptr && unit->getSourceFile() == unit)
        return "file";
    return unit != nullptr ? "other" : "none";
}

// The variables every scope from `unit` out to its class offers at the position, by name.
std::string visibleLocals(CodeUnit* unit, int line, int column) {
    SymbolsTable result;
    CodeUnit::SignatureSet signatures;
    VisitedUnits visited;
    // Asks every scope from the innermost outwards into the same result. The first class ends the
    // walk without being asked, so its fields stay out, and so do the locals of a method around an
    // anonymous class. The position is passed along because a block's answer depends on it.
    for (; unit != nullptr && dynamic_cast<ClassInfo*>(unit) == nullptr; unit = unit->owner)
        unit->collectMembers(result, signatures, visited, line, column, 1, 0, false, 0);
    std::vector<std::string> names;
    for (const auto& symbol : result.symbols()) {
        if (symbol)
            names.push_back(symbol->name.toStdString());
    }
    // The order in which scopes deliver names isn't checked, so the expected strings have to list
    // them alphabetically.
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : " ") + name;
    return text;
}

TEST_F(JavaBodyWalkTest, InnermostScopeAndVisibleLocalsAtMarkers) {
    const std::string text = readFixture("scopes/Scopes.java");
    ASSERT_TRUE(parse(text));
    const testsupport::SourceMarkers markers(text);
    // Each row gives the innermost unit at a marker and the names offered there. The block at 7:35
    // appears twice: at afterX it doesn't offer r yet, at end it does, while x, declared before
    // both, is in both rows. The names of the loop, try and catch scopes are gone again at end.
    struct Expected {
        const char* marker;
        const char* innermost;
        const char* locals;
    } const table[] = {
        {"initializerClass", "class new Object()", ""},
        {"static", "block 6:12 of <clinit-block>", "s"},
        {"afterX", "block 7:35 of m", "a rest x"},
        {"loop", "block 10:37 of m", "a i rest x y"},
        {"try", "block 17:13 of m", "a r rest t x"},
        {"catch", "block 17:64 of m", "a e r rest x"},
        {"local", "block 13:32 of n", "z"},
        {"anon", "block 15:31 of run", "w"},
        {"switch", "block 18:20 of m", "a c r rest x"},
        {"nested", "block 19:9 of m", "a nested r rest x"},
        {"end", "block 7:35 of m", "a r rest x"},
        {"constant", "block 22:27 of f", "k"},
    };
    // Taken only after parse has returned, since a parse made under this lock would take the two
    // locks in the wrong order.
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    for (const Expected& expected : table) {
        SCOPED_TRACE(expected.marker);
        const auto [line, column] = markers.at(expected.marker);
        CodeUnit* unit = file.findInnermostCodeUnitAt(line, column, false);
        EXPECT_EQ(describe(unit), expected.innermost);
        EXPECT_EQ(visibleLocals(unit, line, column), expected.locals);
    }
}

// The file as a scope: the innermost unit from the file down, and what the file itself declares to
// name lookups and member lists (its top-level types, never a member type by its simple name).
TEST_F(JavaBodyWalkTest, FileLevelPositionsAndScope) {
    ASSERT_TRUE(parse("package p;\n"
                      "import java.util.*;\n"
                      "\n"
                      "class Top {\n"
                      "    int count;\n"
                      "    class Member {\n"
                      "        void run() {}\n"
                      "    }\n"
                      "    void m() {\n"
                      "        int local = 0;\n"
                      "    }\n"
                      "}\n"
                      "interface Second { }\n"));
    // withFields decides whether a field counts as a unit: 5:9 lies on count and gives the field
    // with it, but class Top without it. The ends are inclusive: 7:21 is the closing brace of run
    // and still in its block, 13:20 is the closing brace of Second and still in the type, and
    // 13:21 is past it and falls back to the file.
    struct Position {
        int line;
        int column;
        bool withFields;
        const char* innermost;
    } const positions[] = {
        {2, 5, false, "file"},
        {3, 1, false, "file"},
        {5, 9, true, "field count"},
        {5, 9, false, "class Top"},
        {7, 21, false, "block 7:20 of run"},
        {8, 5, false, "class Member"},
        {10, 9, false, "block 9:14 of m"},
        {13, 20, false, "class Second"},
        {13, 21, false, "file"},
    };
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    for (const Position& at : positions) {
        SCOPED_TRACE(std::to_string(at.line) + ":" + std::to_string(at.column));
        // This call doesn't descend: it answers with the file even at positions inside a class or
        // a method body.
        EXPECT_EQ(describe(file.getUnitAt(at.line, at.column)), "file");
        EXPECT_EQ(describe(file.findInnermostCodeUnitAt(at.line, at.column, at.withFields)), at.innermost);
    }

    const auto collected = [&](bool ownOnly, unsigned kinds) {
        SymbolsTable result;
        CodeUnit::SignatureSet signatures;
        VisitedUnits visited;
        file.collectMembers(result, signatures, visited, 0, 0, kinds, 0, ownOnly, 0);
        std::vector<std::string> names;
        for (const auto& symbol : result.symbols())
            names.push_back(symbol->name.toStdString());
        std::sort(names.begin(), names.end());
        return names;
    };
    // The mask 7 is 3 plus the bit 4, which asks for types. With it the two top-level types come
    // back and with 3 nothing does. The fields and methods of Top belong to the class and never
    // count as members of the file.
    const std::vector<std::string> topLevel{"Second", "Top"};
    EXPECT_EQ(collected(true, 7), topLevel);
    EXPECT_EQ(collected(false, 7), topLevel) << "a file in no package index stands for its package";
    EXPECT_TRUE(collected(true, 3).empty()) << "fields and methods only";

    // An empty name in the last column means a null result. A miss must not throw, whichever value
    // allowMiss has. Member and count exist in the text but are declared inside Top, so at file
    // level they are misses like Absent.
    struct Lookup {
        const char* name;
        unsigned kinds;
        bool allowMiss;
        const char* found;
    } const lookups[] = {
        {"Top", 4, true, "Top"}, {"Second", 16, true, "Second"}, {"Member", 4, true, ""},
        {"Top", 3, true, ""},    {"Absent", 4, false, ""},       {"count", 7, false, ""},
    };
    for (const Lookup& lookup : lookups) {
        SCOPED_TRACE(lookup.name);
        CodeUnit::SymbolRef found;
        EXPECT_NO_THROW(found = file.lookupIdentifierInTheSameScope(String(lookup.name), lookup.kinds, 0,
                                                                    lookup.allowMiss));
        EXPECT_EQ(found ? found->name.toStdString() : "", lookup.found);
    }

    // A member type is named by its simple name inside its outer class only.
    ClassInfo* top = classNamed(file, "Top");
    ClassInfo* second = classNamed(file, "Second");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(lookupIdentifier(4, top, 0, 0, 0, true, String("Member")));
    EXPECT_FALSE(lookupIdentifier(4, second, 0, 0, 0, true, String("Member")));
    // Second has no Top of its own, so the search goes on to the file around it and must end at
    // the same object the file's class table holds.
    EXPECT_EQ(lookupIdentifier(4, second, 0, 0, 0, true, String("Top")).get(), top);
}

// ---------------------------------------------------------------------------------------------
// The expression walk

TEST_F(JavaBodyWalkTest, ValidExpressionsWalkWithoutAReport) {
    // Set up before the parse, because the tree walk runs inside it and writes its reports to
    // stderr.
    testsupport::StderrCapture capture;
    ASSERT_TRUE(parse("class A<T> {\n"
                      "  int[][] v = {{1, 2}, {3}};\n"
                      "  Object m(Object x, int i, boolean a, boolean b, boolean c, String s) {\n"
                      "    x = a ? b : c; i = i + i * i; a = !a && b || c; i++; --i; i = -i; i = ~i;\n"
                      "    a = x instanceof String; i += 2; i >>>= 1; i = (int) 1.5e3f + 'c' + 0x1FL;\n"
                      "    i = v[i]; x = this.v; x = A.super.toString(); x = new int[2][];\n"
                      "    x = new int[] {1}; x = String[].class; x = int.class; x = int[].class;\n"
                      "    x = java.util.Collections.<String>emptyList(); x = new java.util.ArrayList<T>();\n"
                      "    x = s.length() > 0 ? null : (Object) s.trim(); x = new A<T>().new B();\n"
                      "    return (T) x;\n"
                      "  }\n"
                      "  A() { this(1); }\n"
                      "  A(int i) { super(); }\n"
                      "  class B { B() { A.this.super(); } }\n"
                      "}\n"));
    EXPECT_EQ(capture.text(), "");
    // The file's own errors are a second channel beside stderr. Each is listed with its position,
    // so that a failure points at the expression in the long text above.
    for (const ParseError& error : file.errors)
        ADD_FAILURE() << error.getLine() << ':' << error.getColumn() << ' ' << error.message;
}

// An operand the walk cannot take costs exactly one report, and the statements after it are
// still walked.
TEST_F(JavaBodyWalkTest, EachBrokenOperandCostsOneReport) {
    // Each case damages one node of an intact tree by hand, so the walk meets a bad shape at a
    // known place. In the first, a + 1 loses its right operand because the link from a to its
    // sibling is cut.
    struct Case {
        const char* name;
        // Changes the tree: the first node of `type` found.
        int type;
        std::function<void(const NodeRef&)> change;
    } const cases[] = {
        {"plus with one operand", JavaTokenTypes::PLUS,
         [](const NodeRef& plus) { plus->getFirstChild()->setNextSibling(NodeRef()); }},
        {"error node as an operand", JavaTokenTypes::PLUS,
         [](const NodeRef& plus) {
             NodeRef error = javasourcetest::makeNode(JavaTokenTypes::SPLIT_ERROR_EXPR, "SPLIT_ERROR_EXPR");
             // Replaces the link from a to 1, so the plus still has two operands but the second is
             // an error node.
             plus->getFirstChild()->setNextSibling(error);
         }},
        {"case group as a call argument", JavaTokenTypes::ELIST,
         [](const NodeRef& list) {
             NodeRef foreign = javasourcetest::makeNode(JavaTokenTypes::CASE_GROUP, "CASE_GROUP");
             NodeRef wrapper = javasourcetest::makeNode(JavaTokenTypes::EXPR, "EXPR");
             // The argument still looks like an expression from outside; the foreign node is met
             // only one level further down.
             wrapper->setFirstChild(foreign);
             list->setFirstChild(wrapper);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JavaSourceParse parse =
            JavaSourceParse::runText("class A { void m(int a) { int x = a + 1; f(a); int after = 0; } }");
        ASSERT_TRUE(parse.tree);
        NodeRef target;
        forEachNode(parse.tree, [&](const NodeRef& node) {
            // Only the first match is damaged. The source has a single plus and a single call with
            // an argument, so the visiting order of forEachNode makes no difference here.
            if (!target && node->getType() == c.type)
                target = node;
        });
        ASSERT_TRUE(target);
        c.change(target);
        SourceFileInfo source;
        // Begun after the source was parsed, so that it holds only what the walk of the damaged
        // tree reports.
        testsupport::StderrCapture capture;
        walk(source, parse.tree);
        EXPECT_EQ(countLines(capture.text(), "JavaTreeParser: NoViableAltException: "), 1) << capture.text();
        MethodInfo* method = methodNamed(*classNamed(source, "A"), "m");
        ASSERT_NE(method, nullptr);
        auto* body = dynamic_cast<JavaStatementBlock*>(method->body.get());
        ASSERT_NE(body, nullptr);
        // In the first two cases the damage is in the initializer of x, and x must still be
        // declared. In the third it is in the call between the two locals. The parameter a isn't
        // among the body's variables, so the count is 2 and not 3.
        EXPECT_EQ(body->scopeTables->variables().size(), 2) << "x and the local after the broken statement";
    }
}

// ---------------------------------------------------------------------------------------------
// Declarations

TEST_F(JavaBodyWalkTest, VariableArityParameterAndTheParametersAfterItAreKept) {
    // The parser refuses a parameter after "T... rest"; the tree parser keeps whatever it is given.
    const JavaSourceParse parse = JavaSourceParse::runText("class A { void f(int a, String... rest) {} }");
    // Supplies the extra parameter: in its tree the node of int b hangs behind that of int a as
    // the next sibling.
    const JavaSourceParse donor = JavaSourceParse::runText("class B { void g(int a, int b) {} }");
    ASSERT_TRUE(parse.tree);
    ASSERT_TRUE(donor.tree);
    NodeRef varargs;
    forEachNode(parse.tree, [&](const NodeRef& node) {
        if (node->getType() == JavaTokenTypes::VARIABLE_PARAMETER_DEF)
            varargs = node;
    });
    NodeRef firstOfDonor;
    forEachNode(donor.tree, [&](const NodeRef& node) {
        // Siblings are visited from left to right, so the first match is int a and its next
        // sibling is the node to move.
        if (!firstOfDonor && node->getType() == JavaTokenTypes::PARAMETER_DEF)
            firstOfDonor = node;
    });
    ASSERT_TRUE(varargs);
    ASSERT_TRUE(firstOfDonor);
    // "int b" moves behind "String... rest".
    const NodeRef moved = firstOfDonor->getNextSibling();
    ASSERT_TRUE(moved);
    // Unhooked from the donor before it is hung behind rest, so that the node never stands in the
    // sibling lists of two trees.
    firstOfDonor->setNextSibling(NodeRef());
    varargs->setNextSibling(moved);

    SourceFileInfo source;
    walk(source, parse.tree);
    MethodInfo* method = methodNamed(*classNamed(source, "A"), "f");
    ASSERT_NE(method, nullptr);
    ASSERT_EQ(method->getParameterCount(), 3);
    EXPECT_EQ(method->getParameter(1)->name.toStdString(), "rest");
    EXPECT_EQ(method->getParameter(2)->name.toStdString(), "b");
    // The variable-arity parameter is written as an array type, and the moved one stands third
    // with its own type.
    EXPECT_EQ(method->getParametersText().toStdString(), "(int, String[], int)");
}

TEST_F(JavaBodyWalkTest, AReparsedMethodKeepsItsSymbolAndTakesTheNewBody) {
    ASSERT_TRUE(parse("class A { void m() { int a; } }"));
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    // The reference keeps the first symbol alive across the re-parse. Without it the old symbol
    // could be freed and a new one placed at the same address, and the comparison of pointers
    // below would prove nothing.
    const antlr_improved::RefCount<MethodInfo> first(methodNamed(*classNamed(file, "A"), "m"));
    ASSERT_TRUE(first);
    // Held for the same reason, and so that its owner link can still be read once the method has
    // taken another body.
    const MethodInfo::UnitRef oldBody = first->body;
    ASSERT_TRUE(oldBody);

    // A parse takes the serialize lock, which comes before the write lock.
    writing.unlock();
    ASSERT_TRUE(parse("class A { void m() { int a; for (int i = 0;;) { outer: break outer; } } }"));
    ASSERT_TRUE(writing.lock());
    MethodInfo* second = methodNamed(*classNamed(file, "A"), "m");
    EXPECT_EQ(second, first.get());
    auto* body = dynamic_cast<JavaStatementBlock*>(second->body.get());
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body, oldBody.get());
    EXPECT_EQ(body->owner, second);
    EXPECT_EQ(oldBody->owner, nullptr) << "the old body is let go";
    // The extent of a method begins where its body does, at the opening brace, and not at its
    // return type.
    EXPECT_EQ(second->getExtent()->startLine, 1);
    EXPECT_EQ(second->getExtent()->startColumn, body->extent.startColumn);

    // Labels are no names of variables.
    int labels = 0;
    forEachNode(file.syntaxTrees[0], [&](const NodeRef& node) {
        if (node->getText() == "outer") {
            EXPECT_EQ(node->getType(), JavaTokenTypes::LABELED_STAT);
            ++labels;
        }
    });
    // The text turns up at the label itself and in the break that names it, and both nodes have
    // the label type.
    EXPECT_EQ(labels, 2);
}

// ---------------------------------------------------------------------------------------------
// Anonymous and local classes

std::vector<std::string> unpublishedNames(const SourceFileInfo& file) {
    std::vector<std::string> names;
    for (const SourceFileInfo::ClassRef& cls : file.unpublishedClasses)
        names.push_back(cls->getCachedBinaryName().toStdString() + " " + cls->name.toStdString());
    return names;
}

TEST_F(JavaBodyWalkTest, LocalAndAnonymousClassesAreNumberedInDeclarationOrderOnEveryParse) {
    // X and Z have constant bodies and Y has none, so the enum yields two classes, and Z becomes
    // number 2 and not 3.
    const std::string text = "class O {\n"
                             "  Object a = new Object() {};\n"
                             "  void m() {\n"
                             "    class L {}\n"
                             "    Runnable r = new Runnable() { public void run() { new Object() {}; } };\n"
                             "    { class L { Object i = new Thread() {}; } }\n"
                             "  }\n"
                             "  static { new java.util.ArrayList<String>() {}; }\n"
                             "  class In { Object b = new Object() {}; }\n"
                             "  enum E { X { }, Y, Z { } }\n"
                             "}\n";
    // Each enclosing class counts its anonymous classes from 1, so the one inside O$2 is O$2$1.
    // Local classes are counted apart, by name: the first L is O$1L although O$1 is taken, and the
    // second is O$2L. Blocks don't start a new count, so the class in the static initializer goes
    // on with O$3. The member types In and E appear only as parts of other names, not as entries.
    const std::vector<std::string> expected = {
        "O$1 new Object()",
        "O$1L L",
        "O$2 new Runnable()",
        "O$2$1 new Object()",
        "O$2L L",
        "O$2L$1 new Thread()",
        "O$3 new java.util.ArrayList()",
        "O$In$1 new Object()",
        "O$E$1 new E()",
        "O$E$2 new E()",
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Round 0 adds nothing and round 1 a trailing space: the text differs while the classes
        // stay the same. The second parse must number them from 1 again instead of carrying on
        // from the first.
        ASSERT_TRUE(parse(text + std::string(static_cast<std::size_t>(round), ' ')));
        EXPECT_EQ(unpublishedNames(file), expected);
    }
}

TEST_F(JavaBodyWalkTest, EveryBlockNodeLinksToALiveBlockOfItsOwn) {
    // The instance initializer of a constant body is owned by the body's class, so its block
    // outlives the walk like every other.
    const std::string text = "enum E {\n"
                             "  A { { int i = 0; } void f() { for (;;) { } } },\n"
                             "  B { int g() { { return 1; } } };\n"
                             "  void g() { try { } catch (Exception e) { } switch (1) { case 1: { } } }\n"
                             "}\n";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(parse(text));
        // Lives only for this round, so it is released before the next parse needs its locks.
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        ASSERT_EQ(file.syntaxTrees.size(), 1u);
        int blocks = 0;
        forEachNode(file.syntaxTrees[0], [&](const NodeRef& node) {
            if (node->getType() != JavaTokenTypes::SLIST)
                return;
            const auto* tnode = TNode::from(node);
            const auto* block = dynamic_cast<const JavaStatementBlock*>(tnode->getStatementUnit());
            if (block == nullptr)
                return; // a case group's list fills the switch block
            ++blocks;
            // The link has to hold both ways. A block knows one declaring node, so two nodes that
            // shared a block would fail here.
            EXPECT_EQ(block->getDeclaringNode(), node);
            EXPECT_NE(block->rootBlock, nullptr);
            EXPECT_NE(block->rootBlock->getOwningMethod(), nullptr) << "every block belongs to a method";
        });
        // The body of A gives three: its initializer, f and the loop's block. The body of B gives
        // two: g and the block inside it. The g of the enum gives four: its own body, the try, the
        // catch and the braces within the case. That makes 3 + 2 + 4 = 9, without the case group's
        // own list.
        EXPECT_EQ(blocks, 9);
    }
    const auto& bodies = file.unpublishedClasses;
    // Two after two parses: the bodies of A and B from the first round have been replaced, not
    // added to.
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0]->initializers.size(), 1) << "A's instance initializer";
    EXPECT_NE(methodNamed(*bodies[0], "f"), nullptr) << "methods of a body are the body's own";
    EXPECT_EQ(methodNamed(*classNamed(file, "E"), "f"), nullptr);
    EXPECT_NE(methodNamed(*bodies[1], "g"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Depth

TEST_F(JavaBodyWalkTest, DeepTreesAreWalkedWithinBoundsAndLongSumsWhole) {
    // A walk that made one nested call for each level would be a hundred thousand calls deep on
    // these inputs.
    const int n = 100000;
    // The fields on either side show whether the walk recovers: after stands behind the deep
    // method and is found only if the class is read to its end.
    const auto inMethod = [](const std::string& statements) {
        return "class A { int before; void f() { " + statements + " } int after; }";
    };
    // The last member is the number of reports the case must cause. Zero means the construct is
    // walked whole, as the two sums are despite their length. One means the walk stops at a bound
    // and says so a single time, not once for each level, as with names, calls and types of the
    // same length. The nested blocks and classes are far shallower and must pass without a report.
    struct Case {
        const char* name;
        std::string source;
        int reports;
    } const cases[] = {
        {"sum", inMethod("int v = " + repeat("a + ", n) + "a;"), 0},
        {"concatenation", inMethod("String s = " + repeat("\"x\" + ", n) + "\"x\";"), 0},
        {"qualified name", inMethod("a" + repeat(".b", n) + " = 1;"), 1},
        {"call chain", inMethod("a" + repeat(".b()", n) + ";"), 1},
        {"qualified type", "class A { int before; a" + repeat(".b", n) + " f; int after; }", 1},
        {"array type", "class A { int before; int" + repeat("[]", n) + " f; int after; }", 1},
        {"nested blocks", inMethod(repeat("{", 400) + repeat("}", 400)), 0},
        {"nested anonymous classes", inMethod(repeat("new Object() { void g() { ", 60) + repeat("} };", 60)),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::StderrCapture capture;
        ASSERT_TRUE(parse(c.source));
        // The two texts are counted separately and added, so a line that held both would count
        // twice.
        EXPECT_EQ(countLines(capture.text(), "JavaTreeParser") + countLines(capture.text(), "nesting deeper"),
                  c.reports)
            << capture.text().substr(0, 400);
        // Reaching the depth bound is reported on stderr alone and doesn't count as an error of
        // the file.
        EXPECT_TRUE(file.errors.empty()) << capture.text().substr(0, 400);
        ClassInfo* cls = classNamed(file, "A");
        ASSERT_NE(cls, nullptr);
        // The two are before and after. In the two type cases f is a field as well, and whether it
        // is kept is left open, hence at least two and not exactly two.
        EXPECT_GE(cls->fieldTable.count(), 2) << "the members after the deep one are still read";
        const auto fields = cls->fieldTable.symbols();
        EXPECT_TRUE(std::any_of(fields.begin(), fields.end(), [](const auto& field) {
            return field && field->name.toStdString() == "after";
        }));
        // In the type cases f is a field, so there is no such method and nothing to check. In the
        // others the body must be there even when the walk stopped inside it.
        if (MethodInfo* method = methodNamed(*cls, "f")) {
            EXPECT_TRUE(method->body);
        }
    }
}

} // namespace

} // namespace talvor
