/*
 * Turns the subtrees that the generated tree rules match into symbols of one source file: package,
 * imports, types, members, statement blocks and local variables. Most declarations take two steps:
 * a detached symbol is built from its name, modifier and type nodes, then handed to its scope, and
 * the walk goes on with the object the scope answers, which may be a different one. Between rules
 * the state lives in currentScope, enclosingClass, blockDepth and pendingAnnotations. sourceFile
 * must be set before reset, which copies that pointer into currentScope when no other scope is
 * given.
 */
#include "parsers/java/JavaTreeParserFrame.h"

#include "core/KillThreadException.h"
#include "core/ThreadStopSync.h"
#include "parsers/java/JavaTokenTypes.hpp"
#include "parsers/java/TNode.h"
#include "symbols/FieldInfo.h"
#include "symbols/JavaStatementBlock.h"
#include "symbols/MethodInfo.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolsTable.h"
#include "symbols/TypeParameterInfo.h"
#include "symbols/TypeSpec.h"

#include "parsers/java/NodeMismatchException.h"
#include "parsers/java/NodeNoViableAltException.h"

#include <antlr/SemanticException.hpp>

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <unordered_map>

namespace talvor {

JavaTreeParserFrame::JavaTreeParserFrame() = default;

JavaTreeParserFrame::~JavaTreeParserFrame() = default;

// The match functions test for this node as well as for null, so a missing node ends in a mismatch
// exception and is not filed.
const NodeRef JavaTreeParserFrame::ASTNULL = TNode::nullTreeLookahead();

antlr::RefAST JavaTreeParserFrame::getAST() {
    return antlr::RefAST();
}

// The null and ASTNULL tests stand before getType, which needs a real node. The exception leaves
// before fileNode, so a node that failed to match does not reach the source file.
void JavaTreeParserFrame::match(NodeRef t, int ttype) {
    if (!t || t == ASTNULL || t->getType() != ttype)
        throw NodeMismatchException(getTokenNames(), getNumTokens(), t, ttype, false);
    fileNode(t);
}

// The type is looked up as an unsigned number; antlr's BitSet answers false for a number beyond
// its storage, so such a type counts as a mismatch.
void JavaTreeParserFrame::match(NodeRef t, const antlr::BitSet& b) {
    if (!t || t == ASTNULL || !b.member(static_cast<unsigned int>(t->getType())))
        throw NodeMismatchException(getTokenNames(), getNumTokens(), t, b);
    fileNode(t);
}

// A missing node fails here too, although it is not of the excluded type: the rule needs some node
// to consume.
void JavaTreeParserFrame::matchNot(NodeRef t, int ttype) {
    if (!t || t == ASTNULL || t->getType() == ttype)
        throw NodeMismatchException(getTokenNames(), getNumTokens(), t, ttype, true);
    fileNode(t);
}

// While a syntactic predicate is being tried, guessing is not 0 and the same nodes may be matched
// again for real, so filing waits for the real pass. Without a source file the walk still matches
// but files nothing.
void JavaTreeParserFrame::fileNode(const NodeRef& node) {
    if (inputState->guessing != 0 || sourceFile == nullptr || !node)
        return;
    sourceFile->fileNode(node, node->getEndLine(), node->getEndColumn());
}

// A no-viable-alternative error is printed with the node it failed on, which the runtime's own
// report would not describe in our terms; other recognition errors go to the runtime.
void JavaTreeParserFrame::reportError(const antlr::RecognitionException& ex) {
    if (const auto* noViable = dynamic_cast<const NodeNoViableAltException*>(&ex)) {
        // The stand-in for a missing node is no node of the tree.
        const auto* tnode = noViable->node != ASTNULL ? TNode::from(noViable->node) : nullptr;
        std::cerr << "JavaTreeParser: NoViableAltException: " << ex.toString() << "; node is "
                  << (tnode != nullptr ? tnode->toDebugString() : std::string("(null)")) << std::endl;
        return;
    }
    antlr::TreeParser::reportError(ex);
}

// The constructor has already counted this level, so depth 1500 passes and 1501 throws. The test
// is kept out of the constructor because an object whose constructor throws is not destroyed: the
// count would stay one too high. Thrown from here, the guard is complete and its destructor takes
// the level back.
void JavaTreeParserFrame::WalkDepth::check(const NodeRef& node) const {
    if (parser_.walkDepth <= maxWalkDepth)
        return;
    const auto* tnode = TNode::from(node);
    throw antlr::SemanticException(
        "nesting deeper than " + std::to_string(maxWalkDepth) + " levels; the subtree is passed over", "",
        tnode != nullptr ? tnode->getLine() : 0, tnode != nullptr ? tnode->getColumn() : 0);
}

bool JavaTreeParserFrame::isBinaryOperator(int type) {
    switch (type) {
    case JavaTokenTypes::LOR:
    case JavaTokenTypes::LAND:
    case JavaTokenTypes::BOR:
    case JavaTokenTypes::BXOR:
    case JavaTokenTypes::BAND:
    case JavaTokenTypes::NOT_EQUAL:
    case JavaTokenTypes::EQUAL:
    case JavaTokenTypes::LT_:
    case JavaTokenTypes::GT:
    case JavaTokenTypes::LE:
    case JavaTokenTypes::GE:
    case JavaTokenTypes::SL:
    case JavaTokenTypes::SR:
    case JavaTokenTypes::BSR:
    case JavaTokenTypes::PLUS:
    case JavaTokenTypes::MINUS:
    case JavaTokenTypes::STAR:
    case JavaTokenTypes::DIV:
    case JavaTokenTypes::MOD:
        return true;
    default:
        return false;
    }
}

// The walk resumes after `root`, the start of the failed rule, and not after the node named in the
// exception, which may lie deep inside that subtree. A null root answers null, which the caller
// sees as the end of the siblings.
NodeRef JavaTreeParserFrame::reportAndPassOver(const antlr::RecognitionException& ex, const NodeRef& root) {
    reportError(ex);
    return root ? root->getNextSibling() : NodeRef();
}

// Without a stopSync nobody can ask the walk to stop, and the check does nothing.
void JavaTreeParserFrame::checkStop() const {
    if (stopSync != nullptr && stopSync->stopRequested())
        throw KillThreadException();
}

// enclosingClass comes from the argument and not from currentScope: when the scope falls back to
// the source file, the cast of null gives null and the unit starts outside any class. Pending
// annotations go too, or those left by a walk that broke off would land on the first symbol of
// this unit. sourceFile, stopSync and codePage belong to the driver and stay.
void JavaTreeParserFrame::reset(CodeUnit* scope) {
    blockDepth = 0;
    walkDepth = 0;
    currentScope = scope != nullptr ? scope : sourceFile;
    enclosingClass = dynamic_cast<ClassInfo*>(scope);
    packageName.clear();
    packageRead = false;
    classes.clear();
    interfaces.clear();
    enums.clear();
    pendingAnnotations.clear();
}

// One byte outside ASCII sends the whole text through the conversion, since bytes and UTF-16 units
// then differ: in UTF-8 "größe" is 7 bytes but 5 units, while "size" is 4 of both and needs no
// conversion.
int JavaTreeParserFrame::utf16Length(std::string_view text) const {
    // Names are ASCII nearly always: their length is their byte count.
    for (const char c : text) {
        // Where char is signed such bytes are negative and would not compare as 0x80 or more
        // without the cast.
        if (static_cast<unsigned char>(c) >= 0x80)
            return toModelString(std::string(text)).length();
    }
    return static_cast<int>(text.size());
}

String JavaTreeParserFrame::toModelString(const std::string& text) const {
    return String(text, static_cast<unsigned>(codePage));
}

String JavaTreeParserFrame::nameText(const NodeRef& node) const {
    // Interned numbers stand for one text for the life of the process; the table forgets all when
    // it grows past what a large source tree names, or when the code page changes.
    constexpr std::size_t kMostNames = std::size_t{1} << 17;
    struct Names {
        int codePage = 0;
        std::unordered_map<std::uint32_t, String> byText;
    };
    // One table per thread needs no lock. Parsers that follow each other on the thread share it,
    // which is why it remembers the code page its texts were made with.
    thread_local Names names;
    const std::uint32_t id = node->textId();
    // Number 0 marks a text that is not interned: it cannot serve as a key, so the text is
    // converted on each call.
    if (id == 0)
        return toModelString(node->getText());
    // The table is dropped whole at 131072 names; no single entry is evicted. Strings already
    // handed out are the symbols' own copies and do not depend on it.
    if (names.codePage != codePage || names.byText.size() >= kMostNames) {
        names.byText.clear();
        names.codePage = codePage;
    }
    // One lookup both finds the entry and makes room for a new one, so the text is converted just
    // the first time the thread meets the name.
    auto [entry, added] = names.byText.try_emplace(id);
    if (added)
        entry->second = toModelString(node->getText());
    return entry->second;
}

// Walks down the left side of the DOT nodes and puts each right-hand name in front of what it has.
// For a.b.c, a DOT of (DOT of a and b) and c, the text grows from ".c" to ".b.c" to "a.b.c". A
// loop instead of recursion keeps the stack flat for long names. A node that is no DOT gives its
// own text, and its children are not looked at.
String JavaTreeParserFrame::getDottedName(const NodeRef& node) const {
    if (!node || node->getType() == ModelTokenTypes::SPLIT_ERROR_EXPR)
        return String(std::string());
    std::string text;
    NodeRef current = node;
    while (current && current->getType() == ModelTokenTypes::DOT) {
        // The name after the dot is the last child that is no type-argument list.
        NodeRef left = current->getFirstChild();
        NodeRef right;
        for (NodeRef child = left ? left->getNextSibling() : NodeRef(); child;
             child = child->getNextSibling()) {
            if (child->getType() != ModelTokenTypes::TYPE_ARGUMENTS)
                right = child;
        }
        if (right)
            text.insert(0, "." + right->getText());
        current = left;
    }
    if (current)
        text.insert(0, current->getText());
    return toModelString(text);
}

// Package and import nodes point back at the source file itself, as no symbol of a declaration
// stands for them.
void JavaTreeParserFrame::markHeaderNode(const NodeRef& node) {
    if (auto* modelNode = node.get())
        modelNode->setDeclaringSymbol(sourceFile);
}

// registerTypeSymbol builds full names from sourceFile->packageName and not from the copy kept
// here. packageRead tells a unit with a package declaration from one without.
void JavaTreeParserFrame::setPackageName(const QualifiedName& name) {
    packageName = name;
    packageRead = true;
    antlr_improved::RefCount<PackageDeclaration> declaration(new PackageDeclaration());
    for (std::u16string_view part : name.parts())
        declaration->addNamePart(String(part));
    sourceFile->setPackageDeclaration(declaration);
}

// The name is handed over part by part, so an import of a.b.C has three parts. Without a node the
// import keeps the line and column it was constructed with.
void JavaTreeParserFrame::addImport(const QualifiedName& name, bool isStatic, const NodeRef& node) {
    ImportDeclaration::Ref import(new ImportDeclaration());
    for (std::u16string_view part : name.parts())
        import->addNamePart(String(part));
    import->staticImport = isStatic ? 1 : 0;
    if (const auto* modelNode = node.get()) {
        import->line = modelNode->getLine();
        import->column = modelNode->getColumn();
    }
    sourceFile->addImport(import);
}

void JavaTreeParserFrame::finishHeader() {
    sourceFile->finishHeader();
}

// The kind is read from the modifier bits, so fillTypeSymbol must have set them first. Interface
// is tested before Enum, and a type with neither bit counts as a class.
void JavaTreeParserFrame::keepTopLevelType(const ClassInfo::ClassRef& symbol) {
    if (!symbol)
        return;
    if (symbol->getModifiers().test(JavaModifiers::Interface))
        interfaces.push_back(symbol);
    else if (symbol->getModifiers().test(JavaModifiers::Enum))
        enums.push_back(symbol);
    else
        classes.push_back(symbol);
}

// Gives the symbol its simple name for now; registerTypeSymbol replaces it once the owner is
// known. For Inner inside p.Outer the name is "Inner" here and "p.Outer.Inner" afterwards. The
// pending annotations are used up here, before the walk of the body meets those of the members.
void JavaTreeParserFrame::fillTypeSymbol(const ClassInfo::ClassRef& symbol, const NodeRef& modifiers,
                                         const NodeRef& name, int kindBit) {
    symbol->modifiers = JavaModifiers::fromModifiersNode(modifiers);
    if (kindBit != JavaModifiers::kNoBit)
        symbol->modifiers.set(kindBit);
    QualifiedName simple;
    simple.append(name ? nameText(name).value() : std::u16string());
    symbol->setQualifiedName(simple);
    setDeclarationInfo(*symbol, name);
}

// Hands the type to its owner, then to the source file, and answers it as the scope for its body.
// `symbol` is replaced on the way, because either may answer another object than the one given;
// the caller must go on with the replaced reference. A null owner means a top-level type.
// enclosingClass changes here, but currentScope is left to the caller, so a ScopeGuard has to be
// in place beforehand.
CodeUnit* JavaTreeParserFrame::registerTypeSymbol(CodeUnit* owner, ClassInfo::ClassRef& symbol) {
    checkStop();
    QualifiedName full;
    if (owner == nullptr) {
        full = sourceFile->packageName;
    } else if (auto* enclosing = dynamic_cast<ClassInfo*>(owner)) {
        symbol = enclosing->addNestedClass(symbol);
        full = enclosing->qualifiedName;
    } else if (auto* statement = dynamic_cast<JavaStatement*>(owner)) {
        // The statement adds nothing to the name: a class L in a method of p.C becomes p.C.L.
        registerLocalClass(*statement, symbol);
        if (enclosingClass != nullptr)
            full = enclosingClass->qualifiedName;
    } else {
        // A wrong owner is a mistake of the calling code, not of the Java source, so it is no
        // recognition error that a rule would report and pass over.
        throw std::logic_error("JavaTreeParser: a type declared outside a class or block");
    }
    if (!symbol)
        throw std::logic_error("JavaTreeParser: a type that its scope did not keep");
    symbol = sourceFile->addClass(symbol);
    // An anonymous class keeps its "new T()" as its only name part.
    if (!symbol->isAnonymous()) {
        full.append(symbol->name.value());
        symbol->setQualifiedName(full);
    }
    // Comes after the names are final and after registerLocalClass has put the class in its
    // enclosing class's list, whose order the binary name's number follows.
    if (symbol->unpublished)
        symbol->setBinaryName(symbol->getBinaryName(nullptr));
    // Links the object the file keeps, not the one passed in, which may have been left behind by
    // the two replacements above.
    if (symbol->declaringNode)
        linkDeclaringNode(*symbol);
    symbol->markMembersStale();
    // The local and anonymous classes of an earlier parse go: the body walk numbers them anew.
    for (int i = 0; i < symbol->localClasses.size(); ++i) {
        antlr_improved::RefCount<CodeUnit> local(symbol->localClasses.at(i));
        // Other references may keep the dropped class alive, so it must stop naming this type as
        // its owner. A class owned by another unit is left as it is.
        if (local && local->owner == symbol.get())
            local->owner = nullptr;
    }
    // This empties the type's own list, not the enclosing class's, to which the type itself may
    // just have been added. It has to happen before the body is walked, as that walk fills the
    // list again.
    symbol->localClasses = ArrayBase::withSize(0);
    enclosingClass = symbol.get();
    return symbol.get();
}

// The unpublished flag is what makes registerTypeSymbol compute a binary name. enclosingClass is
// still the outer class at this point, since registerTypeSymbol switches it at its end. If the
// statement keeps no class, `symbol` comes back null, nothing is numbered and registerTypeSymbol
// throws.
void JavaTreeParserFrame::registerLocalClass(JavaStatement& statement, ClassInfo::ClassRef& symbol) {
    symbol->unpublished = true;
    symbol = statement.addLocalClass(symbol);
    // Numbered among the enclosing class's local classes, as the compiler numbers their class files.
    if (symbol && enclosingClass != nullptr)
        enclosingClass->localClasses.add(ArrayBase::Element(symbol));
}

// `body` becomes the declaring node, while line and column come from `position`, the new
// expression or the constant's name, where a reader looks for the class. The symbol is answered
// after registration, so it is the one the source file keeps.
ClassInfo::ClassRef JavaTreeParserFrame::enterAnonymousClass(ClassInfo::ClassRef cls, const String& name,
                                                             const NodeRef& body, const NodeRef& position) {
    // This class takes no annotations, so any still pending would otherwise go to its first
    // member.
    pendingAnnotations.clear();
    cls->unpublished = true;
    // The whole text goes in as one part, so the dots of "new a.b.C()" do not split it.
    QualifiedName single;
    single.append(name.value());
    cls->setQualifiedName(single);
    cls->setDeclarationNode(keep(body));
    if (const auto* tnode = TNode::from(position)) {
        cls->line = tnode->getLine();
        cls->column = tnode->getColumn();
    }
    // Inside a body the scope is a block or a class; an annotation of a top-level type leaves
    // the class to the file alone.
    CodeUnit* owner = currentScope;
    // A class or a statement owns the new class directly; any other unit hands it to the enclosing
    // class. If there is none either, the owner is null and the class is registered like a
    // top-level one.
    if (owner == sourceFile || owner == nullptr)
        owner = nullptr;
    else if (dynamic_cast<ClassInfo*>(owner) == nullptr && dynamic_cast<JavaStatement*>(owner) == nullptr)
        owner = enclosingClass;
    currentScope = registerTypeSymbol(owner, cls);
    return cls;
}

ClassInfo::ClassRef JavaTreeParserFrame::beginAnonymousClass(const NodeRef& newNode, const NodeRef& typeNode,
                                                             const NodeRef& body) {
    ClassInfo::ClassRef cls(new ClassInfo());
    // Named after the created type as written (a dotted name keeps its dots; type arguments are not
    // part of it).
    const String name = String("new ") + getDottedName(typeNode) + String("()");
    // The created type is entered as superclass even where it names an interface: the expression
    // is written the same way for both.
    setSuperclassName(typeNode, *cls);
    return enterAnonymousClass(cls, name, body, newNode);
}

// A constant with a body is a subclass of its enum: for RED { } in p.Color the class is named "new
// Color()" and its superclass is p.Color. It must be called while currentScope is still the enum,
// because entering the class replaces it.
ClassInfo::ClassRef JavaTreeParserFrame::beginConstantBody(const NodeRef& constantName, const NodeRef& body) {
    ClassInfo* enumClass = currentTypeScope();
    ClassInfo::ClassRef cls(new ClassInfo());
    const String enumName = enumClass != nullptr ? enumClass->name : String(std::string());
    if (enumClass != nullptr)
        cls->superclassName = enumClass->qualifiedName;
    return enterAnonymousClass(cls, String("new ") + enumName + String("()"), body, constantName);
}

// The name is stored as written, not resolved. An empty one, as an error node gives, leaves the
// superclass unset.
void JavaTreeParserFrame::setSuperclassName(const NodeRef& node, ClassInfo& cls) {
    if (!node)
        return;
    const String name = getDottedName(node);
    if (name.length() == 0)
        return;
    cls.superclassName = QualifiedName(name, false);
}

// Type-argument lists can stand among the names as children of the clause: from A, a
// TYPE_ARGUMENTS node and C, the names A and C are added.
void JavaTreeParserFrame::addInterfaceNames(const NodeRef& clause, ClassInfo& cls) {
    if (!clause)
        return;
    for (NodeRef child = clause->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->getType() == ModelTokenTypes::TYPE_ARGUMENTS)
            continue;
        const String name = getDottedName(child);
        if (name.length() != 0)
            cls.interfaceNames.emplace_back(name, false);
    }
}

// Empty bounds are not stored, so a parameter without them keeps the value it was constructed
// with.
JavaTreeParserFrame::SymbolRef JavaTreeParserFrame::newTypeParameter(const NodeRef& name,
                                                                     const String& bounds) {
    antlr_improved::RefCount<TypeParameterInfo> parameter(new TypeParameterInfo(nameText(name)));
    if (!bounds.isNull() && bounds.length() != 0)
        parameter->bounds = bounds;
    std::vector<AnnotationRecord> none;
    setDeclarationInfo(*parameter, name, none);
    return SymbolRef(parameter);
}

// Called once per bound, it builds the list up in place: for T extends A & B the text is "A" after
// the first call and "A & B" after the second.
void JavaTreeParserFrame::appendBound(String& bounds, const NodeRef& node) const {
    // Type arguments belong to the name before them.
    if (!node || node->getType() == ModelTokenTypes::TYPE_ARGUMENTS)
        return;
    const String name = getDottedName(node);
    if (name.length() == 0)
        return;
    if (bounds.isNull() || bounds.length() == 0)
        bounds = name;
    else
        bounds = bounds + String(" & ") + name;
}

void JavaTreeParserFrame::addTypeParameters(CommonInfo& symbol, const std::vector<SymbolRef>& parameters) {
    for (const SymbolRef& parameter : parameters)
        symbol.addTypeParameter(parameter);
}

// Reports instead of throwing, so the caller drops the one member and the walk goes on.
// currentTypeScope asks a similar question without a report, for callers to whom the lack of a
// class is no error.
ClassDef* JavaTreeParserFrame::currentClass() const {
    auto* cls = dynamic_cast<ClassDef*>(currentScope);
    if (cls == nullptr)
        std::cerr << "JavaTreeParser: a member outside a class body" << std::endl;
    return cls;
}

ClassInfo* JavaTreeParserFrame::currentTypeScope() const {
    return dynamic_cast<ClassInfo*>(currentScope);
}

// The field is not yet part of any scope. A missing name gives an empty reference, which
// addFieldToClass and addLocalVariable pass over.
JavaTreeParserFrame::FieldRef JavaTreeParserFrame::newVariable(const NodeRef& modifiers, const NodeRef& type,
                                                               const NodeRef& name) {
    if (!name)
        return FieldRef();
    FieldRef field(new FieldInfo(nameText(name), JavaModifiers::fromModifiersNode(modifiers),
                                 TypeSpec::fromTypeNode(type, false)));
    setDeclarationInfo(*field, name);
    return field;
}

// The implied modifiers go on before addField, so whatever the class stores is made from the
// complete field.
void JavaTreeParserFrame::addFieldToClass(const FieldRef& field) {
    if (!field)
        return;
    ClassDef* cls = currentClass();
    if (cls == nullptr)
        return;
    // A field of an interface or annotation type is a public constant without the words.
    if ((cls->getKind() & (symbolkind::kInterface | symbolkind::kAnnotation)) != 0) {
        field->modifiers.set(JavaModifiers::Public);
        field->modifiers.set(JavaModifiers::Static);
        field->modifiers.set(JavaModifiers::Final);
    }
    // Nothing but the walk holds the fresh field: a new slot takes it instead of a copy.
    field->adoptWhenNew = true;
    // The class may answer another field than the one passed in; the tree node must point at the
    // one that stays.
    const FieldRef stored = cls->addField(field);
    if (stored)
        linkDeclaringNode(*stored);
}

// The constant's type is the enum itself, taken from its qualified name, so the enum must have
// been through registerTypeSymbol, or the type would lack the package and outer classes.
void JavaTreeParserFrame::addEnumConstant(const NodeRef& name) {
    auto* cls = dynamic_cast<ClassInfo*>(currentScope);
    if (cls == nullptr || !name)
        return;
    JavaModifiers modifiers;
    modifiers.set(JavaModifiers::Public);
    modifiers.set(JavaModifiers::Static);
    modifiers.set(JavaModifiers::Final);
    modifiers.set(JavaModifiers::Enum);
    antlr_improved::RefCount<FieldInfo> constant(
        new FieldInfo(nameText(name), modifiers, TypeSpec::fromNameParts(cls->qualifiedName)));
    setDeclarationInfo(*constant, name);
    constant->adoptWhenNew = true;
    constant = cls->addField(constant);
    if (constant)
        linkDeclaringNode(*constant);
}

// Without a type node, as for a constructor, returnType stays as constructed. The method belongs
// to no class until addMethod.
JavaTreeParserFrame::MethodRef JavaTreeParserFrame::newMethod(const String& name, const NodeRef& modifiers,
                                                              const NodeRef& type, const NodeRef& nameNode,
                                                              const std::vector<SymbolRef>& parameters) {
    MethodRef method(new MethodInfo(name, JavaModifiers::fromModifiersNode(modifiers)));
    if (type)
        method->returnType = TypeSpec::fromTypeNode(type, false);
    addTypeParameters(*method, parameters);
    setDeclarationInfo(*method, nameNode);
    return method;
}

// The comparison is with the simple name of the class in scope. A name that differs is kept as
// written and so is not taken for a constructor.
String JavaTreeParserFrame::constructorName(const NodeRef& name) const {
    const String written = name ? nameText(name) : toModelString(std::string());
    const ClassInfo* cls = currentTypeScope();
    if (cls != nullptr && !cls->name.isNull() && cls->name == written)
        return String("<init>");
    return written;
}

// Each call overwrites the flag, so parameters must be added in source order: for f(int a,
// String... b) it is false after a and true after b.
void JavaTreeParserFrame::addParameter(const MethodRef& method, const FieldRef& parameter,
                                       bool variableArity) {
    if (method && parameter) {
        method->addParameter(parameter, false);
        method->setVariableArity(variableArity);
    }
}

// The dots add one dimension to those already written: "String... a" gets 1 and "int[]... a" gets
// 2.
JavaTreeParserFrame::FieldRef JavaTreeParserFrame::newParameter(const NodeRef& modifiers, const NodeRef& type,
                                                                const NodeRef& name, bool variableArity) {
    if (!name)
        return FieldRef();
    TypeSpec parameterType = TypeSpec::fromTypeNode(type, false);
    // "T... a" receives an array of T.
    if (variableArity)
        parameterType.setDimensions(parameterType.dimensions() + 1);
    antlr_improved::RefCount<FieldInfo> parameter(
        new FieldInfo(nameText(name), JavaModifiers::fromModifiersNode(modifiers), parameterType));
    setDeclarationInfo(*parameter, name);
    return parameter;
}

JavaTreeParserFrame::MethodRef JavaTreeParserFrame::addMethod(const MethodRef& method) {
    ClassDef* cls = currentClass();
    if (cls == nullptr || !method)
        return MethodRef();
    // The elements of an annotation type are public without the word, as interface methods are.
    if ((cls->getKind() & symbolkind::kAnnotation) != 0)
        method->modifiers.set(JavaModifiers::Public);
    // Nothing but the walk holds the fresh method: a new slot takes it instead of a copy. The
    // copy would have entered the parameters in the global table; the method taken in enters them.
    method->adoptWhenNew = true;
    MethodRef stored = cls->addMethod(method);
    // The same object back means that the class adopted the method, and the parameters are still
    // to be entered. Those without a name are left out, as the table has nothing to find them by.
    if (stored == method) {
        for (int i = 0; i < method->getParameterCount(); ++i) {
            const FieldRef parameter = method->getParameter(i);
            if (parameter && !parameter->name.isNull())
                SymbolsTable::global().add(SymbolsTable::SymbolRef(parameter));
        }
    }
    if (stored && stored->declaringNode)
        linkDeclaringNode(*stored);
    return stored;
}

// The first owner that applies wins: the enclosing statement, then the method, then the class. A
// nested block therefore goes to its parent even if a method is passed as well, and a block with
// no owner lives just as long as the returned reference. With `existing` nothing is made, and the
// caller must be ready for the empty answer.
JavaTreeParserFrame::StatementRef JavaTreeParserFrame::openBlock(const NodeRef& node, JavaStatement* parent,
                                                                 ClassInfo* owningClass, bool isStatic,
                                                                 const MethodRef& method,
                                                                 JavaStatement* existing) {
    if (existing != nullptr)
        return StatementRef();
    // blockDepth is read but not raised here; the rule that opens the scope counts it, under its
    // ScopeGuard.
    const JavaStatementBlock::BlockRef block = newStatementBlock(blockDepth);
    block->setDeclaringNode(keep(node));
    setExtentFromNode(node, block.get());
    const StatementRef statement(block);
    if (parent != nullptr)
        parent->addChild(statement);
    else if (method)
        method->setBody(MethodInfo::UnitRef(block));
    else if (owningClass != nullptr && isStatic)
        owningClass->addStaticInitializer(antlr_improved::RefCount<CodeUnit>(block));
    else if (owningClass != nullptr)
        owningClass->addInstanceInitializer(antlr_improved::RefCount<CodeUnit>(block));
    return statement;
}

// The factory can answer an empty reference, which is passed on without touching the node or the
// parent, so callers must test the result.
JavaTreeParserFrame::StatementRef JavaTreeParserFrame::addStatement(JavaStatement* parent, int kind,
                                                                    const NodeRef& node, int depth) {
    StatementRef statement = newJavaStatement(depth, kind);
    if (!statement)
        return statement;
    statement->setDeclaringNode(keep(node));
    if (parent != nullptr)
        parent->addChild(statement);
    return statement;
}

// As with fields, the node is linked to the variable the statement keeps, which may differ from
// the one passed in.
void JavaTreeParserFrame::addLocalVariable(JavaStatement* parent, const FieldRef& variable) {
    if (parent == nullptr || !variable)
        return;
    variable->adoptWhenNew = true;
    const FieldRef stored = parent->addLocalVariable(variable);
    if (stored && stored->declaringNode)
        linkDeclaringNode(*stored);
}

// The type is changed in the tree itself, so any later match of this node sees LABELED_STAT and no
// longer the type it was parsed with.
void JavaTreeParserFrame::markLabel(const NodeRef& label) {
    if (label)
        label->setType(JavaTokenTypes::LABELED_STAT);
}

void JavaTreeParserFrame::setDeclarationInfo(CommonInfo& symbol, const NodeRef& name) {
    setDeclarationInfo(symbol, name, pendingAnnotations);
}

// The annotations are swapped, not copied, which leaves the caller's list without them for the
// next symbol. This happens even when the name is missing, so they do not slide on to a later
// declaration. Line, column and length describe the name, while the declaring node is its parent,
// the whole declaration.
void JavaTreeParserFrame::setDeclarationInfo(CommonInfo& symbol, const NodeRef& name,
                                             std::vector<AnnotationRecord>& annotations) {
    const auto* tnode = TNode::from(name);
    if (tnode != nullptr && tnode->getParent() != nullptr)
        symbol.setDeclarationNode(keep(tnode->getParent()));
    symbol.swapAnnotations(annotations);
    if (tnode != nullptr) {
        symbol.line = tnode->getLine();
        symbol.column = tnode->getColumn();
        symbol.nameLength = utf16Length(tnode->textView());
    }
}

// Must be given the symbol that its scope stored, as the node points back at exactly this object.
// Type parameters are registered even if there is no node.
void JavaTreeParserFrame::linkDeclaringNode(CommonInfo& symbol) {
    if (auto* modelNode = symbol.declaringNode.get())
        modelNode->setDeclaringSymbol(&symbol);
    symbol.registerTypeParameters();
}

// A statement block takes its extent through its own setter, a declaration through its fields, so
// the two are told apart by casts. A null node leaves the old extent in place.
void JavaTreeParserFrame::setExtentFromNode(const NodeRef& node, CodeUnit* symbol) {
    const auto* tnode = TNode::from(node);
    if (tnode == nullptr)
        return;
    if (auto* block = dynamic_cast<JavaStatementBlock*>(symbol)) {
        block->setExtent(tnode->getStartLine(), tnode->getStartColumn(), tnode->getEndLine(),
                         tnode->getEndColumn());
        return;
    }
    auto* common = dynamic_cast<CommonInfo*>(symbol);
    if (common == nullptr)
        return;
    common->extent.startLine = tnode->getStartLine();
    common->extent.startColumn = tnode->getStartColumn();
    common->extent.endLine = tnode->getEndLine();
    common->extent.endColumn = tnode->getEndColumn();
}

} // namespace talvor
