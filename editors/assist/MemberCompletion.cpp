/*
 * Evaluates an expression node to a symbol or to a list of members, thins such a list, and turns
 * it into the text and suggestions of a completion list. evaluateAtNode fills the result set and,
 * for a package, reports how long the prefix already typed is. keepUsable drops members the asking
 * file may not use and methods overridden by another entry; it needs the items sorted by name.
 * buildCompletionList takes the items with that prefix length and writes one line of text per
 * suggestion.
 */
#include "editors/assist/MemberCompletion.h"

#include "classpath/PackageInfo.h"
#include "langservices/ExpressionValue.h"
#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/JavaModifiers.h"
#include "symbols/MemberCollection.h"
#include "symbols/MethodInfo.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/SymbolKinds.h"

namespace talvor {

namespace {

const String& jspServletMark() {
    static const String mark("<JspServlet>0");
    return mark;
}

// The type a field or method entry shows after its name: a field's type, a method's result.
const TypeSpec* shownType(const LSymbol& symbol) {
    // The kind must equal one of the two values here, whereas completionImage tests single bits.
    // Constructors have no result to show, so they give null like any other symbol without a type.
    const unsigned kind = symbol.getKind();
    if (kind == symbolkind::kVariable) {
        if (const auto* field = dynamic_cast<const FieldInfo*>(&symbol))
            return &field->type;
    } else if (kind == symbolkind::kMethod) {
        if (const auto* method = dynamic_cast<const MethodInfo*>(&symbol))
            return method->isConstructor() ? nullptr : &method->returnType;
    }
    return nullptr;
}

// Climbs as long as the parent is itself a class, so Map.Entry gives Map. A class with another
// kind of parent, or none, is returned as it is; cls must not be null.
const ClassInfo* outermostClass(const ClassInfo* cls) {
    while (const auto* outer = dynamic_cast<const ClassInfo*>(cls->getParent()))
        cls = outer;
    return cls;
}

// "java/util" for java.util.Map.Entry; empty in the unnamed package.
std::u16string packageOf(const ClassInfo& cls) {
    // Starting from the outermost class keeps the names of enclosing classes out of the package
    // part.
    const std::u16string name = outermostClass(&cls)->qualifiedName.toString(true).value();
    const std::size_t slash = name.rfind(u'/');
    return slash == std::u16string::npos ? std::u16string() : name.substr(0, slash);
}

// The order of the tests decides: public and protected pass from anywhere, interface members pass
// before private is looked at, and what remains at the end is package access.
bool usableFrom(const LSymbol& member, const ClassInfo& owner, const SourceFileInfo& from,
                const std::u16string& fromPackage) {
    const JavaModifiers modifiers = member.getModifiers();
    if (modifiers.test(JavaModifiers::Public) || modifiers.test(JavaModifiers::Protected))
        return true;
    // Interface members are public without the keyword.
    if ((owner.getKind() & symbolkind::kInterface) != 0)
        return true;
    // Privacy is tested by file: the member passes when its outermost class belongs to the very
    // source file that asks, so nested classes reach each other's private members.
    if (modifiers.test(JavaModifiers::Private))
        return outermostClass(&owner)->getSourceFile() == &from;
    return packageOf(owner) == fromPackage;
}

// Whether `nearer` is a subclass (or subinterface) of `farther`.
bool overrides(const ClassInfo& nearer, const ClassInfo& farther) {
    // A class is assignable to itself, so without the identity test two methods of one class with
    // equal parameter texts would count as overriding each other and one would be lost.
    return &nearer != &farther && ClassInfo::isAssignableTo(farther, nearer);
}

} // namespace

void MemberCompletion::keepUsable(std::vector<SymbolResultSet::Item>& items, const SourceFileInfo& from) {
    const std::u16string fromPackage = from.packageName.toString(true).value();
    // Items are only marked during the comparison and removed afterwards, so that the indexes i
    // and j stay valid throughout.
    std::vector<bool> dropped(items.size(), false);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const LSymbol* member = items[i].symbol.get();
        const auto* owner = member != nullptr ? dynamic_cast<const ClassInfo*>(member->getParent()) : nullptr;
        // An item without a symbol, or one whose parent is not a class, is kept without a test.
        if (owner == nullptr)
            continue;
        if (!usableFrom(*member, *owner, from, fromPackage)) {
            dropped[i] = true;
            continue;
        }
        const auto* method = dynamic_cast<const MethodInfo*>(member);
        if (method == nullptr || method->isConstructor())
            continue;
        // Overloads of one name lie together in the sorted list.
        for (std::size_t j = i + 1; j < items.size() && items[j].name == items[i].name; ++j) {
            const auto* other = dynamic_cast<const MethodInfo*>(items[j].symbol.get());
            const auto* otherOwner =
                other != nullptr ? dynamic_cast<const ClassInfo*>(other->getParent()) : nullptr;
            if (otherOwner == nullptr || !(other->getParametersText() == method->getParametersText()))
                continue;
            // When ArrayList and Object both offer toString(), the entry of Object goes, whichever
            // stands first in the list. Owners that are not related, such as two separate
            // interfaces, keep both entries.
            if (overrides(*owner, *otherOwner))
                dropped[j] = true;
            else if (overrides(*otherOwner, *owner))
                dropped[i] = true;
        }
    }
    // The kept items close up in their old order, so the list stays sorted: with item 1 of three
    // dropped, item 2 moves to place 1 and the size becomes 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!dropped[i])
            items[kept++] = std::move(items[i]);
    items.resize(kept);
}

bool MemberCompletion::evaluateAtNode(const NodeRef& node, int stepCount, bool completion, bool endsWithCall,
                                      SymbolResultSet& results, Evaluation& evaluation) {
    ExpressionValue value;
    ExpressionValue::initContext(node, value);
    // A plain evaluation answers true even when nothing was resolved, so the caller has to look at
    // evaluation.symbol. It leaves prefixLength as it was.
    if (!completion) {
        bool isPackage = false;
        evaluation.symbol = value.resolveNode(node, &results, &isPackage, evaluation.callTip);
        evaluation.isPackage = isPackage;
        return true;
    }
    // The node is resolved as it stands when no steps are asked for and no call ends the text;
    // otherwise the step count and the call mark go to resolveForCompletion.
    int accessFlags = 0;
    // resolveForCompletion prepares the value afresh, so the context set above stays its start.
    const SymbolRef target = !endsWithCall && stepCount <= 0
                                 ? value.resolveToSymbol(node, accessFlags)
                                 : value.resolveForCompletion(stepCount, node, accessFlags, endsWithCall);
    // Completion answers through the results, so the target found is not handed on. The resets
    // stand before the returns below, so these three fields keep nothing from an earlier use.
    evaluation.symbol = SymbolRef();
    evaluation.prefixLength = 0;
    evaluation.isPackage = false;
    // Without a class, the text so far may still spell a package (an unfinished import).
    if (value.state == ExpressionValue::kPackageName) {
        // Packages are handled before the test on target, because they can be listed with no
        // symbol found. The members come first, as collectPackagePrefix is given the filled
        // results.
        value.collectMembers(results);
        String prefix;
        value.collectPackagePrefix(results, &prefix);
        evaluation.prefixLength = prefix.isNull() ? 0 : prefix.length();
        evaluation.isPackage = true;
        return true;
    }
    if (!target)
        return false;
    if (isInStaticImport(node.get())) {
        // Only static members can be imported, and the enclosing scopes have nothing to offer.
        collectVisibleMembers(target.get(), results, value.line, value.column,
                              static_cast<unsigned>(value.allowedKinds) & symbolkind::kAny,
                              lookupflag::kStaticOnly, false);
    } else {
        value.collectMembers(results);
    }
    return true;
}

bool MemberCompletion::isInStaticImport(const ModelNode* node) {
    if (node == nullptr)
        return false;
    // Only the parents are tested, not the node itself. DOT and SPLIT_ERROR_EXPR are climbed
    // through and any other type ends the search: under two DOTs inside the import, the third
    // parent answers true.
    for (const ModelNode* parent = node->getParent(); parent != nullptr; parent = parent->getParent()) {
        const int type = parent->getType();
        if (type == ModelTokenTypes::STATIC_IMPORT)
            return true;
        if (type != ModelTokenTypes::DOT && type != ModelTokenTypes::SPLIT_ERROR_EXPR)
            return false;
    }
    return false;
}

// Results have to stay single digits, since buildCompletionList writes them as '0' + image; a 10
// would come out as a colon. Public and package access share a number, so a method with no access
// keyword gets 4.
int MemberCompletion::completionImage(const LSymbol& symbol) {
    const unsigned kind = symbol.getKind();
    const JavaModifiers& modifiers = symbol.getModifiers();
    const bool isPrivate = modifiers.test(JavaModifiers::Private);
    const bool isProtected = modifiers.test(JavaModifiers::Protected);
    if ((kind & symbolkind::kType) != 0)
        return 1;
    if ((kind & symbolkind::kMethod) != 0)
        return isPrivate ? 2 : isProtected ? 3 : 4;
    if ((kind & symbolkind::kVariable) != 0)
        return isPrivate ? 5 : isProtected ? 6 : 7;
    return -1;
}

// Text and suggestions are matched by position, so both must come in with equal numbers of
// entries. A new reason to skip an item belongs before the first append, or the two lists drift
// apart.
void MemberCompletion::buildCompletionList(
    const std::vector<SymbolResultSet::Item>& items, int prefixLength, std::string& listText,
    std::vector<std::unique_ptr<CodeCompletionSuggestion>>& suggestions, bool inStaticImport) {
    for (const SymbolResultSet::Item& item : items) {
        if (!item.symbol)
            continue;
        const LSymbol& symbol = *item.symbol;
        const JavaModifiers& modifiers = symbol.getModifiers();
        if (inStaticImport &&
            (modifiers.test(JavaModifiers::Private) || modifiers.test(JavaModifiers::Protected)))
            continue;
        if (!symbol.name.isNull() && symbol.name.startsWith(jspServletMark()))
            continue;
        String display = symbol.getDisplayName();
        const bool isPackage = dynamic_cast<const PackageInfo*>(&symbol) != nullptr;
        if (isPackage) {
            // With prefixLength 5, "java.util" shows as "util". A prefix as long as the name or
            // longer gives an empty text instead of a substring past the end.
            display = prefixLength < display.length() ? display.substring(prefixLength) : String("");
            // The image mark is written here because completionImage has no case for packages.
            display += String("?8");
        } else if (const TypeSpec* type = shownType(symbol)) {
            if (type->kind() != TypeSpec::None && type->dimensions() >= 0)
                display += String("  -  ") + type->sourceString();
        }
        auto suggestion = std::make_unique<CodeCompletionSuggestion>();
        // The inserted text comes from the item's name, which keeps the type added to display out
        // of the source.
        suggestion->insertText = utf8OrEmpty(item.name.isNull() ? display : item.name);
        // A package goes in after the prefix already typed ("util" after "java."), as it is shown.
        if (isPackage && prefixLength > 0 && !item.name.isNull() && prefixLength < item.name.length())
            suggestion->insertText = utf8OrEmpty(item.name.substring(prefixLength));
        // The separator goes in front of an entry, so a list text that already holds entries is
        // simply continued.
        if (!listText.empty())
            listText += '\n';
        listText += utf8OrEmpty(display);
        suggestions.push_back(std::move(suggestion));
        const int image = completionImage(symbol);
        if (image != -1) {
            listText += '?';
            listText += static_cast<char>('0' + image);
        }
    }
}

} // namespace talvor
