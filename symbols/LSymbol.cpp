/*
 * Supplies the default answers that named declarations fall back on, and builds the dotted prefix
 * that qualifies a name. The text operations build on each other: toString asks for the
 * declaration text, which joins the modifier words and the display name, so overriding one of
 * those virtuals changes every text built from it. getQualifierPrefix walks the owner chain
 * outward from a symbol and writes the units it met from the outermost in.
 */
#include "symbols/LSymbol.h"

#include "symbols/JavaModifiers.h"
#include "symbols/SymbolKinds.h"

#include <vector>

namespace talvor {

LSymbol::LSymbol() = default;
LSymbol::~LSymbol() = default;

String LSymbol::toString() const {
    return getDeclarationText(0);
}

String LSymbol::getName() const {
    return getDisplayName();
}

bool LSymbol::isStatic() const {
    return true;
}

CodeUnit::SymbolRef LSymbol::getRealSymbol() {
    return SymbolRef(this);
}

LSymbol::SymbolRef LSymbol::getSymbolSeenFrom(const CodeUnit*) {
    return SymbolRef(this);
}

bool LSymbol::isPlaceholder() const {
    return false;
}

int LSymbol::getLine() const {
    return 0;
}

int LSymbol::getColumn() const {
    return 0;
}

const JavaModifiers& LSymbol::getModifiers() const {
    return JavaModifiers::emptySet();
}

bool LSymbol::matches(const LSymbol& other) const {
    return this == &other;
}

bool LSymbol::equalsDeclaration(const LSymbol& other) const {
    return name == other.name;
}

// Owner and merge state stay as they are; only declaration data moves. A symbol whose
// mutableExtent is null skips the extent, and a source without one leaves a zero extent rather
// than the old position.
void LSymbol::copyFrom(LSymbol& other) {
    if (Extent* extent = mutableExtent()) {
        const Extent* source = other.getExtent();
        *extent = source != nullptr ? *source : Extent{};
    }
    name = other.name;
}

void LSymbol::reset(const String& newName) {
    if (Extent* extent = mutableExtent())
        *extent = Extent{};
    owner = nullptr;
    name = newName;
    mergeState = New;
}

LSymbol* LSymbol::newInstance() const {
    return new LSymbol();
}

String LSymbol::getModifiersText(int) const {
    return makeEmptyString();
}

String LSymbol::getDisplayName() const {
    return name;
}

// The qualifier goes between the modifier words and the name, so a method whose words end with its
// return type reads "int p.C.size()".
String LSymbol::getQualifiedDeclarationText(bool withoutQualifier) const {
    String text = getModifiersText(kWithoutAccess);
    if (!withoutQualifier)
        text += getQualifierPrefix(*this);
    text += getDisplayName();
    return text;
}

String LSymbol::getDeclarationText(int flags) const {
    String text = getModifiersText(flags);
    text += getDisplayName();
    if ((flags & kWithoutSemicolon) == 0)
        text += String(";");
    return text;
}

Extent* LSymbol::mutableExtent() {
    return nullptr;
}

namespace {

constexpr const char16_t* kJspServletMark = u"<JspServlet>0";
constexpr std::size_t kJspServletPrefixLength = 21;

// Statement blocks can nest, so the walk goes on until a unit that is no block, or null.
CodeUnit* stepOverBlock(CodeUnit* unit) {
    while (unit != nullptr && unit->isStatementBlock())
        unit = unit->owner;
    return unit;
}

// A package is recognized by being its own package. One with a null or empty name adds nothing to
// a prefix.
bool isNamedPackage(CodeUnit* unit) {
    if (unit->getPackage() != unit)
        return false;
    const auto* package = dynamic_cast<const LSymbol*>(unit);
    if (package == nullptr)
        return false;
    const String& packageName = package->name;
    return !packageName.isNull() && packageName.length() > 0;
}

} // namespace

String getQualifierPrefix(const LSymbol& symbol) {
    const unsigned kind = symbol.getKind();
    CodeUnit* start = symbol.owner;
    // A parameter's owner is the method itself, which would otherwise put the method's name before
    // it.
    if ((kind & symbolkind::kVariable) != 0 && start != nullptr &&
        (start->getKind() & symbolkind::kMethod) != 0)
        return makeEmptyString();
    // A class declared in a method body is owned by a block, so blocks are skipped to reach the
    // method: inside run() of p.C its prefix is "p.C.run().".
    if ((kind & symbolkind::kVariable) == 0)
        start = stepOverBlock(start);

    std::vector<const CodeUnit*> outward;
    for (CodeUnit* unit = start; unit != nullptr;) {
        if ((unit->getKind() & (symbolkind::kType | symbolkind::kMethod)) != 0) {
            outward.push_back(unit);
            unit = stepOverBlock(unit->owner);
            continue;
        }
        // The first unit that is neither type nor method ends the walk, whether or not it is a
        // named package.
        if (isNamedPackage(unit))
            outward.push_back(unit);
        break;
    }

    std::u16string text;
    for (auto it = outward.rbegin(); it != outward.rend(); ++it) {
        const auto* named = dynamic_cast<const LSymbol*>(*it);
        if (named == nullptr)
            continue;
        const String part =
            ((*it)->getKind() & symbolkind::kMethod) != 0 ? named->getDisplayName() : named->name;
        text += part.value();
        text += u'.';
    }
    // A lone unit with an empty name leaves just ".", which is no qualifier.
    if (text.size() == 1)
        text.clear();
    String result(text);
    // The mark has 13 characters, so the cut takes it and the 8 that follow; a shorter text is
    // left whole.
    if (text.rfind(kJspServletMark, 0) == 0 && text.size() >= kJspServletPrefixLength)
        result.replace(String(text.substr(0, kJspServletPrefixLength)), makeEmptyString());
    return result;
}

} // namespace talvor
