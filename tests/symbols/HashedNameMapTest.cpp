#include "symbols/HashedNameMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace talvor {

namespace {

using Map = HashedNameMap<int>;

String nameOf(int i) {
    return String("n" + std::to_string(i * 7919 % 5003));
}

// Past the size from which the index is kept, through its growth and many removals (each of which
// shifts later entries of a probe run back): every name is still found exactly when it is held,
// and the map keeps its order.
TEST(HashedNameMapTest, FindsWhatItHoldsThroughGrowthAndRemovals) {
    Map map;
    std::set<std::string> held;
    for (int i = 0; i < 3000; ++i) {
        map[nameOf(i)] = i;
        held.insert(nameOf(i).toStdString());
    }
    for (int i = 0; i < 3000; i += 3) {
        map.erase(map.find(nameOf(i)));
        held.erase(nameOf(i).toStdString());
    }
    for (int i = 0; i < 3000; i += 6)
        EXPECT_TRUE(map.try_emplace(nameOf(i)).second) << i;
    for (int i = 0; i < 3000; i += 6)
        held.insert(nameOf(i).toStdString());

    ASSERT_EQ(map.size(), held.size());
    for (int i = 0; i < 3300; ++i) {
        const String name = nameOf(i);
        const bool expected = held.count(name.toStdString()) != 0;
        const auto found = map.find(name);
        ASSERT_EQ(found != map.end(), expected) << i;
        if (expected) {
            EXPECT_EQ(found->first, name);
        }
        EXPECT_EQ(map.try_emplace(name).second, !expected) << i;
        held.insert(name.toStdString());
    }
    std::string previous;
    for (const auto& [name, value] : map) {
        EXPECT_LT(previous, name.toStdString());
        previous = name.toStdString();
    }
    EXPECT_EQ(map.lower_bound(nameOf(1))->first, nameOf(1));

    map.clear();
    EXPECT_TRUE(map.find(String("n1")) == map.end());
    map[String("n1")] = 1;
    EXPECT_EQ(map.find(String("n1"))->second, 1);
}

// The keys compare by their leading units first: the map's order must still be the order of the
// whole texts, for names that share those units, end inside them, or hold units above 0x7FFF or 0.
TEST(HashedNameMapTest, OrdersAsTheTextsCompare) {
    const std::vector<String> names = {
        String("abcd"),
        String("abcde"),
        String("abcdf"),
        String("abce"),
        String("abc"),
        String("a"),
        String("ab"),
        String(""),
        String("b"),
        String("A"),
        String("Z"),
        String("a$"),
        String("zz"),
        String(u"\u00e9"),
        String(u"\uffff"),
        String(u"a\uffff"),
        String(u"a\u0001"),
        String(std::string("a\0", 2)),
        String(std::string("ab\0c", 4)),
    };
    Map map;
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        map[*it] = 0;
    std::vector<String> expected = names;
    std::sort(expected.begin(), expected.end(),
              [](const String& a, const String& b) { return a.compareTo(b) < 0; });
    std::vector<String> inOrder;
    for (const auto& [name, value] : map)
        inOrder.push_back(name);
    EXPECT_EQ(inOrder, expected);
    for (const String& name : names)
        EXPECT_TRUE(map.find(name) != map.end()) << name.toStdString();
}

// Hundreds of names that share their leading units and lengths, added scrambled and then thinned
// and refilled: past the size from which new names find their place through the index of sorted
// heads, the map still holds them in the texts' order and finds each.
TEST(HashedNameMapTest, PlacesNewNamesInOrderPastTheIndexSize) {
    std::vector<std::string> texts;
    for (int i = 0; i < 1200; ++i) {
        const int scrambled = i * 397 % 1200;
        const std::string tail = std::to_string(scrambled);
        texts.push_back(scrambled % 3 == 0   ? "getC" + tail
                        : scrambled % 3 == 1 ? "get" + tail.substr(0, 1)
                                             : "g" + tail);
    }
    Map map;
    std::set<std::string> held;
    for (const std::string& text : texts) {
        EXPECT_EQ(map.try_emplace(String(text)).second, held.insert(text).second) << text;
    }
    int n = 0;
    for (const std::string& text : texts) {
        if (++n % 4 == 0 && held.erase(text) != 0)
            map.erase(map.find(String(text)));
    }
    for (const std::string& text : texts) {
        if (text.size() % 2 == 0) {
            EXPECT_EQ(map.try_emplace(String(text)).second, held.insert(text).second) << text;
        }
    }
    std::vector<std::string> inOrder;
    for (const auto& [name, value] : map)
        inOrder.push_back(name.toStdString());
    EXPECT_EQ(inOrder, std::vector<std::string>(held.begin(), held.end()));
    for (const std::string& text : held)
        EXPECT_TRUE(map.find(String(text)) != map.end()) << text;
}

// Past the index size a held name is recognised by its length and, up to eight units, its packed
// units, or by sharing the sought name's buffer: names that agree in all but one unit (the last of
// eight, one past eight, a NUL or a unit above 0x7FFF) are still told apart, and a copy sharing the
// held buffer finds its entry.
TEST(HashedNameMapTest, TellsApartNamesThatDifferLateOrOnlyInLength) {
    std::vector<String> names;
    for (int i = 0; i < 300; ++i)
        names.push_back(String("fill" + std::to_string(i)));
    const std::vector<std::u16string> close = {
        u"abcdefgh",
        u"abcdefgi",
        u"abcdefg",
        u"abcdefghi",
        u"abcdefghj",
        std::u16string(u"abcdefg\0", 8),
        u"abcdefg\uffff",
        u"\uffffbcdefgh",
        u"a",
        std::u16string(u"a\0", 2),
        u"",
    };
    Map map;
    for (const String& name : names)
        map[name] = 1;
    int value = 100;
    for (const std::u16string& text : close)
        map[String(text)] = value++;
    value = 100;
    for (const std::u16string& text : close) {
        const auto found = map.find(String(text));
        ASSERT_TRUE(found != map.end()) << value;
        EXPECT_EQ(found->first.value(), text);
        EXPECT_EQ(found->second, value++);
        EXPECT_TRUE(map.find(String(text + u"x")) == map.end());
    }
    const String shared = map.find(String(u"abcdefghi"))->first;
    EXPECT_EQ(map.find(shared)->second, 103);
    EXPECT_FALSE(map.try_emplace(shared).second);
    EXPECT_TRUE(map.find(String(u"abcdefgj")) == map.end());
    EXPECT_TRUE(map.find(String(u"abcdefghk")) == map.end());
}

// An index grown ahead through a room made apart: it takes the names asked for without growing,
// still finds every held name, and hands the slots it gave up to the room; a room no larger than
// the index, or one for a map without an index, changes nothing.
TEST(HashedNameMapTest, ARoomMadeAheadTakesTheNamesToCome) {
    Map small;
    small[String("a")] = 1;
    EXPECT_EQ(small.slotsWanted(100000), 0U) << "no index, nothing to grow";

    Map map;
    for (int i = 0; i < 1000; ++i)
        map[String("k" + std::to_string(i))] = i;
    EXPECT_EQ(map.slotsWanted(0), 0U);
    const std::size_t wanted = map.slotsWanted(5000);
    ASSERT_GE(wanted, 12000U);

    Map::Room tooSmall = Map::makeRoom(64);
    map.adoptRoom(tooSmall);
    EXPECT_FALSE(tooSmall.empty()) << "kept as it was";
    EXPECT_EQ(map.slotsWanted(5000), wanted);

    Map::Room room = Map::makeRoom(wanted);
    map.adoptRoom(room);
    EXPECT_FALSE(room.empty()) << "holds the slots given up";
    EXPECT_EQ(map.slotsWanted(5000), 0U);
    for (int i = 0; i < 1000; ++i) {
        const auto found = map.find(String("k" + std::to_string(i)));
        ASSERT_TRUE(found != map.end()) << i;
        EXPECT_EQ(found->second, i);
    }
    for (int i = 1000; i < 6000; ++i)
        EXPECT_TRUE(map.try_emplace(String("k" + std::to_string(i))).second) << i;
    EXPECT_EQ(map.size(), 6000U);
    for (int i = 0; i < 6000; ++i)
        EXPECT_TRUE(map.find(String("k" + std::to_string(i))) != map.end()) << i;
    EXPECT_TRUE(map.find(String("k6000")) == map.end());
}

} // namespace

} // namespace talvor
