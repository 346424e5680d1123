// Name resolution over parsed sources: which declaration a name denotes from a position (scope
// order, static contexts, declare-before-use), the member lists after a ".", overload and
// constructor choice, and walks over cyclic supertypes. Positions are marked in the sources:
// /*.name*/ is a caret just after a "." (a member list), /*@name*/ stands before a name to resolve.

#include "langservices/CallChoiceMemo.h"
#include "langservices/CodeAssistProbe.h"
#include "langservices/ExpressionValue.h"
#include "langservices/TypeCompatibility.h"
#include "langservices/TypeNameClass.h"
#include "platform/SingleLock.h"
#include "sourcemodel/JavaSourceFile.h"
#include "support/SourceMarkers.h"
#include "symbols/ClassInfo.h"
#include "symbols/EnumInfo.h"
#include "symbols/IdentifierLookup.h"
#include "symbols/MemberCollection.h"
#include "symbols/MethodInfo.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/SymbolsLockState.h"
#include "symbols/VisitedUnits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

using SymbolRef = CodeUnit::SymbolRef;

// A parsed fixture with its markers: name -> (line, column), both from 1.
class MarkedSource {
public:
    explicit MarkedSource(const std::string& text) : markers_(text) {
        file.setPath(String("/src/Fixture.java"));
        std::istringstream in(text);
        parsed = file.parseStream(in, "Fixture.java", 8, nullptr, 0, 0);
        probe = std::make_unique<CodeAssistProbe>(file, markers_.lines(), 8);
    }

    std::pair<int, int> caret(const std::string& name) const { return markers_.caret(name); }
    std::pair<int, int> at(const std::string& name) const { return markers_.at(name); }
    // The line (from 1) of the first line holding `snippet`; 0 when none does.
    int lineOf(const std::string& snippet) const {
        const std::vector<std::string>& lines = markers_.lines();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(snippet) != std::string::npos)
                return static_cast<int>(i) + 1;
        }
        return 0;
    }

    SymbolRef resolve(const std::string& marker, std::vector<SymbolResultSet::Item>* alternatives = nullptr) {
        const auto [line, column] = at(marker);
        return probe->resolveAt(line, column, alternatives);
    }
    std::vector<std::string> members(const std::string& marker) {
        const auto [line, column] = caret(marker);
        std::vector<SymbolResultSet::Item> items;
        probe->memberList(line, column, items);
        std::vector<std::string> names;
        for (const SymbolResultSet::Item& item : items)
            names.push_back(item.name.toStdString());
        return names;
    }
    // The statement unit or declaration that owns the name at the marker.
    CodeUnit* scopeAt(const std::string& marker) {
        const auto [line, column] = at(marker);
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        return scopeUnitOfNode(file.findNodeAt(line, column, true));
    }
    ClassInfo* type(const std::string& name) {
        return dynamic_cast<ClassInfo*>(file.classes.find(SymbolsTable::Key{String(name), nullptr, 0}).get());
    }

    JavaSourceFile file;
    bool parsed = false;
    std::unique_ptr<CodeAssistProbe> probe;

private:
    testsupport::SourceMarkers markers_;
};

// "name@line" of a resolved symbol, "" for none.
std::string where(const SymbolRef& symbol) {
    if (!symbol)
        return "";
    return symbol->name.toStdString() + "@" + std::to_string(symbol->getLine());
}

struct ResolveCase {
    const char* marker;
    std::string expected; // where() of the answer
};

void expectResolved(MarkedSource& source, const std::vector<ResolveCase>& cases) {
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.marker);
        EXPECT_EQ(where(source.resolve(c.marker)), c.expected);
    }
}

int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

const char* const kScopes =
    "class Base {\n"
    "    int inherited;\n"
    "    static int shared;\n"
    "    int field;\n"
    "    void over() {}\n"
    "    void over(int x) {}\n"
    "}\n"
    "class Outer extends Base {\n"
    "    int field;\n"
    "    int shadow;\n"
    "    static int staticField;\n"
    "    int early = /*@late*/late;\n"
    "    int late;\n"
    "    int useStatic = /*@sLate*/sLate;\n"
    "    static int sLate;\n"
    "    void method(int param) {\n"
    "        int shadow = 1;\n"
    "        use(/*@local*/shadow, /*@param*/param, /*@field*/field, /*@inherited*/inherited);\n"
    "        int before = /*@notYet*/after;\n"
    "        int after = 2;\n"
    "        int ok = /*@after*/after;\n"
    "        use(/*@shared*/shared, Base./*@type*/shared);\n"
    "    }\n"
    "    static void smethod(int sp) {\n"
    "        use(/*@instanceFromStatic*/field, /*@staticFromStatic*/staticField, /*@sp*/sp);\n"
    "    }\n"
    "    static class Nested {\n"
    "        void n() {\n"
    "            use2(/*@outerInstance*/shadow, /*@outerStatic*/staticField);\n"
    "            Outer o = null;\n"
    "            o./*.outerMembers*/field = 1;\n"
    "        }\n"
    "        void use2(int a, int b) {}\n"
    "    }\n"
    "    class Inner {\n"
    "        int field;\n"
    "        void i() { use(/*@innerField*/field, /*@outerShadow*/shadow); }\n"
    "    }\n"
    "    void use(int... values) {}\n"
    "}\n";

TEST(NameLookupTest, NamesResolveInScopeOrder) {
    MarkedSource source(kScopes);
    ASSERT_TRUE(source.parsed);
    expectResolved(source, {
                               {"local", "shadow@" + std::to_string(source.lineOf("int shadow = 1"))},
                               {"param", "param@" + std::to_string(source.lineOf("void method(int param)"))},
                               {"field", "field@9"}, // Outer's own field hides Base's
                               {"inherited", "inherited@2"},
                               {"shared", "shared@3"},
                               {"after", "after@" + std::to_string(source.lineOf("int after = 2"))},
                               {"innerField", "field@" + std::to_string(source.lineOf("        int field;"))},
                               {"outerShadow", "shadow@10"},
                               {"sp", "sp@" + std::to_string(source.lineOf("static void smethod"))},
                               {"type", "shared@3"}, // a member of a type named directly
                           });
}

TEST(NameLookupTest, StaticContextsSeeNoInstanceMembers) {
    MarkedSource source(kScopes);
    ASSERT_TRUE(source.parsed);
    expectResolved(source, {
                               {"instanceFromStatic", ""}, // an instance field reached from a static method
                               {"staticFromStatic", "staticField@11"},
                               {"outerInstance", ""}, // the outer instance from a static nested class
                               {"outerStatic", "staticField@11"},
                           });
    // Through a value of the outer class its instance members are there again.
    const std::vector<std::string> throughValue = source.members("outerMembers");
    EXPECT_EQ(count(throughValue, "shadow"), 1);
    EXPECT_EQ(count(throughValue, "field"), 2);
}

TEST(NameLookupTest, DeclarationsAreVisibleOnlyAfterThemselves) {
    MarkedSource source(kScopes);
    ASSERT_TRUE(source.parsed);
    expectResolved(source, {
                               {"notYet", ""}, // a local used before its declaration
                               {"late", ""},   // an instance field named by an earlier field's initializer
                               {"sLate", "sLate@15"}, // unless it is static and the initialized field is not
                           });
    // Without a position (line 0) the local is found.
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    CodeUnit* scope = source.scopeAt("notYet");
    ASSERT_NE(scope, nullptr);
    EXPECT_TRUE(lookupIdentifier(1, scope, 0, 0, 0, true, String("after")));
    // A name no symbol bears finds nothing; includeOuter false stays at the unit's own level.
    EXPECT_FALSE(lookupIdentifier(7, scope, 0, 0, 0, true, String("noSuchName")));
    EXPECT_FALSE(lookupIdentifier(1, scope, 0, 0, 0, false, String("field")));
}

TEST(NameLookupTest, VisibleMembersKeepTheNearestDeclaration) {
    MarkedSource source(kScopes);
    ASSERT_TRUE(source.parsed);
    // The names offered at a marker, counted by name.
    const auto offered = [&](const char* marker) {
        CodeUnit* scope = source.scopeAt(marker);
        EXPECT_NE(scope, nullptr) << marker;
        const auto [line, column] = source.at(marker);
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        SymbolResultSet result;
        collectVisibleMembers(scope, result, line, column, 7, 0, true);
        std::map<std::string, int> counts;
        for (const auto& entry : result.entriesByName())
            ++counts[entry.first.toStdString()];
        return counts;
    };
    const struct {
        const char* marker;
        std::map<std::string, int> expected; // name -> entries of that name
    } cases[] = {
        // From a method body: the local hides the field of its name; overloads and the two "field"
        // declarations (Outer's and Base's) stand side by side; nothing declared below; no constructors.
        {"local",
         {{"shadow", 1},
          {"field", 2},
          {"over", 2},
          {"param", 1},
          {"after", 0},
          {"<init>", 0},
          {"Nested", 1}}},
        // From a static method only the static members of the class, and its parameters.
        {"sp", {{"sp", 1}, {"staticField", 1}, {"smethod", 1}, {"field", 0}, {"method", 0}}},
        // From an instance method of a static nested class: its own members, the outer static ones.
        {"outerStatic", {{"use2", 1}, {"staticField", 1}, {"shadow", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker);
        std::map<std::string, int> counts = offered(c.marker);
        for (const auto& [name, expected] : c.expected)
            EXPECT_EQ(counts[name], expected) << name;
    }
}

TEST(NameLookupTest, MemberListsFollowTheChainBeforeTheDot) {
    MarkedSource source(
        "class Chain {\n"
        "    Chain b() { return this; }\n"
        "    Item[] c;\n"
        "    Item[][] grid;\n"
        "    void run(Chain a) {\n"
        "        a.b().c[0]./*.chain*/size();\n"
        "        a.b().c./*.array*/length;\n"
        "        grid[1]./*.row*/length;\n"
        "        this./*.self*/run(a);\n"
        "        new Item()./*.created*/size();\n"
        "        Item./*.typeName*/make();\n"
        "        int n = 3;\n"
        "        n./*.primitive*/x;\n"
        "        Shade.values()[0]./*.enumElement*/ordinal();\n"
        "    }\n"
        "    static void still() { this./*.staticThis*/run(null); }\n"
        "}\n"
        "class Item { int size() { return 0; } int weight; static Item make() { return null; }\n"
        "    int mark; int mark() { return mark; } }\n"
        "class Special extends Item { int extra; void s() { super./*.superMembers*/size(); } }\n"
        "enum Shade { DARK; int depth; }\n");
    ASSERT_TRUE(source.parsed);
    using Names = std::vector<std::string>;
    // A field and a method of one name are both members: neither hides the other.
    EXPECT_EQ(source.members("chain"), (Names{"make", "mark", "mark", "size", "weight"}));
    // An array has its length and a public clone().
    EXPECT_EQ(source.members("array"), (Names{"clone", "length"}));
    EXPECT_EQ(source.members("row"), (Names{"clone", "length"}));
    EXPECT_EQ(source.members("self"), (Names{"b", "c", "grid", "run", "still"}));
    EXPECT_EQ(source.members("created"), (Names{"make", "mark", "mark", "size", "weight"}));
    EXPECT_EQ(source.members("typeName"), (Names{"make"})); // a type named directly: static members
    EXPECT_EQ(source.members("primitive"), Names{});
    EXPECT_EQ(source.members("staticThis"), Names{}); // no this in a static method
    EXPECT_EQ(source.members("superMembers"), (Names{"make", "mark", "mark", "size", "weight"}));
    // values() of an enum gives an array of it; an element offers the enum's members.
    const Names element = source.members("enumElement");
    EXPECT_EQ(count(element, "depth"), 1);
    EXPECT_EQ(count(element, "DARK"), 1);
    EXPECT_EQ(count(element, "values"), 1);
}

// The text before the "." is read as the editor reads it: a cast in parentheses is the value, and
// brackets inside strings and comments do not count.
TEST(NameLookupTest, MemberListsReadTheTextBeforeTheDotAsTheEditorDoes) {
    MarkedSource source("class Reader {\n"
                        "    Reader pick(String s) { return this; }\n"
                        "    void run(Object o) {\n"
                        "        ((Item) o)./*.cast*/size();\n"
                        "        ((((Item) o)))./*.nestedCast*/size();\n"
                        "        pick(\")\")./*.quotedBracket*/run(o);\n"
                        "        pick(/* ( */ \"x\")./*.commentedBracket*/run(o);\n"
                        "        pick(\"\" + ((Item) o).size())\n"
                        "            ./*.acrossLines*/run(o);\n"
                        "    }\n"
                        "}\n"
                        "class Item { int size() { return 0; } }\n");
    ASSERT_TRUE(source.parsed);
    using Names = std::vector<std::string>;
    const struct {
        const char* marker;
        Names expected;
    } cases[] = {
        {"cast", {"size"}},
        {"nestedCast", {"size"}},
        {"quotedBracket", {"pick", "run"}},
        {"commentedBracket", {"pick", "run"}},
        {"acrossLines", {"pick", "run"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker);
        Names offered = source.members(c.marker);
        // Object's members stand beside the class's own.
        std::erase_if(offered, [](const std::string& name) {
            return name != "size" && name != "pick" && name != "run";
        });
        EXPECT_EQ(offered, c.expected);
    }
}

TEST(NameLookupTest, CallsChooseTheOverloadAndNewListsOnlyTheClassConstructors) {
    MarkedSource source("class Calls {\n"
                        "    long f(long v) { return v; }\n"
                        "    String f(String s) { return s; }\n"
                        "    void run() {\n"
                        "        long r = /*@byArgument*/f(1);\n"
                        "        String t = /*@byString*/f(\"x\");\n"
                        "        /*@noMatch*/f(true);\n"
                        "        Object o = new /*@newFoo*/Foo(1);\n"
                        "        Object p = new /*@newPlain*/Plain();\n"
                        "    }\n"
                        "}\n"
                        "class SuperFoo { SuperFoo() {} SuperFoo(String s) {} }\n"
                        "class Foo extends SuperFoo { Foo(int x) {} Foo(int x, int y) {} }\n"
                        "class Plain {}\n");
    ASSERT_TRUE(source.parsed);
    std::vector<SymbolResultSet::Item> overloads;
    const SymbolRef chosen = source.resolve("byArgument", &overloads);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(dynamic_cast<MethodInfo&>(*chosen).getParametersText().toStdString(), "(long)");
    EXPECT_EQ(overloads.size(), 2u); // the call tip lists both
    const SymbolRef byString = source.resolve("byString");
    ASSERT_TRUE(byString);
    EXPECT_EQ(dynamic_cast<MethodInfo&>(*byString).getParametersText().toStdString(), "(String)");

    // Arguments that fit no overload: nothing is chosen, the call tip still lists both.
    std::vector<SymbolResultSet::Item> candidates;
    EXPECT_FALSE(source.resolve("noMatch", &candidates));
    EXPECT_EQ(candidates.size(), 2u);

    std::vector<SymbolResultSet::Item> constructors;
    const SymbolRef first = source.resolve("newFoo", &constructors);
    ASSERT_TRUE(first);
    ASSERT_EQ(constructors.size(), 2u);
    for (const SymbolResultSet::Item& item : constructors) {
        EXPECT_EQ(item.name.toStdString(), "<init>");
        EXPECT_EQ(item.symbol->getClass(), source.type("Foo"));
    }
    // A class without constructors of its own: the class itself.
    std::vector<SymbolResultSet::Item> none;
    EXPECT_EQ(source.resolve("newPlain", &none).get(), source.type("Plain"));
    EXPECT_TRUE(none.empty());
}

// An argument of no known type fits both overloads and neither is more specific. Which one is
// taken must not hang on where the classes happen to lie in memory: declared in either order (so
// read and placed in either order), the same one answers.
TEST(NameLookupTest, TiedOverloadsChooseTheSameWhicheverClassCameFirst) {
    const std::string lower = "class Lower extends Upper {\n"
                              "    void m(int i) {}\n"
                              "    void run() { /*@tie*/m(unknown()); }\n"
                              "}\n";
    const std::string upper = "class Upper { void m(Object o) {} }\n";
    std::vector<std::string> chosen;
    for (const std::string& text : {lower + upper, upper + lower}) {
        MarkedSource source(text);
        ASSERT_TRUE(source.parsed);
        const SymbolRef method = source.resolve("tie");
        ASSERT_TRUE(method) << text;
        chosen.push_back(method->getClass()->name.toStdString() + "." + method->name.toStdString() +
                         dynamic_cast<MethodInfo&>(*method).getParametersText().toStdString());
    }
    EXPECT_EQ(chosen[0], chosen[1]);
}

// A chain of calls of an overloaded method (a builder's append(a).append(b)...): choosing each
// overload types the receiver, itself such a call, so without remembering the choices a chain of
// n calls is checked 2^n times and a hover hangs. Each call of the chain is checked in full once.
TEST(NameLookupTest, AChainOfOverloadedCallsIsCheckedOncePerCall) {
    constexpr int kLinks = 24;
    const char* const arguments[] = {"1", "\"a\"", "true"};
    std::string chain = "new Chain()";
    for (int i = 0; i < kLinks; ++i)
        chain += std::string(".add(") + arguments[i % 3] + ")";
    MarkedSource source("class Chain {\n"
                        "    Chain add(int v) { return this; }\n"
                        "    Chain add(String s) { return this; }\n"
                        "    Chain add(boolean b) { return this; }\n"
                        "    String done() { return null; }\n"
                        "    void run() {\n"
                        "        " +
                        chain +
                        "./*@last*/add(\"z\")./*@done*/done();\n"
                        "        " +
                        chain +
                        "./*.members*/done();\n"
                        "    }\n"
                        "}\n");
    ASSERT_TRUE(source.parsed);
    const std::uint64_t before = CallChoiceMemo::checksMade();
    const SymbolRef last = source.resolve("last");
    ASSERT_TRUE(last);
    EXPECT_EQ(dynamic_cast<MethodInfo&>(*last).getParametersText().toStdString(), "(String)");
    EXPECT_LE(CallChoiceMemo::checksMade() - before, static_cast<std::uint64_t>(kLinks + 1));

    const std::uint64_t beforeDone = CallChoiceMemo::checksMade();
    EXPECT_EQ(where(source.resolve("done")), "done@5");
    EXPECT_LE(CallChoiceMemo::checksMade() - beforeDone, static_cast<std::uint64_t>(kLinks + 1));

    const std::uint64_t beforeMembers = CallChoiceMemo::checksMade();
    EXPECT_EQ(count(source.members("members"), "add"), 3);
    EXPECT_LE(CallChoiceMemo::checksMade() - beforeMembers, static_cast<std::uint64_t>(kLinks));
}

TEST(NameLookupTest, EnumMembersIncludeTheImplicitOnesOnce) {
    MarkedSource source("enum Color { RED, GREEN; }\n"
                        "class UseEnum { void u() { Color./*.enumType*/values(); } }\n");
    ASSERT_TRUE(source.parsed);
    for (int round = 0; round < 3; ++round) {
        const std::vector<std::string> names = source.members("enumType");
        EXPECT_EQ(count(names, "values"), 1);
        EXPECT_EQ(count(names, "valueOf"), 1);
        EXPECT_EQ(count(names, "RED"), 1);
    }
    ClassInfo* color = source.type("Color");
    ASSERT_NE(color, nullptr);
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    EXPECT_EQ(color->methodTable.count(), 2);
}

TEST(NameLookupTest, CyclicSupertypesEndEveryWalk) {
    MarkedSource source("class CycA extends CycB { int a; void m() { this./*.cycle*/a = 1; } }\n"
                        "class CycB extends CycA { int b; }\n"
                        "class Self extends Self { int s; void m() { this./*.self*/s = 1; } }\n"
                        "class Other {}\n");
    ASSERT_TRUE(source.parsed);
    EXPECT_EQ(source.members("cycle"), (std::vector<std::string>{"a", "b", "m"}));
    EXPECT_EQ(source.members("self"), (std::vector<std::string>{"m", "s"}));
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    ClassInfo* a = source.type("CycA");
    ClassInfo* b = source.type("CycB");
    ClassInfo* other = source.type("Other");
    ASSERT_TRUE(a != nullptr && b != nullptr && other != nullptr);
    EXPECT_FALSE(ClassInfo::isAssignableTo(*other, *a));
    EXPECT_TRUE(ClassInfo::isAssignableTo(*b, *a));
    EXPECT_TRUE(ClassInfo::isAssignableTo(*a, *a));
    EXPECT_FALSE(lookupIdentifier(1, a, 0, 0, 0, true, String("noSuchName")));
    EXPECT_TRUE(lookupIdentifier(1, a, 0, 0, 0, true, String("b")));
}

// A value whose type is a type variable has the members of the variable's first bound (a bound
// that is a type variable itself is followed); without a bound, those of java.lang.Object.
TEST(NameLookupTest, TypeVariablesStandForTheirBound) {
    MarkedSource source(
        "class Key { boolean matches(Object o) { return true; } }\n"
        "class Box<K extends Key, V extends K> {\n"
        "    K key;\n"
        "    V value;\n"
        "    boolean a(Object o) { return key./*@bound*/matches(o); }\n"
        "    boolean b(Object o) { return value./*@boundOfBound*/matches(o); }\n"
        "    <T extends Key & Runnable> boolean c(T t) { return t./*@methodBound*/matches(t); }\n"
        "    K get() { return key; }\n"
        "    boolean d() { return get()./*@result*/matches(null); }\n"
        "}\n");
    ASSERT_TRUE(source.parsed);
    expectResolved(source, {{"bound", "matches@1"},
                            {"boundOfBound", "matches@1"},
                            {"methodBound", "matches@1"},
                            {"result", "matches@1"}});
    const struct {
        const char* bounds;
        const char* first;
    } bounds[] = {
        {"Comparable<T> & java.io.Serializable", "Comparable"},
        {" java.util.List<String>", "java.util.List"},
        {"Key", "Key"},
        {"", ""},
    };
    for (const auto& c : bounds)
        EXPECT_EQ(firstBoundName(String(c.bounds)).toStdString(), c.first) << c.bounds;
    EXPECT_EQ(firstBoundName(String()).toStdString(), "");
}

// A conditional expression has the common type of its branches, and overload choice takes that
// type rather than the first branch's.
TEST(NameLookupTest, ConditionalExpressionsHaveTheirBranchesCommonType) {
    MarkedSource source(
        "class Base {}\n"
        "class Sub extends Base {}\n"
        "class Other {}\n"
        "class Cond {\n"
        "    void take(Base b) {}\n"
        "    void take(Sub s) {}\n"
        "    void take(Other o) {}\n"
        "    void take(int v) {}\n"
        "    void take(long v) {}\n"
        "    void take(double v) {}\n"
        "    void run(boolean flag, Sub sub, Base base, Other other, int i, long l, Integer boxed) {\n"
        "        /*@subOrBase*/take(flag ? sub : base);\n"
        "        /*@nullOrOther*/take(flag ? null : other);\n"
        "        /*@intOrLong*/take(flag ? i : l);\n"
        "        /*@intOrDouble*/take(flag ? 1 : 2.5);\n"
        "        /*@boxOrInt*/take(flag ? boxed : i);\n"
        "        /*@subOrSub*/take(flag ? sub : sub);\n"
        "    }\n"
        "}\n");
    ASSERT_TRUE(source.parsed);
    const struct {
        const char* marker;
        const char* parameters;
    } calls[] = {
        {"subOrBase", "(Base)"},     {"nullOrOther", "(Other)"}, {"intOrLong", "(long)"},
        {"intOrDouble", "(double)"}, {"boxOrInt", "(int)"},      {"subOrSub", "(Sub)"},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.marker);
        const SymbolRef chosen = source.resolve(c.marker);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(dynamic_cast<MethodInfo&>(*chosen).getParametersText().toStdString(), c.parameters);
    }

    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    ClassInfo* cond = source.type("Cond");
    ASSERT_NE(cond, nullptr);
    const struct {
        const char* whenTrue;
        const char* whenFalse;
        const char* common;
    } types[] = {
        {"int", "long", "long"},
        {"byte", "short", "short"},
        {"char", "int", "int"},
        {"float", "long", "float"},
        {"Integer", "int", "int"},
        {"java.lang.Integer", "Long", "long"},
        {"boolean", "Boolean", "boolean"},
        {"null", "int", "java.lang.Integer"},
        {"Sub", "null", "Sub"},
        {"Sub", "Base", "Base"},
        {"Base", "Sub", "Base"},
        {"Sub", "Other", "java.lang.Object"},
        {"Sub", "Sub", "Sub"},
        {"Sub", "", ""},        // a branch of unknown type
        {"Sub", "Missing", ""}, // a class that does not resolve
        {"null", "null", ""},
    };
    for (const auto& c : types)
        EXPECT_EQ(conditionalResultType(String(c.whenTrue), String(c.whenFalse), cond).toStdString(),
                  c.common)
            << c.whenTrue << " : " << c.whenFalse;
}

// A member type or method that a class inherits is named through the class: in a qualified type
// name, in a supertype clause, and by go to definition on a call; an override hides the method it
// overrides also when it declares a parameter final.
TEST(NameLookupTest, InheritedMembersAreNamedThroughTheSubclass) {
    MarkedSource source(
        "class Base { static class Nested { int depth; } void inherited() {} void put(int k) {} }\n"
        "class Sub extends Base { void put(final int k) {} }\n"
        "class Deeper extends Sub.Nested { }\n"
        "class User {\n"
        "    Sub./*@type*/Nested n;\n"
        "    void f(Sub sub) { sub./*@call*/inherited(); new Deeper()./*@field*/depth = 1; }\n"
        "    void g(Sub sub) { sub./*@override*/put(1); }\n"
        "}\n");
    ASSERT_TRUE(source.parsed);
    expectResolved(
        source, {{"type", "Nested@1"}, {"call", "inherited@1"}, {"field", "depth@1"}, {"override", "put@2"}});
    std::vector<SymbolResultSet::Item> overloads;
    source.resolve("override", &overloads);
    EXPECT_EQ(overloads.size(), 1u); // the call tip lists the override alone
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    ClassInfo* base = source.type("Base");
    ClassInfo* deeper = source.type("Deeper");
    ClassInfo* user = source.type("User");
    ASSERT_TRUE(base != nullptr && deeper != nullptr && user != nullptr);
    const SymbolRef nested = base->nestedClassTable.firstOfName(String("Nested"));
    ASSERT_TRUE(nested);
    EXPECT_EQ(resolveQualifiedTypeName(user, QualifiedName(String("Sub.Nested"), false), nullptr).get(),
              nested.get());
    EXPECT_EQ(deeper->getSuperClass().get(), nested.get());
    EXPECT_FALSE(resolveQualifiedTypeName(user, QualifiedName(String("Sub.Missing"), false), nullptr));
}

} // namespace

namespace {

TEST(NameLookupTest, LaterMethodsOfTheSameSignatureAreReported) {
    MarkedSource source("class Other { static class Error {} }\n"
                        "class Dup {\n"
                        "    void run(int a) {}\n"
                        "    void run(int b) {}\n"
                        "    void run(long a) {}\n"
                        "    void run(int c) {}\n"
                        "    void go(Local s) {}\n"
                        "    void go(Dup.Local t) {}\n"
                        "    void f(Error e) {}\n" // same simple name, other types: valid
                        "    void f(Other.Error e) {}\n"
                        "    void g(Unknown u) {}\n" // unresolved: not known to be the same
                        "    void g(x.Unknown u) {}\n"
                        "    static class Local {}\n"
                        "    static class Error {}\n"
                        "}\n");
    ASSERT_TRUE(source.parsed);
    std::vector<std::string> reported;
    for (const ParseError& error : source.file.errors)
        reported.push_back(std::to_string(error.getLine()) + " " + error.message);
    // In table order (by name); "Local" and "Dup.Local" are one parameter type.
    EXPECT_EQ(reported, (std::vector<std::string>{"8 duplicated declaration: go(Dup.Local t)",
                                                  "4 duplicated declaration: run(int b)",
                                                  "6 duplicated declaration: run(int c)"}));
}

} // namespace

} // namespace talvor
