/*
 * Exercises String through its public interface: its two kinds of null, its text operations and
 * its copies. A default-constructed String is refused by the operators and members that would read
 * it, while a NullString copy, or a String built from a null pointer, passes through the operators
 * as the text "(null)" and is refused only by the members. Refusals are C strings thrown by
 * String, collected with thrownCString and compared by message. Results are otherwise read back as
 * UTF-8 through utf8(), so the expected values are plain bytes.
 */
#include "core/String.h"

#include "support/ThrownCString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unordered_set>
#include <vector>

namespace talvor {

namespace {

using testsupport::thrownCString;

// Goes through stringToStdString() because the member toStdString() throws on a null String, which
// would end a test instead of showing a wrong value.
std::string utf8(const String& s) {
    return stringToStdString(s);
}

// Made while this file's statics are initialised, in whatever order the files are linked.
const String earlyCopyOfNullString = NullString;

// The message of a member function that meets a null String, as the object or as the argument. +=
// onto a null target gives it too.
const std::string kDeref = String::kDereferencingNull;
// The message of an operator that has to read a default-constructed String: ==, +, <<, = and the
// right side of +=.
const std::string kUninit = String::kUninitialized;

// Each row holds one call and the message it must throw; an empty expected text marks a call that
// must go through. The two kinds of null differ at the operators: abc == null throws, while
// nullCopy == NullString is an ordinary comparison.
TEST(StringTest, NullRulesAndTheirMessages) {
    const String null;                  // null, empty
    const String nullCopy = NullString; // null, "(null)"
    // The cast selects the const char* constructor, since a bare nullptr would fit the wchar_t and
    // char16_t pointers as well.
    const String fromNullPointer(static_cast<const char*>(nullptr));
    const String abc("abc");
    struct Case {
        const char* what;
        // Stored as a callable so that the throw happens inside thrownCString and not while the
        // table is being built.
        std::function<void()> call;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"length of null", [&] { (void)null.length(); }, kDeref},
        {"value of null", [&] { (void)null.value(); }, kDeref},
        {"charAt of null", [&] { (void)null.charAt(0); }, kDeref},
        {"substring of null", [&] { (void)null.substring(0, 1); }, kDeref},
        {"substring(begin) of null", [&] { (void)null.substring(0); }, kDeref},
        {"indexOf unit of null", [&] { (void)null.indexOf(u'a'); }, kDeref},
        {"lastIndexOf of null", [&] { (void)null.lastIndexOf(u'a'); }, kDeref},
        {"toStdString of null", [&] { (void)null.toStdString(); }, kDeref},
        {"compare null with text", [&] { (void)(null == abc); }, kUninit},
        {"compare text with null", [&] { (void)(abc == null); }, kUninit},
        {"null + text", [&] { (void)(null + abc); }, kUninit},
        {"text + null", [&] { (void)(abc + null); }, kUninit},
        {"stream null",
         [&] {
             std::ostringstream out;
             out << null;
         },
         kUninit},
        {"assign from null",
         [&] {
             // The target holds text, so a throw can only come from the null on the right.
             String target("x");
             target = null;
         },
         kUninit},
        {"+= null",
         [&] {
             String target("x");
             target += null;
         },
         kUninit},
        {"+= onto null (uninitialized argument wins)",
         [&] {
             String target;
             // Both sides are null here. Checking the target before the argument would give kDeref
             // instead.
             target += null;
         },
         kUninit},
        {"+= onto null",
         [&] {
             String target;
             // The argument is good text, so it is the null target that is refused: += does not
             // treat a null as an empty start.
             target += abc;
         },
         kDeref},
        {"+= onto NullString copy",
         [&] {
             String target = NullString;
             // A NullString copy counts as text on the right of += but not on the left.
             target += abc;
         },
         kDeref},
        {"argument of indexOf", [&] { (void)abc.indexOf(null); }, kDeref},
        {"argument of startsWith", [&] { (void)abc.startsWith(nullCopy); }, kDeref},
        {"argument of endsWith", [&] { (void)abc.endsWith(null); }, kDeref},
        {"argument of compareTo", [&] { (void)abc.compareTo(nullCopy); }, kDeref},
        {"argument of append",
         [&] {
             String target("x");
             // append() refuses the same argument that += accepts further down, so the two cannot
             // be exchanged freely.
             target.append(nullCopy);
         },
         kDeref},
        {"argument of replace",
         [&] {
             String target("x");
             // "x" does not contain "abc", and the null replacement is still refused: the
             // arguments are checked even when there is nothing to replace.
             target.replace(abc, null);
         },
         kDeref},
        {"length of NullString copy", [&] { (void)nullCopy.length(); }, kDeref},
        {"length of String from null pointer", [&] { (void)fromNullPointer.length(); }, kDeref},
        {"compare NullString copies", [&] { (void)(nullCopy == NullString); }, ""},
        {"assign NullString copy",
         [&] {
             String target("x");
             target = nullCopy;
         },
         ""},
        {"assign String from null pointer",
         [&] {
             String target;
             target = fromNullPointer;
         },
         ""},
        {"stream NullString copy",
         [&] {
             std::ostringstream out;
             out << nullCopy;
         },
         ""},
        {"+= NullString copy",
         [&] {
             String target("x");
             target += nullCopy;
         },
         ""},
        {"copy-construct from null", [&] { String copy(null); }, ""},
    };
    for (const Case& c : cases) {
        // All rows fail at this one line, so the name is needed to tell which call went wrong.
        EXPECT_EQ(thrownCString(c.call), c.expected) << c.what;
    }
}

TEST(StringTest, NullConstantAndItsCopies) {
    const String copy = NullString;
    EXPECT_TRUE(copy.isNull());
    EXPECT_TRUE(copy == NullString);
    // Being null is more than having the text "(null)": a String that really holds those six
    // characters is not equal to NullString, so == has to look at both.
    EXPECT_FALSE(copy == String("(null)"));
    // Concatenation uses the visible text of the copy, and the result is an ordinary non-null
    // String.
    EXPECT_EQ(utf8(copy + String("!")), "(null)!");
    EXPECT_FALSE((copy + String("!")).isNull());
    String target("x");
    target += copy;
    EXPECT_EQ(utf8(target), "x(null)");
    EXPECT_FALSE(target.isNull());

    const String fromNull(static_cast<const char*>(nullptr));
    EXPECT_TRUE(fromNull.isNull());
    EXPECT_TRUE(fromNull == NullString);
    // The wide and UTF-16 constructors must give the NullString kind of null as well. The
    // default-constructed kind would make this == throw.
    EXPECT_TRUE(String(static_cast<const wchar_t*>(nullptr)) == NullString);
    EXPECT_TRUE(String(static_cast<const char16_t*>(nullptr)) == NullString);

    const String empty("");
    // Empty is a value and not a null, so length() answers 0 here where a null would throw.
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(empty.length(), 0);
    EXPECT_TRUE(makeEmptyString() == empty);
    EXPECT_FALSE(makeEmptyString().isNull());

    // The default null comes out just like an empty String, so a caller who must tell them apart
    // has to ask isNull() first.
    EXPECT_EQ(stringToStdString(String()), "");
    EXPECT_EQ(stringToStdString(NullString), "(null)");
}

// C++ leaves the order of static initialisation between source files open, so a NullString built
// as an ordinary global could be copied before its constructor ran. The early copy must be a
// complete null that carries its text.
TEST(StringTest, NullStringIsReadyForStaticObjectsOfOtherFiles) {
    EXPECT_TRUE(earlyCopyOfNullString.isNull());
    EXPECT_EQ(stringToStdString(earlyCopyOfNullString), "(null)");
}

TEST(StringTest, FailedAssignmentLeavesTheTargetUnchanged) {
    String target("keep");
    const String null;
    // The source has to be checked before the target is touched, so that whoever catches the
    // message still has the old text.
    EXPECT_EQ(thrownCString([&] { target = null; }), kUninit);
    EXPECT_EQ(utf8(target), "keep");
    EXPECT_FALSE(target.isNull());
}

TEST(StringTest, NullStringsMoveSwapAndSortWithoutThrowing) {
    // Copy assignment throws on a default-constructed source, so moving must do without that
    // check. A throw out of a noexcept move would end the program.
    static_assert(std::is_nothrow_move_constructible_v<String>);
    static_assert(std::is_nothrow_move_assignable_v<String>);
    static_assert(std::is_nothrow_swappable_v<String>);
    // The initializer list is copied into the vector, so this also relies on copy construction
    // accepting both kinds of null.
    std::vector<String> items = {String("b"), String(), String("a"), NullString, String()};
    // Nulls first, then by text.
    std::sort(items.begin(), items.end(), [](const String& x, const String& y) {
        // compareTo() throws on a null, so nulls are settled first. Two nulls give false in both
        // directions, as std::sort requires; returning x.isNull() alone would place each before
        // the other.
        if (x.isNull() || y.isNull()) {
            return x.isNull() && !y.isNull();
        }
        return x.compareTo(y) < 0;
    });
    ASSERT_EQ(items.size(), 5u);
    EXPECT_TRUE(items[0].isNull() && items[1].isNull() && items[2].isNull());
    EXPECT_EQ(utf8(items[3]), "a");
    EXPECT_EQ(utf8(items[4]), "b");

    String a;
    String b("text");
    // The null has to travel into b, which a copy assignment would refuse with kUninit.
    std::swap(a, b);
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(utf8(a), "text");
}

// Both bounds are clamped to 0..length, and an end at or before begin gives empty text; the bounds
// are not swapped. With length 6, (-5, 2) becomes (0, 2) and gives "ab", (4, 100) becomes (4, 6)
// and gives "ef", and (3, 1) gives "".
TEST(StringTest, SubstringClampsItsBounds) {
    struct Case {
        int begin;
        int end;
        const char* expected;
    };
    const String text("abcdef");
    const Case cases[] = {
        {0, 6, "abcdef"}, {1, 3, "bc"}, {-5, 2, "ab"}, {3, 1, ""},   {4, 100, "ef"},
        {6, 8, ""},       {9, 12, ""},  {2, 2, ""},    {-3, -1, ""},
    };
    for (const Case& c : cases) {
        const String part = text.substring(c.begin, c.end);
        EXPECT_EQ(utf8(part), c.expected) << c.begin << ".." << c.end;
        // Even an empty part must not be null, or the caller's next length() would throw.
        EXPECT_FALSE(part.isNull());
    }
    EXPECT_EQ(utf8(text.substring(4)), "ef");
    EXPECT_EQ(utf8(text.substring(-1)), "abcdef");
    EXPECT_EQ(utf8(text.substring(6)), "");
    // A begin past the end is accepted, unlike an index past the end in charAt().
    EXPECT_FALSE(text.substring(7).isNull());
    EXPECT_EQ(utf8(makeEmptyString().substring(3, 1)), "");
}

// The result is exactly -1, 0 or 1 and not a difference of units. When one text is a prefix of the
// other the shorter comes first, and case counts: 'B' is 0x42 and 'a' is 0x61.
TEST(StringTest, CompareToOrdersByUnsignedUtf16Units) {
    struct Case {
        std::u16string a;
        std::u16string b;
        int expected;
    };
    const Case cases[] = {
        {u"ab", u"abc", -1},
        {u"abc", u"ab", 1},
        {u"B", u"a", -1},
        {u"a", u"a", 0},
        {u"", u"", 0},
        {u"", u"a", -1},
        {u"\uFFFF", u"a", 1},           // unsigned: 0xFFFF is the largest unit
        {u"\U0001F600", u"\uFFFD", -1}, // by units: the high surrogate 0xD83D is below 0xFFFD
        {u"zz", u"z\u00E9", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(String(c.a).compareTo(String(c.b)), c.expected)
            << utf8(String(c.a)) << " vs " << utf8(String(c.b));
    }
}

TEST(StringTest, SearchingCountsUtf16Units) {
    // The emoji takes two units, so the positions are a 0, the pair 1 and 2, b 3, '.' 4, c 5, '.'
    // 6, b 7.
    const String text(u"a\U0001F600b.c.b");
    EXPECT_EQ(text.length(), 8);
    EXPECT_EQ(text.indexOf(u'b'), 3);
    EXPECT_EQ(text.lastIndexOf(u'b'), 7);
    EXPECT_EQ(text.indexOf(u'x'), -1);
    EXPECT_EQ(text.lastIndexOf(u'x'), -1);
    EXPECT_EQ(text.indexOf(String(".c")), 4);
    EXPECT_EQ(text.indexOf(String("")), 0);
    // "c.b" matches from position 5 and then the text ends at 8, so the search must stop there
    // instead of reading on.
    EXPECT_EQ(text.indexOf(String("c.bb")), -1);
    EXPECT_EQ(makeEmptyString().indexOf(u'a'), -1);
    EXPECT_EQ(makeEmptyString().indexOf(makeEmptyString()), 0);

    EXPECT_TRUE(text.startsWith(String(u"a\U0001F600")));
    EXPECT_TRUE(text.startsWith(makeEmptyString()));
    EXPECT_FALSE(text.startsWith(String("b")));
    EXPECT_TRUE(text.endsWith(String(".b")));
    EXPECT_TRUE(text.endsWith(makeEmptyString()));
    // The argument is longer than the text, so a start computed as 1 - 2 would be negative; the
    // lengths have to be compared first.
    EXPECT_FALSE(String("b").endsWith(String("ab")));
    EXPECT_FALSE(String("a").startsWith(String("ab")));
}

TEST(StringTest, CharAtBounds) {
    const String text(u"x\U0001F600");
    EXPECT_EQ(text.charAt(0), u'x');
    EXPECT_EQ(text.charAt(1), char16_t{0xD83D});
    EXPECT_EQ(text.charAt(2), char16_t{0xDE00});
    // The length is 3, and the index equal to the length reads as a zero terminator. Index 4 is
    // the first one refused.
    EXPECT_EQ(text.charAt(3), u'\0');
    EXPECT_THROW((void)text.charAt(-1), std::out_of_range);
    EXPECT_THROW((void)text.charAt(4), std::out_of_range);
}

// The scan continues behind each match: in "aaa" the first "aa" becomes "b" and the last 'a' has
// no partner, giving "ba" and a count of 1. An empty search text matches nothing and returns 0.
TEST(StringTest, ReplaceIsLeftToRightAndNonOverlapping) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
        int count;
    };
    const Case cases[] = {
        {"aaa", "aa", "b", "ba", 1}, {"abcabc", "b", "XY", "aXYcaXYc", 2}, {"abc", "", "x", "abc", 0},
        {"abc", "abc", "", "", 1},   {"abc", "d", "x", "abc", 0},          {"a.b.c", ".", "/", "a/b/c", 2},
    };
    for (const Case& c : cases) {
        String text(c.text);
        // Copied before the change, so that a replace() writing into storage shared with the copy
        // would show up.
        const String before = text;
        EXPECT_EQ(text.replace(String(c.from), String(c.to)), c.count) << c.text;
        EXPECT_EQ(utf8(text), c.expected) << c.text;
        EXPECT_EQ(utf8(before), c.text) << "a copy must not change";
    }
}

TEST(StringTest, AppendingChangesOnlyTheTarget) {
    String text("ab");
    const String copy = text;
    // The argument is the target itself, so its two units must stay readable, and their count
    // fixed, while the text grows.
    text.append(text);
    EXPECT_EQ(utf8(text), "abab");
    EXPECT_EQ(utf8(copy), "ab");
    text += String("!");
    EXPECT_EQ(utf8(text), "abab!");
    EXPECT_EQ(utf8(copy), "ab");
    EXPECT_EQ(utf8(copy + copy), "abab");
}

TEST(StringTest, ConstructorsDecodeTheirInput) {
    // One 'a' and one surrogate pair make three units, whatever the width of wchar_t.
    EXPECT_EQ(String(L"a\U0001F600").length(), 3);
    EXPECT_TRUE(String(L"\u00E9t\u00E9") == String("\xC3\xA9t\xC3\xA9"));
    // 0xE9 is a whole character in code page 1252 but malformed as UTF-8 here, so the code page
    // argument decides the result.
    EXPECT_TRUE(String(std::string("\xE9t\xE9"), 1252) == String(u"\u00E9t\u00E9"));
    // A std::string is taken by its length, so the NUL in the middle counts as a unit.
    EXPECT_EQ(String(std::string("a\0b", 3)).length(), 3);
    EXPECT_EQ(String(std::string("a\0\xE9", 3), 1252).length(), 3);
    EXPECT_EQ(utf8(stringFromUtf8Z("\xE2\x82\xAC")), "\xE2\x82\xAC");
    // A null pointer gives non-null text here, while the String constructor turns it into a null.
    EXPECT_FALSE(stringFromUtf8Z(nullptr).isNull());
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, even with a minus
    // sign in front.
    EXPECT_EQ(utf8(stringFromInt(-2147483647 - 1)), "-2147483648");
    EXPECT_EQ(String(u"\u00E9").toStdString(1252), "\xE9");
    EXPECT_EQ(String(u"\u00E9").toStdString(), "\xC3\xA9");
}

TEST(StringTest, StreamOutputIsUtf8) {
    std::ostringstream out;
    out << String(u"caf\u00E9 \U0001F600") << '|' << NullString;
    EXPECT_EQ(out.str(), "caf\xC3\xA9 \xF0\x9F\x98\x80|(null)");
}

TEST(StringTest, Utf8OrEmptyGivesNothingForEitherNull) {
    EXPECT_EQ(utf8OrEmpty(String()), "");
    // Here it parts from stringToStdString(), which gives "(null)" for NullString.
    EXPECT_EQ(utf8OrEmpty(NullString), "");
    EXPECT_EQ(utf8OrEmpty(makeEmptyString()), "");
    EXPECT_EQ(utf8OrEmpty(String(u"caf\u00E9 \U0001F600")), "caf\xC3\xA9 \xF0\x9F\x98\x80");
}

TEST(StringTest, HashAgreesWithEquality) {
    std::unordered_set<String> set;
    set.insert(String("abc"));
    set.insert(String(u"abc"));
    set.insert(NullString);
    set.insert(String("(null)"));
    // The two "abc" fall together, while NullString and the text "(null)" stay apart although they
    // look alike: three entries out of four.
    EXPECT_EQ(set.size(), 3u);
    // Equal text must hash alike however it was built, or a lookup would search the wrong bucket.
    EXPECT_EQ(std::hash<String>{}(String("x") + String("y")), std::hash<String>{}(String("xy")));
    EXPECT_EQ(set.count(String(std::string("abc"))), 1u);
}

TEST(StringTest, CopiesTravelBetweenThreadsWithoutSharingChanges) {
    const String original("shared text");
    std::vector<std::thread> threads;
    // Sized before the threads start, because growing the vector would move the elements they
    // write to.
    std::vector<std::string> results(4);
    for (int t = 0; t < 4; ++t) {
        // Every thread gets its own copy of original and of t, and writes only to its own slot, so
        // no lock is needed.
        threads.emplace_back([original, &results, t] {
            String mine = original;
            for (int i = 0; i < 1000; ++i) {
                String copy = mine;
                copy.append(String("+"));
                // mine keeps the original text until the last pass, so 999 appended copies are
                // dropped and exactly one "+" remains.
                if (i == 999) {
                    mine = copy;
                }
            }
            results[static_cast<std::size_t>(t)] = stringToStdString(mine);
        });
    }
    for (auto& thread : threads) {
        // The results may be read only after the joins, and destroying a thread that is still
        // joinable would end the program.
        thread.join();
    }
    EXPECT_EQ(utf8(original), "shared text");
    for (const std::string& result : results) {
        EXPECT_EQ(result, "shared text+");
    }
}

} // namespace

} // namespace talvor
