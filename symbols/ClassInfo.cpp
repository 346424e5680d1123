/*
 * Models one Java class, read from a class file or from source, and answers name lookups on it.
 * Fields, methods and nested classes live in merged tables, while unpublished classes and
 * initializer blocks live in plain lists whose entries point back at the class and must be
 * released with it. Lookups run outward: a class contributes itself, then its supertypes, then its
 * parent scope, with a shared visited set ending cycles. Binary names are built from the chain of
 * enclosing classes, and a re-parse ends by dropping stale members and reporting duplicate
 * methods.
 */
#include "symbols/ClassInfo.h"

#include "core/PathUtils.h"
#include "symbols/FieldInfo.h"
#include "symbols/JavaModifiers.h"
#include "symbols/MethodInfo.h"
#include "symbols/PackageLayer.h"
#include "symbols/ScopeQueries.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolDiagnostics.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/VisitedUnits.h"

#include <sstream>
#include <vector>

namespace talvor {

namespace {

// Far deeper than any real nesting; stops a corrupt owner cycle.
constexpr std::size_t kMaxNesting = 256;

std::string dotted(const QualifiedName& name) {
    return utf8OrEmpty(name.join(u'.'));
}

} // namespace

// Fields and methods are also filed in the global table through this chaining; the nested class
// table is left unchained.
ClassInfo::ClassInfo() {
    fieldTable.setChained(&SymbolsTable::global());
    methodTable.setChained(&SymbolsTable::global());
}

// Nested classes are disowned first, because after the clear the table no longer lists them. The
// field and method tables are left to the base destructor, which runs next.
ClassInfo::~ClassInfo() {
    disown(nestedClassTable, this);
    nestedClassTable.clear();
    detachInitializers();
}

String ClassInfo::toString() const {
    return getDeclarationText(0);
}

LSymbol* ClassInfo::getPackage() const {
    // A member or local class of a source file is filed in no package itself: it is in its outer
    // class's.
    if (package == nullptr && owner != nullptr && owner != this)
        return owner->getPackage();
    return package;
}

LSymbol* ClassInfo::getClass() const {
    return const_cast<ClassInfo*>(this);
}

// A top-level class filed in a package is owned by that package, but its enclosing scope is its
// source file, so a lookup that goes outward passes through the file. A member class has another
// class as owner and answers that one.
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
        kind |= symbolkind::kInterface;
    if (modifiers.test(JavaModifiers::Annotation))
        kind |= symbolkind::kAnnotation;
    if (modifiers.test(JavaModifiers::Enum))
        kind |= symbolkind::kEnum;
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

// Second half of markMembersStale(), over the same three tables. The duplicate check comes last so
// that a method that has just been dropped cannot count as an earlier declaration.
void ClassInfo::removeStaleMembers() {
    CodeUnit::removeStaleMembers(fieldTable);
    CodeUnit::removeStaleMembers(methodTable);
    CodeUnit::removeStaleMembers(nestedClassTable);
    checkDuplicateMethods();
}

// The cast is to a reference, so passing a symbol that is not a class throws std::bad_cast.
bool ClassInfo::equalsDeclaration(const LSymbol& other) const {
    const auto& cls = dynamic_cast<const ClassInfo&>(other);
    return CommonInfo::equalsDeclaration(other) && superclassName == cls.superclassName &&
           interfaceNames == cls.interfaceNames && qualifiedName == cls.qualifiedName;
}

// Takes over the names and class-file data of the other class; its field, method and nested class
// tables are not copied here.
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
    // Initializers are not taken over from the other class; the ones held here are released
    // instead.
    detachInitializers();
    fromClassFile = cls.fromClassFile;
    classpathEntry = String(cls.classpathEntry);
}

// Leaves the superclass name empty, unlike the constructor, which sets java.lang.Object, and marks
// the class as coming from a class file. Whoever refills it must set both anew where they differ.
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
    // Has to precede the clear: afterwards the members could no longer be reached to have their
    // owner removed.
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

// Annotation is tested before interface because a declaration can carry both bits and would
// otherwise be shown as a plain interface. The words are cleared from a copy, so the class's own
// modifiers stay as they are.
String ClassInfo::getModifiersText(int flags) const {
    const unsigned kind = getKind();
    JavaModifiers shown = modifiers;
    const char* keyword = "class ";
    // Words a declaration of the kind has implicitly, or cannot have, are not shown.
    if ((kind & symbolkind::kAnnotation) != 0) {
        keyword = "@interface ";
        shown.clear(JavaModifiers::Abstract);
    } else if ((kind & symbolkind::kInterface) != 0) {
        keyword = "interface ";
        shown.clear(JavaModifiers::Abstract);
    } else if ((kind & symbolkind::kEnum) != 0) {
        keyword = "enum ";
        shown.clear(JavaModifiers::Final);
        shown.clear(JavaModifiers::Abstract);
    } else if ((kind & symbolkind::kTypeParameter) != 0) {
        keyword = "";
    }
    String text = modifierWordsText(shown, flags);
    text += String(keyword);
    return text;
}

// Builds a readable listing, not compilable source. A class A with superclass b.B and interface
// c.C starts "class A extends b.B implements c.C", followed by the members in braces; a superclass
// of java.lang.Object is left out.
String ClassInfo::getDeclarationText(int flags) const {
    std::ostringstream out;
    const std::string indent4 = "    ";
    const std::string indent8 = "        ";
    out << utf8OrEmpty(getModifiersText(flags)) << utf8OrEmpty(getDisplayName());
    const bool isInterface = (getKind() & symbolkind::kInterface) != 0;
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
            out << indent4 << utf8OrEmpty(field->getDeclarationText(0)) << "\n";
    }
    for (const SymbolsTable::SymbolRef& symbol : methodTable.symbols()) {
        const auto* method = dynamic_cast<const MethodInfo*>(symbol.get());
        if (method == nullptr)
            continue;
        // The semicolon is withheld because the ending is chosen below: a block listing the local
        // variables when the method has some, otherwise a plain ";".
        out << indent4 << utf8OrEmpty(method->getDeclarationText(kWithoutSemicolon));
        const LocalVariableList* locals = method->codeLocalVariables();
        if (locals != nullptr && locals->size() > 0) {
            out << "\n" << indent4 << "{\n";
            for (int i = 0; i < locals->size(); ++i)
                out << indent8 << utf8OrEmpty(locals->entryText(i)) << ";\n";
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
                out << indent4 << utf8OrEmpty(record->toString()) << "\n";
        }
    }
    out << "}\n";
    return String(out.str());
}

// Keeps the simple name in step: a.b.C sets the name to C. An empty qualified name is stored too,
// but leaves the simple name untouched.
void ClassInfo::setQualifiedName(const QualifiedName& name) {
    qualifiedName = name;
    if (!name.empty())
        this->name = String(name.parts().back());
}

// Accepts null, a class or a statement block. Anything else throws a string literal, which a
// handler for std::exception does not catch; the old owner is then still in place.
void ClassInfo::setOwner(CodeUnit* unit) {
    if (unit != nullptr && dynamic_cast<ClassInfo*>(unit) == nullptr && !unit->isStatementBlock())
        throw "ClassInfo() : Invalid argument.";
    owner = unit;
}

// Unpublished classes go into the list of local classes, where their position decides their number
// in the binary name; others are merged into the nested class table. Callers must go on with the
// returned class, since the merge may answer an already known symbol instead of the one passed in.
ClassInfo::ClassRef ClassInfo::addNestedClass(const ClassRef& nested) {
    if (nested->unpublished) {
        nested->setOwner(this);
        // Adding the same class twice must not lengthen the list, or the numbers of the later
        // classes would shift.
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

// Wraps a block in a method with a made-up name, so that it can be held like other code. The
// method is kept in its own list and not in the method table, so lookups by method name do not
// meet it.
void ClassInfo::addInitializer(const char* methodName, bool isStatic,
                               const antlr_improved::RefCount<CodeUnit>& block) {
    JavaModifiers initializerModifiers;
    if (isStatic)
        initializerModifiers.set(JavaModifiers::Static);
    antlr_improved::RefCount<MethodInfo> method(new MethodInfo(String(methodName), initializerModifiers));
    method->setBody(block);
    if (initializers.isNull())
        initializers = ArrayBase::withSize(0);
    // A plain back pointer; detachInitializers() has to remove it before this class goes away.
    method->owner = this;
    initializers.add(ArrayBase::Element(method));
}

void ClassInfo::addStaticInitializer(const antlr_improved::RefCount<CodeUnit>& block) {
    addInitializer("<clinit-block>", true, block);
}

void ClassInfo::addInstanceInitializer(const antlr_improved::RefCount<CodeUnit>& block) {
    addInitializer("<init-block>", false, block);
}

// Undoes addInitializer(): lets go of the bodies and of the back pointers to this class, then
// starts a new empty list. A method whose owner has changed meanwhile keeps that owner.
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

// An empty text is a valid input and gives an empty name, which getSuperClass() answers with no
// symbol. java.lang.Object is such a class, having no superclass.
void ClassInfo::setSuperclassName(const String& internalName) {
    superclassName =
        internalName.length() == 0 ? QualifiedName() : QualifiedName::fromInternalName(internalName);
}

void ClassInfo::addInterfaceName(const String& internalName) {
    interfaceNames.push_back(QualifiedName::fromInternalName(internalName));
}

void ClassInfo::setInnerClasses(const ArrayBase& records) {
    innerClasses = records;
}

// Passing null detaches the class but remembers the file's path first, so getSourceFilePath() can
// still answer afterwards. Setting a file drops the remembered path, as the file's own name takes
// over.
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
        return utf8OrEmpty(sourceFile->name);
    return utf8OrEmpty(sourcePath);
}

// A class read from a class file answers the name stored with it; one from source answers the last
// part of its path, so src/a/C.java gives C.java.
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

// Besides a missing or empty name, a name such as "new Runnable" marks an anonymous class.
bool ClassInfo::isAnonymous() const {
    if (name.isNull() || name.length() == 0)
        return true;
    return name.startsWith(String("new "));
}

// Numbers start at 1 and run in list order, with one sequence for all anonymous classes and one
// for each local class name. In the list anonymous, Foo, anonymous, Foo, the third entry gets 2
// and so does the fourth. Zero means that the class is not in the list.
int ClassInfo::localClassNumber(const ClassInfo& local) const {
    const bool anonymous = local.isAnonymous();
    int number = 0;
    for (int i = 0; i < localClasses.size(); ++i) {
        antlr_improved::RefCount<ClassInfo> candidate(localClasses.at(i));
        if (!candidate)
            continue;
        const bool sameKind =
            anonymous ? candidate->isAnonymous() : !candidate->isAnonymous() && candidate->name == local.name;
        if (sameKind)
            ++number;
        if (candidate.get() == &local)
            return number;
    }
    return 0;
}

// Collects the enclosing classes from the inside out, then writes them from the outside in, joined
// by "$". With no cached names, a member Inner of Outer gives Outer$Inner, the first anonymous
// class listed in Outer gives Outer$1, and its first local class Foo gives Outer$1Foo.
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
        // A cached binary name already covers whatever lies further out, so the walk can end here.
        if (enclosing->hasCachedBinaryName())
            break;
    }
    // The cached name is used only for an enclosing class. When the chain holds just this class,
    // the answer is its simple name even if a binary name is cached.
    const ClassInfo* outermost = chain.back();
    std::u16string text = chain.size() >= 2 && outermost->hasCachedBinaryName()
                              ? outermost->binaryName.value()
                              : outermost->name.value();
    // Starts one below the outermost class, whose text is already there, and ends with this class
    // at index 0.
    for (std::size_t index = chain.size() - 1; index-- > 0;) {
        const ClassInfo& current = *chain[index];
        const ClassInfo& enclosing = *chain[index + 1];
        text += u'$';
        const bool anonymous = current.isAnonymous();
        // A class whose direct owner is not the enclosing class, such as one declared in a block,
        // needs a number, because several of the same name can exist side by side.
        if (anonymous || current.unpublished || current.owner != &enclosing) {
            int number = enclosing.localClassNumber(current);
            if (number == 0) {
                // Not among the enclosing class's local classes: the first number no other class file takes.
                const std::u16string suffix = anonymous ? std::u16string() : current.name.value();
                // Without a table the number stays 1. With one, a name counts as free when nothing
                // has it or when its holder is this very class, so asking again gives the same
                // result. If another class holds Outer$1, the next try is Outer$2.
                for (number = 1; classFiles != nullptr; ++number) {
                    const String candidate(text + String(stringFromInt(number)).value() + suffix);
                    const SymbolsTable::SymbolRef taken =
                        classFiles->find(SymbolsTable::Key{candidate, nullptr, 0});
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
    // The length test must come first, since the sizes are unsigned and the subtraction would wrap
    // for a folder shorter than the package path.
    if (directory.size() < packagePath.size() ||
        directory.compare(directory.size() - packagePath.size(), packagePath.size(), packagePath) != 0)
        return folder;
    // Nothing stands before the package path, so the root is the empty text. Returning here also
    // keeps the subtraction below from going under zero.
    if (directory.size() == packagePath.size())
        return makeEmptyString();
    const std::size_t before = directory.size() - packagePath.size() - 1;
    // The match must begin at a folder boundary: for src/xa/b and package a.b, the unit before the
    // match is "x", so the whole folder is answered.
    if (directory[before] == u'/')
        return String(directory.substr(0, before));
    return folder;
}

// ---- scope operations ----

namespace {

bool isJavaLangObject(const std::u16string& dottedName) {
    return dottedName == u"java.lang.Object";
}

// Looks for the target among the candidate and its supertypes, depth first. The names are compared
// before any supertype is resolved, so a supertype that cannot be resolved still counts when its
// written name fits. Classes already in the seen list answer false, which ends cyclic
// declarations.
bool assignableWithin(const ClassInfo& target, const ClassInfo& candidate,
                      std::vector<const ClassInfo*>& seen) {
    if (&target == &candidate)
        return true;
    for (const ClassInfo* earlier : seen) {
        if (earlier == &candidate)
            return false;
    }
    seen.push_back(&candidate);
    const String targetName = target.qualifiedName.join(u'.');
    if (isJavaLangObject(targetName.value()))
        return true;
    if (!target.qualifiedName.empty() && target.qualifiedName == candidate.qualifiedName)
        return true;
    const String superName = candidate.superclassName.join(u'.');
    // The supertype may be written short or in full: a superclass given as Base fits the target
    // b.Base. The length test is needed because eitherEndsWith() accepts an empty text.
    if (superName.length() > 0 && eitherEndsWith(superName, targetName))
        return true;
    for (const QualifiedName& interfaceName : candidate.interfaceNames) {
        if (eitherEndsWith(interfaceName.join(u'.'), targetName))
            return true;
    }
    // Object is not followed, since it has no supertypes that could lead to the target.
    if (superName.length() > 0 && !(candidate.superclassName == ClassDef::javaLangObject())) {
        const auto* superclass = dynamic_cast<const ClassInfo*>(candidate.getSuperClass().get());
        if (superclass != nullptr && assignableWithin(target, *superclass, seen))
            return true;
    }
    for (std::size_t i = 0; i < candidate.interfaceNames.size(); ++i) {
        const auto* implemented = dynamic_cast<const ClassInfo*>(candidate.getInterface(i).get());
        if (implemented != nullptr && assignableWithin(target, *implemented, seen))
            return true;
    }
    return false;
}

} // namespace

// True when one dotted name is the other or its tail of whole parts: Map fits java.util.Map, but
// not HashMap, where the unit before the match is "H" and not a dot. An empty text fits any other,
// so callers that cannot accept that must test for it.
bool eitherEndsWith(const String& a, const String& b) {
    const std::u16string& left = a.value();
    const std::u16string& right = b.value();
    const std::u16string& longer = left.size() >= right.size() ? left : right;
    const std::u16string& shorter = left.size() >= right.size() ? right : left;
    if (shorter.empty())
        return true;
    if (longer.compare(longer.size() - shorter.size(), shorter.size(), shorter) != 0)
        return false;
    return longer.size() == shorter.size() || longer[longer.size() - shorter.size() - 1] == u'.';
}

// The more deeply nested units are tried before what may surround them, and the first hit wins.
// Fields come last and only on request; tried earlier, a field could be answered in place of the
// anonymous class inside its initializer.
CodeUnit* ClassInfo::findInnermostAt(int line, int column, bool withFields) {
    if (CodeUnit* block = findInnermostInBlocks(initializers, line, column, withFields))
        return block;
    if (CodeUnit* nested = findInnermostInTable(nestedClassTable, line, column, withFields))
        return nested;
    if (CodeUnit* method = findInnermostInTable(methodTable, line, column, withFields))
        return method;
    // Anonymous classes of field initializers and enum-constant bodies; those declared in
    // bodies are reached through their blocks.
    if (CodeUnit* local = findInnermostInBlocks(localClasses, line, column, withFields))
        return local;
    if (withFields)
        return findInnermostInTable(fieldTable, line, column, withFields);
    return nullptr;
}

// Searches this class's own tables only; supertypes are scopes of their own, added by
// appendWithSupertypes(). When several kinds are asked for, a field wins over a method and a
// method over a nested class. A miss throws kLookupMiss unless the caller allows it.
CodeUnit::SymbolRef ClassInfo::lookupIdentifierInTheSameScope(const String& name, unsigned kinds, int,
                                                              bool allowMiss) {
    SymbolRef found;
    if ((kinds & symbolkind::kVariable) != 0)
        found = fieldTable.firstOfName(name);
    if (!found && (kinds & symbolkind::kMethod) != 0)
        found = methodTable.firstOfName(name);
    if (!found && (kinds & symbolkind::kType) != 0)
        found = nestedClassTable.firstOfName(name);
    if (!found && !allowMiss)
        throw kLookupMiss;
    return found;
}

ClassInfo* ClassInfo::superclassForMembers() const {
    const SymbolRef superclass = getSuperClass();
    if (auto* cls = dynamic_cast<ClassInfo*>(superclass ? superclass->getRealSymbol().get() : nullptr))
        return cls;
    if ((getKind() & symbolkind::kInterface) == 0)
        return nullptr;
    // An interface has the public methods of Object as members even where its superclass name does
    // not resolve from it.
    SymbolsDatabase& database = SymbolsDatabase::global();
    const SymbolRef javaLang = database.getJavaLangPackage();
    PackageLayer* layer = javaLang ? database.layerOwning(*javaLang) : nullptr;
    const SymbolRef object = layer != nullptr ? layer->findType(*javaLang, String("Object")) : SymbolRef();
    auto* cls = dynamic_cast<ClassInfo*>(object ? object->getRealSymbol().get() : nullptr);
    // Guards against a class being answered as its own superclass.
    return cls != this ? cls : nullptr;
}

// Lists this class, then the superclass with all its supertypes, then the interfaces. For C
// extends B implements I, counting from 0, C gets 0, B 1, Object 2 and I 3. Answers false when the
// class was visited before; the first position then stands.
bool ClassInfo::appendWithSupertypes(LookupScopeList& list, int& order, VisitedUnits& visited,
                                     bool staticContext) {
    if (!visited.enter(this))
        return false;
    list.push_back(LookupScope{this, order++, static_cast<std::uint8_t>(staticContext), 0, {}});
    if (ClassInfo* superclass = superclassForMembers())
        superclass->appendWithSupertypes(list, order, visited, staticContext);
    for (std::size_t i = 0; i < interfaceNames.size(); ++i) {
        if (auto* implemented = dynamic_cast<ClassInfo*>(getInterface(i).get()))
            implemented->appendWithSupertypes(list, order, visited, staticContext);
    }
    return true;
}

// Adds the class with its supertypes, then goes on to the scope around it. Once a static class has
// been passed on the way out, the static context stays set for all scopes further out.
void ClassInfo::collectLookupScopes(LookupScopeList& list, int& order, VisitedUnits& visited,
                                    bool staticContext) {
    const bool appended = appendWithSupertypes(list, order, visited, staticContext);
    CodeUnit* parent = getParent();
    // A class of a file that is in no package index still sees the file's types and imports.
    if (parent == nullptr)
        parent = sourceFile;
    // A class listed already as the supertype of a class inside it (an anonymous subclass of its
    // enclosing class) still leads on to the scopes around it; a cycle of owners ends here.
    if (parent != nullptr && (appended || !visited.contains(parent)))
        parent->collectLookupScopes(list, order, visited, staticContext || isStatic());
}

// Copies the class's own members before those of its supertypes, superclass first. The visited set
// stops cycles and makes an interface reached by two paths contribute once. The ownOnly flag ends
// the walk here, which is why the recursive calls can pass false.
void ClassInfo::collectMembers(SymbolsTable& result, SignatureSet& signatures, VisitedUnits& visited,
                               int line, int column, unsigned kinds, int flags, bool ownOnly,
                               int insertMode) {
    if (!visited.enter(this))
        return;
    if ((kinds & symbolkind::kVariable) != 0)
        fieldTable.copyMembers(result, flags);
    if ((kinds & symbolkind::kMethod) != 0)
        methodTable.copyMembers(result, flags);
    // Nested classes are offered whatever the static flag.
    if ((kinds & symbolkind::kType) != 0)
        nestedClassTable.copyMembers(result, 0);
    if (ownOnly)
        return;
    if (ClassInfo* superclass = superclassForMembers())
        superclass->collectMembers(result, signatures, visited, line, column, kinds, flags, false,
                                   insertMode);
    for (std::size_t i = 0; i < interfaceNames.size(); ++i) {
        if (auto* implemented = dynamic_cast<ClassInfo*>(getInterface(i).get()))
            implemented->collectMembers(result, signatures, visited, line, column, kinds, flags, false,
                                        insertMode);
    }
}

bool ClassInfo::isAssignableTo(const ClassInfo& target, const ClassInfo& candidate) {
    std::vector<const ClassInfo*> seen;
    return assignableWithin(target, candidate, seen);
}

namespace {

// Two overloads that the method table files as one signature ("Error" beside "b.Error") are
// duplicates only when their parameter types are the same types. A differing text is resolved as
// seen from the class; when either side does not resolve, they are not known to be the same, and
// valid code must not be reported.
bool sameParameterTypes(CodeUnit* context, const MethodInfo& first, const MethodInfo& later) {
    // Equal source texts count as the same type without resolving. For differing texts, only two
    // reference types with equal dimensions go on to resolution: int beside long is different at
    // once, while Error beside b.Error is the same only if both lead to one qualified name.
    for (int i = 0; i < first.getParameterCount(); ++i) {
        const TypeSpec* a = first.getParameterType(i);
        const TypeSpec* b = later.getParameterType(i);
        if (a == nullptr || b == nullptr)
            return false;
        if (a->toSourceString() == b->toSourceString())
            continue;
        if (a->kind() != TypeSpec::Reference || b->kind() != TypeSpec::Reference ||
            a->dimensions() != b->dimensions())
            return false;
        const SymbolsDatabase::ClassRef x = resolveQualifiedTypeName(context, a->name(), nullptr);
        const SymbolsDatabase::ClassRef y = resolveQualifiedTypeName(context, b->name(), nullptr);
        if (!x || !y || !(x->qualifiedName == y->qualifiedName))
            return false;
    }
    return true;
}

} // namespace

// Reports repeated methods of a class that has a source file; others are skipped, as there is no
// file to report against. Of three equal declarations the second and third are reported once each:
// the first pass marks both, and marked entries are not used as a starting point again.
void ClassInfo::checkDuplicateMethods() {
    if (sourceFile == nullptr)
        return;
    const std::vector<std::pair<String, SymbolRef>> entries = methodTable.entriesByName();
    std::vector<bool> reported(entries.size(), false);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto* first = dynamic_cast<const MethodInfo*>(entries[i].second.get());
        if (first == nullptr || reported[i])
            continue;
        // The later declarations of the same name follow at once in table order.
        for (std::size_t j = i + 1; j < entries.size() && entries[j].first == entries[i].first; ++j) {
            const auto* later = dynamic_cast<const MethodInfo*>(entries[j].second.get());
            // The owner and signature tests come first because they are cheap; comparing the
            // parameter types may resolve names. Only methods with the same owner are compared, so
            // an entry belonging to another unit is not taken for a repeat.
            if (later == nullptr || reported[j] || later->owner != first->owner ||
                MethodInfo::compareSignature(*later, *first) != 0 ||
                !sameParameterTypes(first->owner, *first, *later))
                continue;
            reported[j] = true;
            reportDuplicateDeclaration(*later, *sourceFile,
                                       "duplicated declaration: " + utf8OrEmpty(later->getDisplayName()));
        }
    }
}

} // namespace talvor
