/*
 * Checks the symbol table's order, entry numbers, insert modes, lookups, chaining and copying,
 * then the name comparison for display lists and the sorted result set. Small tests spell out the
 * expected listing. The larger ones keep a model, a plain list of rows in insertion order, change
 * it beside the table and compare the two after sorting the model by the table's rule. Symbols are
 * told apart by pointer, since many entries share a name and an owner. The model holds raw
 * pointers, so a row has to be dropped when its symbol leaves the table.
 */
#include "symbols/SymbolsTable.h"
#include "symbols/FieldInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/SymbolResultSet.h"

#include "SymbolTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace talvor {

namespace {

using SymbolRef = SymbolsTable::SymbolRef;
using symboltest::TestClass;

// Makes a bare LSymbol, which mode 1 matches only with itself. Several of one name can therefore
// go in where fields would be refused.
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
    // nextSymbol returns the symbol at the iterator and then steps on, so the walk covers first up
    // to but not including last.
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
    // Removal leaves a gap: 2 and 3 keep their numbers until four is added, when they become 1 and
    // 2 and four gets 3. A key with a number may therefore name another entry after an insertion.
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
    // The symbol's own owner is A although its entry has a null owner; remove has to find the
    // entry all the same and answer 1, the number removed.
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
    // gez would stand between gets and go, so the entry before that place answers.
    EXPECT_EQ(table.findNameOrPredecessor(String("gez"))->name.toStdString(), "gets");
    EXPECT_EQ(table.findNameOrPredecessor(String("go"))->name.toStdString(), "go");
    EXPECT_FALSE(table.findNameOrPredecessor(String("AAA")));
    EXPECT_THROW(table.findNameOrPredecessor(String()), const char*);
}

TEST_F(TableTest, DottedNamesWalkBackThroughEveryDot) {
    for (const char* name : {"a", "a.b.c", "java.util", "x.y.Z.A.z"})
        table.add(symbolNamed(name));
    // The answers are those of cutting the query at its last dot until a name fits: a.b.x gives
    // a.b, which is absent, then a. Only whole parts count, so java.utilities falls back to java
    // and finds nothing, though java.util begins it.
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
    // A table of this test, not SymbolsTable::global(). It is declared first so that it outlives
    // members, which is chained to it.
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
    // clear takes x and z out of the chained table too but leaves other, which was added to global
    // directly: 3 entries become 1.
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
    // With 1 only the static field g is copied. With 0 the non-static f comes as well, and g,
    // already in the target, is not entered twice.
    table.copyMembers(result, 1);
    EXPECT_EQ(listing(result), (std::vector<std::string>{"g#1"}));
    table.copyMembers(result, 0);
    EXPECT_EQ(listing(result), (std::vector<std::string>{"f#1", "g#1"}));

    // One slot for each of the two entries, filled in table order, so f lands in slot 0. An array
    // made without a size is refused by exception.
    ArrayBase array = ArrayBase::withSize(2);
    result.copyToArray(array);
    EXPECT_EQ(array.at(0).get(), static_cast<Object*>(shared.get()));
    ArrayBase none;
    EXPECT_THROW(result.copyToArray(none), const char*);
}

TEST_F(TableTest, MembersOfOneNameButAnotherKindAreNotHeldAlready) {
    // A class's field and method tables number their entries apart: both hold ("size", A, 1).
    SymbolsTable fields;
    SymbolsTable methods;
    SymbolRef method(new MethodInfo(String("size"), JavaModifiers()));
    method->owner = &ownerA;
    fields.add(fieldNamed("size", &ownerA));
    methods.add(method);
    SymbolsTable result;
    fields.copyMembers(result, 0);
    methods.copyMembers(result, 0);
    methods.copyMembers(result, 0);
    EXPECT_EQ(listing(result), (std::vector<std::string>{"size#1", "size#1"}));

    // A local variable, stored by name alone, keeps out the fields of its name but no method.
    SymbolsTable scope;
    EXPECT_TRUE(scope.insert(fieldNamed("size"), 1));
    fields.copyMembers(scope, 0);
    EXPECT_EQ(listing(scope), (std::vector<std::string>{"size#1"}));
    methods.copyMembers(scope, 0);
    EXPECT_EQ(scope.count(), 2);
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
    // b wins over a by line, 7 against 3, although a has the larger column, and over c by column,
    // 2 against 1, although c was added later.
    const SymbolRef later = at("b", 7, 2);
    at("c", 7, 1);
    EXPECT_EQ(table.lastDeclared().get(), later.get());
}

// A small table keeps its entries in one block and moves them into the name map once it grows:
// before, across and after that step the order (name, then owner, then insertion), the numbers
// (rising within an owner's run) and the lookups stay those of the model, including while entries
// go during an iteration.
TEST_F(TableTest, GrowingPastTheSmallBlockKeepsOrderNumbersAndLookups) {
    using Row = std::tuple<std::string, const Object*, LSymbol*>;
    const std::vector<std::string> names = {"b", "a", "ab", "c", "ba"};
    const std::vector<CodeUnit*> owners = {&ownerB, nullptr, &ownerA};
    std::vector<Row> rows; // in insertion order
    const auto expectedOrder = [&] {
        std::vector<Row> sorted = rows;
        // A stable sort keeps insertion order among rows of equal name and owner, which is the
        // order the table has to keep within a run.
        std::stable_sort(sorted.begin(), sorted.end(), [](const Row& a, const Row& b) {
            if (std::get<0>(a) != std::get<0>(b))
                return std::get<0>(a) < std::get<0>(b);
            const Object* left = std::get<1>(a);
            const Object* right = std::get<1>(b);
            // std::less gives a total order for pointers to unrelated objects, which a plain <
            // does not promise.
            return left != right && std::less<const Object*>()(left, right);
        });
        return sorted;
    };
    const auto check = [&] {
        std::vector<Row> actual;
        std::map<std::pair<std::string, const Object*>, std::uint32_t> numbers;
        for (SymbolsTable::Iterator it = table.begin(); table.hasNext(it);) {
            const SymbolsTable::Entry& entry = it.entry();
            const std::string name = it.name().toStdString();
            // A new map slot starts at 0, so the first number of each name and owner has to be at
            // least 1 and later ones must rise. Gaps are allowed, since removal leaves them.
            std::uint32_t& last = numbers[{name, entry.owner}];
            EXPECT_GT(entry.number, last) << name;
            last = entry.number;
            EXPECT_EQ(table.find({it.name(), entry.owner, entry.number}).get(), entry.symbol.get()) << name;
            actual.emplace_back(name, entry.owner, SymbolsTable::nextSymbol(it).get());
        }
        ASSERT_EQ(actual, expectedOrder());
        EXPECT_EQ(table.count(), static_cast<int>(rows.size()));
        EXPECT_EQ(rangeNames(table.findPrefixRange(String("a"))).size(),
                  static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [](const Row& row) {
                      return std::get<0>(row).front() == 'a';
                  })));
    };
    const auto addRows = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            // The two steps pair each of the 5 names with each of the 3 owners once in every 15
            // rows: row 0 is b of B, row 1 is c without an owner, row 15 is b of B again. The
            // first 30 rows thus give each pair two entries.
            const std::string& name = names[static_cast<std::size_t>(i * 3 % 5)];
            CodeUnit* owner = owners[static_cast<std::size_t>(i % 3)];
            const SymbolRef symbol = symbolNamed(name.c_str(), owner);
            ASSERT_TRUE(table.insert(symbol, 0));
            // The owner is taken from the table's own key, not from the symbol, so owner-less rows
            // carry the value the table sorts and numbers by.
            rows.emplace_back(name, SymbolsTable::makeKey(*symbol).owner, symbol.get());
        }
    };
    const auto removeEveryThird = [&] {
        int index = 0;
        for (SymbolsTable::Iterator it = table.begin(); table.hasNext(it); ++index) {
            const SymbolRef symbol = SymbolsTable::nextSymbol(it);
            // index counts visited entries, removed ones too, so entries 0, 3, 6 and so on of the
            // order before the walk go: 10 of the first 30. symbol keeps the object alive while
            // the model drops its row and the table its entry.
            if (index % 3 == 0) {
                std::erase_if(rows, [&](const Row& row) { return std::get<2>(row) == symbol.get(); });
                table.removeLast(it);
            }
        }
    };
    addRows(0, 30);
    check();
    removeEveryThird();
    check();
    addRows(30, 200);
    check();
    removeEveryThird();
    check();
    EXPECT_TRUE(table.firstOfName(String("ba")));
    EXPECT_EQ(table.findNameOrPredecessor(String("bb"))->name.toStdString(), "ba");
    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_FALSE(table.firstOfName(String("a")));
}

// A name a table holds is handed out as the table's own text, in a small table and in one past
// the small block alike, and a symbol entered under a name the global table holds takes its text
// instead of keeping a copy; absent and null names stay as they are.
TEST_F(TableTest, HeldNamesShareTheTablesText) {
    for (const int count : {3, 100}) {
        SymbolsTable local;
        std::vector<SymbolRef> held;
        for (int i = 0; i < count; ++i) {
            held.push_back(symbolNamed(("n" + std::to_string(i)).c_str(), &ownerA));
            local.add(held.back());
        }
        for (int i = 0; i < count; i += 7) {
            const String copy(("n" + std::to_string(i)).c_str());
            // A precondition: had the copy shared the text from the start, the next check would
            // prove nothing.
            ASSERT_FALSE(copy.sharesText(held[static_cast<std::size_t>(i)]->name));
            EXPECT_TRUE(local.heldName(copy).sharesText(held[static_cast<std::size_t>(i)]->name))
                << count << i;
        }
        const String absent("n-absent");
        // Comparing addresses shows that an absent name comes back as the argument itself, so the
        // result lives no longer than the caller's string.
        EXPECT_EQ(&local.heldName(absent), &absent);
    }

    SymbolsTable& global = SymbolsTable::global();
    const SymbolRef first = symbolNamed("heldNameOfTheGlobalTable", &ownerA);
    global.add(first);
    const SymbolRef second = symbolNamed("heldNameOfTheGlobalTable", &ownerB);
    ASSERT_FALSE(second->name.sharesText(first->name));
    global.add(second);
    // The text comes from first although that entry belongs to another owner; the name alone
    // decides. The characters stay equal, only the storage is now common.
    EXPECT_TRUE(second->name.sharesText(first->name));
    EXPECT_EQ(second->name.toStdString(), "heldNameOfTheGlobalTable");
    EXPECT_EQ(global.find({String("heldNameOfTheGlobalTable"), &ownerB, 1}).get(), second.get());
    const SymbolRef unnamed(new LSymbol());
    SymbolsTable::shareHeldName(*unnamed);
    EXPECT_TRUE(unnamed->name.isNull());
    // The global table outlives this test, so both entries have to go or later tests in the
    // process would see them.
    EXPECT_EQ(global.remove(first), 1);
    EXPECT_EQ(global.remove(second), 1);
}

// One name shared by many owners, as "<init>" and "toString" are in the global table: the entries
// of each owner form one run, runs go null owner first and then by address, and each owner's
// entries are numbered in insertion order.
struct ManyOwnersTest : ::testing::Test {
    using Row = std::tuple<const Object*, std::uint32_t, LSymbol*>; // owner, number, symbol

    ManyOwnersTest() {
        for (int i = 0; i < 24; ++i)
            owners.push_back(std::make_unique<TestClass>(("C" + std::to_string(i)).c_str()));
    }

    // Mode 0 insert, with the expected effect: the owner's entries renumbered, the new one last.
    SymbolRef addTo(const Object* owner, SymbolRef symbol) {
        // Renumbers the owner's rows from 1 in insertion order, as the table does on insertion,
        // and gives the new row the next number. Rows numbered 2 and 3 after a removal become 1
        // and 2, and the new one gets 3.
        std::uint32_t number = 1;
        for (Row& row : expected) {
            if (std::get<0>(row) == owner)
                std::get<1>(row) = number++;
        }
        expected.emplace_back(owner, number, symbol.get());
        EXPECT_TRUE(table.insert(symbol, 0));
        return symbol;
    }
    SymbolRef add(int owner) {
        return addTo(owners[static_cast<std::size_t>(owner)].get(),
                     symbolNamed("m", owners[static_cast<std::size_t>(owner)].get()));
    }
    // Touches the model only; the caller removes the entry from the table. The pointer is
    // compared, not followed, so the symbol may already be gone.
    void forget(const LSymbol* symbol) {
        std::erase_if(expected, [&](const Row& row) { return std::get<2>(row) == symbol; });
    }

    // Sorts a copy by owner alone and leaves insertion order within each run to the stable sort.
    // Null goes first by an explicit test, and the rest go by address.
    std::vector<Row> expectedOrder() const {
        std::vector<Row> rows = expected;
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            const Object* left = std::get<0>(a);
            const Object* right = std::get<0>(b);
            return left != right &&
                   (left == nullptr || (right != nullptr && std::less<const Object*>()(left, right)));
        });
        return rows;
    }
    std::vector<Row> actualOrder() {
        std::vector<Row> rows;
        const SymbolsTable::Range range = table.equalRange(String("m"));
        for (SymbolsTable::Iterator it = range.first; !(it == range.last); SymbolsTable::nextSymbol(it))
            rows.emplace_back(it.entry().owner, it.entry().number, it.entry().symbol.get());
        return rows;
    }

    // Each owner is allocated on its own, so its address, which decides the order of runs, stays
    // the same when the vector grows.
    std::vector<std::unique_ptr<TestClass>> owners;
    std::vector<Row> expected; // in insertion order
    SymbolsTable table;
};

TEST_F(ManyOwnersTest, OrderNumbersAndLookupsMatchAShortList) {
    // Owners arrive scrambled, some with several overloads, some owner-less symbols among them.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 24; ++i) {
            // 7 shares no factor with 24, so each round meets every owner once in scrambled order.
            // The test below admits all 24 in round 0, the 12 even ones in round 1 and the 8
            // multiples of 3 in round 2; with three owner-less symbols that makes 47 entries.
            const int owner = (i * 7 + round * 5) % 24;
            if (owner % (round + 1) == 0)
                add(owner);
        }
        addTo(SymbolsTable::ownerSentinel(), symbolNamed("m"));
    }
    ASSERT_EQ(actualOrder(), expectedOrder());
    EXPECT_EQ(table.count(), static_cast<int>(expected.size()));

    for (const auto& [owner, number, symbol] : expected) {
        EXPECT_EQ(table.find({String("m"), owner, number}).get(), symbol);
        EXPECT_FALSE(table.insert(SymbolRef(symbol), 0));
    }
    // Owner 1 is odd and no multiple of 3, so it came in once and has no number 4.
    EXPECT_FALSE(table.find({String("m"), owners[1].get(), 4}));
    const TestClass stranger("S");
    EXPECT_FALSE(table.find({String("m"), &stranger, 1})); // an owner with no entry of the name

    // Removing a whole owner's run, then adding to that owner again.
    for (const Row& row : expectedOrder()) {
        // The loop runs over a sorted copy, so forget may shrink expected meanwhile. Owner 6 was
        // admitted in all three rounds, so three entries go and the owner has no run until add(6)
        // starts one again at 1.
        if (std::get<0>(row) == owners[6].get()) {
            EXPECT_EQ(table.remove(SymbolRef(std::get<2>(row))), 1);
            forget(std::get<2>(row));
        }
    }
    add(6);
    EXPECT_EQ(actualOrder(), expectedOrder());

    // An entry stored under a null owner goes first and answers every owner's key.
    const SymbolRef loose = symbolNamed("m", owners[3].get());
    ASSERT_TRUE(table.insert(loose, 1));
    EXPECT_EQ(std::get<2>(actualOrder().front()), loose.get());
    // Owner 5 has an entry numbered 1 of its own, yet the null-owner entry is the one that
    // answers.
    EXPECT_EQ(table.find({String("m"), owners[5].get(), 1}).get(), loose.get());
    EXPECT_EQ(table.remove(loose), 1);
    EXPECT_EQ(actualOrder(), expectedOrder());
}

TEST_F(ManyOwnersTest, RemovingWhileIteratingKeepsRunsWhole) {
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 24; ++i)
            add((i * 11) % 24);
    }
    // An iterator held in the middle stays put while entries are added before and after it.
    SymbolsTable::Iterator held = table.equalRange(String("m")).first;
    // Every run has 3 entries here, so 30 steps put the iterator on the first entry of the 11th
    // run, whichever owner that is.
    for (int skip = 0; skip < 30; ++skip)
        SymbolsTable::nextSymbol(held);
    const Object* heldEntry = held.entry().symbol.get();
    add(0);
    add(23);
    table.add(symbolNamed("l", owners[2].get()));
    EXPECT_EQ(SymbolsTable::nextSymbol(held).get(), heldEntry);

    // Every fourth entry goes: with runs of three and four that takes first, middle and last
    // entries of runs alike.
    int index = 0;
    for (SymbolsTable::Iterator it = table.begin(); table.hasNext(it); ++index) {
        const SymbolRef symbol = SymbolsTable::nextSymbol(it);
        // The one l stands at index 0 and is spared by the name test, since the model holds only m
        // entries. Indexes 4, 8 and so on up to 72 go, 18 of the 74 entries named m.
        if (index % 4 == 0 && symbol->name.toStdString() == "m") {
            forget(symbol.get());
            table.removeLast(it);
        }
    }
    ASSERT_EQ(actualOrder(), expectedOrder());
    // New entries land at the end of their owner's run, which is renumbered.
    for (int owner = 0; owner < 24; ++owner)
        add(owner);
    EXPECT_EQ(actualOrder(), expectedOrder());
    EXPECT_EQ(table.count(), static_cast<int>(expected.size()) + 1);
}

TEST_F(ManyOwnersTest, InsertAllFillsGapsInsideARun) {
    for (int i = 0; i < 24; ++i)
        add(i);
    const Object* owner = owners[9].get();
    const SymbolRef first = symbolNamed("m", owners[9].get());
    const SymbolRef second = symbolNamed("m", owners[9].get());
    SymbolsTable source;
    source.add(first);
    source.add(second);
    table.insertAll(source);
    // The source's keys (owner 9, 1) and (owner 9, 2): (owner 9, 1) is taken by the entry added
    // first, so only `second` comes in, after it.
    const SymbolRef older(std::get<2>(expected[9]));
    expected.emplace_back(owner, 2, second.get());
    ASSERT_EQ(actualOrder(), expectedOrder());

    // With the run's first entry gone, (owner 9, 1) is free again and goes before (owner 9, 2).
    EXPECT_EQ(table.remove(older), 1);
    forget(older.get());
    table.insertAll(source);
    // second never left the table; its row is taken out and put back so that first stands ahead of
    // it in the model, where insertion order decides the order within a run.
    forget(second.get());
    expected.emplace_back(owner, 1, first.get());
    expected.emplace_back(owner, 2, second.get());
    ASSERT_EQ(actualOrder(), expectedOrder());
    add(9);
    EXPECT_EQ(actualOrder(), expectedOrder());
}

TEST_F(ManyOwnersTest, ThousandsOfOwnersKeepTheirRunsInOrder) {
    // Enough owners for the owner index to split and merge its chunks many times over.
    for (int i = 24; i < 1500; ++i)
        owners.push_back(std::make_unique<TestClass>(("C" + std::to_string(i)).c_str()));
    for (int round = 0; round < 2; ++round) {
        // 613 shares no factor with 1500, so each round adds one entry to every owner. Two rounds
        // give every owner a run of two, and the owner-less symbol then brings the table to 3001
        // entries.
        for (int i = 0; i < 1500; ++i)
            add((i * 613 + round * 7) % 1500);
    }
    addTo(SymbolsTable::ownerSentinel(), symbolNamed("m"));
    ASSERT_EQ(actualOrder(), expectedOrder());
    for (const auto& [owner, number, symbol] : expected)
        ASSERT_EQ(table.find({String("m"), owner, number}).get(), symbol);

    // Whole runs go (the index loses records, whole chunks among them), single entries go, and
    // the emptied owners come back.
    std::map<const Object*, int> numberOf;
    for (int i = 0; i < 1500; ++i)
        numberOf[owners[static_cast<std::size_t>(i)].get()] = i;
    std::set<const Object*> thinned;
    for (const Row& row : expectedOrder()) {
        const auto known = numberOf.find(std::get<0>(row));
        if (known == numberOf.end())
            continue;
        const int i = known->second;
        // Whole runs go for multiples of 3 and for 201 to 699. Of the other owners, those with
        // remainder 1 lose the entry met first, as insert reports true once per owner: owner 1
        // keeps number 2 alone, owner 2 keeps both.
        const bool whole = i % 3 == 0 || (i > 200 && i < 700);
        if (whole || (i % 3 == 1 && thinned.insert(std::get<0>(row)).second)) {
            ASSERT_EQ(table.remove(SymbolRef(std::get<2>(row))), 1);
            forget(std::get<2>(row));
        }
    }
    ASSERT_EQ(actualOrder(), expectedOrder());
    // Even owners get one more entry, which renumbers what is left. Owner 4 had only number 2,
    // which becomes 1 beside a new 2; owner 6 had lost everything and starts again at 1.
    for (int i = 0; i < 1500; i += 2)
        add(i);
    ASSERT_EQ(actualOrder(), expectedOrder());
    // Filled from the sorted model, so each list is in the order findAllOfOwner has to give.
    std::map<const Object*, std::vector<LSymbol*>> runs;
    for (const auto& [owner, number, symbol] : expectedOrder())
        runs[owner].push_back(symbol);
    for (const auto& [owner, number, symbol] : expected) {
        ASSERT_EQ(table.find({String("m"), owner, number}).get(), symbol);
        std::vector<LSymbol*> found;
        for (const SymbolRef& each : table.findAllOfOwner(String("m"), owner))
            found.push_back(each.get());
        ASSERT_EQ(found, runs[owner]);
    }
    EXPECT_EQ(table.count(), static_cast<int>(expected.size()));
}

TEST(SymbolNamesTest, CompareForDisplayLists) {
    auto compare = [](const std::u16string& a, const std::u16string& b) {
        return compareSymbolNames(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
    };
    // Case decides only between names that are otherwise equal, lower case first: abc before Abc,
    // yet Abc before abd.
    EXPECT_LT(compare(u"abc", u"Abc"), 0);
    EXPECT_LT(compare(u"Abc", u"abd"), 0);
    EXPECT_LT(compare(u"ab", u"abc"), 0);
    EXPECT_EQ(compare(u"abc", u"abc"), 0);
    // The size of the result counts too: 1 for names that differ in case alone, 2 for b against A,
    // where the letters differ.
    EXPECT_EQ(compare(u"Abc", u"abc"), 1);
    EXPECT_EQ(compare(u"b", u"A"), 2);

    EXPECT_EQ(commonPrefixLength(String("java.util"), String("java.lang")), 5);
    // The search starts at index 2, the b, and goes left to the dot at 1; the dot at 3 lies beyond
    // the start. -1 means no dot was met.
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
    // An item already in the array, here one with no symbol, is kept and sorted in among the
    // results.
    items.push_back({String("b"), SymbolRef()});
    results.toSortedArray(items);
    std::vector<std::string> names;
    for (const SymbolResultSet::Item& item : items)
        names.push_back(item.name.toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"ab", "abc", "Abc", "abd", "b"}));
}

} // namespace

} // namespace talvor
