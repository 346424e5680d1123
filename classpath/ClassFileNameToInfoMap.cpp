/*
 * Keeps one class name's entry in a package: where its class file lies, a light stub that stands
 * for the class until it is read, and the declarations known for it. The primary slot holds the
 * class normally answered with, and further source declarations of the same name wait in a list
 * beside it. Asking for the class reads its file on first use, under the write lock, and a
 * declaration from source wins over a class file. Changes to the slots pass through setClass,
 * which merges, records top-level changes and moves nested stubs, except when removal promotes a
 * waiting declaration.
 */
#include "classpath/ClassFileNameToInfoMap.h"

#include "classpath/ClassFileReader.h"
#include "classpath/ClassStub.h"
#include "classpath/ClasspathEntries.h"
#include "classpath/JarReader.h"
#include "classpath/PackageInfo.h"
#include "classpath/PackageManager.h"
#include "core/LogLine.h"
#include "core/Throwable.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/DeferredClassReads.h"
#include "symbols/DeltaSlot.h"
#include "symbols/ScopeQueries.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolDiagnostics.h"
#include "symbols/SymbolsLockState.h"
#include "symbols/SymbolsTable.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace talvor {

namespace {

const String kClassSuffix(".class");

// An entry such as "Outer$1" yields an empty stub name, so numbered anonymous classes count here
// too.
bool isAnonymousName(const String& stubName) {
    return stubName.length() == 0 || stubName.value().starts_with(u"new ");
}

// A class not yet filed has no owner and counts as top level, which lets setClass give it the
// package as owner.
bool isTopLevel(const ClassInfo& cls) {
    return cls.owner == nullptr || cls.owner == cls.package;
}

// Whether a class is seen from a scope that is no source file: the scope lies in it, it lies in the
// scope, or both sit in the same class.
bool seenFrom(const ClassInfo& cls, const CodeUnit* scope) {
    if (isSameOrInside(&cls, scope) || isSameOrInside(scope, &cls))
        return true;
    // Covers siblings: two members of one class see each other though neither lies inside the
    // other.
    const LSymbol* ownerClass = cls.owner != nullptr ? cls.owner->getClass() : nullptr;
    return ownerClass != nullptr && ownerClass == scope->getClass();
}

} // namespace

ClassFileNameToInfoMap::ClassFileNameToInfoMap(const String& entryName, PackageInfo* package)
    : packageName(package->name) {
    name = entryName;
    owner = package;
    bool nested = false;
    stub = antlr_improved::RefCount<ClassStub>(new ClassStub(this));
    stub->name = computeStubName(entryName, nested);
    // A nested stub hangs on its own entry until the outer class is filed and adopts it; a
    // top-level stub belongs to the package from the start.
    stub->owner = nested ? static_cast<CodeUnit*>(this) : static_cast<CodeUnit*>(package);
    stub->unpublished = unpublished;
}

ClassFileNameToInfoMap::~ClassFileNameToInfoMap() {
    clear();
}

LSymbol* ClassFileNameToInfoMap::getPackage() const {
    return dynamic_cast<LSymbol*>(owner);
}

LSymbol* ClassFileNameToInfoMap::newInstance() const {
    // Only the name and package carry over; the new entry has no file, location or classes.
    return new ClassFileNameToInfoMap(name, dynamic_cast<PackageInfo*>(owner));
}

String ClassFileNameToInfoMap::classNameOfFile(const String& fileName, char16_t separator) {
    const std::u16string& text = fileName.value();
    const std::size_t slash = text.rfind(separator);
    const std::u16string base = slash == std::u16string::npos ? text : text.substr(slash + 1);
    // The suffix ".class" has six characters, so "Foo.class" (nine) has its dot at index 3 and
    // gives "Foo". A bare ".class" has no name before the dot and gives the empty string.
    if (base.size() <= 6 || base[base.size() - 6] != u'.')
        return makeEmptyString();
    return String(base.substr(0, base.size() - 6));
}

// Takes the text after the last '$' and drops leading digits: "Outer$Inner" gives "Inner",
// "Outer$1Local" gives "Local" and "Outer$1" gives an empty name. Without a '$' the scan starts at
// the first character and nested is false.
String ClassFileNameToInfoMap::computeStubName(const String& entryName, bool& nested) {
    const std::u16string& text = entryName.value();
    const std::size_t dollar = text.rfind(u'$');
    nested = dollar != std::u16string::npos;
    std::size_t start = nested ? dollar + 1 : 0;
    while (start < text.size() && text[start] >= u'0' && text[start] <= u'9')
        ++start;
    return String(text.substr(start));
}

void ClassFileNameToInfoMap::setFileName(const String& newName) {
    // The check comes before the assignment, so a refused name leaves the earlier file name in
    // place.
    if (newName.isNull() || !newName.endsWith(kClassSuffix))
        throw kInvalidFileName;
    fileName = newName;
}

String ClassFileNameToInfoMap::getClassName() const {
    return stub->name;
}

CodeUnit::SymbolRef ClassFileNameToInfoMap::getInfo() const {
    // Never reads the class file: callers get the stub as long as no class is filed.
    return primaryClass ? SymbolRef(primaryClass) : SymbolRef(stub);
}

void ClassFileNameToInfoMap::clear() {
    // Set first and not reset in this code, so a later request cannot read the class back into an
    // entry that was emptied.
    cleared = true;
    setClass(primaryClass, ClassRef());
    for (ClassRef& sourceClass : sourceClasses)
        setClass(sourceClass, ClassRef());
    sourceClasses.clear();
    unregisterStub();
}

// An entry with a file name can still be read and is never empty. Without one, only a primary
// class from source keeps it in use; a class once read from a class file does not.
bool ClassFileNameToInfoMap::isEmpty() const {
    if (!fileName.isNull())
        return false;
    const ClassRef visible = getClassFor(nullptr);
    return !visible || visible->fromClassFile;
}

bool ClassFileNameToInfoMap::isSourceClass(const ClassRef& cls) const {
    return cls && !cls->fromClassFile;
}

ClassFileNameToInfoMap::ClassRef ClassFileNameToInfoMap::getClassFor(const CodeUnit* scope) const {
    if (scope == nullptr || sourceClasses.empty() || !primaryClass)
        return primaryClass;
    // For a source file the match is by declaring file, so each of several files declaring the
    // same class sees its own declaration. A file that declares none of them gets the primary one.
    if (const auto* file = dynamic_cast<const SourceFileInfo*>(scope)) {
        if (primaryClass->sourceFile == file)
            return primaryClass;
        for (const ClassRef& sourceClass : sourceClasses) {
            if (sourceClass && sourceClass->sourceFile == file)
                return sourceClass;
        }
        return primaryClass;
    }
    if (seenFrom(*primaryClass, scope))
        return primaryClass;
    for (const ClassRef& sourceClass : sourceClasses) {
        if (sourceClass && seenFrom(*sourceClass, scope))
            return sourceClass;
    }
    return primaryClass;
}

// Returns the slot itself, which may still be null: after clear, when the read was deferred, or
// when it failed.
ClassFileNameToInfoMap::ClassRef& ClassFileNameToInfoMap::getClassInfo() {
    if (!primaryClass && !cleared) {
        // A request that reads its classes before it takes the write lock notes this one instead.
        if (DeferredClassReads* deferral = DeferredClassReads::current();
            deferral != nullptr && !fileName.isNull())
            deferral->defer(SymbolRef(stub.get()), SymbolRef(this));
        else
            loadClassDetails();
    }
    return primaryClass;
}

// Empties or fills a slot. An empty newClass removes the old class; otherwise a top-level class is
// merged with a different one already there, while a nested class simply takes the slot.
void ClassFileNameToInfoMap::setClass(ClassRef& slot, ClassRef newClass) {
    if (slot) {
        ClassInfo& old = *slot;
        if (!newClass) {
            // Nested classes are released while the outer class is still in the slot, since their
            // stubs are recognised by comparing their owner with it.
            if (&slot == &primaryClass && old.fromClassFile)
                releaseNestedClasses(old);
            // Only published top-level classes are reported as removed; nested ones go unrecorded,
            // matching the additions below.
            if (old.package != nullptr && old.owner == old.package && !old.unpublished)
                DeltaSlot::global().recordRemoved(&old);
            old.mergeState = LSymbol::New;
            slot.reset();
            return;
        }
        if (!isTopLevel(old) && slot != newClass && !old.binaryName.isNull() &&
            old.binaryName.indexOf(u'$') >= 0)
            slot.reset(); // a nested class is filed by its outer class, not merged here
    }
    if (!newClass)
        return;
    auto* package = dynamic_cast<PackageInfo*>(owner);
    if (isTopLevel(*newClass)) {
        if (!slot) {
            // A class already Current has been filed before, so it is not recorded as added a
            // second time.
            if (newClass->mergeState != LSymbol::Current) {
                if (!newClass->unpublished)
                    DeltaSlot::global().recordAdded(newClass.get());
                newClass->mergeState = LSymbol::Current;
            }
        } else if (slot != newClass) {
            SymbolRef held(slot);
            // The merge's result is what gets filed, and it need not be the object passed in;
            // callers must read the slot back.
            newClass = ClassRef(CodeUnit::SymbolRef(CodeUnit::mergeSymbol(newClass.get(), &held, nullptr)));
        }
    }
    // The slot is filled before the stubs are adopted, because adoption makes the primary class
    // their new owner.
    slot = newClass;
    if (newClass->fromClassFile)
        adoptNestedStubs();
    newClass->setBinaryName(name);
    newClass->setConstPool(antlr_improved::RefCount<Object>());
    // Tested before the package field changes, because isTopLevel compares the owner with the
    // package the class had until now. A nested class keeps its outer class as owner.
    if (isTopLevel(*newClass))
        newClass->owner = package;
    newClass->package = package;
}

void ClassFileNameToInfoMap::dropClassFileClass() {
    if (primaryClass && primaryClass->fromClassFile)
        setClass(primaryClass, ClassRef());
}

// Collects the entries before the callers change them. For "A" the prefix is "A$": "A$B" leaves
// "B" and is taken, while "A$B$C" leaves "B$C", whose '$' excludes it. The owner must be a
// PackageInfo.
std::vector<ClassFileNameToInfoMap*> ClassFileNameToInfoMap::directlyNestedEntries() const {
    auto* package = dynamic_cast<PackageInfo*>(owner);
    const String prefix = name + String("$");
    SymbolsTable& table = package->getClassTable();
    const SymbolsTable::Range range = table.findPrefixRange(prefix);
    std::vector<ClassFileNameToInfoMap*> nestedEntries;
    for (SymbolsTable::Iterator position = range.first; !(position == range.last);) {
        const SymbolRef symbol = SymbolsTable::nextSymbol(position);
        auto* nested = dynamic_cast<ClassFileNameToInfoMap*>(symbol.get());
        if (nested != nullptr && nested->name.substring(prefix.length()).indexOf(u'$') < 0)
            nestedEntries.push_back(nested); // deeper nesting belongs to the nested class
    }
    return nestedEntries;
}

void ClassFileNameToInfoMap::adoptNestedStubs() {
    for (ClassFileNameToInfoMap* nested : directlyNestedEntries())
        nested->setStubOwner(primaryClass.get());
}

void ClassFileNameToInfoMap::releaseNestedClasses(const ClassInfo& outer) {
    // Nested classes read from class files hang on the outer class: they go with it, and their stubs
    // return to their entries, so nothing keeps pointing at the class being dropped.
    for (ClassFileNameToInfoMap* nested : directlyNestedEntries()) {
        nested->dropClassFileClass();
        // A stub that already hangs on something else is left alone.
        if (nested->stub->owner == &outer)
            nested->setStubOwner(nested);
    }
}

ClassFileNameToInfoMap::ClassRef ClassFileNameToInfoMap::addClass(const ClassRef& sourceClass) {
    // The primary slot is kept only for a different source class that is still Current. A
    // class-file class, a stale one or the same one is replaced in place.
    if (isSourceClass(primaryClass) && primaryClass->mergeState == LSymbol::Current &&
        primaryClass != sourceClass) {
        std::size_t index = 0;
        // Stops at the first waiting declaration that is stale or is this very class, so its slot
        // is reused. With two other Current ones the index reaches 2 and a third slot is added.
        while (index < sourceClasses.size() && sourceClasses[index]->mergeState == LSymbol::Current &&
               sourceClasses[index] != sourceClass)
            ++index;
        if (index == sourceClasses.size())
            sourceClasses.emplace_back();
        setClass(sourceClasses[index], sourceClass);
        // Read back from the slot, since setClass may have merged into another object.
        const ClassRef filed = sourceClasses[index];
        if (filed->sourceFile != nullptr)
            reportDuplicateDeclaration(*filed, *filed->sourceFile,
                                       "duplicated declaration: " + filed->name.toStdString());
        return filed;
    }
    setClass(primaryClass, sourceClass);
    return primaryClass;
}

void ClassFileNameToInfoMap::removeClass(const ClassRef& cls) {
    if (!cls)
        return;
    if (cls == primaryClass) {
        setClass(primaryClass, ClassRef());
        cls->mergeState = LSymbol::New;
        // Another file declares the class too (a copy, a file made anew while its old model was
        // parsed): its declaration takes the entry, already filed as it is.
        if (!sourceClasses.empty()) {
            // Moved without setClass, so the promoted class is neither merged nor recorded as
            // added again.
            primaryClass = std::move(sourceClasses.front());
            sourceClasses.erase(sourceClasses.begin());
        }
        return;
    }
    for (auto it = sourceClasses.begin(); it != sourceClasses.end(); ++it) {
        if (*it == cls) {
            // The local copy keeps the class alive past the erase and gives setClass a slot to
            // empty.
            ClassRef slot = *it;
            sourceClasses.erase(it);
            setClass(slot, ClassRef());
            cls->mergeState = LSymbol::New;
            return;
        }
    }
}

void ClassFileNameToInfoMap::loadClassDetails() {
    if (fileName.isNull())
        return;
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    // Checked under the lock, since a parse may have filed a source class before it was obtained;
    // that class must not be replaced.
    if (!writing.isLocked() || isSourceClass(primaryClass))
        return;
    TLOG_INFO(talvor::logcat::LoadClasses, "Loading class details for " << packageName << "." << name);
    auto* package = dynamic_cast<PackageInfo*>(owner);
    switch (getLocationKind()) {
    case kArchiveEntry: {
        // Read once more on a fresh reader when the archive was rebuilt under the cached one.
        package->getManager()->useArchive(location, [&](JarReader& reader) {
            if (!PackageManager::seekClassEntry(reader, fileName))
                return false;
            ClassRef loaded = primaryClass;
            if (!reader.readCurrentClass(loaded)) {
                // A failure caused by a changed archive is not logged as an error, as it may be
                // retried.
                if ((reader.getStatus() & JarReader::archiveChanged) == 0)
                    TLOG_ERROR(talvor::logcat::LoadClasses,
                               "Cannot read class " << fileName << " from " << location);
                return false;
            }
            if (loaded && adoptLoadedClass(loaded, &reader))
                TLOG_INFO(talvor::logcat::LoadClasses,
                          "Class " << loaded->qualifiedName.toString(false) << " is loaded (from jar file).");
            // True even when the class was not adopted: the read itself succeeded, so another
            // reader would not help.
            return true;
        });
        break;
    }
    case kFolderEntry:
        loadFromClassFile(fileName);
        if (primaryClass)
            TLOG_INFO(talvor::logcat::LoadClasses, "Class " << primaryClass->qualifiedName.toString(false)
                                                            << " is loaded (from class file).");
        break;
    default:
        break;
    }
}

bool ClassFileNameToInfoMap::loadFromClassFile(const String& path) {
    if (cleared)
        return false;
    ClassRef loaded = readClassFile(path);
    if (!loaded)
        return false;
    // Set before adoption, so the class already knows its classpath root when it is filed.
    loaded->classpathEntry = packageRootOfPath(path, packageName);
    return adoptLoadedClass(loaded, nullptr);
}

ClassFileNameToInfoMap::ClassRef ClassFileNameToInfoMap::readClassFile(const String& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    if (!in)
        return ClassRef();
    ClassRef loaded = primaryClass;
    parseClassFile(in, loaded);
    return loaded;
}

// Files a class just read unless a source class holds the entry or the outer class cannot take it.
// The reader is null for a class from a folder.
bool ClassFileNameToInfoMap::adoptLoadedClass(ClassRef& loaded, JarReader* reader) {
    if (isSourceClass(getClassFor(nullptr)))
        return false;
    if (!PackageManager::attachToOuterClass(loaded, name, *dynamic_cast<PackageInfo*>(owner), reader))
        return false;
    setClass(primaryClass, loaded);
    return true;
}

// Anonymous classes stay out of the stub table, and the registered flag prevents a second
// insertion.
void ClassFileNameToInfoMap::registerStub() {
    if (stub->registered || isAnonymousName(stub->name))
        return;
    PackageManager::stubTable().insert(SymbolRef(stub.get()), 0);
    stub->registered = true;
}

void ClassFileNameToInfoMap::unregisterStub() {
    if (!stub->registered)
        return;
    SymbolsTable& table = PackageManager::stubTable();
    if (!table.empty())
        table.remove(SymbolRef(stub.get()));
    stub->registered = false;
}

void ClassFileNameToInfoMap::setStubOwner(CodeUnit* newOwner) {
    // An unregistered stub goes on even with the same owner, so this call also serves to register
    // it.
    if (stub->owner == newOwner && stub->registered)
        return;
    // Taken out before the owner changes and put back afterwards, so the table never holds a stub
    // whose owner is changing under it.
    unregisterStub();
    stub->owner = newOwner;
    registerStub();
}

// Looks for the class file again through the package's locations in their sorted order; the first
// hit wins. Classes already filed are not touched.
bool ClassFileNameToInfoMap::relocate() {
    auto* package = dynamic_cast<PackageInfo*>(owner);
    const String classFile = name + kClassSuffix;
    for (const std::u16string& candidateLocation : package->sortedLocations()) {
        const String locationText(candidateLocation);
        String candidate;
        bool found = false;
        switch (classifyClasspathEntry(candidateLocation)) {
        case kFolderEntry: {
            const String folder = package->locationPath(locationText, PackageInfo::kFolder);
            candidate = folder + String("/") + classFile;
            std::error_code error;
            // The error code keeps an unreadable path from throwing; it counts as not found.
            // Output compiled from the manager's own source is passed over, so the search goes on
            // to the next location.
            found = std::filesystem::is_regular_file(candidate.toStdString(), error) &&
                    !package->getManager()->isCompiledFromOwnSource(folder.toStdString(),
                                                                    classFile.toStdString());
            break;
        }
        case kArchiveEntry: {
            const String folders = appendPackageFolder(makeEmptyString(), *package);
            // An empty folder text gets no slash, as an entry name in the archive's root has none
            // in front.
            candidate = folders.length() == 0 ? classFile : folders + String("/") + classFile;
            found = package->getManager()->useArchive(locationText, [&](JarReader& reader) {
                return PackageManager::seekClassEntry(reader, candidate);
            });
            break;
        }
        default:
            break;
        }
        if (found) {
            location = locationText;
            fileName = candidate;
            return true;
        }
    }
    // Both fields are cleared together: the null file name makes loadClassDetails return at once,
    // and the entry can then count as empty.
    location = NullString;
    fileName = NullString;
    return false;
}

int ClassFileNameToInfoMap::getLocationKind() const {
    // A null location is answered here, before its text would be classified.
    if (location.isNull())
        return kOtherEntry;
    return classifyClasspathEntry(location.value());
}

} // namespace talvor
