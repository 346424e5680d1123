#include "parsers/java/JavaTreeParserFrame.h"

#include "core/KillThreadException.h"
#include "core/ThreadStopSync.h"
#include "parsers/java/TNode.h"
#include "symbols/FieldInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/TypeParameterInfo.h"
#include "symbols/TypeSpec.h"

#include <antlr/NoViableAltException.hpp>

#include <iostream>

using antlr::RefAST;

JavaTreeParserFrame::JavaTreeParserFrame() = default;

JavaTreeParserFrame::~JavaTreeParserFrame() = default;

void JavaTreeParserFrame::match(RefAST t, int ttype) {
    antlr::TreeParser::match(t, ttype);
    fileNode(t);
}

void JavaTreeParserFrame::match(RefAST t, const antlr::BitSet& b) {
    antlr::TreeParser::match(t, b);
    fileNode(t);
}

void JavaTreeParserFrame::matchNot(RefAST t, int ttype) {
    antlr::TreeParser::matchNot(t, ttype);
    fileNode(t);
}

void JavaTreeParserFrame::fileNode(const RefAST& node) {
    if (inputState->guessing != 0 || sourceFile == nullptr || !node)
        return;
    const auto* tnode = dynamic_cast<const TNode*>(node.get());
    sourceFile->fileNode(node, tnode != nullptr ? tnode->getEndLine() : 0,
                         tnode != nullptr ? tnode->getEndColumn() : 0);
}

void JavaTreeParserFrame::reportError(const antlr::RecognitionException& ex) {
    if (const auto* noViable = dynamic_cast<const antlr::NoViableAltException*>(&ex)) {
        const auto* tnode = dynamic_cast<const TNode*>(noViable->node.get());
        std::cerr << "JavaTreeParser: NoViableAltException: " << ex.toString() << "; node is "
                  << (tnode != nullptr ? tnode->toDebugString() : std::string("(null)")) << std::endl;
        return;
    }
    antlr::TreeParser::reportError(ex);
}

void JavaTreeParserFrame::checkStop() const {
    if (stopSync != nullptr && stopSync->stopRequested())
        throw KillThreadException();
}

void JavaTreeParserFrame::reset(CodeUnit* scope) {
    blockDepth = 0;
    currentScope = scope != nullptr ? scope : sourceFile;
    packageName.clear();
    packageRead = false;
    classes.clear();
    interfaces.clear();
    enums.clear();
    pendingAnnotations.clear();
}

String JavaTreeParserFrame::toModelString(const std::string& text) const {
    return String(text, static_cast<unsigned>(codePage));
}

String JavaTreeParserFrame::getDottedName(const RefAST& node) const {
    if (!node || node->getType() == ModelTokenTypes::SPLIT_ERROR_EXPR)
        return String(std::string());
    std::string text;
    RefAST current = node;
    while (current && current->getType() == ModelTokenTypes::DOT) {
        // The name after the dot is the last child that is no type-argument list.
        RefAST left = current->getFirstChild();
        RefAST right;
        for (RefAST child = left ? left->getNextSibling() : RefAST(); child; child = child->getNextSibling()) {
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

void JavaTreeParserFrame::markHeaderNode(const RefAST& node) {
    if (auto* modelNode = dynamic_cast<ModelNode*>(node.get()))
        modelNode->setDeclaringSymbol(sourceFile);
}

void JavaTreeParserFrame::setPackageName(const QualifiedName& name) {
    packageName = name;
    packageRead = true;
    sourceFile->setPackageName(name);
}

void JavaTreeParserFrame::addImport(const QualifiedName& name, bool isStatic, const RefAST& node) {
    SourceFileInfo::Import import;
    import.name = name;
    import.isStatic = isStatic;
    import.onDemand = !name.empty() && name.parts().back() == u"*";
    if (const auto* modelNode = dynamic_cast<const ModelNode*>(node.get())) {
        import.line = modelNode->getLine();
        import.column = modelNode->getColumn();
    }
    sourceFile->importDeclarations.push_back(std::move(import));
}

void JavaTreeParserFrame::finishHeader() {
    sourceFile->finishHeader();
}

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

void JavaTreeParserFrame::fillTypeSymbol(const ClassInfo::ClassRef& symbol, const RefAST& modifiers,
                                         const RefAST& name, int kindBit) {
    symbol->modifiers = JavaModifiers::fromModifiersNode(modifiers);
    if (kindBit != JavaModifiers::kNoBit)
        symbol->modifiers.set(kindBit);
    QualifiedName simple;
    simple.append(name ? toModelString(name->getText()).value() : std::u16string());
    symbol->setQualifiedName(simple);
    setDeclarationInfo(*symbol, name);
}

CodeUnit* JavaTreeParserFrame::registerTypeSymbol(CodeUnit* owner, ClassInfo::ClassRef& symbol) {
    checkStop();
    QualifiedName full;
    if (owner != nullptr) {
        auto* enclosing = dynamic_cast<ClassInfo*>(owner);
        if (enclosing == nullptr)
            throw std::logic_error("JavaTreeParser: a type declared outside a class or block");
        symbol = enclosing->addNestedClass(symbol);
        full = enclosing->qualifiedName;
    } else {
        full = sourceFile->packageName;
    }
    symbol = sourceFile->addClass(symbol);
    full.append(symbol->name.value());
    symbol->setQualifiedName(full);
    if (symbol->declaringNode)
        linkDeclaringNode(*symbol);
    symbol->markMembersStale();
    return symbol.get();
}

void JavaTreeParserFrame::setSuperclassName(const RefAST& node, ClassInfo& cls) {
    if (!node)
        return;
    const String name = getDottedName(node);
    if (name.length() == 0)
        return;
    cls.superclassName = QualifiedName(name, false);
}

void JavaTreeParserFrame::addInterfaceNames(const RefAST& clause, ClassInfo& cls) {
    if (!clause)
        return;
    for (RefAST child = clause->getFirstChild(); child; child = child->getNextSibling()) {
        if (child->getType() == ModelTokenTypes::TYPE_ARGUMENTS)
            continue;
        const String name = getDottedName(child);
        if (name.length() != 0)
            cls.interfaceNames.emplace_back(name, false);
    }
}

JavaTreeParserFrame::SymbolRef JavaTreeParserFrame::newTypeParameter(const RefAST& name, const String& bounds) {
    antlr_improved::RefCount<TypeParameterInfo> parameter(new TypeParameterInfo(toModelString(name->getText())));
    if (!bounds.isNull() && bounds.length() != 0)
        parameter->bounds = bounds;
    setDeclarationInfo(*parameter, name);
    return SymbolRef(parameter);
}

void JavaTreeParserFrame::appendBound(String& bounds, const RefAST& node) const {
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

ClassDef* JavaTreeParserFrame::currentClass() const {
    auto* cls = dynamic_cast<ClassDef*>(currentScope);
    if (cls == nullptr)
        std::cerr << "JavaTreeParser: a member outside a class body" << std::endl;
    return cls;
}

void JavaTreeParserFrame::addField(const RefAST& modifiers, const RefAST& type, const RefAST& name) {
    ClassDef* cls = currentClass();
    if (cls == nullptr || !name)
        return;
    antlr_improved::RefCount<FieldInfo> field(new FieldInfo(toModelString(name->getText()),
                                                            JavaModifiers::fromModifiersNode(modifiers),
                                                            TypeSpec::fromTypeNode(type, false)));
    setDeclarationInfo(*field, name);
    field = cls->addField(field);
    if (field)
        linkDeclaringNode(*field);
}

void JavaTreeParserFrame::addEnumConstant(const RefAST& name) {
    auto* cls = dynamic_cast<ClassInfo*>(currentScope);
    if (cls == nullptr || !name)
        return;
    JavaModifiers modifiers;
    modifiers.set(JavaModifiers::Public);
    modifiers.set(JavaModifiers::Static);
    modifiers.set(JavaModifiers::Final);
    modifiers.set(JavaModifiers::Enum);
    antlr_improved::RefCount<FieldInfo> constant(new FieldInfo(toModelString(name->getText()), modifiers,
                                                               TypeSpec::fromNameParts(cls->qualifiedName)));
    setDeclarationInfo(*constant, name);
    constant = cls->addField(constant);
    if (constant)
        linkDeclaringNode(*constant);
}

JavaTreeParserFrame::MethodRef JavaTreeParserFrame::newMethod(const String& name, const RefAST& modifiers,
                                                              const RefAST& type, const RefAST& nameNode,
                                                              const std::vector<SymbolRef>& parameters) {
    MethodRef method(new MethodInfo(name, JavaModifiers::fromModifiersNode(modifiers)));
    if (type)
        method->returnType = TypeSpec::fromTypeNode(type, false);
    addTypeParameters(*method, parameters);
    setDeclarationInfo(*method, nameNode);
    return method;
}

void JavaTreeParserFrame::addParameter(const MethodRef& method, const RefAST& modifiers, const RefAST& type,
                                       const RefAST& name, bool variableArity) {
    if (!method || !name)
        return;
    TypeSpec parameterType = TypeSpec::fromTypeNode(type, false);
    // "T... a" receives an array of T.
    if (variableArity)
        parameterType.setDimensions(parameterType.dimensions() + 1);
    antlr_improved::RefCount<FieldInfo> parameter(
        new FieldInfo(toModelString(name->getText()), JavaModifiers::fromModifiersNode(modifiers), parameterType));
    setDeclarationInfo(*parameter, name);
    method->addParameter(parameter, false);
}

void JavaTreeParserFrame::addMethod(const MethodRef& method) {
    ClassDef* cls = currentClass();
    if (cls == nullptr || !method)
        return;
    MethodRef stored = cls->addMethod(method);
    if (stored && stored->declaringNode)
        linkDeclaringNode(*stored);
}

void JavaTreeParserFrame::setDeclarationInfo(CommonInfo& symbol, const RefAST& name) {
    const auto* tnode = dynamic_cast<const TNode*>(name.get());
    if (tnode != nullptr && tnode->getParent() != nullptr)
        symbol.setDeclarationNode(RefAST(tnode->getParent()));
    symbol.swapAnnotations(pendingAnnotations);
    if (tnode != nullptr) {
        symbol.line = tnode->getLine();
        symbol.column = tnode->getColumn();
        symbol.nameLength = toModelString(tnode->getText()).length();
    }
}

void JavaTreeParserFrame::linkDeclaringNode(CommonInfo& symbol) {
    if (auto* modelNode = dynamic_cast<ModelNode*>(symbol.declaringNode.get()))
        modelNode->setDeclaringSymbol(&symbol);
    symbol.registerTypeParameters();
}

void JavaTreeParserFrame::setExtentFromNode(const RefAST& node, CodeUnit* symbol) {
    auto* common = dynamic_cast<CommonInfo*>(symbol);
    const auto* tnode = dynamic_cast<const TNode*>(node.get());
    if (common == nullptr || tnode == nullptr)
        return;
    common->extent.startLine = tnode->getStartLine();
    common->extent.startColumn = tnode->getStartColumn();
    common->extent.endLine = tnode->getEndLine();
    common->extent.endColumn = tnode->getEndColumn();
}
