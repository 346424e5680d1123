#pragma once

#include "symbols/ClassInfo.h"
#include "symbols/JavaModifiers.h"
#include "symbols/JavaStatement.h"
#include "symbols/KeptNode.h"
#include "symbols/QualifiedName.h"

#include <antlr/TreeParser.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvor {

class CodeUnit;
class FieldInfo;
class MethodInfo;
class SourceFileInfo;

class ThreadStopSync;

// The hand-written part of the Java tree parser under the generated rules: node filing, the stop
// check, the per-unit reset and the operations that turn declaration subtrees into symbols of the
// source file. The driver sets sourceFile (under the database locks), stopSync and codePage and
// calls compilationUnit once.
class JavaTreeParserFrame : public antlr::TreeParser {
public:
    using SymbolRef = antlr_improved::RefCount<LSymbol>;
    using MethodRef = antlr_improved::RefCount<MethodInfo>;
    using FieldRef = antlr_improved::RefCount<FieldInfo>;
    using StatementRef = JavaStatement::StatementRef;

    // Deeper walks are cut off with one report: the parser bounds the nesting of the source, but
    // a left-nested chain (a.b().c()..., a qualified name) makes a tree as deep as it is long.
    static constexpr int maxWalkDepth = 1500;

    JavaTreeParserFrame();
    ~JavaTreeParserFrame() override;

    // The generated rules' matches over our nodes (the runtime's take its own node type); each
    // matched node is filed.
    void match(NodeRef t, int ttype);
    void match(NodeRef t, const antlr::BitSet& b);
    void matchNot(NodeRef t, int ttype);

private:
    // Seen but out of reach: a call that would pick the runtime's node type fails to compile.
    using antlr::TreeParser::match;
    using antlr::TreeParser::matchNot;

public:
    void reportError(const antlr::RecognitionException& ex) override;
    using antlr::TreeParser::reportError;
    // The runtime's tree of the last rule: none, the walk builds no tree.
    antlr::RefAST getAST() override;

    // What the generated rules see for a missing node: a node of type NULL_TREE_LOOKAHEAD.
    static const NodeRef ASTNULL;

    // A node of the walked tree kept with that tree, as symbols keep their declaring nodes.
    static KeptNode keep(NodeRef node) { return KeptNode(node); }

    // Throws KillThreadException when the owner asked the parse to stop.
    void checkStop() const;
    // Start of a unit: no declarations yet; the scope is `scope`, or the source file when null.
    void reset(CodeUnit* scope);

    String toModelString(const std::string& text) const;
    // The model text of a node: one String per interned text on the thread, which every symbol
    // of that name shares (the walks meet i, e, value and the same type names many times).
    String nameText(const NodeRef& node) const;
    // UTF-16 units of a node text, as toModelString(text).length() counts them.
    int utf16Length(std::string_view text) const;
    // "a.b.c" of a name subtree; empty for null and error nodes. Type arguments are not read.
    String getDottedName(const NodeRef& node) const;

    SourceFileInfo* sourceFile = nullptr;
    const talvor::ThreadStopSync* stopSync = nullptr;
    int codePage = 65001;
    int blockDepth = 0;
    CodeUnit* currentScope = nullptr;
    // The innermost class whose body is being walked: local and anonymous classes are numbered
    // among its local classes, in declaration order, for their binary names.
    ClassInfo* enclosingClass = nullptr;
    // Current nesting of the recursive expression and statement rules.
    int walkDepth = 0;

    // What the unit produced, kept alive until the parser goes: the package named by the
    // declaration (empty when none was read), the imports read, the top-level types by kind.
    QualifiedName packageName;
    bool packageRead = false;
    std::vector<ClassInfo::ClassRef> classes;
    std::vector<ClassInfo::ClassRef> interfaces;
    std::vector<ClassInfo::ClassRef> enums;

    // Gives currentScope, the enclosing class and the block depth back on every way out of a rule
    // that changes them (the error path and a stop request included).
    class ScopeGuard {
    public:
        explicit ScopeGuard(JavaTreeParserFrame& parser)
            : parser_(parser), saved_(parser.currentScope), savedClass_(parser.enclosingClass),
              savedDepth_(parser.blockDepth) {}
        ~ScopeGuard() {
            parser_.currentScope = saved_;
            parser_.enclosingClass = savedClass_;
            parser_.blockDepth = savedDepth_;
        }
        ScopeGuard(const ScopeGuard&) = delete;
        ScopeGuard& operator=(const ScopeGuard&) = delete;

    private:
        JavaTreeParserFrame& parser_;
        CodeUnit* saved_;
        ClassInfo* savedClass_;
        int savedDepth_;
    };

    // Counts one level of the recursive walk; check throws a recognition error past maxWalkDepth,
    // which the rule reports before its caller goes on with the next sibling.
    class WalkDepth {
    public:
        explicit WalkDepth(JavaTreeParserFrame& parser) : parser_(parser) { ++parser_.walkDepth; }
        ~WalkDepth() { --parser_.walkDepth; }
        WalkDepth(const WalkDepth&) = delete;
        WalkDepth& operator=(const WalkDepth&) = delete;
        void check(const NodeRef& node) const;

    private:
        JavaTreeParserFrame& parser_;
    };

    // The binary operators whose trees nest to the left (not instanceof, not the assignments).
    static bool isBinaryOperator(int type);

protected:
    // Header.
    void markHeaderNode(const NodeRef& node);
    void setPackageName(const QualifiedName& name);
    void addImport(const QualifiedName& name, bool isStatic, const NodeRef& node);
    void finishHeader();
    void keepTopLevelType(const ClassInfo::ClassRef& symbol);

    // Types.
    void fillTypeSymbol(const ClassInfo::ClassRef& symbol, const NodeRef& modifiers, const NodeRef& name,
                        int kindBit);
    CodeUnit* registerTypeSymbol(CodeUnit* owner, ClassInfo::ClassRef& symbol);
    void setSuperclassName(const NodeRef& node, ClassInfo& cls);
    void addInterfaceNames(const NodeRef& clause, ClassInfo& cls);
    SymbolRef newTypeParameter(const NodeRef& name, const String& bounds);
    void appendBound(String& bounds, const NodeRef& node) const;
    static void addTypeParameters(CommonInfo& symbol, const std::vector<SymbolRef>& parameters);

    // Reports a recognition error and answers where the walk goes on: after the subtree at `root`.
    NodeRef reportAndPassOver(const antlr::RecognitionException& ex, const NodeRef& root);

    // Members of the class in currentScope.
    ClassInfo* currentTypeScope() const;
    FieldRef newVariable(const NodeRef& modifiers, const NodeRef& type, const NodeRef& name);
    void addFieldToClass(const FieldRef& field);
    void addEnumConstant(const NodeRef& name);
    // "<init>" when the name node bears the enclosing class's name, else the name as written.
    String constructorName(const NodeRef& name) const;
    MethodRef newMethod(const String& name, const NodeRef& modifiers, const NodeRef& type,
                        const NodeRef& nameNode, const std::vector<SymbolRef>& parameters);
    FieldRef newParameter(const NodeRef& modifiers, const NodeRef& type, const NodeRef& name,
                          bool variableArity);
    // The method is of variable arity when its last parameter is.
    static void addParameter(const MethodRef& method, const FieldRef& parameter, bool variableArity);
    // Answers the method the class keeps (an earlier parse's, updated), empty when there is no class.
    MethodRef addMethod(const MethodRef& method);

    // Anonymous classes: a `new T(...) { }` body and an enum constant's body. The class is made,
    // registered in the current scope and becomes the current scope and enclosing class; the
    // caller's ScopeGuard gives both back.
    ClassInfo::ClassRef beginAnonymousClass(const NodeRef& newNode, const NodeRef& typeNode,
                                            const NodeRef& body);
    ClassInfo::ClassRef beginConstantBody(const NodeRef& constantName, const NodeRef& body);

    // Statement scopes.
    // The block of an SLIST: made and attached to the enclosing statement, the method (its body)
    // or the class (an initializer); empty when `existing` is to be filled instead.
    StatementRef openBlock(const NodeRef& node, JavaStatement* parent, ClassInfo* owningClass, bool isStatic,
                           const MethodRef& method, JavaStatement* existing);
    // A statement of the kind made for `node` (which points back at it), linked into `parent` when
    // there is one.
    StatementRef addStatement(JavaStatement* parent, int kind, const NodeRef& node, int depth = -1);
    // A local variable of `parent` (nothing without a parent); its node points back at it.
    static void addLocalVariable(JavaStatement* parent, const FieldRef& variable);
    // A label is no name of a variable: later passes must not take it for one.
    static void markLabel(const NodeRef& label);

    // Declaring node (the name node's parent), annotations, line, column and name length. The
    // symbol takes the pending annotations, or the given list (a type parameter takes an empty one,
    // so that the annotations stay for the method or class it belongs to).
    void setDeclarationInfo(CommonInfo& symbol, const NodeRef& name);
    void setDeclarationInfo(CommonInfo& symbol, const NodeRef& name,
                            std::vector<AnnotationRecord>& annotations);
    static void linkDeclaringNode(CommonInfo& symbol);
    // Declarations and statement blocks; other units have no extent.
    static void setExtentFromNode(const NodeRef& node, CodeUnit* symbol);

    // The records of the last modifiers or annotations walk, for the next declared symbol.
    std::vector<AnnotationRecord> pendingAnnotations;

private:
    void fileNode(const NodeRef& node);
    // The class whose body is being walked; null (and a report) when the scope is no class.
    ClassDef* currentClass() const;
    // Registers an anonymous class made from `body` and enters it.
    ClassInfo::ClassRef enterAnonymousClass(ClassInfo::ClassRef cls, const String& name, const NodeRef& body,
                                            const NodeRef& position);
    // A local or anonymous class declared in a statement scope.
    void registerLocalClass(JavaStatement& statement, ClassInfo::ClassRef& symbol);
};

} // namespace talvor
