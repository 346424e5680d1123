/*
 * Holds what declarations have in common: modifiers, position, annotations, type parameters and
 * the link to the syntax node. Two links lead in from outside, the node's pointer back to its
 * symbol and the type parameters' entries in the global table. Copying, resetting and destruction
 * undo both before the data behind them goes, and a copy takes the node over from its source.
 */
#include "symbols/CommonInfo.h"

#include "symbols/ModelNode.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolsTable.h"

#include <utility>

namespace talvor {

CommonInfo::CommonInfo() = default;

CommonInfo::~CommonInfo() {
    releaseDeclaringNode();
    if (typeParametersRegistered) {
        try {
            unregisterTypeParameters();
        } catch (...) {
            // A destructor must not throw; a parameter that cannot be named is not in the table.
        }
    }
}

void CommonInfo::releaseDeclaringNode() {
    if (ModelNode* node = modelNodeOf(declaringNode)) {
        // The node may have passed to another symbol through copyFrom or setDeclarationNode; that
        // symbol's link must stay.
        if (node->getDeclaringSymbol() == this)
            node->setDeclaringSymbol(nullptr);
    }
    declaringNode.reset();
}

const Extent* CommonInfo::getExtent() const {
    return &extent;
}

Extent* CommonInfo::mutableExtent() {
    return &extent;
}

bool CommonInfo::isStatic() const {
    return modifiers.test(JavaModifiers::Static);
}

int CommonInfo::getLine() const {
    return line;
}

int CommonInfo::getColumn() const {
    return column;
}

const JavaModifiers& CommonInfo::getModifiers() const {
    return modifiers;
}

bool CommonInfo::matches(const LSymbol& other) const {
    return getKind() == other.getKind();
}

// Decides in mergeSymbol whether a re-read counts as a change. Position, annotations and type
// parameters are not compared here, so a declaration that only moved down a few lines is still
// equal. A symbol that is not a CommonInfo makes the cast throw.
bool CommonInfo::equalsDeclaration(const LSymbol& other) const {
    const auto& declaration = dynamic_cast<const CommonInfo&>(other);
    return name == declaration.name && deprecated == declaration.deprecated &&
           synthetic == declaration.synthetic &&
           modifiers.toAccessFlags() == declaration.modifiers.toAccessFlags();
}

void CommonInfo::copyFrom(LSymbol& other) {
    auto& declaration = dynamic_cast<CommonInfo&>(other);
    LSymbol::copyFrom(other);
    if (declaringNode != declaration.declaringNode) {
        releaseDeclaringNode();
        declaringNode = declaration.declaringNode;
        // The node now declares this symbol: the other one is about to go away.
        if (ModelNode* node = modelNodeOf(declaringNode))
            node->setDeclaringSymbol(this);
    }
    // With its reference gone, the other symbol's destructor no longer reaches the node, which now
    // belongs to this one.
    declaration.declaringNode.reset();
    modifiers = declaration.modifiers;
    // Must run while the old parameters are still attached, since it walks them to find what to
    // take out of the global table. The new ones stay unregistered until registerTypeParameters is
    // called again.
    unregisterTypeParameters();
    // The arrays are shared, as the other symbol is about to go away.
    if (declaration.attached_ != nullptr)
        attached() = *declaration.attached_;
    else
        attached_.reset();
    line = declaration.line;
    column = declaration.column;
    nameLength = declaration.nameLength;
    deprecated = declaration.deprecated;
    synthetic = declaration.synthetic;
    annotations = declaration.annotations;
}

void CommonInfo::reset(const String& newName) {
    LSymbol::reset(newName);
    releaseDeclaringNode();
    modifiers = JavaModifiers();
    // Before attached_ is dropped, for the same reason as in copyFrom.
    unregisterTypeParameters();
    attached_.reset();
    line = 0;
    column = 0;
    nameLength = 0;
    deprecated = false;
    synthetic = false;
    annotations.clear();
}

LSymbol* CommonInfo::newInstance() const {
    return new CommonInfo();
}

String CommonInfo::getModifiersText(int flags) const {
    return modifierWordsText(modifiers, flags);
}

// Works on its own copy of the modifiers, so clearing bits does not touch the symbol. Each word is
// followed by a blank: private static with kWithoutAccess gives "static ", ready to stand before a
// name.
String CommonInfo::modifierWordsText(JavaModifiers shown, int flags) {
    if ((flags & kWithoutAccess) != 0) {
        shown.clear(JavaModifiers::Public);
        shown.clear(JavaModifiers::Private);
        shown.clear(JavaModifiers::Protected);
    }
    if ((flags & kWithoutAbstract) != 0)
        shown.clear(JavaModifiers::Abstract);
    std::vector<String> names;
    shown.collectNames(names);
    std::u16string text;
    for (const String& word : names) {
        // The interface, annotation and enum bits have no word of their own.
        if (word.length() == 0)
            continue;
        text += word.value();
        text += u' ';
    }
    return String(std::move(text));
}

String CommonInfo::getDisplayName() const {
    String text = name;
    // A class Map with parameters K and V shows as "Map<K, V>"; a method shows its bare name.
    if ((getKind() & symbolkind::kMethod) == 0)
        appendTypeParametersText(text, false);
    return text;
}

void CommonInfo::setDeclarationNode(const KeptNode& node) {
    if (node == declaringNode)
        return;
    releaseDeclaringNode();
    declaringNode = node;
    if (ModelNode* modelNode = modelNodeOf(declaringNode))
        modelNode->setDeclaringSymbol(this);
}

// Allocated on first write, so symbols without type parameters or other attributes carry only a
// null pointer. Code that merely reads should use the const accessors, which do not allocate.
CommonInfo::Attached& CommonInfo::attached() {
    if (attached_ == nullptr)
        attached_ = std::make_unique<Attached>();
    return *attached_;
}

namespace {

// Stands in for the arrays of a symbol that has nothing attached, so that the accessors can return
// a reference.
const ArrayBase& nullArray() {
    static const ArrayBase none;
    return none;
}

} // namespace

const ArrayBase& CommonInfo::typeParameters() const {
    return attached_ != nullptr ? attached_->typeParameters : nullArray();
}

const ArrayBase& CommonInfo::otherAttributes() const {
    return attached_ != nullptr ? attached_->otherAttributes : nullArray();
}

// Add all parameters before registerTypeParameters: once the flag is set, a further call returns
// at once and would not file a later one.
void CommonInfo::addTypeParameter(const antlr_improved::RefCount<LSymbol>& parameter) {
    ArrayBase& parameters = attached().typeParameters;
    if (parameters.isNull())
        parameters = ArrayBase::withSize(0);
    parameters.add(antlr_improved::RefCount<Object>(parameter));
}

void CommonInfo::addOtherAttribute(const antlr_improved::RefCount<Object>& attribute) {
    ArrayBase& attributes = attached().otherAttributes;
    if (attributes.isNull())
        attributes = ArrayBase::withSize(0);
    attributes.add(attribute);
}

void CommonInfo::registerTypeParameters() {
    if (typeParametersRegistered)
        return;
    SymbolsTable& global = SymbolsTable::global();
    for (int i = 0; i < typeParameterCount(); ++i) {
        antlr_improved::RefCount<LSymbol> parameter(typeParameters().at(i));
        if (!parameter)
            continue;
        parameter->owner = this;
        global.add(parameter);
    }
    typeParametersRegistered = true;
}

void CommonInfo::unregisterTypeParameters() {
    if (!typeParametersRegistered)
        return;
    SymbolsTable& global = SymbolsTable::global();
    // Takes the parameters out in the reverse of the order in which they were added.
    for (int i = typeParameterCount() - 1; i >= 0; --i) {
        antlr_improved::RefCount<LSymbol> parameter(typeParameters().at(i));
        if (parameter)
            global.removeSymbol(parameter);
    }
    typeParametersRegistered = false;
}

// Leaves the text untouched when there are no parameters. With K and V it appends "<K, V>", plus a
// blank if asked, so that a following word can be joined directly.
void CommonInfo::appendTypeParametersText(String& text, bool trailingBlank) const {
    const int count = typeParameterCount();
    if (count == 0)
        return;
    std::u16string out = u"<";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += u", ";
        antlr_improved::RefCount<LSymbol> parameter(typeParameters().at(i));
        if (parameter)
            out += parameter->getDisplayName().value();
    }
    out += u">";
    if (trailingBlank)
        out += u" ";
    text += String(out);
}

bool declaredBefore(const LSymbol& a, const LSymbol& b) {
    if (a.getLine() == 0 || b.getColumn() == 0)
        return false;
    // Line first, then column: 4:9 comes before 4:20 and before 5:1. Equal positions answer false
    // both ways.
    return a.getLine() < b.getLine() || (a.getLine() == b.getLine() && a.getColumn() < b.getColumn());
}

} // namespace talvor
