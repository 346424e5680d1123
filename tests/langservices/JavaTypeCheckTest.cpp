// Overload choice by argument types over a parsed source: which candidate a call's arguments fit,
// and what the argument checks report on the way.

#include "classpath/PackageManager.h"
#include "langservices/TypeCompatibility.h"
#include "platform/SingleLock.h"
#include "sourcemodel/JavaSourceFile.h"
#include "symbols/MethodInfo.h"
#include "symbols/ModelNode.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

// One call per line from line 20 on, so that each row finds its call by line.
const char* const kSource = "class Base {}\n"                                   // 1
                            "class Sub extends Base {}\n"                       // 2
                            "class MyBase {}\n"                                 // 3
                            "class T {\n"                                       // 4
                            "    int[][] a; String s; int i; int x; byte bt;\n" // 5
                            "    static class Math {}\n"                        // 6
                            "    void f(int v) {}\n"                            // 7
                            "    void f(Object o) {}\n"                         // 8
                            "    void g(int v) {}\n"                            // 9
                            "    void c(char v) {}\n"                           // 10
                            "    void l(long v) {}\n"                           // 11
                            "    void d(double v) {}\n"                         // 12
                            "    void b(byte v) {}\n"                           // 13
                            "    void str(java.lang.String v) {}\n"             // 14
                            "    void base(Base v) {}\n"                        // 15
                            "    void two(int p, String q) {}\n"                // 16
                            "    void o(char v) {} void o(int v) {}\n"          // 17
                            "    void o(String v) {} void o(long v) {}\n"       // 18
                            "    void run() {\n"                                // 19
                            "        f(null);\n"                                // 20
                            "        g('a');\n"                                 // 21
                            "        c(1);\n"                                   // 22
                            "        l(1);\n"                                   // 23
                            "        d(1);\n"                                   // 24
                            "        g(2L);\n"                                  // 25
                            "        b(bt);\n"                                  // 26
                            "        g(bt);\n"                                  // 27
                            "        str(\"x\");\n"                             // 28
                            "        base(new Sub());\n"                        // 29
                            "        base(new MyBase());\n"                     // 30
                            "        g(x = \"s\");\n"                           // 31
                            "        d(i + 2.5);\n"                             // 32
                            "        g(i + 2.5);\n"                             // 33
                            "        str(s + 1);\n"                             // 34
                            "        g(a[1][2]);\n"                             // 35
                            "        g(unknown);\n"                             // 36
                            "        g(Math);\n"                                // 37
                            "        two(1);\n"                                 // 38
                            "        two(1, \"q\");\n"                          // 39
                            "        o(i);\n"                                   // 40
                            "        o('c');\n"                                 // 41
                            "        o(bt);\n"                                  // 42
                            "    }\n"
                            "}\n";

// Walks siblings in the loop and children by recursion, so depth of recursion follows the depth of
// the tree, not the number of statements. A node is visited before its children, and emplace
// ignores a key already present: of several calls on one line, the first in that order stays,
// which for nested calls is the outer one. An empty reference ends both the loop and the
// recursion.
void collectCalls(const NodeRef& node, std::map<int, NodeRef>& calls) {
    for (NodeRef current = node; current; current = current->getNextSibling()) {
        if (current->getType() == ModelTokenTypes::METHOD_CALL) {
            const auto* position = current.get();
            if (position != nullptr)
                calls.emplace(position->getLine(), current);
        }
        // Done for call nodes as well, so calls within a call's arguments are reached too.
        collectCalls(current->getFirstChild(), calls);
    }
}

// Gives the messages added to the list since its size was `from`. The list offers no access by
// index, so entries are counted from the front; a `from` equal to the size gives an empty result.
std::vector<std::string> messagesFrom(const std::list<ParseError>& list, std::size_t from) {
    std::vector<std::string> messages;
    std::size_t index = 0;
    for (const ParseError& error : list) {
        // The old value of the index is compared: with `from` 2, entries 0 and 1 are skipped and
        // the third is the first one taken.
        if (index++ >= from)
            messages.push_back(error.message);
    }
    return messages;
}

// The source is parsed once, then each row checks its call twice: first with an out reference for
// the chosen method, then without one. Both passes append to the error lists of the same file, so
// every comparison looks only at what was added since a size noted just before.
TEST(JavaTypeCheckTest, CallArgumentsChooseTheCandidate) {
    // The file's types are found through its package, which a package index holds.
    PackageManager manager;
    // No class path is given to this manager; the event is set by hand so that it counts as
    // holding its core packages.
    manager.getCorePackagesReady().set();
    // Declared after the manager, whose address it is given, and therefore destroyed before it.
    JavaSourceFile file;
    file.setPath(String("/src/T.java"));
    file.setPackageManager(&manager);
    std::istringstream in(kSource);
    ASSERT_TRUE(file.parseStream(in, "T.java", 8, nullptr, 0, 0));
    // Stops the test before the tree is taken by index below.
    ASSERT_EQ(file.syntaxTrees.size(), 1u);
    std::map<int, NodeRef> calls;
    collectCalls(file.syntaxTrees[0], calls);

    // `errors` lists what the second pass reports; the first is expected to report the same
    // without the "parameter(s)" message. `typeChecks` is compared after the first pass only. In
    // row 31 the assignment of a String to the int `x` is reported there, yet the call still fits
    // `g(int)`.
    const struct {
        int line;
        bool fits;
        // Types only, spelled as in the declaration: `two(int p, String q)` gives "(int, String)".
        // Not compared when the call does not fit.
        const char* chosen; // parameter text of the chosen method
        std::vector<std::string> errors;
        std::vector<std::string> typeChecks;
    } cases[] = {
        {20, true, "(Object)", {}, {}}, // null has no type: the first candidate (by parameter text) takes it
        {21, true, "(int)", {}, {}},
        {22, true, "(char)", {}, {}},
        {23, true, "(long)", {}, {}},
        {24, true, "(double)", {}, {}},
        {25, false, "", {"parameter(s) not matched: g"}, {}},
        {26, true, "(byte)", {}, {}},
        {27, false, "", {"parameter(s) not matched: g"}, {}},
        {28, true, "(java.lang.String)", {}, {}},
        {29, true, "(Base)", {}, {}},
        {30, false, "", {"parameter(s) not matched: base"}, {}}, // "MyBase" is no "Base"
        {31, true, "(int)", {}, {"incompatible types:\nint=String"}},
        {32, true, "(double)", {}, {}},
        {33, false, "", {"parameter(s) not matched: g"}, {}},
        {34, true, "(java.lang.String)", {}, {}},
        {35, true, "(int)", {}, {}},
        {36, true, "(int)", {"undefined field"}, {}},
        {37, true, "(int)", {"unexpected token"}, {}},
        {38, false, "", {"parameter(s) not matched: two"}, {}},
        {39, true, "(int, String)", {}, {}},
        // A candidate that takes each argument by its own type goes before the first that fits.
        {40, true, "(int)", {}, {}},
        {41, true, "(char)", {}, {}},
        {42, false, "", {"parameter(s) not matched: o"}, {}},
    };
    // Taken after the parse and held to the end of the test, so both checks of every row, and the
    // reading of the chosen method, run under the global write lock.
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Must come before the lookup, since operator[] would insert an empty node for a line
        // without a call.
        ASSERT_EQ(calls.count(c.line), 1u);
        const NodeRef call = calls[c.line];

        // Asked for the method: no report of an unmatched call.
        const std::size_t errorsBefore = file.errors.size();
        const std::size_t typeChecksBefore = file.expressionErrors.size();
        // New for each row, so a method chosen for an earlier row cannot pass for this one's.
        antlr_improved::RefCount<MethodInfo> chosen;
        EXPECT_EQ(checkNodeTypes(file, call, &chosen), c.fits);
        if (c.fits) {
            ASSERT_TRUE(chosen);
            EXPECT_EQ(chosen->getParametersText().toStdString(), c.chosen);
        }
        std::vector<std::string> expectedErrors;
        for (const std::string& message : c.errors) {
            // True for messages that do not begin with "parameter(s)". Row 25 thus expects no
            // error in this pass, while row 36 still expects "undefined field".
            if (message.rfind("parameter(s)", 0) != 0)
                expectedErrors.push_back(message);
        }
        EXPECT_EQ(messagesFrom(file.errors, errorsBefore), expectedErrors);
        EXPECT_EQ(messagesFrom(file.expressionErrors, typeChecksBefore), c.typeChecks);

        // Without an out reference, an unmatched call is reported at the called name.
        const std::size_t errorsBeforeSecond = file.errors.size();
        // The same node is checked again, and errors in the arguments are expected again: row 36
        // reports "undefined field" in both passes.
        EXPECT_EQ(checkNodeTypes(file, call), c.fits);
        std::vector<std::string> second = messagesFrom(file.errors, errorsBeforeSecond);
        EXPECT_EQ(second, c.errors);
        if (!c.fits) {
            // In the rows that do not fit, the unmatched call is the only error expected, so the
            // last entry is the one whose line is compared.
            EXPECT_EQ(file.errors.back().getLine(), c.line);
        }
    }
}

} // namespace

} // namespace talvor
