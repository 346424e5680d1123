#include "symbols/FieldInfo.h"
#include "symbols/SymbolResultSet.h"
#include "symbols/SymbolsTable.h"

#include "SymbolTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using SymbolRef = SymbolsTable::SymbolRef;
using symboltest::TestClass;

SymbolRef symbolNamed(const char* name, CodeUnit* owner = nullptr) {
    SymbolRef symbol(new LSymbol());
    symbol->name = String(name);
    symbol->owner = owner;
    return symbol;
}

SymbolRef fieldNamed(const char* name, CodeUnit* owner = nullptr) {
    SymbolRef field(new FieldInfo(String(name), JavaModifiers(), TypeSpec(TypeSpec::Int)));
    field->owner = owner;
    return field;
}

// Names in table order, with the entry numbers.
std::vector<std::string> listing(SymbolsTable& table) {
    std::vector<std::string> lines;
    for (SymbolsTable::Iterator it = table.begin(); table.hasNext(it);) {
        const std::string entry = it.name().toStdString() + "#" + std::to_string(it.entry().number);
        SymbolsTable::nextSymbol(it);
        lines.push_back(entry);
    }
    return lines;
}

std::vector<std::string> rangeNames(const SymbolsTable::Range& range) {
    std::vector<std::string> names;
    for (SymbolsTable::Iterator it = range.first; !(it == range.last);)
        names.push_back(SymbolsTable::nextSymbol(it)->name.toStdString());
    return names;
}

struct TableTest : ::testing::Test {
    TestClass ownerA{"A"};
    TestClass ownerB{"B"};
    SymbolsTable table;
};

TEST_F(TableTest, ModeZeroKeepsOverloadsAndRefusesOnlyTheSameObject) {
    const SymbolRef first = symbolNamed("m", &ownerA);
    const SymbolRef second = symbolNamed("m", &ownerA);
    EXPECT_TRUE(table.insert(first, 0));
    EXPECT_FALSE(table.insert(first, 0));
    EXPECT_TRUE(table.insert(second, 0));
    EXPECT_EQ(table.count(), 2);
    EXPECT_EQ(listing(table), (std::vector<std::string>{"m#1", "m#2"}));
    EXPECT_EQ(table.find({String("m"), &ownerA, 2}).get(), second.get());
    EXPECT_THROW(table.add(first), const char*);
    EXPECT_EQ(table.count(), 2);
}

TEST_F(TableTest, RemovingRenumbersOnTheNextInsertion) {
    const SymbolRef one = symbolNamed("m", &ownerA);
    const SymbolRef two = symbolNamed("m", &ownerA);
    const SymbolRef three = symbolNamed("m", &ownerA);
    table.add(one);
    table.add(two);
    table.add(three);
    EXPECT_TRUE(table.removeSymbol(one));
    EXPECT_EQ(listing(table), (std::vector<std::string>{"m#2", "m#3"}));
    const SymbolRef four = symbolNamed("m", &ownerA);
    table.add(four);
    EXPECT_EQ(listing(table), (std::vector<std::string>{"m#1", "m#2", "m#3"}));
    EXPECT_EQ(table.find({String("m"), &ownerA, 3}).get(), four.get());
}

TEST_F(TableTest, ModesOneAndTwoRefuseMatchingSymbols) {
    // Fields match fields (same kind): mode 1 sees every owner, mode 2 only owner-less entries.
    table.add(fieldNamed("x", &ownerA));
    EXPECT_FALSE(table.insert(fieldNamed("x", &ownerB), 1));
    EXPECT_TRUE(table.insert(fieldNamed("x", &ownerB), 2));
    EXPECT_FALSE(table.insert(fieldNamed("x"), 2));
    EXPECT_TRUE(table.insert(symbolNamed("x", &ownerB), 1)); // a bare symbol matches only itself
    EXPECT_EQ(table.count(), 3);

    // An entry stored under a null owner is found through any owner.
    SymbolsTable results;
    const SymbolRef any = fieldNamed("y", &ownerA);
    ASSERT_TRUE(results.insert(any, 1));
    EXPECT_EQ(results.find({String("y"), &ownerB, 1}).get(), any.get());
    EXPECT_EQ(results.remove(any), 1);
    EXPECT_TRUE(results.empty());
}

TEST_F(TableTest, NullOwnerMatchesEveryOwnerAndTheSentinelOnlyOwnerless) {
    const SymbolRef ofA = symbolNamed("s", &ownerA);
    const SymbolRef ofB = symbolNamed("s", &ownerB);
    const SymbolRef loose = symbolNamed("s");
    table.add(ofA);
    table.add(ofB);
    table.add(loose);
    EXPECT_TRUE(table.find({String("s"), nullptr, 0}));
    EXPECT_EQ(table.find({String("s"), SymbolsTable::ownerSentinel(), 1}).get(), loose.get());
    EXPECT_EQ(table.find({String("s"), &ownerB, 1}).get(), ofB.get());
    EXPECT_FALSE(table.find({String("s"), &ownerB, 2}));
    EXPECT_EQ(rangeNames(table.equalRange(String("s"))).size(), 3u);
    table.removeByName(String("s"));
    EXPECT_TRUE(table.empty());
}

TEST_F(TableTest, PrefixSearchesAreRangesBetweenLowerBounds) {
    for (const char* name : {"get", "getA", "getB", "gets", "go", "put", "ab", "abc", "Abc"})
        table.add(symbolNamed(name, &ownerA));
    EXPECT_EQ(rangeNames(table.findPrefixRange(String("get"))),
              (std::vector<std::string>{"get", "getA", "getB", "gets"}));
    EXPECT_EQ(rangeNames(table.findPrefixRange(String("getA"))), (std::vector<std::string>{"getA"}));
    EXPECT_TRUE(table.findPrefixRange(String("x")).empty());
    EXPECT_TRUE(table.findPrefixRange(String("")).empty());
    EXPECT_EQ(table.findFirstWithPrefix(String("ge"))->name.toStdString(), "get");
    EXPECT_FALSE(table.findFirstWithPrefix(String("h")));
    EXPECT_EQ(table.findNameOrPredecessor(String("gez"))->name.toStdString(), "gets");
    EXPECT_EQ(table.findNameOrPredecessor(String("go"))->name.toStdString(), "go");
    EXPECT_FALSE(table.findNameOrPredecessor(String("AAA")));
    EXPECT_THROW(table.findNameOrPredecessor(String()), const char*);
}

TEST_F(TableTest, DottedNamesWalkBackThroughEveryDot) {
    for (const char* name : {"a", "a.b.c", "java.util", "x.y.Z.A.z"})
        table.add(symbolNamed(name));
    struct Case {
        const char* query;
        const char* found; // nullptr: nothing
    } cases[] = {
        {"java.util.Map.Entry", "java.util"},
        {"java.util", "java.util"},
        {"a.b.x", "a"},
        {"a.b.c.d", "a.b.c"},
        {"x.y.Z.D.E", nullptr},
        {"b.c", nullptr},
        {"java.utilities", nullptr},
    };
    for (const Case& c : cases) {
        const SymbolRef found = table.findByDottedName(String(c.query));
        if (c.found == nullptr)
            EXPECT_FALSE(found) << c.query;
        else
            EXPECT_EQ(found ? found->name.toStdString() : "", c.found) << c.query;
    }
}

TEST_F(TableTest, ChainedTablesFollowInsertsAndRemovals) {
    SymbolsTable global;
    SymbolsTable members;
    members.setChained(&global);
    const SymbolRef x = symbolNamed("x", &ownerA);
    const SymbolRef y = symbolNamed("y", &ownerA);
    members.add(x);
    members.add(y);
    EXPECT_EQ(global.count(), 2);
    EXPECT_TRUE(members.removeSymbol(x));
    EXPECT_EQ(global.count(), 1);

    SymbolsTable::Iterator it = members.begin();
    EXPECT_EQ(SymbolsTable::nextSymbol(it).get(), y.get());
    members.removeLast(it);
    EXPECT_TRUE(members.empty());
    EXPECT_TRUE(global.empty());

    members.add(x);
    members.add(symbolNamed("z", &ownerB));
    global.add(symbolNamed("other", &ownerB));
    members.clear();
    EXPECT_EQ(global.count(), 1);
    EXPECT_EQ(global.symbols().front()->name.toStdString(), "other");
}

TEST_F(TableTest, InsertAllCopiesMissingEntriesAndStaticsOnDemand) {
    SymbolRef shared = fieldNamed("f", &ownerA);
    SymbolRef onlyStatic = fieldNamed("g", &ownerA);
    static_cast<FieldInfo*>(onlyStatic.get())->modifiers.set(JavaModifiers::Static);
    table.add(shared);
    table.add(onlyStatic);

    SymbolsTable result;
    table.copyMembers(result, 1);
    EXPECT_EQ(listing(result), (std::vector<std::string>{"g#1"}));
    table.copyMembers(result, 0);
    EXPECT_EQ(listing(result), (std::vector<std::string>{"f#1", "g#1"}));

    ArrayBase array = ArrayBase::withSize(2);
    result.copyToArray(array);
    EXPECT_EQ(array.at(0).get(), static_cast<Object*>(shared.get()));
    ArrayBase none;
    EXPECT_THROW(result.copyToArray(none), const char*);
}

TEST_F(TableTest, LastDeclaredIsTheLatestSourcePosition) {
    EXPECT_FALSE(table.lastDeclared());
    auto at = [&](const char* name, int line, int column) {
        SymbolRef field = fieldNamed(name, &ownerA);
        static_cast<FieldInfo*>(field.get())->line = line;
        static_cast<FieldInfo*>(field.get())->column = column;
        table.add(field);
        return field;
    };
    at("a", 3, 5);
    const SymbolRef later = at("b", 7, 2);
    at("c", 7, 1);
    EXPECT_EQ(table.lastDeclared().get(), later.get());
}

TEST(SymbolNamesTest, CompareForDisplayLists) {
    auto compare = [](const std::u16string& a, const std::u16string& b) {
        return compareSymbolNames(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
    };
    EXPECT_LT(compare(u"abc", u"Abc"), 0);
    EXPECT_LT(compare(u"Abc", u"abd"), 0);
    EXPECT_LT(compare(u"ab", u"abc"), 0);
    EXPECT_EQ(compare(u"abc", u"abc"), 0);
    EXPECT_EQ(compare(u"Abc", u"abc"), 1);
    EXPECT_EQ(compare(u"b", u"A"), 2);

    EXPECT_EQ(commonPrefixLength(String("java.util"), String("java.lang")), 5);
    EXPECT_EQ(lastDotAtOrBefore(String("a.b.c"), 2), 1);
    EXPECT_EQ(lastDotAtOrBefore(String("abc"), 2), -1);
    EXPECT_THROW(commonPrefixLength(String(), String("x")), const char*);
}

} // namespace

namespace {

TEST(SymbolResultSetTest, SortsForTheCompletionList) {
    SymbolResultSet results;
    for (const char* name : {"abd", "Abc", "abc", "ab"})
        ASSERT_TRUE(results.insert(symbolNamed(name), 1));
    std::vector<SymbolResultSet::Item> items;
    items.push_back({String("b"), SymbolRef()});
    results.toSortedArray(items);
    std::vector<std::string> names;
    for (const SymbolResultSet::Item& item : items)
        names.push_back(item.name.toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"ab", "abc", "Abc", "abd", "b"}));
}

} // namespace
