#include "symbols/ClassInfo.h"

#include "core/PathUtils.h"
#include "symbols/FieldInfo.h"
#include "symbols/JavaModifiers.h"
#include "symbols/MethodInfo.h"
#include "symbols/SourceFileInfo.h"

#include <sstream>
#include <vector>

namespace {

constexpr unsigned kInterfaceKind = 16;
constexpr unsigned kAnnotationKind = 32;
constexpr unsigned kEnumKind = 64;
constexpr unsigned kTypeParameterKind = 128;
// Far deeper than any real nesting; stops a corrupt owner cycle.
constexpr std::size_t kMaxNesting = 256;

std::string utf8(const String& text) {
    return text.isNull() ? std::string() : text.toStdString();
}

std::string dotted(const QualifiedName& name) {
    return utf8(name.join(u'.'));
}

} // namespace

ClassInfo::ClassInfo() {
    fieldTable.setChained(&SymbolsTable::global());
    methodTable.setChained(&SymbolsTable::global());
}

ClassInfo::~ClassInfo() {
    disown(nestedClassTable, this);
    nestedClassTable.clear();
    detachInitializers();
}

String ClassInfo::toString() const {
    return getDeclarationText(0);
}

LSymbol* ClassInfo::getPackage() const {
    return package;
}

LSymbol* ClassInfo::getClass() const {
    return const_cast<ClassInfo*>(this);
}

CodeUnit* ClassInfo::getParent() const {
    if (package != nullptr && owner == package && sourceFile != nullptr)
        return sourceFile;
    return owner;
}

SourceFileInfo* ClassInfo::getSourceFile() const {
    if (sourceFile != nullptr)
        return sourceFile;
    return owner != nullptr ? owner->getSourceFile() : nullptr;
}

unsigned ClassInfo::getKind() const {
    unsigned kind = 4;
    if (modifiers.test(JavaModifiers::Interface))
        kind |= kInterfaceKind;
    if (modifiers.test(JavaModifiers::Annotation))
        kind |= kAnnotationKind;
    if (modifiers.test(JavaModifiers::Enum))
        kind |= kEnumKind;
    return kind;
}

bool ClassInfo::isStaticScope() const {
    return false;
}

void ClassInfo::markMembersStale() {
    CodeUnit::markMembersStale(fieldTable);
    CodeUnit::markMembersStale(methodTable);
    CodeUnit::markMembersStale(nestedClassTable);
}

void ClassInfo::removeStaleMembers() {
    CodeUnit::removeStaleMembers(fieldTable);
    CodeUnit::removeStaleMembers(methodTable);
    CodeUnit::removeStaleMembers(nestedClassTable);
}

bool ClassInfo::equalsDeclaration(const LSymbol& other) const {
    const auto& cls = dynamic_cast<const ClassInfo&>(other);
    return CommonInfo::equalsDeclaration(other) && superclassName == cls.superclassName &&
           interfaceNames == cls.interfaceNames && qualifiedName == cls.qualifiedName;
}

void ClassInfo::copyFrom(LSymbol& other) {
    auto& cls = dynamic_cast<ClassInfo&>(other);
    CommonInfo::copyFrom(other);
    superclassName = cls.superclassName;
    if (&cls != this)
        interfaceNames = cls.interfaceNames;
    constPool = cls.constPool;
    innerClasses = cls.innerClasses;
    // Copies through a temporary so that null texts are kept (plain assignment refuses them).
    sourceFileName = String(cls.sourceFileName);
    qualifiedName = cls.qualifiedName;
    binaryName = String(cls.binaryName);
    detachInitializers();
    fromClassFile = cls.fromClassFile;
    classpathEntry = String(cls.classpathEntry);
}

void ClassInfo::reset(const String& newName) {
    CommonInfo::reset(newName);
    superclassName.clear();
    interfaceNames.clear();
    clearMemberTables();
    constPool.reset();
    innerClasses = ArrayBase();
    sourceFileName = makeEmptyString();
    binaryName = makeEmptyString();
    qualifiedName.clear();
    detachInitializers();
    disown(nestedClassTable, this);
    nestedClassTable.clear();
    package = nullptr;
    sourceFile = nullptr;
    fromClassFile = true;
    classpathEntry = makeEmptyString();
}

LSymbol* ClassInfo::newInstance() const {
    return new ClassInfo();
}

String ClassInfo::getModifiersText(int flags) const {
    const unsigned kind = getKind();
    JavaModifiers shown = modifiers;
    const char* keyword = "class ";
    // Words a declaration of the kind has implicitly, or cannot have, are not shown.
    if ((kind & kAnnotationKind) != 0) {
        keyword = "@interface ";
        shown.clear(JavaModifiers::Abstract);
    } else if ((kind & kInterfaceKind) != 0) {
        keyword = "interface ";
        shown.clear(JavaModifiers::Abstract);
    } else if ((kind & kEnumKind) != 0) {
        keyword = "enum ";
        shown.clear(JavaModifiers::Final);
        shown.clear(JavaModifiers::Abstract);
    } else if ((kind & kTypeParameterKind) != 0) {
        keyword = "";
    }
    String text = modifierWordsText(shown, flags);
    text += String(keyword);
    return text;
}

String ClassInfo::getDeclarationText(int flags) const {
    std::ostringstream out;
    const std::string indent4 = "    ";
    const std::string indent8 = "        ";
    out << utf8(getModifiersText(flags)) << utf8(getDisplayName());
    const bool isInterface = (getKind() & kInterfaceKind) != 0;
    if (!superclassName.empty() && !(superclassName == javaLangObject()))
        out << " extends " << dotted(superclassName);
    if (!interfaceNames.empty()) {
        // An interface extends the interfaces it lists.
        out << (isInterface ? " extends " : " implements ");
        for (std::size_t i = 0; i < interfaceNames.size(); ++i)
            out << (i > 0 ? ", " : "") << dotted(interfaceNames[i]);
    }
    out << "\n{\n";
    for (const SymbolsTable::SymbolRef& field : fieldTable.symbols()) {
        if (field)
            out << indent4 << utf8(field->getDeclarationText(0)) << "\n";
    }
    for (const SymbolsTable::SymbolRef& symbol : methodTable.symbols()) {
        const auto* method = dynamic_cast<const MethodInfo*>(symbol.get());
        if (method == nullptr)
            continue;
        out << indent4 << utf8(method->getDeclarationText(kWithoutSemicolon));
        const ArrayBase& locals = method->codeLocalVariables;
        if (method->codeAttribute && !locals.isNull() && locals.size() > 0) {
            out << "\n" << indent4 << "{\n";
            for (int i = 0; i < locals.size(); ++i) {
                const ArrayBase::Element record = locals.at(i);
                if (record)
                    out << indent8 << utf8(record->toString()) << ";\n";
            }
            out << indent4 << "}";
        } else {
            out << ";";
        }
        out << "\n";
    }
    if (!innerClasses.isNull()) {
        for (int i = 0; i < innerClasses.size(); ++i) {
            const ArrayBase::Element record = innerClasses.at(i);
            if (record)
                out << indent4 << utf8(record->toString()) << "\n";
        }
    }
    out << "}\n";
    return String(out.str());
}

void ClassInfo::setQualifiedName(const QualifiedName& name) {
    qualifiedName = name;
    if (!name.empty())
        this->name = String(name.parts().back());
}

void ClassInfo::setOwner(CodeUnit* unit) {
    if (unit != nullptr && dynamic_cast<ClassInfo*>(unit) == nullptr && !unit->isStatementBlock())
        throw "ClassInfo() : Invalid argument.";
    owner = unit;
}

ClassInfo::ClassRef ClassInfo::addNestedClass(const ClassRef& nested) {
    if (nested->unpublished) {
        nested->setOwner(this);
        for (int i = 0; i < localClasses.size(); ++i) {
            if (localClasses.at(i).get() == nested.get())
                return nested;
        }
        localClasses.add(ArrayBase::Element(nested));
        return nested;
    }
    LSymbol* stored = addSymbolToTable(SymbolRef(nested), nestedClassTable);
    return ClassRef(dynamic_cast<ClassInfo*>(stored));
}

void ClassInfo::addInitializer(const char* methodName, bool isStatic, const antlr_improved::RefCount<CodeUnit>& block) {
    JavaModifiers initializerModifiers;
    if (isStatic)
        initializerModifiers.set(JavaModifiers::Static);
    antlr_improved::RefCount<MethodInfo> method(new MethodInfo(String(methodName), initializerModifiers));
    method->setBody(block);
    if (initializers.isNull())
        initializers = ArrayBase::withSize(0);
    method->owner = this;
    initializers.add(ArrayBase::Element(method));
}

void ClassInfo::addStaticInitializer(const antlr_improved::RefCount<CodeUnit>& block) {
    addInitializer("<clinit-block>", true, block);
}

void ClassInfo::addInstanceInitializer(const antlr_improved::RefCount<CodeUnit>& block) {
    addInitializer("<init-block>", false, block);
}

void ClassInfo::detachInitializers() {
    if (initializers.isNull())
        return;
    for (int i = 0; i < initializers.size(); ++i) {
        antlr_improved::RefCount<MethodInfo> method(initializers.at(i));
        if (!method)
            continue;
        method->detachBody();
        if (method->owner == this)
            method->owner = nullptr;
    }
    initializers = ArrayBase::withSize(0);
}

void ClassInfo::setConstPool(const antlr_improved::RefCount<Object>& pool) {
    constPool = pool;
}

void ClassInfo::setSuperclassName(const String& internalName) {
    superclassName = internalName.length() == 0 ? QualifiedName() : QualifiedName(internalName, true);
}

void ClassInfo::addInterfaceName(const String& internalName) {
    interfaceNames.emplace_back(internalName, true);
}

void ClassInfo::setInnerClasses(const ArrayBase& records) {
    innerClasses = records;
}

void ClassInfo::setSourceFile(SourceFileInfo* file) {
    if (file != nullptr) {
        sourceFile = file;
        sourcePath = String();
        return;
    }
    // A source file symbol is named by its path.
    if (sourceFile != nullptr && !sourceFile->name.isNull())
        sourcePath = sourceFile->name;
    sourceFile = nullptr;
}

std::string ClassInfo::getSourceFilePath() const {
    if (sourceFile != nullptr)
        return utf8(sourceFile->name);
    return utf8(sourcePath);
}

String ClassInfo::getSourceFileName() const {
    if (fromClassFile)
        return sourceFileName;
    return talvor::pathFileName(String(getSourceFilePath()));
}

void ClassInfo::setBinaryName(const String& text) {
    binaryName = text;
}

String ClassInfo::getCachedBinaryName() const {
    return binaryName;
}

bool ClassInfo::hasCachedBinaryName() const {
    return !binaryName.isNull() && binaryName.length() > 0;
}

bool ClassInfo::isAnonymous() const {
    if (name.isNull() || name.length() == 0)
        return true;
    return name.startsWith(String("new "));
}

int ClassInfo::localClassNumber(const ClassInfo& local) const {
    const bool anonymous = local.isAnonymous();
    int number = 0;
    for (int i = 0; i < localClasses.size(); ++i) {
        antlr_improved::RefCount<ClassInfo> candidate(localClasses.at(i));
        if (!candidate)
            continue;
        const bool sameKind = anonymous ? candidate->isAnonymous()
                                        : !candidate->isAnonymous() && candidate->name == local.name;
        if (sameKind)
            ++number;
        if (candidate.get() == &local)
            return number;
    }
    return 0;
}

String ClassInfo::getBinaryName(SymbolsTable* classFiles) const {
    std::vector<const ClassInfo*> chain{this};
    while (chain.size() < kMaxNesting) {
        const CodeUnit* up = chain.back()->owner;
        if (up == nullptr)
            break;
        const auto* enclosing = dynamic_cast<const ClassInfo*>(up->getClass());
        if (enclosing == nullptr || enclosing == chain.back())
            break;
        chain.push_back(enclosing);
        if (enclosing->hasCachedBinaryName())
            break;
    }
    const ClassInfo* outermost = chain.back();
    std::u16string text = chain.size() >= 2 && outermost->hasCachedBinaryName() ? outermost->binaryName.value()
                                                                                 : outermost->name.value();
    for (std::size_t index = chain.size() - 1; index-- > 0;) {
        const ClassInfo& current = *chain[index];
        const ClassInfo& enclosing = *chain[index + 1];
        text += u'$';
        const bool anonymous = current.isAnonymous();
        if (anonymous || current.unpublished || current.owner != &enclosing) {
            int number = enclosing.localClassNumber(current);
            if (number == 0) {
                // Not among the enclosing class's local classes: the first number no other class file takes.
                const std::u16string suffix = anonymous ? std::u16string() : current.name.value();
                for (number = 1; classFiles != nullptr; ++number) {
                    const String candidate(text + String(stringFromInt(number)).value() + suffix);
                    const SymbolsTable::SymbolRef taken = classFiles->find(SymbolsTable::Key{candidate, nullptr, 0});
                    if (!taken || taken->getRealSymbol().get() == this)
                        break;
                }
            }
            text += stringFromInt(number).value();
        }
        if (!anonymous)
            text += current.name.value();
    }
    return String(std::move(text));
}

String packageRootOfPath(const String& sourcePath, const String& packageName) {
    const String folder = talvor::pathDirectory(sourcePath);
    std::u16string packagePath = packageName.value();
    if (packagePath.empty())
        return folder;
    for (char16_t& unit : packagePath) {
        if (unit == u'.')
            unit = u'/';
    }
    const std::u16string& directory = folder.value();
    if (directory.size() < packagePath.size() ||
        directory.compare(directory.size() - packagePath.size(), packagePath.size(), packagePath) != 0)
        return folder;
    if (directory.size() == packagePath.size())
        return makeEmptyString();
    const std::size_t before = directory.size() - packagePath.size() - 1;
    if (directory[before] == u'/')
        return String(directory.substr(0, before));
    return folder;
}
