/*
 * Checks how class-file attributes, above all Code with its local variables, are read into records
 * and given back. Most tests compose attribute bytes with ClassBytes, refer to names through the
 * indexes of one sample constant pool, and run the bytes through readAttributes or a single
 * reader. Two tests skip the bytes and build a CodeInfo from Parts, to check that packed values
 * come back unchanged. The malformed inputs separate two outcomes: a bad body inside its declared
 * length is skipped, while a length that runs past the input fails the whole read.
 */
#include "classpath/AttributeReaders.h"
#include "classpath/BytesReader.h"
#include "classpath/CodeInfo.h"
#include "classpath/ConstPool.h"
#include "classpath/InnerClassInfo.h"
#include "symbols/InternedPoolText.h"
#include "symbols/TypeSpec.h"

#include "ClassBytes.h"
#include "ThrownMessage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace talvor {

namespace {

using antlr_improved::RefCount;

// Constant pool indexes start at 1, and the order must be the one in which samplePool writes its
// entries. kPoolCount is 17 for 16 entries, since the count in a class file is one more than the
// last index.
enum PoolIndex : unsigned {
    kCode = 1,
    kLineNumberTable,
    kLocalVariableTable,
    kInnerClasses,
    kCustom,
    kIOExceptionName,
    kIOException,
    kArgs,
    kStringArray,
    kEntryName,
    kEntry,
    kMapName,
    kMap,
    kEntrySimple,
    kAnonymousName,
    kAnonymous,
    kPoolCount
};

// Each u1(7) with the u2 after it is a Class entry that points to the Utf8 entry just before it.
// Adding or moving an entry here means changing PoolIndex in the same place.
RefCount<ConstPool> samplePool() {
    ClassBytes b;
    b.u2(kPoolCount).utf8("Code").utf8("LineNumberTable").utf8("LocalVariableTable").utf8("InnerClasses");
    b.utf8("Custom")
        .utf8("java/io/IOException")
        .u1(7)
        .u2(kIOExceptionName)
        .utf8("args")
        .utf8("[Ljava/lang/String;");
    b.utf8("java/util/Map$Entry").u1(7).u2(kEntryName).utf8("java/util/Map").u1(7).u2(kMapName).utf8("Entry");
    b.utf8("pkg/Outer$1").u1(7).u2(kAnonymousName);
    RefCount<ConstPool> pool(new ConstPool());
    BytesReader in(b.data);
    pool->read(in);
    return pool;
}

// Lays out a Code body: stack 2, locals 3, five code bytes, two exception handlers, then the
// sub-attributes. The first handler has catch type 0 and the second has `catchType`, so one
// argument can make the body valid or bad. `subAttributeCount` is written as given and has to
// match what `subAttributes` holds.
std::string codeBody(unsigned catchType, const std::string& subAttributes, unsigned subAttributeCount) {
    return ClassBytes()
        .u2(2)
        .u2(3)
        .u4(5)
        .raw(std::string("\x2a\xb7\x00\x01\xb1", 5))
        .u2(2)
        .u2(0)
        .u2(5)
        .u2(5)
        .u2(0)
        .u2(0)
        .u2(5)
        .u2(6)
        .u2(catchType)
        .u2(subAttributeCount)
        .raw(subAttributes)
        .data;
}

// The two counts differ on purpose in some tests: (4, 3) announces four entries but writes only
// three, so the table is shorter than it claims. Entry i is the pair (i, 10 + i).
std::string lineNumbers(unsigned declaredCount, unsigned realCount) {
    ClassBytes b;
    b.u2(declaredCount);
    for (unsigned i = 0; i < realCount; ++i)
        b.u2(i).u2(10 + i);
    return b.data;
}

// A table of one record: start 0, length 5, name "args", descriptor of String[], slot 0.
const std::string kLocalVariables = ClassBytes().u2(1).u2(0).u2(5).u2(kArgs).u2(kStringArray).u2(0).data;

// An index of 0 for `outer` or `simple` means that the record has none.
std::string innerClassRecord(unsigned inner, unsigned outer, unsigned simple, unsigned flags) {
    return ClassBytes().u2(inner).u2(outer).u2(simple).u2(flags).data;
}

// What a run of attributes left behind: the names met, and the records their readers built.
struct ReadBack {
    // Holds only the names passed to the callback; an attribute whose name cannot be resolved
    // leaves no trace here.
    std::vector<std::string> names;
    // Stays null when no Code attribute was read successfully or none had local variables.
    RefCount<CodeInfo> code;
    ArrayBase innerClasses;
    std::vector<std::string> customBodies;
};

// Reads `count` attributes in a row and sends each body to the reader for its name.
ReadBack readAttributes(const ConstPool& pool, const std::string& bytes, unsigned count) {
    ReadBack result;
    BytesReader in(bytes);
    for (unsigned i = 0; i < count; ++i) {
        readAttribute(pool, in, [&](const String& name, std::uint32_t length, BytesReader& body) {
            // Recorded before the body is read, so an attribute whose body turns out bad still
            // appears in `names`.
            result.names.push_back(stringToStdString(name));
            if (name.value() == u"Code") {
                result.code = readCodeLocals(body, pool);
            } else if (name.value() == u"InnerClasses") {
                result.innerClasses = readInnerClasses(pool, body);
            } else {
                RefCount<AttributeInfo> other = readOtherAttribute(name, length, body);
                result.customBodies.emplace_back(other->bytes());
            }
        });
    }
    // This holds for malformed bodies too: reading must resume at the declared end of each
    // attribute, or the following ones would be misread.
    EXPECT_TRUE(in.atEnd()) << "every attribute was consumed whole";
    return result;
}

template <class T>
T& element(const ArrayBase& array, std::int32_t index) {
    // A cast to a reference throws std::bad_cast on a wrong element type, so the test fails
    // instead of going on with a null pointer.
    return dynamic_cast<T&>(*array.at(index));
}

// Puts the variable table between other sub-attributes, one of them with a zero byte in its body,
// so finding it depends on stepping over its neighbours by their lengths.
TEST(AttributeRecordsTest, CodeAttributeKeepsItsLocalVariablesBesideItsOtherTables) {
    RefCount<ConstPool> pool = samplePool();
    const std::string subAttributes = ClassBytes()
                                          .attribute(kLineNumberTable, lineNumbers(3, 3))
                                          .attribute(kLocalVariableTable, kLocalVariables)
                                          .attribute(kCustom, "xyz")
                                          .attribute(kCustom, std::string("u\0w", 3))
                                          .data;
    ReadBack read = readAttributes(
        *pool, ClassBytes().attribute(kCode, codeBody(kIOException, subAttributes, 4)).data, 1);
    ASSERT_TRUE(read.code);
    const CodeInfo& code = *read.code;
    EXPECT_EQ(code.maxStack, 2);
    EXPECT_EQ(code.maxLocals, 3);
    ASSERT_NE(code.localVariableList(), nullptr);
    // Compares addresses, not contents: a second list with equal entries would fail here.
    ASSERT_EQ(code.localVariableList(), code.localVariableList()) << "one list, made on the first request";
    ASSERT_EQ(code.localVariableList()->size(), 1);
    const LocalVariableList& locals = *code.localVariableList();
    EXPECT_EQ(locals.at(0).length, 5);
    EXPECT_EQ(locals.typeAt(0).kind(), TypeSpec::Reference);
    EXPECT_EQ(locals.typeAt(0).dimensions(), 1);
    // The entry text is the type in source form, a blank and the variable's name.
    EXPECT_EQ(
        stringToStdString(locals.entryText(0)),
        stringToStdString(TypeSpec::fromFieldDescriptor(String("[Ljava/lang/String;")).toSourceString()) +
            " args");
}

// What a class's method keeps of its Code attribute: the local-variable records alone, or nothing.
TEST(AttributeRecordsTest, KeptCodeHoldsOnlyItsLocalVariables) {
    // A record is kept exactly when at least one variable record exists. Line numbers alone do not
    // count, and neither does a variable table whose count is 0.
    RefCount<ConstPool> pool = samplePool();
    const std::string lines = ClassBytes().attribute(kLineNumberTable, lineNumbers(3, 3)).data;
    const std::string locals = ClassBytes().attribute(kLocalVariableTable, kLocalVariables).data;
    const std::string noLocals = ClassBytes().attribute(kLocalVariableTable, ClassBytes().u2(0).data).data;
    const struct {
        const char* what;
        std::string subAttributes;
        unsigned count;
        bool kept;
    } cases[] = {
        {"lines, locals and another attribute", lines + locals + ClassBytes().attribute(kCustom, "xyz").data,
         3, true},
        {"locals alone", locals, 1, true},
        {"lines alone", lines, 1, false},
        {"an empty local-variable table", noLocals, 1, false},
        {"no attribute", "", 0, false},
    };
    for (const auto& c : cases) {
        const std::string body = codeBody(kIOException, c.subAttributes, c.count);
        BytesReader in(body);
        const RefCount<CodeInfo> kept = readCodeLocals(in, *pool);
        // The body must be consumed to its end even when nothing is kept from it.
        EXPECT_TRUE(in.atEnd()) << c.what;
        // readCodeLocals has used up `in`, so the scan needs its own reader on the same body.
        // holdsLocalVariables must give the same answer as the reader and also stop at the end.
        BytesReader scanned(body);
        EXPECT_EQ(holdsLocalVariables(scanned, *pool), c.kept) << c.what;
        EXPECT_TRUE(scanned.atEnd()) << c.what;
        ASSERT_EQ(static_cast<bool>(kept), c.kept) << c.what;
        if (!kept)
            continue;
        // codeBody wrote five code bytes and two handlers, so these empty results show that they
        // were left out, not that they were absent.
        EXPECT_TRUE(kept->bytecode().empty()) << c.what;
        EXPECT_TRUE(kept->exceptionTable().empty()) << c.what;
        EXPECT_FALSE(kept->lineNumbers().has_value()) << c.what;
        EXPECT_TRUE(kept->otherAttributes().empty()) << c.what;
        ASSERT_NE(kept->localVariableList(), nullptr) << c.what;
        ASSERT_EQ(kept->localVariableList()->size(), 1) << c.what;
        EXPECT_EQ(stringToStdString(kept->localVariableList()->at(0).name), "args") << c.what;
        EXPECT_EQ(stringToStdString(kept->localVariableList()->at(0).descriptor), "[Ljava/lang/String;")
            << c.what;
    }
}

// A record made from all of a Code attribute's parts gives each back, the line numbers packed.
TEST(AttributeRecordsTest, CodePartsReadBackWhateverTheirOrderAndSize) {
    RefCount<ConstPool> pool = samplePool();
    // The pairs rise and fall, repeat an address (200) and touch both ends of the 16-bit range, so
    // the packing cannot rely on sorted or distinct values.
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> entries{
        {0, 65535}, {65535, 1}, {3, 40000}, {200, 40000}, {200, 0}, {0, 0}, {128, 127}, {16511, 16384}};
    // Holds the bare pairs without a count in front, unlike the body made by lineNumbers().
    ClassBytes table;
    for (const auto& [pc, line] : entries)
        table.u2(pc).u2(line);
    CodeInfo::Parts parts;
    // The length is given because the bytes contain a zero, at which a plain C string would end.
    parts.code = std::string_view("\x2a\xb7\x00\x01\xb1", 5);
    // Handlers name their catch type by the number of an interned text; kNullText stands for a
    // handler without one.
    parts.handlers = {{0, 5, 5, CodeInfo::kNullText}, {0, 5, 6, pool->getClassNameNumber(kIOException)}};
    parts.lineNumbers = table.data;
    parts.hasLineNumbers = true;
    // Two attributes share a name and the second has no body, so each must come back separately
    // and in order.
    parts.others = {{InternedPoolText::idOf(u"Custom"), "xyz"}, {InternedPoolText::idOf(u"Custom"), ""}};
    const RefCount<CodeInfo> code = CodeInfo::make(parts);
    EXPECT_EQ(code->bytecode(), (std::vector<std::uint8_t>{0x2a, 0xb7, 0x00, 0x01, 0xb1}));
    const std::vector<CodeInfo::Handler> handlers = code->exceptionTable();
    ASSERT_EQ(handlers.size(), 2U);
    EXPECT_TRUE(handlers[0].catchTypeName.isNull()) << "catch_type 0 catches all";
    EXPECT_EQ(stringToStdString(handlers[1].catchTypeName), "java/io/IOException");
    EXPECT_EQ(handlers[1].handlerPc, 6);
    const std::optional<std::vector<CodeInfo::LineNumber>> lines = code->lineNumbers();
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ((*lines)[i].startPc, entries[i].first) << i;
        EXPECT_EQ((*lines)[i].lineNumber, entries[i].second) << i;
    }
    const std::vector<RefCount<AttributeInfo>> others = code->otherAttributes();
    ASSERT_EQ(others.size(), 2U) << "the parts after the lines are found behind them";
    EXPECT_EQ(stringToStdString(others[0]->name), "Custom");
    EXPECT_EQ(others[0]->bytes(), "xyz");
    EXPECT_TRUE(others[1]->bytes().empty()) << "an empty body is kept empty";
    // No local variables were put into the parts, so there is no list at all rather than an empty
    // one.
    EXPECT_EQ(code->localVariableList(), nullptr);
}

TEST(AttributeRecordsTest, LocalVariablesReadBackWhateverTheirNumbers) {
    // The records are kept packed behind the other attributes; each field at its edges.
    constexpr std::uint32_t kNull = LocalVariableList::kNullText;
    const std::uint32_t name = InternedPoolText::idOf(u"value");
    const std::uint32_t descriptor = InternedPoolText::idOf(u"[J");
    // Besides the limits 0 and 65535, the numbers lie on both sides of 7 and 14 bits (127 and 128,
    // 16383 and 16384). A missing name and a missing descriptor are tried in separate records, so
    // one cannot hide the other.
    const std::vector<LocalVariableList::Record> records{{0, 0, 0, name, descriptor},
                                                         {65535, 65535, 65535, kNull, descriptor},
                                                         {127, 128, 16383, name, kNull},
                                                         {16384, 1, 2, descriptor, name}};
    CodeInfo::Parts parts;
    parts.code = std::string_view("\x2a\xb1", 2);
    parts.localVariables = records;
    parts.hasLocalVariables = true;
    parts.others = {{name, "abc"}, {descriptor, ""}};
    const RefCount<CodeInfo> code = CodeInfo::make(parts);
    const LocalVariableList* list = code->localVariableList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), static_cast<std::int32_t>(records.size()));
    // Gives a missing text a printable form, so null and non-null texts can go through the same
    // comparison below.
    const auto textOf = [](std::uint32_t number) {
        return number == kNull ? std::string("(none)") : stringToStdString(InternedPoolText::textOf(number));
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        const LocalVariableList::Entry entry = list->at(static_cast<std::int32_t>(i));
        EXPECT_EQ(entry.startPc, records[i].startPc) << i;
        EXPECT_EQ(entry.length, records[i].length) << i;
        EXPECT_EQ(entry.slot, records[i].slot) << i;
        EXPECT_EQ(entry.name.isNull() ? std::string("(none)") : stringToStdString(entry.name),
                  textOf(records[i].name))
            << i;
        EXPECT_EQ(entry.descriptor.isNull() ? std::string("(none)") : stringToStdString(entry.descriptor),
                  textOf(records[i].descriptor))
            << i;
    }
    EXPECT_EQ(code->bytecode(), (std::vector<std::uint8_t>{0x2a, 0xb1}));
    ASSERT_EQ(code->otherAttributes().size(), 2U);
    EXPECT_EQ(code->otherAttributes()[0]->bytes(), "abc") << "the records come after the other attributes";
}

// The list is made on the first request, so threads that ask together must not end up with one
// list each.
TEST(AttributeRecordsTest, ReadersAskingAtOnceShareOneLocalVariableList) {
    RefCount<ConstPool> pool = samplePool();
    const std::string subAttributes = ClassBytes().attribute(kLocalVariableTable, kLocalVariables).data;
    ReadBack read =
        readAttributes(*pool, ClassBytes().attribute(kCode, codeBody(0, subAttributes, 1)).data, 1);
    ASSERT_TRUE(read.code);
    // Readers of a class run at once under the database read lock.
    std::vector<const LocalVariableList*> seen(4, nullptr);
    std::vector<std::thread> readers;
    for (std::size_t i = 0; i < seen.size(); ++i)
        readers.emplace_back([&, i] { seen[i] = read.code->localVariableList(); });
    // All threads are joined before `seen` is read, as its elements are written without a lock.
    for (std::thread& reader : readers)
        reader.join();
    ASSERT_NE(seen[0], nullptr);
    for (const LocalVariableList* list : seen)
        EXPECT_EQ(list, seen[0]);
    EXPECT_EQ(seen[0]->at(0).name.toStdString(), "args");
}

// Mixes five bad attributes with two good ones, "after" and "last", which are found only if each
// bad one is skipped by its declared length. The inner-class table announces five records, 42
// bytes with the count, but its body has 10.
TEST(AttributeRecordsTest, MalformedAttributesAreSkippedAndReadingGoesOn) {
    RefCount<ConstPool> pool = samplePool();
    const std::string attributes =
        ClassBytes()
            .attribute(kCode, codeBody(kIOExceptionName,
                                       ClassBytes().attribute(kLocalVariableTable, kLocalVariables).data,
                                       1)) // catch type names a Utf8
            .attribute(kCustom, "after")
            .attribute(kPoolCount + 5, "zz") // name outside the pool
            .attribute(kIOException, "yy")   // name is a Class entry
            .attribute(kInnerClasses,
                       ClassBytes().u2(5).raw(innerClassRecord(kEntry, kMap, kEntrySimple, 9)).data)
            .attribute(kCode,
                       ClassBytes().u2(1).u2(1).u4(1000).raw("short").data) // code longer than its body
            .attribute(kCustom, "last")
            .data;
    ReadBack read = readAttributes(*pool, attributes, 7);
    EXPECT_FALSE(read.code) << "a Code attribute with a bad catch type is skipped whole";
    EXPECT_TRUE(read.innerClasses.isNull()) << "a table longer than its body attaches nothing";
    EXPECT_EQ(read.customBodies, (std::vector<std::string>{"after", "last"}));
    // Five names for seven attributes: the index outside the pool and the Class entry give no
    // name, so the callback is not called for them.
    EXPECT_EQ(read.names, (std::vector<std::string>{"Code", "Custom", "InnerClasses", "Code", "Custom"}));
}

// Here the faults lie one level down. The line-number table announces four entries in 14 bytes
// where 18 are needed, and the second variable table has a bad name index; the Code attribute must
// survive both.
TEST(AttributeRecordsTest, BadSubAttributeOfCodeSkipsOnlyItself) {
    RefCount<ConstPool> pool = samplePool();
    // The second table's entry names its variable by a Class entry.
    const std::string badLocals = ClassBytes().u2(1).u2(0).u2(5).u2(kIOException).u2(kStringArray).u2(0).data;
    const std::string subAttributes = ClassBytes()
                                          .attribute(kLineNumberTable, lineNumbers(4, 3))
                                          .attribute(kLocalVariableTable, kLocalVariables)
                                          .attribute(kCustom, "")
                                          .attribute(kLocalVariableTable, badLocals)
                                          .data;
    ReadBack read =
        readAttributes(*pool, ClassBytes().attribute(kCode, codeBody(0, subAttributes, 4)).data, 1);
    ASSERT_TRUE(read.code) << "a bad line-number table does not take the variables with it";
    ASSERT_NE(read.code->localVariableList(), nullptr);
    ASSERT_EQ(read.code->localVariableList()->size(), 1) << "the bad table leaves the good one";
    EXPECT_EQ(read.code->localVariableList()->at(0).name.toStdString(), "args");
}

TEST(AttributeRecordsTest, TruncatedClassFileFailsTheRead) {
    RefCount<ConstPool> pool = samplePool();
    // The name and length fields take 6 bytes and ten more follow. A 32-bit sum of position 6 and
    // this length would wrap round to 5, so the value also tests how the bounds check is
    // calculated.
    const std::string bytes = ClassBytes().u2(kCustom).u4(0xFFFFFFFFU).raw("only ten b").data;
    BytesReader in(bytes);
    EXPECT_EQ(messageThrownBy<ClassFileParseException>([&] {
                  // The callback must not run, because the body is not there in full; FAIL()
                  // reports it if it does.
                  readAttribute(*pool, in, [](const String&, std::uint32_t, BytesReader&) { FAIL(); });
              }),
              BytesReader::kTruncated);
}

TEST(AttributeRecordsTest, InnerClassRecordsReadAndPrint) {
    RefCount<ConstPool> pool = samplePool();
    // Flags 0x0009 print as "public static" and 0x0002 as "private". The middle record has flags 0
    // and neither outer class nor simple name, and its expected text still begins with "static"
    // and shows "(null)" as the name.
    const std::string body = ClassBytes()
                                 .u2(3)
                                 .raw(innerClassRecord(kEntry, kMap, kEntrySimple, 0x0009))
                                 .raw(innerClassRecord(kAnonymous, 0, 0, 0))
                                 .raw(innerClassRecord(kEntry, kMap, kEntrySimple, 0x0002))
                                 .data;
    BytesReader in(body);
    const ArrayBase records = readInnerClasses(*pool, in);
    ASSERT_EQ(records.size(), 3);
    const std::vector<std::string> expected{
        "public static class Entry { file name: java/util/Map$Entry.class }",
        "static class (null) { file name: pkg/Outer$1.class }",
        "private class Entry { file name: java/util/Map$Entry.class }",
    };
    for (std::int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(stringToStdString(element<InnerClassInfo>(records, i).toString()),
                  expected[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(element<InnerClassInfo>(records, 1).outerClassName().isNull());

    ClassBytes many;
    // 40000 is above 32767: a count read as a signed 16-bit number would become -25536 and no
    // record would be read.
    many.u2(40000);
    for (int i = 0; i < 40000; ++i)
        many.raw(innerClassRecord(kEntry, kMap, kEntrySimple, 0x0009));
    BytesReader manyIn(many.data);
    EXPECT_EQ(readInnerClasses(*pool, manyIn).size(), 40000);
}

} // namespace

} // namespace talvor
