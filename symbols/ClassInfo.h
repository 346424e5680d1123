#pragma once

#include "core/ArrayBase.h"
#include "core/RefCount.h"
#include "core/String.h"
#include "symbols/ClassInfoBase.h"
#include "symbols/QualifiedName.h"
#include "symbols/SymbolsTable.h"

#include <string>

namespace talvor {

class MethodInfo;
class SourceFileInfo;

// A class, interface, enum or annotation type, from source or from a class file. Its field and
// method tables are chained to the global table; its member classes sit in nestedClassTable.
class ClassInfo : public ClassInfoBase {
public:
    using ClassRef = antlr_improved::RefCount<ClassInfo>;

    ClassInfo();
    ~ClassInfo() override;

    String toString() const override;
    bool hasSharedMemberNames() const override { return fromClassFile; }
    LSymbol* getPackage() const override;
    LSymbol* getClass() const override;
    CodeUnit* getParent() const override;
    SourceFileInfo* getSourceFile() const override;
    // 4, plus 16 interface, 32 annotation type, 64 enum.
    unsigned getKind() const override;
    bool isStaticScope() const override;
    void markMembersStale() override;
    void removeStaleMembers() override;
    // Also the qualified name, the superclass and the interfaces (members merge one by one).
    bool equalsDeclaration(const LSymbol& other) const override;
    void copyFrom(LSymbol& other) override;
    void reset(const String& newName) override;
    LSymbol* newInstance() const override;
    // The modifier words, then the keyword of the kind: "class ", "interface ", "@interface ", "enum ".
    String getModifiersText(int flags) const override;
    // The whole class as source-like text, lines ended by "\n".
    String getDeclarationText(int flags) const override;

    // Scope operations: the class's own tables; inherited members come through the supertypes.
    CodeUnit* findInnermostAt(int line, int column, bool withFields) override;
    SymbolRef lookupIdentifierInTheSameScope(const String& name, unsigned kinds, int argument,
                                             bool allowMiss) override;
    // The class with its supertypes, then the parent's scopes (static from there when the class is).
    void collectLookupScopes(LookupScopeList& list, int& order, VisitedUnits& visited,
                             bool staticContext) override;
    void collectMembers(SymbolsTable& result, SignatureSet& signatures, VisitedUnits& visited, int line,
                        int column, unsigned kinds, int flags, bool ownOnly, int insertMode) override;
    // The superclass whose members the class inherits; for an interface, java.lang.Object.
    ClassInfo* superclassForMembers() const;
    // Appends the class and then its superclass and interfaces with their own supertypes, depth
    // first in declaration order, each unit once; false when the class was already visited.
    bool appendWithSupertypes(LookupScopeList& list, int& order, VisitedUnits& visited, bool staticContext);
    // Whether a value of class `candidate` may be used where `target` is expected. Cyclic
    // supertype declarations end the walk (false for the cycle).
    static bool isAssignableTo(const ClassInfo& target, const ClassInfo& candidate);
    // Reports the later of two methods with the same signature; classes from class files are skipped.
    void checkDuplicateMethods();

    // The name becomes the last part.
    void setQualifiedName(const QualifiedName& name);
    // A class or a statement block; anything else throws the C text "ClassInfo() : Invalid argument.".
    void setOwner(CodeUnit* unit);
    // A local or anonymous class (unpublished) joins localClasses; a member class is merged into
    // nestedClassTable. Answers the class now held.
    ClassRef addNestedClass(const ClassRef& nested);
    void addStaticInitializer(const antlr_improved::RefCount<CodeUnit>& block);
    void addInstanceInitializer(const antlr_improved::RefCount<CodeUnit>& block);

    // The class-file reader's setters; names are internal ('/' and '$').
    void setConstPool(const antlr_improved::RefCount<Object>& pool);
    void setSuperclassName(const String& internalName);
    void addInterfaceName(const String& internalName);
    void setInnerClasses(const ArrayBase& records);

    // Null detaches: the path of the file is kept in sourcePath.
    void setSourceFile(SourceFileInfo* file);
    std::string getSourceFilePath() const;
    // From a class file the SourceFile attribute (null when absent); else the last path component.
    String getSourceFileName() const;
    void setBinaryName(const String& text);
    String getCachedBinaryName() const;
    // The class-file name without the package: Outer$Inner, Outer$1 (anonymous, numbered in
    // declaration order), Outer$1Local (local). `classFiles` (may be null) holds the names already
    // taken by other class files of the package.
    String getBinaryName(SymbolsTable* classFiles) const;
    bool isAnonymous() const;

    String sourceFileName;
    String sourcePath;
    QualifiedName qualifiedName;
    String binaryName;
    // Counted MethodInfo initializer blocks in declaration order; null until the first.
    ArrayBase initializers;
    SymbolsTable nestedClassTable;
    LSymbol* package = nullptr;
    SourceFileInfo* sourceFile = nullptr;
    bool fromClassFile = true;
    String classpathEntry;

private:
    void addInitializer(const char* methodName, bool isStatic,
                        const antlr_improved::RefCount<CodeUnit>& block);
    void detachInitializers();
    bool hasCachedBinaryName() const;
    // Position (from 1) of a local or anonymous class among the same-named ones of this class.
    int localClassNumber(const ClassInfo& local) const;
};

// Either text ends with the other on a name boundary ("java.lang.String" and "String", not
// "MyString"); an empty text ends every text.
bool eitherEndsWith(const String& a, const String& b);

// The class-path root of a source file declaring package `packageName`: "/src" for
// "/src/com/x/Foo.java" in com.x; the file's folder when it does not end with the package's folders.
String packageRootOfPath(const String& sourcePath, const String& packageName);

} // namespace talvor
