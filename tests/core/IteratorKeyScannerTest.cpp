/*
 * Checks a scanner that finds runs of equal keys in a sorted sequence, as one side of a merge join
 * does, and the list cursor it walks. Scan ties the two together: for each wanted key it skips
 * smaller keys, measures the run of equal ones, steps through it and leaves the cursor on its last
 * element. That lets the same key be asked for again, by going back to the mark. Wanted keys must
 * otherwise ascend, since the cursor moves forward.
 */
#include "core/IteratorKeyScanner.h"
#include "core/CStringListIteratorProtocol.h"

#include <gtest/gtest.h>

#include <list>
#include <stdexcept>
#include <string>
#include <vector>

namespace talvor {

namespace {

using Key = TypesForIterator::Key;

// The scanner needs the list sorted by this same order, or skipping smaller keys would pass over
// matches.
bool textLess(Key a, Key b) {
    return CStringListIteratorProtocol::textOf(a) < CStringListIteratorProtocol::textOf(b);
}

// Counts the returns to a marked position.
class CountingCursor : public CStringListIteratorProtocol {
public:
    using CStringListIteratorProtocol::CStringListIteratorProtocol;
    // Counts and then does the real reset, so the scanner's behaviour is unchanged.
    void reset() override {
        ++resets;
        CStringListIteratorProtocol::reset();
    }
    int resets = 0;
};

// Positions of `list` as indexes, for readable expectations.
int indexOf(const std::list<std::u16string>& list, TypesForIterator::Position position) {
    // Compares addresses, not texts, so that equal neighbours such as two "b" get different
    // indexes. A cursor past the end has a null position and gives -1.
    int index = 0;
    for (const auto& text : list) {
        if (&text == position) {
            return index;
        }
        ++index;
    }
    return -1;
}

// The scanner holds a pointer to the cursor in the same object, so a copied Scan would still drive
// the original's cursor. The list is held by reference and must outlive the Scan.
struct Scan {
    explicit Scan(const std::list<std::u16string>& list) : list(list), cursor(list) {
        scanner.iterator = &cursor;
        scanner.less = textLess;
        scanner.valid = cursor.isValid();
    }

    // The list indexes of the elements matching `wanted`, walked as the scanner's users do.
    std::vector<int> match(const std::u16string& wanted) {
        std::vector<int> found;
        scanner.wanted = &wanted;
        // The order matters: skipLess stops at the first key not below the wanted one, and only
        // currentEquals tells whether it is a match or a larger key.
        if (scanner.skipLess() && scanner.currentEquals()) {
            scanner.nextEqualRun();
            // The cursor already stands on the run's first element, so that one is recorded before
            // advancing.
            do {
                found.push_back(indexOf(list, cursor.current()));
            } while (scanner.advanceInRun());
            scanner.skipRestOfRun();
        }
        return found;
    }

    const std::list<std::u16string>& list;
    CountingCursor cursor;
    IteratorKeyScanner scanner;
};

TEST(CStringListIteratorProtocolTest, WalksMarksAndResets) {
    const std::list<std::u16string> empty;
    CStringListIteratorProtocol none(empty);
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(none.current(), nullptr);
    EXPECT_THROW((void)none.key(), std::out_of_range);
    EXPECT_THROW(none.advance(), std::out_of_range);

    const std::list<std::u16string> list = {u"a", u"b", u"c"};
    CStringListIteratorProtocol cursor(list);
    EXPECT_EQ(CStringListIteratorProtocol::textOf(cursor.key()), u"a");
    cursor.advance();
    cursor.mark();
    cursor.advance();
    EXPECT_EQ(CStringListIteratorProtocol::textOf(cursor.key()), u"c");
    cursor.reset();
    // The mark was set on "b", so the reset from "c" comes back to the second node itself.
    EXPECT_EQ(cursor.current(), &*std::next(list.begin()));
    cursor.advance();
    cursor.advance();
    EXPECT_FALSE(cursor.isValid());
}

TEST(IteratorKeyScannerTest, MatchesWantedKeysAgainstSortedRuns) {
    const std::list<std::u16string> list = {u"a", u"b", u"b", u"c", u"c", u"c", u"e"};
    Scan scan(list);
    struct Step {
        std::u16string wanted;
        std::vector<int> expected;
    };
    // For "d" the cursor stops on "e" without a match and stays there, so "e" is still found next.
    // "f" runs off the end, which is why valid is false afterwards.
    const Step steps[] = {
        {u"b", {1, 2}},    {u"b", {1, 2}}, // asked again: the same run again
        {u"c", {3, 4, 5}}, {u"d", {}},     {u"e", {6}}, {u"e", {6}}, {u"f", {}},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(scan.match(step.wanted), step.expected);
    }
    EXPECT_FALSE(scan.scanner.valid);
}

TEST(IteratorKeyScannerTest, ARunIsMeasuredAndTheCursorLeftOnItsFirstElement) {
    const std::list<std::u16string> list = {u"a", u"k", u"k", u"k", u"z"};
    Scan scan(list);
    const std::u16string wanted = u"k";
    scan.scanner.wanted = &wanted;
    ASSERT_TRUE(scan.scanner.skipLess());
    ASSERT_TRUE(scan.scanner.currentEquals());
    scan.scanner.nextEqualRun();
    EXPECT_EQ(scan.scanner.runLength, 3);
    EXPECT_EQ(scan.scanner.remaining, 3);
    EXPECT_EQ(indexOf(list, scan.cursor.current()), 1);
    scan.scanner.skipRestOfRun();
    // The cursor rests on the last "k" and not on "z"; had it moved on, the same key asked for
    // again would no longer match.
    EXPECT_EQ(indexOf(list, scan.cursor.current()), 3);

    // The same key again goes back to the run's first element.
    const int resetsBefore = scan.cursor.resets;
    // The count was taken after the first measurement, so only the return to the start of the run
    // is counted.
    EXPECT_TRUE(scan.scanner.skipLess());
    scan.scanner.nextEqualRun();
    EXPECT_EQ(scan.cursor.resets, resetsBefore + 1);
    EXPECT_EQ(indexOf(list, scan.cursor.current()), 1);
    EXPECT_EQ(scan.scanner.remaining, 3);
}

TEST(IteratorKeyScannerTest, ARunOfOneIsNotResetWhenWantedTwice) {
    const std::list<std::u16string> list = {u"a", u"m", u"z"};
    Scan scan(list);
    EXPECT_EQ(scan.match(u"m"), std::vector<int>{1});
    const int resets = scan.cursor.resets;
    EXPECT_EQ(scan.match(u"m"), std::vector<int>{1});
    // A run of one leaves the cursor on its only element, so there is nothing to go back to.
    EXPECT_EQ(scan.cursor.resets, resets);
    EXPECT_EQ(scan.scanner.runLength, 1);
}

TEST(IteratorKeyScannerTest, SkipLessRunsOutWhenEveryKeyIsBelowTheWantedOne) {
    const std::list<std::u16string> list = {u"a", u"b"};
    Scan scan(list);
    const std::u16string wanted = u"c";
    scan.scanner.wanted = &wanted;
    EXPECT_FALSE(scan.scanner.skipLess());
    EXPECT_FALSE(scan.scanner.valid);
    // Once the sequence has run out, the comparison answers false instead of reading a key, which
    // would throw at the end.
    EXPECT_FALSE(scan.scanner.currentEquals());

    const std::list<std::u16string> empty;
    Scan none(empty);
    EXPECT_TRUE(none.match(u"a").empty());
}

} // namespace

} // namespace talvor
