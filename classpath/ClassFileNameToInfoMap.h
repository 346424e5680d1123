#pragma once

#include "core/RefCount.h"
#include "symbols/LSymbol.h"

#include <string>
#include <vector>

namespace talvor {

class ClassInfo;
class ClassStub;
class JarReader;
class PackageInfo;
class SymbolsTable;

// One class-file name of a package (the file's base name, such as "Map$Entry"): where its class file
// lies, the stub that stands for the class until the file is read, the class read from it, and the
// classes that parsed source files declare under the same name (a class from source always wins).
// Used under the symbol database's write lock.
class ClassFileNameToInfoMap : public LSymbol {
public:
    using ClassRef = antlr_improved::RefCount<ClassInfo>;

    static constexpr const char* kInvalidFileName = "setFileName: invalid argument";

    ClassFileNameToInfoMap(const String& entryName, PackageInfo* package);
    ~ClassFileNameToInfoMap() override;

    LSymbol* getPackage() const override;
    LSymbol* newInstance() const override;

    // The base name of a class-file name: the text after the last separator without its last six
    // characters, when it is longer than six and the sixth from the end is "."; else "".
    static String classNameOfFile(const String& fileName, char16_t separator);
    // The simple class name of an entry name: after the last "$", without leading digits ("" for
    // "Outer$1"). `nested` tells whether there was a "$".
    static String computeStubName(const String& entryName, bool& nested);

    // Throws kInvalidFileName (a C string), changing nothing, for a name not ending exactly in ".class".
    void setFileName(const String& name);
    String getFileName() const { return fileName; }
    String getLocation() const { return location; }
    void setLocation(const String& entryPath) { location = entryPath; }
    // The simple class name.
    String getClassName() const;
    // The symbol shown for the entry: the class once read, else the stub.
    SymbolRef getInfo() const;
    const antlr_improved::RefCount<ClassStub>& getStub() const { return stub; }

    // The class `scope` sees under this name (null: the primary class); reads nothing.
    ClassRef getClassFor(const CodeUnit* scope) const;
    // The primary class, read from the class file first when there is none yet.
    ClassRef& getClassInfo();
    // Reads the class file into the primary class, under the write lock. A class parsed from source
    // is never replaced. A parse failure passes to the caller (a Throwable by pointer).
    void loadClassDetails();
    // Reads the class file at `path` (a folder's file) and files the class; false when nothing was filed.
    bool loadFromClassFile(const String& path);
    // Files a class read from a class file (from `reader` when it came from an archive); false when a
    // class from source holds the name or a nested class has no outer class.
    bool adoptLoadedClass(ClassRef& loaded, JarReader* reader);
    // Files a class parsed from source; answers the class now filed.
    ClassRef addClass(const ClassRef& sourceClass);
    void removeClass(const ClassRef& cls);
    // Empties the primary class when it was read from a class file: it is read again on next use.
    void dropClassFileClass();
    // The outer class owns the stubs of its directly nested classes.
    void adoptNestedStubs();

    // The entry's class is never read again, and its stub leaves the stub table.
    void clear();
    bool isCleared() const { return cleared; }
    // Neither a class file nor a class parsed from source.
    bool isEmpty() const;

    void registerStub();
    void unregisterStub();
    void setStubOwner(CodeUnit* newOwner);

    // Looks for the class file in the package's other locations, earliest-ranked first; false, with
    // the file name and location null, when none holds it.
    bool relocate();
    // The kind of the class-path entry the class file is read from (0 without one).
    int getLocationKind() const;

    bool unseen = false;

private:
    ClassRef readClassFile(const String& path);
    // Files `newClass` (or empties the slot when it is empty).
    void setClass(ClassRef& slot, ClassRef newClass);
    bool isSourceClass(const ClassRef& cls) const;
    std::vector<ClassFileNameToInfoMap*> directlyNestedEntries() const;
    void releaseNestedClasses(const ClassInfo& outer);

    String fileName;
    String location;
    String packageName;
    ClassRef primaryClass;
    antlr_improved::RefCount<ClassStub> stub;
    // Further classes parsed from source under this name while the primary one is current.
    std::vector<ClassRef> sourceClasses;
    bool cleared = false;
};

} // namespace talvor
