#pragma once

#include "symbols/ClassInfo.h"
#include "symbols/JavaModifiers.h"
#include "symbols/QualifiedName.h"

#include <antlr/TreeParser.hpp>

#include <string>
#include <vector>

class CodeUnit;
class MethodInfo;
class SourceFileInfo;

namespace talvor {
class ThreadStopSync;
}

// The hand-written part of the Java tree parser under the generated rules: node filing, the stop
// check, the per-unit reset and the operations that turn declaration subtrees into symbols of the
// source file. The driver sets sourceFile (under the database locks), stopSync and codePage and
// calls compilationUnit once.
class JavaTreeParserFrame : public antlr::TreeParser {
public:
    using SymbolRef = antlr_improved::RefCount<LSymbol>;
    using MethodRef = antlr_improved::RefCount<MethodInfo>;

    JavaTreeParserFrame();
    ~JavaTreeParserFrame() override;

    void match(antlr::RefAST t, int ttype) override;
    void match(antlr::RefAST t, const antlr::BitSet& b) override;
    void matchNot(antlr::RefAST t, int ttype) override;
    void reportError(const antlr::RecognitionException& ex) override;
    using antlr::TreeParser::reportError;

    // Throws KillThreadException when the owner asked the parse to stop.
    void checkStop() const;
    // Start of a unit: no declarations yet; the scope is `scope`, or the source file when null.
    void reset(CodeUnit* scope);

    String toModelString(const std::string& text) const;
    // "a.b.c" of a name subtree; empty for null and error nodes. Type arguments are not read.
    String getDottedName(const antlr::RefAST& node) const;

    SourceFileInfo* sourceFile = nullptr;
    const talvor::ThreadStopSync* stopSync = nullptr;
    int codePage = 65001;
    int blockDepth = 0;
    CodeUnit* currentScope = nullptr;

    // What the unit produced, kept alive until the parser goes: the package named by the
    // declaration (empty when none was read), the imports read, the top-level types by kind.
    QualifiedName packageName;
    bool packageRead = false;
    std::vector<ClassInfo::ClassRef> classes;
    std::vector<ClassInfo::ClassRef> interfaces;
    std::vector<ClassInfo::ClassRef> enums;

    // Gives currentScope back on every way out of a type definition.
    class ScopeGuard {
    public:
        explicit ScopeGuard(JavaTreeParserFrame& parser) : parser_(parser), saved_(parser.currentScope) {}
        ~ScopeGuard() { parser_.currentScope = saved_; }
        ScopeGuard(const ScopeGuard&) = delete;
        ScopeGuard& operator=(const ScopeGuard&) = delete;

    private:
        JavaTreeParserFrame& parser_;
        CodeUnit* saved_;
    };

protected:
    // Header.
    void markHeaderNode(const antlr::RefAST& node);
    void setPackageName(const QualifiedName& name);
    void addImport(const QualifiedName& name, bool isStatic, const antlr::RefAST& node);
    void finishHeader();
    void keepTopLevelType(const ClassInfo::ClassRef& symbol);

    // Types.
    void fillTypeSymbol(const ClassInfo::ClassRef& symbol, const antlr::RefAST& modifiers,
                        const antlr::RefAST& name, int kindBit);
    CodeUnit* registerTypeSymbol(CodeUnit* owner, ClassInfo::ClassRef& symbol);
    void setSuperclassName(const antlr::RefAST& node, ClassInfo& cls);
    void addInterfaceNames(const antlr::RefAST& clause, ClassInfo& cls);
    SymbolRef newTypeParameter(const antlr::RefAST& name, const String& bounds);
    void appendBound(String& bounds, const antlr::RefAST& node) const;
    static void addTypeParameters(CommonInfo& symbol, const std::vector<SymbolRef>& parameters);

    // Members of the class in currentScope.
    void addField(const antlr::RefAST& modifiers, const antlr::RefAST& type, const antlr::RefAST& name);
    void addEnumConstant(const antlr::RefAST& name);
    MethodRef newMethod(const String& name, const antlr::RefAST& modifiers, const antlr::RefAST& type,
                        const antlr::RefAST& nameNode, const std::vector<SymbolRef>& parameters);
    void addParameter(const MethodRef& method, const antlr::RefAST& modifiers, const antlr::RefAST& type,
                      const antlr::RefAST& name, bool variableArity);
    void addMethod(const MethodRef& method);

    // Declaring node (the name node's parent), annotations, line, column and name length.
    void setDeclarationInfo(CommonInfo& symbol, const antlr::RefAST& name);
    static void linkDeclaringNode(CommonInfo& symbol);
    static void setExtentFromNode(const antlr::RefAST& node, CodeUnit* symbol);

    // The records of the last modifiers or annotations walk, for the next declared symbol.
    std::vector<AnnotationRecord> pendingAnnotations;

private:
    void fileNode(const antlr::RefAST& node);
    // The class whose body is being walked; null (and a report) when the scope is no class.
    ClassDef* currentClass() const;
};
