#include "classpath/ClassFileReader.h"

#include "classpath/ArchivedClassCode.h"
#include "classpath/ArchivedMethodCode.h"
#include "classpath/AttributeReaders.h"
#include "classpath/BytesReader.h"
#include "classpath/ClassFileHeader.h"
#include "classpath/CodeInfo.h"
#include "classpath/ConstPool.h"
#include "classpath/ConstPoolEntry.h"
#include "classpath/DescriptorCache.h"
#include "classpath/InnerClassInfo.h"
#include "classpath/JarReader.h"
#include "classpath/ParsedClassFile.h"
#include "classpath/PrimitiveTypeValue.h"
#include "core/Throwable.h"
#include "symbols/ClassInfo.h"
#include "symbols/EnumInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/InterfaceInfo.h"
#include "symbols/InternedPoolText.h"
#include "symbols/MethodInfo.h"

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace talvor {

namespace {

using antlr_improved::RefCount;

constexpr std::uint16_t kAccSuper = 0x0020;
constexpr std::uint16_t kAccBridge = 0x0040;
constexpr std::uint16_t kAccVarargs = 0x0080;
constexpr std::uint16_t kAccInterface = 0x0200;
constexpr std::uint16_t kAccSynthetic = 0x1000;
constexpr std::uint16_t kAccAnnotation = 0x2000;
constexpr std::uint16_t kAccEnum = 0x4000;

// Names the compiler gives the members it adds; a '$' alone is a legal part of a name ($value).
constexpr std::array<std::u16string_view, 5> kSyntheticPrefixes = {u"this$", u"val$", u"access$", u"lambda$",
                                                                   u"class$"};

bool hasSyntheticName(const String& name) {
    const std::u16string& text = name.value();
    // Each prefix holds a '$' within its first seven units: most names are passed at once.
    if (std::u16string_view(text).substr(0, 7).find(u'$') == std::u16string_view::npos)
        return false;
    for (std::u16string_view prefix : kSyntheticPrefixes) {
        if (std::u16string_view(text).substr(0, prefix.size()) == prefix)
            return true;
    }
    return false;
}

// Members the compiler made: never declared in the source, so never shown.
bool isCompilerMade(const CommonInfo& member, std::uint16_t flags, bool isMethod) {
    if ((flags & kAccSynthetic) != 0 || member.synthetic)
        return true;
    if (isMethod && (flags & kAccBridge) != 0)
        return true;
    return hasSyntheticName(member.name);
}

// The numbers of the attribute names the reader tells apart, among the shared texts.
struct AttributeNames {
    std::uint32_t code = InternedPoolText::idOf(u"Code");
    std::uint32_t constantValue = InternedPoolText::idOf(u"ConstantValue");
    std::uint32_t deprecated = InternedPoolText::idOf(u"Deprecated");
    std::uint32_t exceptions = InternedPoolText::idOf(u"Exceptions");
    std::uint32_t innerClasses = InternedPoolText::idOf(u"InnerClasses");
    std::uint32_t methodParameters = InternedPoolText::idOf(u"MethodParameters");
    std::uint32_t signature = InternedPoolText::idOf(u"Signature");
    std::uint32_t sourceFile = InternedPoolText::idOf(u"SourceFile");
    std::uint32_t synthetic = InternedPoolText::idOf(u"Synthetic");
};

const AttributeNames& attributeNames() {
    static const AttributeNames names;
    return names;
}

// The Signature record of `text`: records never change once read, so the members of one signature
// read lately on this thread share one ("()TE;", "Ljava/util/List<TE;>;" recur across a JDK).
RefCount<AttributeInfo> signatureRecord(std::uint32_t name, const std::string& text) {
    static constexpr std::size_t kRecentSlots = 1024;
    thread_local std::vector<RefCount<AttributeInfo>> recent(kRecentSlots);
    RefCount<AttributeInfo>& slot = recent[std::hash<std::string_view>()(text) % kRecentSlots];
    if (!slot || slot->bytes() != text)
        slot = AttributeInfo::make(InternedPoolText::textOf(name), text);
    return slot;
}

// A MethodParameters attribute as its names, each ended by '\n' (an unnamed parameter's empty):
// the pool its indexes point into is dropped once the class is read.
RefCount<AttributeInfo> methodParametersRecord(const ConstPool& pool, std::uint32_t name, BytesReader& body) {
    std::string names;
    for (std::uint8_t count = body.readU1(); count > 0; --count) {
        const std::uint16_t index = body.readU2();
        body.readU2(); // access_flags
        if (index != 0)
            names += pool.getUtf8Text(index);
        names += '\n';
    }
    return AttributeInfo::make(InternedPoolText::textOf(name), names);
}

// Deprecated and Synthetic mark the symbol; a Signature keeps its text (UTF-8), since the pool
// its index points into is dropped once the class is read; any other attribute is kept raw.
void readCommonAttribute(const ConstPool& pool, std::uint32_t name, std::uint32_t length, BytesReader& body,
                         CommonInfo& symbol) {
    const AttributeNames& names = attributeNames();
    if (name == names.deprecated)
        symbol.deprecated = true;
    else if (name == names.synthetic)
        symbol.synthetic = true;
    else if (name == names.signature && length == 2)
        symbol.addOtherAttribute(ArrayBase::Element(signatureRecord(name, pool.getUtf8Text(body.readU2()))));
    else
        symbol.addOtherAttribute(
            ArrayBase::Element(readOtherAttribute(InternedPoolText::textOf(name), length, body)));
}

struct ReadMember {
    std::uint16_t flags = 0;
    RefCount<FieldInfo> field;
    RefCount<MethodInfo> method;
};

// access_flags, name and descriptor of a field or method.
struct MemberHeader {
    std::uint16_t flags = 0;
    String name;
    std::uint16_t descriptorIndex = 0;
};

MemberHeader readMemberHeader(const ConstPool& pool, BytesReader& in) {
    MemberHeader header;
    header.flags = in.readU2();
    const std::uint16_t nameIndex = in.readU2();
    header.descriptorIndex = in.readU2();
    header.name = pool.getString(nameIndex);
    return header;
}

// The descriptor's text, for a failure's message and for a pool element given by addEntry.
std::u16string_view descriptorText(const ConstPool& pool, std::uint16_t index) {
    thread_local std::u16string text;
    return pool.getUnsharedText(index, text);
}

TypeSpec readFieldType(const ConstPool& pool, std::uint16_t descriptorIndex) {
    std::string_view bytes;
    const TypeSpec type = pool.getOwnUtf8Bytes(descriptorIndex, bytes)
                              ? DescriptorCache::readField(bytes)
                              : TypeSpec::fromFieldDescriptor(descriptorText(pool, descriptorIndex));
    if (type.kind() == TypeSpec::None)
        throw new ClassFileParseException(String("Unreadable field descriptor: ") +
                                          String(std::u16string(descriptorText(pool, descriptorIndex))));
    return type;
}

void setMethodTypes(const ConstPool& pool, std::uint16_t descriptorIndex, MethodInfo& method) {
    std::string_view bytes;
    if (!pool.getOwnUtf8Bytes(descriptorIndex, bytes)) {
        method.setFromDescriptor(descriptorText(pool, descriptorIndex));
        return;
    }
    DescriptorTypes::Ref parameters;
    TypeSpec result;
    if (!DescriptorCache::readMethod(bytes, parameters, result))
        throw new ClassFileParseException(String("Unreadable method descriptor: ") +
                                          String(std::u16string(descriptorText(pool, descriptorIndex))));
    method.setDescriptorTypes(parameters, result);
}

ReadMember readField(const ConstPool& pool, BytesReader& in) {
    const MemberHeader header = readMemberHeader(pool, in);
    ReadMember member;
    member.flags = header.flags;
    const TypeSpec type = readFieldType(pool, header.descriptorIndex);
    member.field = new FieldInfo(
        header.name, JavaModifiers::fromClassFileFlags(header.flags, AccessFlagTarget::Field), type);
    FieldInfo& field = *member.field;
    field.adoptWhenNew = true;
    const std::uint16_t attributeCount = in.readU2();
    for (std::uint16_t i = 0; i < attributeCount; ++i) {
        readAttributeByNumber(pool, in,
                              [&](std::uint32_t attribute, std::uint32_t length, BytesReader& body) {
                                  if (attribute != attributeNames().constantValue) {
                                      readCommonAttribute(pool, attribute, length, body, field);
                                      return;
                                  }
                                  RefCount<ConstPoolEntry> entry = pool.getEntry(body.readU2());
                                  if (entry->getTypecode() == ConstPoolEntry::kString)
                                      entry = pool.getEntry(entry->getStringIndex());
                                  const RefCount<PrimitiveTypeValue> value = entry->getPrimitiveTypeValue();
                                  field.initialValue.reset(new PrimitiveTypeValue(*value));
                              });
    }
    return member;
}

// Where the methods' Code attributes of the class being read are kept: read now, or, for a class
// file from an archive, left there and read when first asked for.
struct CodeKeeping {
    const ClassFileOrigin* origin = nullptr;
    // Made with the first method whose Code attribute is left in the archive.
    RefCount<ArchivedClassCode> archived;

    void keep(BytesReader& body, const ConstPool& pool, std::uint16_t methodIndex, MethodInfo& method) {
        if (origin == nullptr) {
            if (const RefCount<CodeInfo> code = readCodeLocals(body, pool))
                method.setCodeAttribute(RefCount<MethodCode>(code));
            return;
        }
        if (!holdsLocalVariables(body, pool))
            return;
        if (!archived)
            archived = new ArchivedClassCode(*origin);
        // A second Code attribute of the method is read with the first (see readMethodCodeLocals).
        if (!method.codeAttribute)
            method.setCodeAttribute(RefCount<MethodCode>(new ArchivedMethodCode(archived, methodIndex)));
    }
};

ReadMember readMethod(const ConstPool& pool, BytesReader& in, std::uint16_t methodIndex, CodeKeeping& codes) {
    const MemberHeader header = readMemberHeader(pool, in);
    ReadMember member;
    member.flags = header.flags;
    member.method = new MethodInfo(header.name,
                                   JavaModifiers::fromClassFileFlags(header.flags, AccessFlagTarget::Method));
    MethodInfo& method = *member.method;
    method.adoptWhenNew = true;
    method.setVariableArity((header.flags & kAccVarargs) != 0);
    setMethodTypes(pool, header.descriptorIndex, method);
    const std::uint16_t attributeCount = in.readU2();
    for (std::uint16_t i = 0; i < attributeCount; ++i) {
        readAttributeByNumber(
            pool, in, [&](std::uint32_t attribute, std::uint32_t length, BytesReader& body) {
                if (attribute == attributeNames().exceptions) {
                    const std::uint16_t count = body.readU2();
                    for (std::uint16_t k = 0; k < count; ++k)
                        method.addThrownExceptionNumber(pool.getClassNameNumber(body.readU2()));
                } else if (attribute == attributeNames().code) {
                    codes.keep(body, pool, methodIndex, method);
                } else if (attribute == attributeNames().methodParameters) {
                    method.addOtherAttribute(
                        ArrayBase::Element(methodParametersRecord(pool, attribute, body)));
                } else {
                    readCommonAttribute(pool, attribute, length, body, method);
                }
            });
    }
    return member;
}

void readClassAttributes(const ConstPool& pool, BytesReader& in, ClassInfo& cls) {
    const std::uint16_t attributeCount = in.readU2();
    for (std::uint16_t i = 0; i < attributeCount; ++i) {
        readAttributeByNumber(pool, in,
                              [&](std::uint32_t attribute, std::uint32_t length, BytesReader& body) {
                                  if (attribute == attributeNames().sourceFile)
                                      cls.sourceFileName = pool.getString(body.readU2());
                                  else if (attribute == attributeNames().innerClasses)
                                      cls.setInnerClasses(readInnerClasses(pool, body));
                                  else
                                      readCommonAttribute(pool, attribute, length, body, cls);
                              });
    }
}

// A nested class's own flags (private, protected, static) are only in its InnerClasses record.
std::uint16_t nestedClassFlags(const ClassInfo& cls, const String& thisName, std::uint16_t flags) {
    if (cls.innerClasses.isNull())
        return flags;
    for (int i = 0; i < cls.innerClasses.size(); ++i) {
        const RefCount<InnerClassInfo> record(cls.innerClasses.at(i));
        if (record && record->namesInnerClass(thisName))
            return record->accessFlags;
    }
    return flags;
}

RefCount<ClassInfo> newClassOfKind(std::uint16_t flags) {
    if ((flags & kAccEnum) != 0)
        return RefCount<ClassInfo>(new EnumInfo());
    if ((flags & kAccInterface) != 0 && (flags & kAccAnnotation) == 0)
        return RefCount<ClassInfo>(new InterfaceInfo());
    return RefCount<ClassInfo>(new ClassInfo());
}

// Reads the rest of the class file after its header into a fresh class and its member lists.
ParsedClassFile readClassBody(const RefCount<ConstPool>& pool, BytesReader& in,
                              const ClassFileOrigin* origin) {
    const std::uint16_t accessFlags = in.readU2();
    const std::uint16_t thisClass = in.readU2();
    const std::uint16_t superClass = in.readU2();
    const String thisName = pool->getUnsharedClassName(thisClass);
    const String superName =
        superClass == 0 ? String("java/lang/Object") : pool->getUnsharedClassName(superClass);

    ParsedClassFile parsed;
    parsed.cls = newClassOfKind(accessFlags);
    ClassInfo& cls = *parsed.cls;
    cls.adoptWhenNew = true;
    cls.setConstPool(RefCount<Object>(pool));
    cls.setQualifiedName(QualifiedName::fromInternalName(thisName));
    cls.setSuperclassName(superName);
    const std::uint16_t interfaceCount = in.readU2();
    for (std::uint16_t i = 0; i < interfaceCount; ++i)
        cls.addInterfaceName(pool->getUnsharedClassName(in.readU2()));

    const std::uint16_t fieldCount = in.readU2();
    for (std::uint16_t i = 0; i < fieldCount; ++i) {
        ReadMember member = readField(*pool, in);
        if (!isCompilerMade(*member.field, member.flags, false))
            parsed.fields.push_back(member.field);
    }
    const std::uint16_t methodCount = in.readU2();
    CodeKeeping codes{origin, {}};
    for (std::uint16_t i = 0; i < methodCount; ++i) {
        ReadMember member = readMethod(*pool, in, i, codes);
        if (!isCompilerMade(*member.method, member.flags, true))
            parsed.methods.push_back(member.method);
    }
    readClassAttributes(*pool, in, cls);

    const std::uint16_t flags =
        nestedClassFlags(cls, thisName, static_cast<std::uint16_t>(accessFlags & ~kAccSuper));
    cls.modifiers = JavaModifiers::fromClassFileFlags(flags, AccessFlagTarget::Class);
    if ((cls.getKind() & (16 | 32 | 64 | 128)) != 0 && (cls.getKind() & 64) == 0)
        cls.setSuperclassName(makeEmptyString());
    return parsed;
}

// Merges the fully read class into `slot`: members that are read again keep their objects, new
// ones are added, vanished ones removed, each recorded in the current change set.
void mergeInto(ParsedClassFile& parsed, RefCount<ClassInfo>& target) {
    CodeUnit::SymbolRef slot(target);
    auto* merged = dynamic_cast<ClassInfo*>(CodeUnit::mergeSymbol(parsed.cls.get(), &slot, nullptr));
    if (merged == nullptr)
        throw new ClassFileParseException(String("Class could not be merged"));
    target = RefCount<ClassInfo>(slot);
    // A class read for the first time gets tables of just its members' size, and has no members
    // that could go stale.
    const bool newFields = merged->fieldTable.empty();
    const bool newMethods = merged->methodTable.empty();
    if (newFields)
        merged->fieldTable.reserve(parsed.fields.size());
    else
        CodeUnit::markMembersStale(merged->fieldTable);
    if (newMethods)
        merged->methodTable.reserve(parsed.methods.size());
    else
        CodeUnit::markMembersStale(merged->methodTable);
    for (const RefCount<FieldInfo>& field : parsed.fields)
        merged->insertField(CodeUnit::SymbolRef(field));
    for (const RefCount<MethodInfo>& method : parsed.methods)
        merged->insertMethod(CodeUnit::SymbolRef(method));
    if (!newFields)
        CodeUnit::removeStaleMembers(merged->fieldTable);
    if (!newMethods)
        CodeUnit::removeStaleMembers(merged->methodTable);
}

// Runs `step`, turning the failures of the model and the library into the reader's own.
template <class Step>
void asClassFileFailure(Step step) {
    try {
        step();
    } catch (Throwable*) {
        throw;
    } catch (const char* message) {
        // The model's own failures are C texts; a class file that causes one is malformed.
        throw new ClassFileParseException(String(message));
    } catch (const std::bad_alloc&) {
        throw new ClassFileParseException(String("Class file too large to read"));
    } catch (const std::exception& failure) {
        throw new ClassFileParseException(String(failure.what()));
    }
}

} // namespace

namespace {

// What is left of a stream, in a buffer that each thread keeps for its next file: it grows with
// the bytes that really arrive, and is never cleared (filling 64 KB with zeros per class file cost
// more than reading it). A stream longer than an archive entry may be is refused before it is
// read whole: a hostile entry must not make the reader inflate without end.
class WholeStream {
public:
    std::string_view read(std::istream& in) {
        size_ = 0;
        std::streambuf* source = in.rdbuf();
        if (!in.good() || source == nullptr)
            return {};
        for (;;) {
            if (size_ > kLimit)
                throw new ClassFileParseException(String("Class file too large to read"));
            if (size_ == capacity_)
                grow();
            const std::streamsize got =
                source->sgetn(data_.get() + size_, static_cast<std::streamsize>(capacity_ - size_));
            if (got <= 0)
                break;
            size_ += static_cast<std::size_t>(got);
        }
        in.setstate(std::ios::eofbit);
        return {data_.get(), size_};
    }

private:
    // One byte past the limit tells a stream that is too long.
    static constexpr std::size_t kLimit = JarReader::defaultEntryLimit;

    void grow() {
        const std::size_t capacity = std::min(std::max<std::size_t>(64 * 1024, capacity_ * 2), kLimit + 1);
        std::unique_ptr<char[]> data = std::make_unique_for_overwrite<char[]>(capacity);
        std::copy_n(data_.get(), size_, data.get());
        data_ = std::move(data);
        capacity_ = capacity;
    }

    std::unique_ptr<char[]> data_;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

} // namespace

bool readClassFileContents(std::istream& in, ParsedClassFile& parsed, const ClassFileOrigin* origin) {
    bool read = false;
    asClassFileFailure([&] {
        // The whole file first: it is read from memory, and its attribute bodies are never copied.
        thread_local WholeStream whole;
        BytesReader file(whole.read(in));
        ClassFileHeader header;
        if (!header.read(file))
            return;
        parsed = readClassBody(header.pool, file, origin);
        read = true;
    });
    return read;
}

void mergeClassFileContents(ParsedClassFile& parsed, RefCount<ClassInfo>& cls) {
    asClassFileFailure([&] { mergeInto(parsed, cls); });
}

void parseClassFile(std::istream& in, RefCount<ClassInfo>& cls, const ClassFileOrigin* origin) {
    ParsedClassFile parsed;
    if (!readClassFileContents(in, parsed, origin)) {
        cls.reset();
        return;
    }
    mergeClassFileContents(parsed, cls);
}

std::vector<RefCount<CodeInfo>> readMethodCodeLocals(std::string_view classFile) {
    std::vector<RefCount<CodeInfo>> codes;
    asClassFileFailure([&] {
        BytesReader file(classFile);
        ClassFileHeader header;
        if (!header.read(file))
            return;
        const ConstPool& pool = *header.pool;
        file.readBytes(6); // access_flags, this_class, super_class
        file.readBytes(2U * file.readU2());
        const auto skipAttributes = [&] {
            for (std::uint16_t count = file.readU2(); count > 0; --count) {
                file.readU2();
                file.readBytes(file.readU4());
            }
        };
        for (std::uint16_t fields = file.readU2(); fields > 0; --fields) {
            file.readBytes(6);
            skipAttributes();
        }
        codes.resize(file.readU2());
        for (RefCount<CodeInfo>& code : codes) {
            file.readBytes(6);
            for (std::uint16_t count = file.readU2(); count > 0; --count) {
                readAttributeByNumber(pool, file,
                                      [&](std::uint32_t attribute, std::uint32_t, BytesReader& body) {
                                          // As readMethod: a later Code attribute with records replaces an
                                          // earlier one.
                                          if (attribute == attributeNames().code) {
                                              if (RefCount<CodeInfo> read = readCodeLocals(body, pool))
                                                  code = read;
                                          }
                                      });
            }
        }
    });
    return codes;
}

} // namespace talvor
