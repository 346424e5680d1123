/*
 * Builds class files byte by byte and checks what the reader makes of them: names, kinds, members,
 * constants, refused input, and how a second read changes a known class. ClassFile gathers pool
 * entries and members, and bytes() joins them into one file. The read helper passes those bytes to
 * parseClassFile under the write lock, with a reference that is empty for a new class or holds the
 * class to merge into. Two tests also hold the serialize semaphore around a merge, with a Recorder
 * listening; its delta has arrived once the semaphore is unlocked.
 */
#include "classpath/ClassFileReader.h"
#include "classpath/AttributeInfo.h"
#include "classpath/ParsedClassFile.h"
#include "classpath/PrimitiveTypeValue.h"
#include "core/Throwable.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/Delta.h"
#include "symbols/DeltaListener.h"
#include "symbols/DeltaSlot.h"
#include "symbols/FieldInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/SymbolsLockState.h"

#include "ClassBytes.h"
#include "ThrownMessage.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

using ClassRef = antlr_improved::RefCount<ClassInfo>;

// A null String reads as "(null)", which keeps it apart from an empty one when a comparison fails.
std::string text(const String& value) {
    return value.isNull() ? "(null)" : value.toStdString();
}

// Builds a class file: a pool of Utf8, Class, String and Integer entries, members with attributes.
class ClassFile {
public:
    // A body that holds pool indexes must be built with the same ClassFile that later writes the
    // member, as an index means nothing in another pool.
    struct Member {
        unsigned flags;
        std::string name;
        std::string descriptor;
        std::vector<std::pair<std::string, std::string>> attributes; // name, body
    };

    // Returns the pool index, reusing the entry of a text seen before. Indexes start at 1, so in
    // an empty pool the first text gets 1 and the next new one 2.
    unsigned utf8(const std::string& value) {
        const auto it = utf8s_.find(value);
        if (it != utf8s_.end())
            return it->second;
        pool_.utf8(value);
        return utf8s_[value] = ++count_;
    }
    // The name goes in first because utf8 may append an entry of its own. In an empty pool,
    // classRef("p/A") writes the Utf8 at 1 and the Class entry at 2, and returns 2. Class entries
    // are not shared: a second call adds another.
    unsigned classRef(const std::string& internal) {
        const unsigned name = utf8(internal);
        pool_.u1(7).u2(name);
        return ++count_;
    }
    unsigned stringRef(const std::string& value) {
        // Taken before the tag is written; a new Utf8 entry appended after u1(8) would split the
        // String entry.
        const unsigned index = utf8(value);
        pool_.u1(8).u2(index);
        return ++count_;
    }
    unsigned integer(std::uint32_t value) {
        pool_.u1(3).u4(value);
        return ++count_;
    }
    static std::string u2(unsigned value) { return ClassBytes().u2(value).data; }

    std::string bytes(unsigned accessFlags, const std::string& thisName, const std::string& superName,
                      const std::vector<std::string>& interfaces, const std::vector<Member>& fields,
                      const std::vector<Member>& methods,
                      const std::vector<std::pair<std::string, std::string>>& classAttributes = {}) {
        const unsigned thisIndex = classRef(thisName);
        const unsigned superIndex = superName.empty() ? 0 : classRef(superName);
        std::vector<unsigned> interfaceIndexes;
        for (const std::string& name : interfaces)
            interfaceIndexes.push_back(classRef(name));
        // Written apart from the pool, since members and attributes still add names to the pool
        // while the body grows. Only afterwards are the pool and its count complete.
        ClassBytes body;
        body.u2(accessFlags).u2(thisIndex).u2(superIndex).u2(static_cast<unsigned>(interfaceIndexes.size()));
        for (unsigned index : interfaceIndexes)
            body.u2(index);
        for (const auto* members : {&fields, &methods}) {
            body.u2(static_cast<unsigned>(members->size()));
            for (const Member& member : *members) {
                body.u2(member.flags).u2(utf8(member.name)).u2(utf8(member.descriptor));
                writeAttributes(body, member.attributes);
            }
        }
        writeAttributes(body, classAttributes);
        ClassBytes file;
        // The count in the file is one more than the number of entries, as index 0 is not used: 4
        // entries are written as 5. Major version 52 is Java 8.
        file.u4(0xCAFEBABE).u2(0).u2(52).u2(count_ + 1).raw(pool_.data).raw(body.data);
        return file.data;
    }

private:
    void writeAttributes(ClassBytes& out,
                         const std::vector<std::pair<std::string, std::string>>& attributes) {
        out.u2(static_cast<unsigned>(attributes.size()));
        for (const auto& [name, body] : attributes)
            out.attribute(utf8(name), body);
    }

    ClassBytes pool_;
    unsigned count_ = 0;
    std::map<std::string, unsigned> utf8s_;
};

// Reads under the write lock, as every caller does.
void read(const std::string& bytes, ClassRef& cls) {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    std::istringstream in(bytes);
    parseClassFile(in, cls);
}

ClassRef readNew(const std::string& bytes) {
    ClassRef cls;
    read(bytes, cls);
    return cls;
}

std::vector<std::string> memberNames(const SymbolsTable& table) {
    std::vector<std::string> names;
    for (const auto& symbol : table.symbols())
        names.push_back(text(symbol->name));
    return names;
}

// The first match wins, so of several overloads only one is found; null if there is none.
const MethodInfo* methodNamed(const ClassInfo& cls, const char* name) {
    for (const auto& symbol : cls.methodTable.symbols()) {
        if (text(symbol->name) == name)
            return dynamic_cast<const MethodInfo*>(symbol.get());
    }
    return nullptr;
}

TEST(ClassFileReaderTest, NotAClassFileLeavesTheReferenceEmpty) {
    ClassFile file;
    std::string bytes = file.bytes(0x0021, "p/A", "java/lang/Object", {}, {}, {});
    // Turns the magic number CAFEBABE into CAFEBABF. Without the right magic the reader throws
    // nothing and empties the reference, which is why it starts out here with a class in it.
    bytes[3] = static_cast<char>(0xBF);
    ClassRef cls(new ClassInfo());
    read(bytes, cls);
    EXPECT_FALSE(cls);
    EXPECT_FALSE(readNew(""));
}

TEST(ClassFileReaderTest, ClassHeaderKindsAndSupertypes) {
    struct Case {
        unsigned flags;
        const char* thisName;
        const char* superName;
        // The values add up from bits: 4 is in all of these, an interface adds 16, an annotation a
        // further 32 (4 + 16 + 32 = 52), and an enum adds 64 to 4.
        unsigned kind;
        const char* declaration;
    };
    // In the access flags 0x0200 is interface, 0x0400 abstract, 0x2000 annotation and 0x4000 enum.
    // Not every bit is printed: the interfaces do not say abstract, and Color, whose 0x4031
    // includes 0x0010, does not say final.
    const Case cases[] = {
        {0x0021, "p/A", "p/Base", 4, "public class A extends p.Base\n{\n}\n"},
        {0x0601, "p/Shape", "java/lang/Object", 20, "public interface Shape\n{\n}\n"},
        {0x4031, "p/Color", "java/lang/Enum", 68, "public enum Color extends java.lang.Enum\n{\n}\n"},
        {0x2601, "p/Marker", "java/lang/Object", 52, "public @interface Marker\n{\n}\n"},
        {0x0021, "java/lang/Object", "", 4, "public class Object\n{\n}\n"},
    };
    for (const Case& c : cases) {
        ClassFile file;
        const ClassRef cls = readNew(file.bytes(c.flags, c.thisName, c.superName, {}, {}, {}));
        ASSERT_TRUE(cls) << c.thisName;
        EXPECT_EQ(cls->getKind(), c.kind) << c.thisName;
        EXPECT_EQ(text(cls->getDeclarationText(0)), c.declaration);
    }
    // A super index of 0 still gives java.lang.Object as the superclass name, while the interface
    // further down names java/lang/Object and ends up with none.
    ClassFile object;
    EXPECT_EQ(
        text(readNew(object.bytes(0x0021, "java/lang/Object", "", {}, {}, {}))->superclassName.join(u'.')),
        "java.lang.Object");
    ClassFile nested;
    const ClassRef entry =
        readNew(nested.bytes(0x0601, "java/util/Map$Entry", "java/lang/Object", {}, {}, {}));
    // The dollar sign separates parts just as the slash does, so Map$Entry gives two parts and the
    // simple name is the last.
    const QualifiedName::PartList parts = entry->qualifiedName.parts();
    EXPECT_EQ(std::vector<std::u16string>(parts.begin(), parts.end()),
              (std::vector<std::u16string>{u"java", u"util", u"Map", u"Entry"}));
    EXPECT_EQ(text(entry->name), "Entry");
    EXPECT_TRUE(entry->superclassName.empty());
}

TEST(ClassFileReaderTest, MembersTheCompilerMadeAreSkippedAndFlagsMapPerKind) {
    ClassFile file;
    // 0x1000 marks a synthetic member, and the Synthetic attribute on old does the same. val$x
    // carries neither and is dropped for its name, yet $value stays, so a dollar sign alone is not
    // enough.
    const std::vector<ClassFile::Member> fields = {
        {0x1010, "this$0", "Lp/Outer;", {}}, {0x0002, "$value", "I", {}},
        {0x101A, "$VALUES", "[Lp/A;", {}},   {0x0002, "val$x", "I", {}},
        {0x0042, "flag", "Z", {}},           {0x0002, "old", "I", {{"Synthetic", ""}}},
    };
    // access$000 has no synthetic flag and is dropped for its name as well. One bit can differ by
    // kind: 0x0080 is varargs on a method but transient on a field, and 0x0040 is bridge or
    // volatile. The text of format must therefore not say transient.
    const std::vector<ClassFile::Member> methods = {
        {0x0001, "<init>", "()V", {}},
        {0x0008, "<clinit>", "()V", {}},
        {0x0008, "access$000", "(Lp/A;)I", {}},
        {0x100A, "lambda$run$0", "()V", {}},
        {0x0081, "format", "([Ljava/lang/Object;)Ljava/lang/String;", {}},
        {0x1041, "compareTo", "(Ljava/lang/Object;)I", {}},
        {0x0021, "locked", "()V", {}},
        {0x0001, "compareTo", "(Lp/A;)I", {}},
    };
    const ClassRef cls = readNew(file.bytes(0x0021, "p/A", "java/lang/Object", {}, fields, methods));
    ASSERT_TRUE(cls);
    EXPECT_EQ(memberNames(cls->fieldTable), (std::vector<std::string>{"$value", "flag"}));
    // Name order puts the angle bracket before letters. The one compareTo left is that taking p/A,
    // as the other is a synthetic bridge.
    EXPECT_EQ(memberNames(cls->methodTable),
              (std::vector<std::string>{"<clinit>", "<init>", "compareTo", "format", "locked"}));
    EXPECT_EQ(text(methodNamed(*cls, "format")->getDeclarationText(LSymbol::kWithoutSemicolon)),
              "public java.lang.String format(java.lang.Object[] a1)");
    EXPECT_EQ(text(methodNamed(*cls, "locked")->getDeclarationText(LSymbol::kWithoutSemicolon)),
              "public synchronized void locked()");
    EXPECT_EQ(text(cls->fieldTable.symbols()[1]->getDeclarationText(0)), "private volatile boolean flag;");
}

TEST(ClassFileReaderTest, FieldConstantsExceptionsAndOtherAttributes) {
    ClassFile file;
    const unsigned abc = file.stringRef("abc");
    // -5 goes in as its 32-bit pattern 0xFFFFFFFB.
    const unsigned number = file.integer(static_cast<std::uint32_t>(-5));
    // A Class entry is no valid constant for an int field. The field WRONG is kept and just gets
    // no initial value.
    const unsigned aClass = file.classRef("p/Thing");
    const unsigned io = file.classRef("java/io/IOException");
    const unsigned interrupted = file.classRef("java/lang/InterruptedException");
    const std::string exceptions = ClassFile::u2(2) + ClassFile::u2(io) + ClassFile::u2(interrupted);
    const std::vector<ClassFile::Member> fields = {
        {0x0019, "TEXT", "Ljava/lang/String;", {{"ConstantValue", ClassFile::u2(abc)}}},
        {0x0019, "N", "I", {{"ConstantValue", ClassFile::u2(number)}, {"Deprecated", ""}}},
        {0x0019, "WRONG", "I", {{"ConstantValue", ClassFile::u2(aClass)}}},
    };
    // Signatures keep their text as UTF-8: one in ASCII, one with a NUL and an accented letter in
    // the pool's modified form.
    const unsigned generic = file.utf8("<T:Ljava/lang/Object;>()TT;");
    // C0 80 is how modified UTF-8 writes a NUL. The nine bytes here come back as eight, with a
    // single zero byte in place of the two.
    const unsigned accented = file.utf8(std::string("()La\xC0\x80\xC3\xA9;", 9));
    const std::vector<ClassFile::Member> methods = {
        {0x0001, "call", "()V", {{"Exceptions", exceptions}, {"Signature", ClassFile::u2(generic)}}},
        {0x0001, "odd", "()V", {{"Signature", ClassFile::u2(accented)}}},
    };
    const unsigned sourceName = file.utf8("A.java");
    // SourceFile is given two bytes more than its index, and the name is still found through the
    // first two.
    const ClassRef cls = readNew(
        file.bytes(0x0021, "p/A", "java/lang/Object", {}, fields, methods,
                   {{"SourceFile", ClassFile::u2(sourceName) + ClassFile::u2(0)}, {"Deprecated", ""}}));
    ASSERT_TRUE(cls);
    EXPECT_EQ(text(cls->getSourceFileName()), "A.java");
    EXPECT_TRUE(cls->deprecated);
    std::map<std::string, const FieldInfo*> byName;
    for (const auto& symbol : cls->fieldTable.symbols())
        byName[text(symbol->name)] = dynamic_cast<const FieldInfo*>(symbol.get());
    const auto* textValue = dynamic_cast<const PrimitiveTypeValue*>(byName["TEXT"]->initialValue.get());
    ASSERT_NE(textValue, nullptr);
    EXPECT_EQ(textValue->getKind(), PrimitiveTypeValue::kText);
    EXPECT_EQ(textValue->getText(), "abc");
    EXPECT_EQ(text(byName["N"]->getDeclarationText(0)), "public static final int N = -5;");
    EXPECT_TRUE(byName["N"]->deprecated);
    EXPECT_FALSE(byName["WRONG"]->initialValue);

    const MethodInfo* call = methodNamed(*cls, "call");
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->thrownExceptions(),
              (std::vector<std::string>{"java/io/IOException", "java/lang/InterruptedException"}));
    // Only Signature is left here: the Exceptions attribute was turned into the list checked
    // above.
    ASSERT_EQ(call->otherAttributes().size(), 1);
    EXPECT_EQ(call->getParameterCount(), 0);
    const auto signatureOf = [](const MethodInfo& method) {
        const antlr_improved::RefCount<AttributeInfo> signature(method.otherAttributes().at(0));
        return std::string(signature->bytes());
    };
    EXPECT_EQ(signatureOf(*call), "<T:Ljava/lang/Object;>()TT;");
    const MethodInfo* odd = methodNamed(*cls, "odd");
    ASSERT_NE(odd, nullptr);
    // The explicit length is needed: built from the bare literal, the string would end at the zero
    // byte after four characters.
    EXPECT_EQ(signatureOf(*odd), std::string("()La\0\xC3\xA9;", 8));
}

// More signatures than the reader keeps records for, each on two methods, and again in a second
// class: every method keeps its own text, whether its record is new, repeated or displaced.
TEST(ClassFileReaderTest, EveryMemberKeepsItsOwnSignatureText) {
    constexpr int kSignatures = 3000;
    const auto signatureText = [](int i) { return "()Lp/T" + std::to_string(i) + "<TE;>;"; };
    const auto signatureOf = [](const MethodInfo& method) {
        const antlr_improved::RefCount<AttributeInfo> signature(method.otherAttributes().at(0));
        return std::string(signature->bytes());
    };
    for (const char* className : {"p/First", "p/Second"}) {
        ClassFile file;
        std::vector<ClassFile::Member> methods;
        for (int i = 0; i < kSignatures; ++i) {
            // Both methods of a pair use the same pool index. Each round adds three pool entries,
            // a signature and two names, about 9000 in all; the pool's count is a 16-bit field,
            // which bounds how far kSignatures can grow.
            const std::string body = ClassFile::u2(file.utf8(signatureText(i)));
            methods.push_back(
                {0x0001, "m" + std::to_string(i), "()Ljava/lang/Object;", {{"Signature", body}}});
            methods.push_back(
                {0x0001, "n" + std::to_string(i), "()Ljava/lang/Object;", {{"Signature", body}}});
        }
        const ClassRef cls = readNew(file.bytes(0x0021, className, "java/lang/Object", {}, {}, methods));
        ASSERT_TRUE(cls);
        int checked = 0;
        for (const auto& symbol : cls->methodTable.symbols()) {
            const auto* method = dynamic_cast<const MethodInfo*>(symbol.get());
            ASSERT_NE(method, nullptr);
            ASSERT_EQ(method->otherAttributes().size(), 1);
            const std::string name = text(method->name);
            // The number in the method name leads back to its signature: m17 and n17 must both
            // hold ()Lp/T17<TE;>;.
            EXPECT_EQ(signatureOf(*method), signatureText(std::stoi(name.substr(1))))
                << className << ' ' << name;
            ++checked;
        }
        // The loop would pass over an empty table, so the total makes sure that all 6000 methods
        // were kept.
        EXPECT_EQ(checked, 2 * kSignatures);
    }
}

TEST(ClassFileReaderTest, MalformedFilesFailWithoutTouchingTheKnownClass) {
    ClassFile good;
    const std::string original = good.bytes(0x0021, "p/A", "java/lang/Object", {}, {{0x0001, "x", "I", {}}},
                                            {{0x0001, "run", "()V", {}}});
    ClassRef cls = readNew(original);
    ASSERT_TRUE(cls);
    const ClassInfo* identity = cls.get();

    // The field y is readable here and still must not show up in the known class: a bad method has
    // to stop the read before anything is merged.
    ClassFile badDescriptor;
    const std::string withBadMethod = badDescriptor.bytes(
        0x0021, "p/A", "java/lang/Object", {}, {{0x0001, "y", "I", {}}}, {{0x0001, "run", "V", {}}});
    ClassFile badField;
    const std::string withBadField =
        badField.bytes(0x0021, "p/A", "java/lang/Object", {}, {{0x0001, "y", "Q", {}}}, {});
    ClassFile hugeAttribute;
    std::string huge = hugeAttribute.bytes(0x0021, "p/A", "java/lang/Object", {}, {}, {}, {{"Odd", "1234"}});
    // The file ends with the attribute's length and its four body bytes, so the length is the four
    // bytes from size - 8 to size - 5.
    huge[huge.size() - 8] = huge[huge.size() - 7] = huge[huge.size() - 6] = huge[huge.size() - 5] = '\xFF';

    // Cutting three bytes takes the two-byte count of class attributes and half of the count
    // before it. Byte 40 lies in the pool: 10 bytes of header, 6 for p/A, 3 for its Class entry
    // and 19 for java/lang/Object make 38, so the next Class entry is cut after two of its three
    // bytes.
    const std::string cases[] = {
        withBadMethod,
        withBadField,
        original.substr(0, original.size() - 3), // ends inside the last attribute count
        original.substr(0, 40),                  // ends inside the pool
        huge,                                    // attribute_length 0xFFFFFFFF over 4 bytes
    };
    for (const std::string& bytes : cases) {
        messageThrownBy<ClassFileParseException>([&] { read(bytes, cls); });
        ASSERT_EQ(cls.get(), identity);
        EXPECT_EQ(memberNames(cls->fieldTable), std::vector<std::string>{"x"});
        EXPECT_EQ(memberNames(cls->methodTable), std::vector<std::string>{"run"});
    }
}

// A member's types as the source would write them: "name(parameters) result" or "name type".
std::string memberTypes(const ClassInfo& cls) {
    std::string out;
    for (const auto& symbol : cls.fieldTable.symbols()) {
        const auto* field = dynamic_cast<const FieldInfo*>(symbol.get());
        out += text(field->name) + " " + text(field->type.toSourceString()) + "; ";
    }
    for (const auto& symbol : cls.methodTable.symbols()) {
        const auto* method = dynamic_cast<const MethodInfo*>(symbol.get());
        out += text(method->name) + "(";
        for (int i = 0; i < method->getParameterCount(); ++i)
            out += (i > 0 ? ", " : "") + text(method->getParameterType(i)->toSourceString());
        out += ") " + text(method->returnType.toSourceString()) + "; ";
    }
    return out;
}

// Descriptors are read from their bytes once per thread and then found again: the types must be
// the same in every class that repeats them, texts beyond ASCII included, and a descriptor that
// cannot be read is refused each time it comes, naming itself.
TEST(ClassFileReaderTest, RepeatedDescriptorsKeepTheirTypesAndBadOnesStayRefused) {
    const std::string umlaut = "p/\xC3\x84"; // p/Ä in modified UTF-8
    const std::vector<ClassFile::Member> fields = {{0x0001, "grid", "[[J", {}},
                                                   {0x0001, "u", "L" + umlaut + ";", {}}};
    const std::vector<ClassFile::Member> methods = {
        {0x0001, "put", "(I[Ljava/lang/String;L" + umlaut + ";)Ljava/util/List;", {}},
        {0x0001, "run", "()V", {}},
        {0x0001, "size", "()I", {}}};
    const std::string expected = "grid long[][]; u p.\xC3\x84; put(int, java.lang.String[], p.\xC3\x84) "
                                 "java.util.List; run() void; size() int; ";
    // p/A comes twice, each time with an empty reference, so the last read makes a new class from
    // descriptors already met.
    for (const char* name : {"p/A", "p/B", "p/A"}) {
        ClassFile file;
        const ClassRef cls = readNew(file.bytes(0x0021, name, "java/lang/Object", {}, fields, methods));
        ASSERT_TRUE(cls);
        EXPECT_EQ(memberTypes(*cls), expected) << name;
    }

    // The last descriptor is the good one from put with one more semicolon, so finding the known
    // text inside it must not be enough to accept it.
    const std::pair<std::vector<ClassFile::Member>, std::vector<ClassFile::Member>> bad[] = {
        {{}, {{0x0001, "run", "(I", {}}}},
        {{{0x0001, "y", "Q", {}}}, {}},
        {{}, {{0x0001, "put", "(I[Ljava/lang/String;L" + umlaut + ";)Ljava/util/List;;", {}}}},
    };
    const std::string messages[] = {
        "Unreadable method descriptor: (I", "Unreadable field descriptor: Q",
        "Unreadable method descriptor: (I[Ljava/lang/String;Lp/\xC3\x84;)Ljava/util/List;;"};
    // The first round meets each bad descriptor for the first time and the second as a repeat; the
    // message must not change.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < std::size(bad); ++i) {
            ClassFile file;
            const std::string bytes =
                file.bytes(0x0021, "p/C", "java/lang/Object", {}, bad[i].first, bad[i].second);
            EXPECT_EQ(messageThrownBy<ClassFileParseException>([&] { readNew(bytes); }), messages[i]);
        }
    }
}

// Bytes without end after the magic number: a hostile entry that inflates for ever.
class EndlessClassFile : public std::streambuf {
public:
    // The first buffer is the magic number alone. underflow is called only once these four bytes
    // are used up, and from then on serves the zero-filled block again and again.
    EndlessClassFile() { setg(magic_, magic_, magic_ + sizeof magic_); }
    std::size_t delivered = 0;

protected:
    int_type underflow() override {
        // Ends the stream after about 1 GiB, so that a reader without a limit makes the test fail
        // instead of hang.
        if (delivered > kGiveUp)
            return traits_type::eof();
        delivered += sizeof block_;
        setg(block_, block_, block_ + sizeof block_);
        return traits_type::to_int_type(block_[0]);
    }

private:
    static constexpr std::size_t kGiveUp = std::size_t{1} << 30;
    char magic_[4] = {'\xCA', '\xFE', '\xBA', '\xBE'};
    char block_[65536] = {};
};

TEST(ClassFileReaderTest, EndlessInputIsRefusedAtTheEntryLimit) {
    EndlessClassFile endless;
    std::istream in(&endless);
    ClassRef cls;
    EXPECT_EQ(messageThrownBy<ClassFileParseException>([&] { parseClassFile(in, cls); }),
              "Class file too large to read");
    EXPECT_FALSE(cls);
    // Counted in blocks of 64 KiB, without the magic number: the reader must have stopped before
    // 1040 blocks, which is 65 MiB.
    EXPECT_LT(endless.delivered, std::size_t{65} * 1024 * 1024) << "read no further than the limit";
}

class Recorder : public DeltaListener {
public:
    // Takes a counted reference, so the delta can still be examined after the call has ended.
    void onDelta(Delta* delta) override { deltas.emplace_back(delta); }
    std::vector<antlr_improved::RefCount<Delta>> deltas;
};

TEST(ClassFileReaderTest, ReReadingKeepsIdentityAndRecordsTheChanges) {
    ClassFile first;
    const std::string before = first.bytes(0x0021, "p/A", "java/lang/Object", {},
                                           {{0x0001, "kept", "I", {}}, {0x0001, "retyped", "I", {}}},
                                           {{0x0001, "run", "()V", {}}, {0x0001, "gone", "()V", {}}});
    ClassFile second;
    // Against the first file this one adds final (0x0010), an interface and the method added,
    // drops gone, and changes retyped from int to long. kept and run are the same in both.
    const std::string after = second.bytes(0x0031, "p/A", "java/lang/Object", {"java/lang/Runnable"},
                                           {{0x0001, "kept", "I", {}}, {0x0001, "retyped", "J", {}}},
                                           {{0x0001, "run", "()V", {}}, {0x0001, "added", "(I)V", {}}});
    ClassRef cls = readNew(before);
    ASSERT_TRUE(cls);
    // Addresses taken before the second read show whether objects were reused. gone is only
    // compared by address afterwards.
    const ClassInfo* identity = cls.get();
    const LSymbol* kept = cls->fieldTable.symbols()[0].get();
    const LSymbol* run = methodNamed(*cls, "run");
    const LSymbol* gone = methodNamed(*cls, "gone");

    Recorder recorder;
    DeltaSlot::global().addListener(&recorder);
    SymbolsLockState& lock = SymbolsLockState::global();
    // Held around the read, with the write lock taken inside it. The changes are collected into
    // one delta, which has reached the recorder when unlock returns.
    ASSERT_TRUE(lock.serializeSemaphore.lock());
    read(after, cls);
    ASSERT_TRUE(lock.serializeSemaphore.unlock());
    DeltaSlot::global().removeListener(&recorder);

    ASSERT_EQ(cls.get(), identity);
    EXPECT_EQ(cls->fieldTable.symbols()[0].get(), kept);
    EXPECT_EQ(methodNamed(*cls, "run"), run);
    EXPECT_EQ(methodNamed(*cls, "gone"), nullptr);
    EXPECT_EQ(memberNames(cls->methodTable), (std::vector<std::string>{"added", "run"}));
    EXPECT_TRUE(cls->modifiers.test(JavaModifiers::Final));

    ASSERT_EQ(recorder.deltas.size(), 1u);
    const Delta& delta = *recorder.deltas.front();
    const auto contains = [](const Delta::SymbolSet& set, const LSymbol* symbol) {
        for (const auto& entry : set) {
            if (entry.get() == symbol)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(contains(delta.changed, identity));
    EXPECT_TRUE(contains(delta.removed, gone));
    EXPECT_TRUE(contains(delta.added, methodNamed(*cls, "added")));
    EXPECT_FALSE(contains(delta.changed, kept));
    EXPECT_FALSE(contains(delta.changed, run));
    // One added, one removed and two changed, the class and the field whose type became long,
    // which leaves no room for kept or run.
    EXPECT_EQ(delta.added.size() + delta.removed.size() + delta.changed.size(), 4u);
}

TEST(ClassFileReaderTest, FirstReadFilesTheReadObjectsThemselves) {
    ClassFile file;
    const std::string bytes = file.bytes(0x0021, "p/B", "java/lang/Object", {}, {{0x0001, "count", "I", {}}},
                                         {{0x0001, "run", "()V", {}}});
    ParsedClassFile parsed;
    std::istringstream in(bytes);
    // Parsing runs here with no lock held; only the merge below takes the write lock.
    ASSERT_TRUE(readClassFileContents(in, parsed));
    ASSERT_EQ(parsed.fields.size(), 1u);
    ASSERT_EQ(parsed.methods.size(), 1u);
    const ClassInfo* fresh = parsed.cls.get();
    const FieldInfo* field = parsed.fields[0].get();
    const MethodInfo* method = parsed.methods[0].get();

    Recorder recorder;
    DeltaSlot::global().addListener(&recorder);
    SymbolsLockState& lock = SymbolsLockState::global();
    ClassRef cls;
    ASSERT_TRUE(lock.serializeSemaphore.lock());
    {
        // The inner block releases the write lock before the semaphore is unlocked. cls is empty,
        // so the merge takes over parsed.cls instead of copying from it.
        platform::SingleLock writing(lock.writeMutex, true);
        mergeClassFileContents(parsed, cls);
    }
    ASSERT_TRUE(lock.serializeSemaphore.unlock());
    DeltaSlot::global().removeListener(&recorder);

    // No copy per member: the model holds what the reader made, merged and owned like a copy.
    ASSERT_EQ(cls.get(), fresh);
    EXPECT_EQ(cls->fieldTable.symbols()[0].get(), field);
    EXPECT_EQ(methodNamed(*cls, "run"), method);
    EXPECT_EQ(field->owner, cls.get());
    EXPECT_EQ(method->owner, cls.get());
    EXPECT_EQ(method->mergeState, LSymbol::Current);
    EXPECT_EQ(cls->mergeState, LSymbol::Current);
    ASSERT_EQ(recorder.deltas.size(), 1u);
    // The class, its field and its method.
    EXPECT_EQ(recorder.deltas.front()->added.size(), 3u);

    // A second read of the same class merges into these objects.
    ClassRef again = cls;
    read(bytes, again);
    EXPECT_EQ(again.get(), fresh);
    EXPECT_EQ(methodNamed(*again, "run"), method);
}

} // namespace

} // namespace talvor
