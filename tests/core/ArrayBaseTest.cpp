/*
 * Checks that ArrayBase acts as a handle to shared, reference-counted storage, and that int_cast
 * refuses counts beyond a signed 32-bit int. The array tests fill handles with Item objects, which
 * log their id when destroyed, so a test can tell from the log and from useCount who still holds
 * an element. Null handles and bad indexes are expected to throw, the first a C string and the
 * second std::out_of_range.
 */
#include "core/ArrayBase.h"
#include "core/IntCast.h"

#include "support/ThrownCString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace talvor {

using antlr_improved::RefCount;

namespace {

// Logs its id into the test's vector on destruction. The vector must outlive each Item, so the
// tests declare it before the handles.
class Item : public Object {
public:
    Item(std::vector<int>* destroyed, int id) : destroyed_(destroyed), id(id) {}
    ~Item() override { destroyed_->push_back(id); }

private:
    std::vector<int>* destroyed_;

public:
    const int id;
};

using testsupport::thrownCString;

TEST(ArrayBaseTest, EveryElementOperationRefusesANullArray) {
    ArrayBase null;
    EXPECT_TRUE(null.isNull());
    // Each call is wrapped in a lambda so that its throw happens inside thrownCString and not
    // while the table is built.
    const std::function<void()> calls[] = {
        [&] { (void)null.size(); },
        [&] { (void)null.at(0); },
        [&] { (void)null.elementAddress(0); },
        [&] { null.add(ArrayBase::Element()); },
    };
    for (const auto& call : calls) {
        EXPECT_EQ(thrownCString(call), ArrayBase::kDereferencingNull);
    }
    EXPECT_TRUE(ArrayBase(nullptr).isNull());
}

TEST(ArrayBaseTest, CopiesOfAHandleShareTheElements) {
    std::vector<int> destroyed;
    ArrayBase first(ArrayBase::newStorage());
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), 0);
    ArrayBase second = first;
    second.add(RefCount<Object>(new Item(&destroyed, 1)));
    EXPECT_EQ(first.size(), 1);

    ArrayBase third;
    third = second;
    third.add(RefCount<Object>(new Item(&destroyed, 2)));
    EXPECT_EQ(first.size(), 2);
    // Index 1 is the Item added through third, read through first. The use count of 2 below is the
    // array's reference plus this one, so the three handles add no references of their own to an
    // element.
    RefCount<Item> item = first.at(1);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->id, 2);
    EXPECT_EQ(item.useCount(), 2);
}

TEST(ArrayBaseTest, SizedArraysAreFilledInPlace) {
    std::vector<int> destroyed;
    ArrayBase array = ArrayBase::withSize(3);
    EXPECT_EQ(array.size(), 3);
    // A sized array starts with empty elements, and elementAddress gives the slot itself to assign
    // into.
    EXPECT_FALSE(array.at(2));
    *array.elementAddress(2) = new Item(&destroyed, 7);
    RefCount<Item> item = array.at(2);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->id, 7);
    EXPECT_EQ(ArrayBase::withSize(0).size(), 0);
}

TEST(ArrayBaseTest, IndexesOutsideTheArrayAreRefused) {
    ArrayBase array = ArrayBase::withSize(2);
    // 2 is the first index past the end of a two-element array, and -1 shows that negative indexes
    // are caught as well.
    for (int index : {-1, 2, 100}) {
        EXPECT_THROW((void)array.at(index), std::out_of_range) << index;
        EXPECT_THROW((void)array.elementAddress(index), std::out_of_range) << index;
    }
}

TEST(ArrayBaseTest, ReleasingTheLastHandleReleasesEveryElement) {
    std::vector<int> destroyed;
    RefCount<Item> kept(new Item(&destroyed, 2));
    {
        ArrayBase array(ArrayBase::newStorage());
        array.add(RefCount<Object>(new Item(&destroyed, 1)));
        array.add(kept);
        ArrayBase copy = array;
        // This drops one of two handles, so nothing may be destroyed yet. The block's end drops
        // copy, the last one: Item 1 dies with the storage, while Item 2 lives on through kept.
        array = ArrayBase();
        EXPECT_TRUE(destroyed.empty());
    }
    EXPECT_EQ(destroyed, std::vector<int>{1});
    EXPECT_EQ(kept.useCount(), 1);
}

TEST(IntCastTest, NarrowsOnlyWhatFitsASigned32BitInteger) {
    struct Case {
        std::size_t count;
        bool fits;
    };
    // The cases sit on both sides of 2147483647, the largest signed 32-bit value.
    const Case cases[] = {
        {0, true},
        {2147483647u, true},
        {2147483648u, false},
        {4294967295u, false},
        {(std::size_t{1} << 32) + 5, false}, // must not wrap to 5
    };
    for (const Case& c : cases) {
        if (c.fits) {
            EXPECT_EQ(static_cast<std::size_t>(int_cast(c.count)), c.count);
        } else {
            EXPECT_EQ(thrownCString([&] { (void)int_cast(c.count); }), "int_cast() exception") << c.count;
        }
    }
}

} // namespace

} // namespace talvor
