/*
 * Checks how the class-file constant pool is read, from raw bytes up to the class header. The
 * inputs are small byte strings built by hand, so each expected index, message and leftover length
 * can be worked out from the bytes. They pass through a BytesReader into a ConstPool or
 * ClassFileHeader, and the tests then compare typecodes, printed text and thrown messages. Texts
 * meet in InternedPoolText, which is shared by the whole process, so several tests compare
 * addresses as well as contents. The tests build their own readers and pools and can run in any
 * order.
 */
#include "classpath/ConstPool.h"
#include "classpath/BytesReader.h"
#include "classpath/ClassFileHeader.h"
#include "classpath/ConstPoolEntry.h"
#include "classpath/PrimitiveTypeValue.h"
#include "symbols/InternedPoolText.h"
#include "symbols/ModifiedUtf8.h"

#include "ClassBytes.h"
#include "ThrownMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace talvor {

namespace {

using antlr_improved::RefCount;

using Bytes = ClassBytes;

// Reads a whole pool, starting at its count, and lets a parse failure pass to the caller. The
// reader ends with this call and callers often pass a temporary string, so the tests look at the
// pool after its input bytes are gone.
RefCount<ConstPool> readPool(const std::string& bytes) {
    RefCount<ConstPool> pool(new ConstPool());
    BytesReader in(bytes);
    pool->read(in);
    return pool;
}

// The length is passed explicitly because building a u16string from a bare pointer stops at the
// first zero unit: u"a\0b" would become just "a" instead of three units.
std::u16string u16(const char16_t* text, std::size_t length) {
    return std::u16string(text, length);
}

TEST(ModifiedUtf8Test, DecodesEveryFormTheClassFileUses) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string expected;
    };
    // Some literals are split in two because a hex escape takes every hex digit that follows:
    // "\x80a" would be one escape, not the byte 80 and the letter a. For the pair, ED A0 BD gives
    // D83D and ED B8 80 gives DE00, which together are U+1F600. Malformed input does not fail but
    // turns into U+FFFD: the cut E2 82 gives one for each byte, while the complete four-byte form
    // beyond the range gives a single one.
    const std::vector<Case> cases{
        {"ascii", "abc", u"abc"},
        {"two bytes", "\xC3\xA9", u"\u00E9"},
        {"nul as C0 80",
         std::string("a\xC0\x80"
                     "b"),
         u16(u"a\0b", 3)},
        {"surrogate pair as two three-byte halves", "\xED\xA0\xBD\xED\xB8\x80", u"\U0001F600"},
        {"ordinary four-byte form", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"lone continuation byte",
         "\x80"
         "a",
         u"\uFFFDa"},
        {"cut three-byte sequence", "\xE2\x82", u"\uFFFD\uFFFD"},
        {"byte that starts nothing",
         "\xF8"
         "z",
         u"\uFFFDz"},
        {"four-byte form beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
        {"empty", "", u""},
        {"long ascii runs around a two-byte form", "java/lang/Stri\xC3\xA9ngBuilder$Inner",
         u"java/lang/Stri\u00E9ngBuilder$Inner"},
        {"pair after a run of eight bytes and more", "Ljava/util/\xF0\x9F\x98\x80;",
         u"Ljava/util/\U0001F600;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeModifiedUtf8(c.bytes), c.expected) << c.name;
}

// Every byte form of a text finds the one shared text of what it decodes to, so class files that
// write a text differently (overlong forms, a raw zero byte, the ordinary four-byte form, bytes that
// start nothing) share it, and its String is that text.
TEST(ModifiedUtf8Test, EveryFormOfATextFindsItsOneSharedText) {
    // All forms of one case must decode to the same text and therefore get the same id.
    struct Case {
        const char* name;
        std::vector<std::string> forms;
        std::u16string text;
    };
    // The overlong forms carry small values in too many bytes: C1 82 is (1 << 6) | 2 = 0x42, 'B',
    // and E0 81 A1 is (1 << 6) | 0x21 = 0x61, 'a'. Strings with a raw zero byte need their
    // explicit length or they would end there. EF BF BD is the proper encoding of U+FFFD, so it
    // shares its text with bytes that decode to the replacement character.
    const std::vector<Case> cases{
        {"ascii, short and past eight bytes", {"count"}, u"count"},
        {"long ascii",
         {"Ljava/util/concurrent/ConcurrentHashMap$Node;"},
         u"Ljava/util/concurrent/ConcurrentHashMap$Node;"},
        {"overlong forms of ascii", {"aB", "a\xC1\x82", "\xE0\x81\xA1\xC1\x82"}, u"aB"},
        {"nul",
         {std::string("x\xC0\x80", 3), std::string("x\0", 2), std::string("x\xE0\x80\x80", 4)},
         u16(u"x\0", 2)},
        {"nul after eight ascii bytes",
         {std::string("abcdefgh\0i", 10), "abcdefgh\xC0\x80i"},
         u16(u"abcdefgh\0i", 10)},
        {"two and three bytes", {"\xC3\xA9\xE2\x82\xAC"}, u"\u00E9\u20AC"},
        {"edges of each length",
         {"\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
         u"\u007F\u0080\u07FF\u0800\uFFFF"},
        {"pair as halves and as four bytes", {"\xED\xA0\xBD\xED\xB8\x80", "\xF0\x9F\x98\x80"}, u"\U0001F600"},
        {"bytes that start nothing", {"\x80", "\xF8", "\xEF\xBF\xBD"}, u"\uFFFD"},
    };
    for (const Case& c : cases) {
        // The id is first taken from the UTF-16 text, so each byte form below has to find an entry
        // that already exists rather than one that its own lookup made.
        const std::uint32_t id = InternedPoolText::idOf(c.text);
        // Id 0 belongs to the empty text, as the check after the loop shows, so a text with
        // content must get another id.
        EXPECT_NE(id, 0u) << c.name;
        EXPECT_EQ(InternedPoolText::textOf(id).value(), c.text) << c.name;
        for (const std::string& form : c.forms) {
            EXPECT_EQ(decodeModifiedUtf8(form), c.text) << c.name;
            EXPECT_EQ(InternedPoolText::idOfModifiedUtf8(form), id) << c.name << ": " << form;
        }
        // Encoding need not give back the bytes of any listed form, since a text can have several.
        // What must hold is that the result decodes to the same text and that U+0000 is not
        // written as a raw zero byte.
        std::string encoded;
        encodeModifiedUtf8(c.text, encoded);
        EXPECT_EQ(decodeModifiedUtf8(encoded), c.text) << c.name;
        EXPECT_EQ(encoded.find('\0'), std::string::npos) << c.name;
    }
    EXPECT_EQ(InternedPoolText::idOfModifiedUtf8(""), 0u);
    // "a" is the beginning of "aB", so a lookup that compared just the shorter length would
    // wrongly give both the same id.
    EXPECT_NE(InternedPoolText::idOf(u"aB"), InternedPoolText::idOf(u"a")) << "no prefix matches";
    EXPECT_EQ(&InternedPoolText::textOf(InternedPoolText::idOf(u"aB")),
              &InternedPoolText::textOf(InternedPoolText::idOf(u"aB")))
        << "one String for the text";
}

TEST(BytesReaderTest, NumbersAreBigEndianAndEndOfDataFails) {
    // The bytes are kept in a named string because the reader is used over several statements.
    // They add up to 1 + 2 + 4 + 8 = 15, which the four reads must use up exactly for atEnd to
    // hold.
    const std::string bytes = Bytes().u1(0x7F).u2(0xCAFE).u4(0xDEADBEEF).u8(0x0102030405060708ULL).data;
    BytesReader in(bytes);
    EXPECT_EQ(in.readU1(), 0x7F);
    EXPECT_EQ(in.readU2(), 0xCAFE);
    EXPECT_EQ(in.readU4(), 0xDEADBEEFU);
    EXPECT_EQ(in.readU8(), 0x0102030405060708ULL);
    EXPECT_TRUE(in.atEnd());

    // Each read one byte short of its value fails and moves nothing.
    const std::vector<std::pair<const char*, std::function<void(BytesReader&)>>> readers{
        {"u1", [](BytesReader& r) { r.readU1(); }},     {"u2", [](BytesReader& r) { r.readU2(); }},
        {"u4", [](BytesReader& r) { r.readU4(); }},     {"u8", [](BytesReader& r) { r.readU8(); }},
        {"utf8", [](BytesReader& r) { r.readUtf8(); }},
    };
    // Matched to the readers by position, so the two lists must stay in the same order. The last 1
    // is for the Utf8 read, whose text is preceded by a two-byte length: a single byte already
    // cuts that length.
    const std::vector<std::size_t> shortLengths{0, 1, 3, 7, 1};
    for (std::size_t i = 0; i < readers.size(); ++i) {
        const std::string shortBytes(shortLengths[i], '\0');
        BytesReader shortInput(shortBytes);
        EXPECT_EQ(messageThrownBy<ClassFileParseException>([&] { readers[i].second(shortInput); }),
                  BytesReader::kTruncated)
            << readers[i].first;
        // The position must be unchanged after the failure: a four-byte read that finds three
        // bytes leaves all three unread.
        EXPECT_EQ(shortInput.remaining(), shortLengths[i]) << readers[i].first;
    }
}

// A length is checked against what remains before anything is consumed, both for the largest
// 32-bit value and for 11, which is just one more than the 10 bytes present.
TEST(BytesReaderTest, HostileLengthFailsWithoutReadingPastTheEnd) {
    const std::string bytes(10, 'x');
    BytesReader in(bytes);
    EXPECT_EQ(messageThrownBy<ClassFileParseException>([&] { in.readBytes(0xFFFFFFFFU); }),
              BytesReader::kTruncated);
    EXPECT_EQ(messageThrownBy<ClassFileParseException>([&] { in.part(11); }), BytesReader::kTruncated);
    EXPECT_EQ(in.remaining(), 10U);

    // A part is a reader of its own over the next bytes, and taking it moves the outer reader past
    // them at once. With 10 bytes and a part of 6, the outer reader has 4 left however far the
    // part is read.
    BytesReader body = in.part(6);
    EXPECT_EQ(body.readBytes(6), "xxxxxx");
    EXPECT_TRUE(body.atEnd());
    EXPECT_EQ(in.remaining(), 4U) << "the reader goes on after the part";
}

// A pool with an entry of every tag the reader accepts, closed by a Utf8 that shows every body
// before it was consumed to the byte.
Bytes everyKindPool() {
    Bytes b;
    // The count is one more than the highest index, because index 0 is reserved: the last entry
    // here is 21, so the count is 22. Adding an entry means raising this number and the size and
    // table in the test that reads the pool.
    b.u2(22);                                   // constant_pool_count
    b.utf8("abc");                              // 1
    b.u1(3).u4(static_cast<std::uint32_t>(-5)); // 2 Integer
    b.u1(4).u4(0x3FC00000);                     // 3 Float 1.5
    // An eight-byte constant takes up two indexes, so the entry after this one is 6, not 5. Every
    // later index, and each reference to it, depends on this.
    b.u1(5).u8(static_cast<std::uint64_t>(-1)); // 4 Long, 5 placeholder
    b.u1(6).u8(0x3FB999999999999AULL);          // 6 Double 0.1, 7 placeholder
    b.u1(7).u2(1);                              // 8 Class
    b.u1(8).u2(1);                              // 9 String
    // Points forward to entry 13, which comes later in the bytes. Reading must therefore store the
    // index as a plain number and cannot look its target up yet.
    b.u1(9).u2(8).u2(13);                       // 10 Fieldref
    b.u1(10).u2(8).u2(13);                      // 11 Methodref
    b.u1(11).u2(8).u2(13);                      // 12 InterfaceMethodref
    b.u1(12).u2(1).u2(21);                      // 13 NameAndType
    // The first operand, 6, is the one-byte reference kind and not a pool index; the second points
    // to the Methodref at 11.
    b.u1(15).u1(6).u2(11);                      // 14 MethodHandle
    b.u1(16).u2(21);                            // 15 MethodType
    // The first operand of this entry and the next is a bootstrap method number, so 0 is valid
    // here although it is no usable pool index.
    b.u1(17).u2(0).u2(13);                      // 16 Dynamic
    b.u1(18).u2(1).u2(13);                      // 17 InvokeDynamic
    b.u1(19).u2(1);                             // 18 Module
    b.u1(20).u2(1);                             // 19 Package
    b.utf8("\xC3\xA9");                         // 20
    b.utf8("()V");                              // 21
    return b;
}

TEST(ConstPoolTest, ReadsEveryKindOfEntryIntoItsIndex) {
    RefCount<ConstPool> pool = readPool(everyKindPool().data);
    // Size counts indexes, not entries read: the 19 constants, the reserved index 0 and the two
    // placeholders after the Long and the Double make 22. The assertion ends the test early, since
    // the table below relies on these positions.
    ASSERT_EQ(pool->size(), 22);

    struct Case {
        std::uint16_t index;
        std::uint8_t typecode;
        const char* text;
    };
    // Indexes 0, 5 and 7 hold placeholder entries with typecode 255 rather than null, so getEntry
    // gives an object for every index below the size. References print as raw index numbers,
    // without the names they lead to.
    const std::vector<Case> cases{
        {0, 255, "Unknown typecode 255"},
        {1, 1, "UTF \"abc\""},
        {2, 3, "INT -5"},
        {3, 4, "FLOAT 1.5"},
        {4, 5, "LONG -1"},
        {5, 255, "Unknown typecode 255"},
        {6, 6, "DOUBLE 0.1"},
        {7, 255, "Unknown typecode 255"},
        {8, 7, "CLASS 1"},
        {9, 8, "STRING 1"},
        {10, 9, "FIELDREF 8 13"},
        {11, 10, "METHODREF 8 13"},
        {12, 11, "INTERFACEMETHODREF 8 13"},
        {13, 12, "NAMEANDTYPE 1 21"},
        {14, 15, "METHODHANDLE 6 11"},
        {15, 16, "METHODTYPE 21"},
        {16, 17, "DYNAMIC 0 13"},
        {17, 18, "INVOKEDYNAMIC 1 13"},
        {18, 19, "MODULE 1"},
        {19, 20, "PACKAGE 1"},
        {20, 1, "UTF \"\xC3\xA9\""},
        {21, 1, "UTF \"()V\""},
    };
    for (const Case& c : cases) {
        RefCount<ConstPoolEntry> entry = pool->getEntry(c.index);
        ASSERT_TRUE(entry) << c.index;
        EXPECT_EQ(entry->getTypecode(), c.typecode) << c.index;
        EXPECT_EQ(stringToStdString(entry->toString()), c.text) << c.index;
    }
    EXPECT_EQ(pool->getEntry(20)->getString().value(), u"\u00E9");
    EXPECT_EQ(pool->getEntry(10)->firstIndex(), 8);
    EXPECT_EQ(pool->getEntry(10)->secondIndex(), 13);
}

// A count of 1 means there are no entries, and 0 is treated the same way instead of wrapping below
// zero. Both leave just the placeholder at index 0, which can be fetched but has no text to give.
TEST(ConstPoolTest, SmallCountsReadNothing) {
    for (unsigned count : {0U, 1U}) {
        RefCount<ConstPool> pool = readPool(Bytes().u2(count).data);
        EXPECT_EQ(pool->size(), 1) << count;
        EXPECT_EQ(messageThrownBy<ConstPoolEntryError>([&] { pool->getEntry(0)->getString(); }),
                  "getString() called on ConstPoolEntry with typecode 255");
    }
}

TEST(ConstPoolTest, RefusedTagsFailTheRead) {
    struct Case {
        unsigned tag;
        const char* message;
    };
    // The values lie around the accepted tags: 0 below them, 13 and 14 in the gap between 12 and
    // 15, 21 just above the last, and 255 as the largest byte. Tag 2 has a message of its own.
    const std::vector<Case> cases{
        {0, "Unknown constant pool tag: 0"},   {2, "Not support to read Unicode string in classfile"},
        {13, "Unknown constant pool tag: 13"}, {14, "Unknown constant pool tag: 14"},
        {21, "Unknown constant pool tag: 21"}, {255, "Unknown constant pool tag: 255"},
    };
    for (const Case& c : cases) {
        RefCount<ConstPool> pool(new ConstPool());
        // Four bytes follow the refused tag so that the read fails because of the tag and not
        // because the data ran out.
        const std::string bytes = Bytes().u2(4).utf8("x").u1(c.tag).u2(1).u2(1).data;
        BytesReader in(bytes);
        EXPECT_EQ(messageThrownBy<ClassFileParseException>([&] { pool->read(in); }), c.message) << c.tag;
        // A failed read does not roll back: index 0 and the Utf8 at index 1 remain, which makes 2.
        // A caller that catches the exception is left holding a partly filled pool.
        EXPECT_EQ(pool->size(), 2) << "the entry before the bad one stays, tag " << c.tag;
    }
}

TEST(ConstPoolTest, EveryTruncationFailsCleanly) {
    const std::string whole = everyKindPool().data;
    // Starts at 0, so the first two cuts fall in the count itself, and stops one byte short of the
    // whole, which cuts the text of the last Utf8. Each length gets a new pool because a failed
    // read leaves entries behind.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        RefCount<ConstPool> pool(new ConstPool());
        BytesReader in(std::string_view(whole).substr(0, length));
        EXPECT_EQ(messageThrownBy<ClassFileParseException>([&] { pool->read(in); }), BytesReader::kTruncated)
            << "cut after " << length << " bytes";
    }
}

TEST(ConstPoolTest, IndexesOutsideThePoolAreRefused) {
    RefCount<ConstPool> pool = readPool(Bytes().u2(3).utf8("a").u1(7).u2(1).data);
    EXPECT_EQ(pool->getEntry(2)->getClassNameIndex(), 1);
    EXPECT_EQ(stringToStdString(pool->getClassName(2)), "a");
    // The message names getClassNameIndex although getClassName was called, because the name is
    // found through that accessor of the entry. Entry 1 is a Utf8, so its kind is refused.
    EXPECT_EQ(messageThrownBy<ConstPoolEntryError>([&] { pool->getClassName(1); }),
              "getClassNameIndex() called on ConstPoolEntry with typecode 1");
    // Index 3 equals the size and is the first one outside, as the last valid index is the size
    // minus one; 65535 is the largest value a two-byte index can hold.
    for (std::uint16_t index : {3, 4, 65535}) {
        EXPECT_EQ(messageThrownBy<ClassFileParseException>([&] { pool->getEntry(index); }),
                  "Constant pool index " + std::to_string(index) + " out of range (pool size 3)");
    }
}

TEST(ConstPoolTest, AddEntryPlacesAPlaceholderAfterEightByteConstants) {
    RefCount<ConstPool> pool(new ConstPool());
    const std::string longBytes = Bytes().u1(5).u8(7).data;
    // The bytes begin with the tag, so the entry reads its own tag and then its value, without
    // needing a pool.
    BytesReader longBody(longBytes);
    RefCount<ConstPoolEntry> longEntry(new ConstPoolEntry());
    longEntry->read(longBody);
    // The result is the index given to the entry. The Long gets 1 and reserves 2, so the next text
    // gets 3; a caller must use the returned index and not count its own additions.
    EXPECT_EQ(pool->addEntry(longEntry), 1);
    RefCount<ConstPoolEntry> text(new ConstPoolEntry());
    text->setUTF(String("x"));
    EXPECT_EQ(pool->addEntry(text), 3);
    EXPECT_EQ(pool->getEntry(2)->getTypecode(), ConstPoolEntry::kPlaceholder);
}

TEST(ConstPoolTest, TextsAreSharedAcrossPoolsAndThreads) {
    const std::string bytes = Bytes().u2(4).utf8("sharedName").u1(7).u2(1).utf8("(I)V").data;
    RefCount<ConstPool> first = readPool(bytes);
    RefCount<ConstPool> second = readPool(bytes);
    const String a = first->getString(1);
    const String b = second->getString(1);
    EXPECT_EQ(a.value(), u"sharedName");
    // Equal contents would not prove sharing, so the addresses of the buffers are compared. The
    // same buffer must also come back through the entry itself and through the class name that
    // refers to it.
    EXPECT_EQ(&a.value(), &b.value()) << "one buffer for an equal text of another class file";
    EXPECT_EQ(&first->getEntry(1)->getString().value(), &a.value());
    EXPECT_EQ(&first->getClassName(2).value(), &a.value());
    EXPECT_EQ(first->getTypecode(2), ConstPoolEntry::kClass);

    // A text only parsed is not kept: its own buffer, the same text.
    const String unshared = second->getUnsharedString(3);
    EXPECT_EQ(unshared.value(), u"(I)V");
    EXPECT_NE(&unshared.value(), &first->getString(3).value());

    String fromThread;
    // Interning on a second thread must find the same buffer, so the table cannot be kept per
    // thread. The join comes before fromThread is read, which keeps the two threads from touching
    // it at once.
    std::thread other([&] { fromThread = InternedPoolText::intern(u"sharedName"); });
    other.join();
    EXPECT_EQ(&fromThread.value(), &a.value());
    // Interning the empty text gives a real String of length 0, not a null one, so callers can
    // tell an empty text from an absent one.
    EXPECT_FALSE(InternedPoolText::intern(u"").isNull());
    EXPECT_EQ(InternedPoolText::intern(u"").length(), 0);

    EXPECT_EQ(messageThrownBy<ConstPoolEntryError>([&] { first->getString(2); }),
              "getString() called on ConstPoolEntry with typecode 7");
    EXPECT_EQ(messageThrownBy<ClassFileParseException>([&] { first->getString(4); }),
              "Constant pool index 4 out of range (pool size 4)");
}

TEST(ConstPoolEntryTest, AccessorsRefuseOtherKinds) {
    // The Class entry refers to index 12 in a pool of size 4. The read accepts this and the
    // accessor returns the number unchanged: a reference is checked when it is followed, not when
    // it is read.
    RefCount<ConstPool> pool = readPool(Bytes().u2(4).utf8("name").u1(7).u2(12).u1(8).u2(1).data);
    RefCount<ConstPoolEntry> classEntry = pool->getEntry(2);
    RefCount<ConstPoolEntry> stringEntry = pool->getEntry(3);
    EXPECT_EQ(classEntry->getClassNameIndex(), 12);
    EXPECT_EQ(stringEntry->getStringIndex(), 1);
    EXPECT_EQ(pool->getEntry(1)->getString().value(), u"name");

    struct Case {
        const char* name;
        std::function<void()> call;
        const char* message;
    };
    // Each call asks an entry for something its kind does not hold. The message carries the
    // typecode found, 8 for the String and 7 for the Class, so a wrong reference can be traced to
    // its real kind.
    const std::vector<Case> cases{
        {"class index of a String", [&] { stringEntry->getClassNameIndex(); },
         "getClassNameIndex() called on ConstPoolEntry with typecode 8"},
        {"text of a Class", [&] { classEntry->getString(); },
         "getString() called on ConstPoolEntry with typecode 7"},
        {"string index of a Class", [&] { classEntry->getStringIndex(); },
         "getStringIndex() called on ConstPoolEntry with typecode 7"},
        {"value of a Class", [&] { classEntry->getPrimitiveTypeValue(); },
         "getPrimitiveTypeValue() called on ConstPoolEntry with typecode 7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(messageThrownBy<ConstPoolEntryError>(c.call), c.message) << c.name;
}

TEST(ConstPoolEntryTest, SetUtfRefusesNullTexts) {
    ConstPoolEntry entry;
    entry.setUTF(String("kept"));
    EXPECT_EQ(messageThrownBy<ConstPoolEntryError>([&] { entry.setUTF(NullString); }),
              "ConstPoolEntry.setUTF called with null string");
    // The refused call also dropped the earlier text: the entry is a placeholder again and no
    // longer holds "kept". Code that catches this error cannot go on using the old value.
    EXPECT_EQ(entry.getTypecode(), ConstPoolEntry::kPlaceholder);

    // A default-constructed String is not the same as NullString: using it throws a plain C
    // string, so it is caught by hand here. If nothing were thrown, the pointer would stay null
    // and the comparison below would fail.
    const char* thrown = nullptr;
    try {
        entry.setUTF(String());
    } catch (const char* text) {
        thrown = text;
    }
    EXPECT_STREQ(thrown, String::kUninitialized);
}

TEST(ConstPoolEntryTest, PrimitiveValuesKeepTheirBitsAndPrintPlainly) {
    // The count is 10 because the Double at index 8 also takes index 9. The bit patterns are
    // written out so that the expected numbers do not depend on a conversion in the test:
    // 0x3FC00000 has exponent 127, a factor of 1, and the fraction .5, which gives 1.5.
    const std::string bytes = Bytes()
                                  .u2(10)
                                  .u1(4)
                                  .u4(0x3FC00000) // 1 Float 1.5
                                  .u1(6)
                                  .u8(0x3FB999999999999AULL) // 2 Double 0.1, 3 placeholder
                                  .u1(5)
                                  .u8(static_cast<std::uint64_t>(-1)) // 4 Long -1, 5 placeholder
                                  .utf8("abc")                        // 6
                                  .u1(3)
                                  .u4(0x12345678) // 7 Integer
                                  .u1(6)
                                  .u8(0x4415AF1D78B58C40ULL) // 8 Double 1e20
                                  .data;
    RefCount<ConstPool> pool = readPool(bytes);
    struct Case {
        std::uint16_t index;
        std::uint32_t kind;
        const char* text;
    };
    // A Utf8 entry also gives a value here, of the text kind, besides the four numeric kinds. The
    // integer is printed in decimal, so 0x12345678 becomes 305419896.
    const std::vector<Case> cases{
        {1, PrimitiveTypeValue::kFloat, "1.5"},     {2, PrimitiveTypeValue::kDouble, "0.1"},
        {4, PrimitiveTypeValue::kLong, "-1"},       {6, PrimitiveTypeValue::kText, "abc"},
        {7, PrimitiveTypeValue::kInt, "305419896"}, {8, PrimitiveTypeValue::kDouble, "1e+20"},
    };
    for (const Case& c : cases) {
        RefCount<PrimitiveTypeValue> value = pool->getEntry(c.index)->getPrimitiveTypeValue();
        EXPECT_EQ(value->getKind(), c.kind) << c.index;
        EXPECT_EQ(stringToStdString(value->toString()), c.text) << c.index;
    }
    RefCount<PrimitiveTypeValue> integer = pool->getEntry(7)->getPrimitiveTypeValue();
    // The narrower getters keep the low bits of the stored Integer: 0x12345678 gives the byte 0x78
    // and the short 0x5678, with no range check.
    EXPECT_EQ(integer->getByte(), 0x78);
    EXPECT_EQ(integer->getShort(), 0x5678);
    EXPECT_EQ(integer->getInt(), 0x12345678);
    EXPECT_TRUE(integer->getBoolean());
    EXPECT_EQ(pool->getEntry(1)->getPrimitiveTypeValue()->getFloat(), 1.5F);
    EXPECT_EQ(pool->getEntry(4)->getPrimitiveTypeValue()->getLong(), -1);
    EXPECT_EQ(pool->getEntry(6)->getPrimitiveTypeValue()->getText(), "abc");
    // A kind that the value does not know prints as an empty text instead of throwing.
    EXPECT_EQ(stringToStdString(PrimitiveTypeValue(99, 5).toString()), "");
}

TEST(ConstPoolEntryTest, CloneIsAnEqualNewEntry) {
    // One entry holds a text and the other a pair of indexes, so both sorts of content are copied.
    // Indexes 9 and 12 lie outside this pool of size 3, which shows that cloning does not follow
    // them.
    RefCount<ConstPool> pool = readPool(Bytes().u2(3).utf8("same").u1(10).u2(9).u2(12).data);
    for (std::uint16_t index : {1, 2}) {
        RefCount<ConstPoolEntry> original = pool->getEntry(index);
        // The RefCount takes over the new object that clone returns. The address check below makes
        // sure it is not the original handed back.
        RefCount<ConstPoolEntry> copy(original->clone());
        ASSERT_TRUE(copy);
        EXPECT_NE(copy.get(), original.get());
        EXPECT_EQ(copy->getTypecode(), original->getTypecode());
        EXPECT_EQ(stringToStdString(copy->toString()), stringToStdString(original->toString()));
    }
}

TEST(ClassFileHeaderTest, OnlyTheMagicNumberMakesAClassFile) {
    const std::string pool = Bytes().u2(2).utf8("x").data;
    struct Case {
        const char* name;
        std::string bytes;
        bool isClassFile;
    };
    // The minor version comes before the major one, so 3 then 45 means 45.3. The case with the
    // wrong magic differs from a valid file in its last magic byte alone, so nothing else can
    // explain its refusal.
    const std::vector<Case> cases{
        {"old version", Bytes().u4(0xCAFEBABE).u2(3).u2(45).raw(pool).data, true},
        {"current version", Bytes().u4(0xCAFEBABE).u2(0).u2(61).raw(pool).data, true},
        {"magic one off", Bytes().u4(0xCAFEBABF).u2(0).u2(61).raw(pool).data, false},
        {"empty", "", false},
        {"shorter than the magic", "\xCA\xFE", false},
        {"text", "package demo;", false},
    };
    for (const Case& c : cases) {
        BytesReader in(c.bytes);
        ClassFileHeader header;
        EXPECT_EQ(header.read(in), c.isClassFile) << c.name;
        if (c.isClassFile) {
            EXPECT_EQ(header.pool->size(), 2) << c.name;
            EXPECT_EQ(stringToStdString(header.pool->getEntry(1)->getString()), "x") << c.name;
        } else {
            EXPECT_FALSE(header.pool) << c.name;
            // Input that is not a class file gives false and no pool, without an exception. With
            // at least four bytes present, exactly the magic number has been consumed, so the
            // caller's reader has moved by 4; for shorter input the position is not checked.
            if (c.bytes.size() >= 4) {
                EXPECT_EQ(in.remaining(), c.bytes.size() - 4)
                    << c.name << ": nothing read past the magic number";
            }
        }
    }
    BytesReader old(cases[0].bytes);
    ClassFileHeader header;
    ASSERT_TRUE(header.read(old));
    EXPECT_EQ(header.minorVersion, 3);
    EXPECT_EQ(header.majorVersion, 45);

    const std::string whole = cases[1].bytes;
    // Starts at 4 because shorter input is answered with false. Once the magic number has matched,
    // the data counts as a class file, and a cut in the versions or the pool is an error that
    // throws.
    for (std::size_t length = 4; length < whole.size(); ++length) {
        BytesReader in(std::string_view(whole).substr(0, length));
        EXPECT_EQ(messageThrownBy<ClassFileParseException>([&] { ClassFileHeader().read(in); }),
                  BytesReader::kTruncated)
            << "cut after " << length << " bytes";
    }
}

} // namespace

} // namespace talvor
