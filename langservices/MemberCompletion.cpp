#include "langservices/MemberCompletion.h"

#include "langservices/ExpressionValue.h"
#include "langservices/GenericMembers.h"
#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/IdentifierLookup.h"
#include "symbols/JavaModifiers.h"
#include "symbols/MemberCollection.h"
#include "symbols/MethodInfo.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolsTable.h"

#include <map>
#include <optional>

namespace talvor {

namespace {

const ClassInfo* outermostClass(const ClassInfo* cls) {
    while (const auto* outer = dynamic_cast<const ClassInfo*>(cls->getParent()))
        cls = outer;
    return cls;
}

// "java/util" for java.util.Map.Entry; empty in the unnamed package.
std::u16string packageOf(const ClassInfo& cls) {
    const std::u16string name = outermostClass(&cls)->qualifiedName.toString(true).value();
    const std::size_t slash = name.rfind(u'/');
    return slash == std::u16string::npos ? std::u16string() : name.substr(0, slash);
}

bool usableFrom(const LSymbol& member, const ClassInfo& owner, const SourceFileInfo& from,
                const std::u16string& fromPackage) {
    const JavaModifiers modifiers = member.getModifiers();
    if (modifiers.test(JavaModifiers::Public) || modifiers.test(JavaModifiers::Protected))
        return true;
    // Interface members are public without the keyword.
    if ((owner.getKind() & symbolkind::kInterface) != 0)
        return true;
    if (modifiers.test(JavaModifiers::Private))
        return outermostClass(&owner)->getSourceFile() == &from;
    return packageOf(owner) == fromPackage;
}

// Whether `cls` is `ancestor` or inherits from it.
bool isSubclass(const ClassInfo& cls, const ClassInfo& ancestor) {
    return &cls == &ancestor || ClassInfo::isAssignableTo(ancestor, cls);
}

// A protected member of another package's class: code of a subclass reaches it on itself (this,
// super, no receiver), through a static member, or on a value of that subclass.
bool protectedUsable(const LSymbol& member, const ClassInfo& owner, const std::u16string& fromPackage,
                     const ClassInfo* fromClass, const MemberCompletion::Evaluation& evaluation) {
    if (!member.getModifiers().test(JavaModifiers::Protected) || packageOf(owner) == fromPackage ||
        fromClass == nullptr)
        return true;
    const auto* receiver = dynamic_cast<const ClassInfo*>(evaluation.receiverClass.get());
    for (const ClassInfo* enclosing = fromClass; enclosing != nullptr;
         enclosing = dynamic_cast<const ClassInfo*>(enclosing->getParent())) {
        if (!isSubclass(*enclosing, owner))
            continue;
        if (member.getModifiers().test(JavaModifiers::Static) || receiver == nullptr ||
            evaluation.receiverIsOwn || evaluation.receiverIsType || isSubclass(*receiver, *enclosing))
            return true;
    }
    return false;
}

// A static method of an interface is not inherited: only the interface named directly offers it.
bool staticOfAnotherInterface(const LSymbol& member, const ClassInfo& owner,
                              const MemberCompletion::Evaluation& evaluation) {
    if ((owner.getKind() & symbolkind::kInterface) == 0 ||
        dynamic_cast<const MethodInfo*>(&member) == nullptr ||
        !member.getModifiers().test(JavaModifiers::Static) || !evaluation.receiverClass)
        return false;
    return !(evaluation.receiverIsType && evaluation.receiverClass.get() == &owner);
}

// The method's parameter types as the receiver sees them (its type variables read through what the
// receiver binds them to, the others erased), as one text: "(java.util.Date, int)". Two methods
// with one such text are one method to the receiver (Comparable<Date>.compareTo and
// Date.compareTo).
std::u16string receivedParameters(MethodInfo& method, const GenericType::Bindings& bindings) {
    const std::vector<GenericType> types = memberParameterTypes(method, bindings);
    std::u16string text = u"(";
    const int count = method.getParameterCount();
    for (int i = 0; i < count; ++i) {
        const TypeSpec* type = method.getParameterType(i);
        const String shown = i < static_cast<int>(types.size()) && types[static_cast<std::size_t>(i)].known()
                                 ? types[static_cast<std::size_t>(i)].typeText()
                                 : type->sourceString();
        if (i > 0)
            text += u", ";
        text += shown.isNull() ? std::u16string() : shown.value();
    }
    return text + u")";
}

// Whether code of `scope` has an instance of `cls` at hand as an enclosing class's: no static method,
// initializer or class lies between them.
bool enclosesWithInstance(CodeUnit* scope, const LSymbol* cls) {
    bool crossedStatic = false;
    int steps = 0;
    for (CodeUnit* unit = scope; unit != nullptr && !crossedStatic && steps < 512;
         unit = unit->owner, ++steps) {
        if (unit == cls)
            return true;
        crossedStatic = unit->isStatic();
    }
    return false;
}

} // namespace

void MemberCompletion::keepUsable(std::vector<SymbolResultSet::Item>& items, const SourceFileInfo& from,
                                  const ClassInfo* fromClass, const Evaluation& evaluation) {
    const std::u16string fromPackage = from.packageName.toString(true).value();
    std::vector<bool> dropped(items.size(), false);
    std::vector<std::u16string> erased(items.size());
    // The receiver's type, raw when nothing more is known: its supertypes still bind theirs.
    auto* receiverClass = dynamic_cast<ClassInfo*>(evaluation.receiverClass.get());
    const GenericType receiver = evaluation.receiverType.isClassValue() ? evaluation.receiverType
                                 : receiverClass != nullptr
                                     ? GenericType::ofClass(GenericType::ClassRef(receiverClass))
                                     : GenericType();
    std::map<ClassInfo*, GenericType::Bindings> bindingsOf;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const LSymbol* member = items[i].symbol.get();
        const auto* owner = member != nullptr ? dynamic_cast<const ClassInfo*>(member->getParent()) : nullptr;
        if (owner == nullptr) {
            // A top-level class of another package is named only when it is public.
            const auto* cls = dynamic_cast<const ClassInfo*>(member);
            dropped[i] = cls != nullptr && !cls->getModifiers().test(JavaModifiers::Public) &&
                         packageOf(*cls) != fromPackage;
            continue;
        }
        if (!usableFrom(*member, *owner, from, fromPackage) ||
            !protectedUsable(*member, *owner, fromPackage, fromClass, evaluation) ||
            staticOfAnotherInterface(*member, *owner, evaluation)) {
            dropped[i] = true;
            continue;
        }
        auto* method = dynamic_cast<MethodInfo*>(items[i].symbol.get());
        if (method == nullptr || method->isConstructor())
            continue;
        auto* declaring = const_cast<ClassInfo*>(owner);
        auto known = bindingsOf.find(declaring);
        if (known == bindingsOf.end())
            known = bindingsOf.emplace(declaring, bindingsThrough(receiver, declaring)).first;
        erased[i] = receivedParameters(*method, known->second);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (dropped[i] || erased[i].empty())
            continue;
        const auto* owner = dynamic_cast<const ClassInfo*>(items[i].symbol->getParent());
        auto* method = dynamic_cast<MethodInfo*>(items[i].symbol.get());
        // Overloads of one name lie together in the sorted list; of two with one signature after
        // erasure the nearer override stays; of redeclarations in unrelated supertypes the one whose
        // result type is more specific, as a call binds it; else the first.
        for (std::size_t j = i + 1; j < items.size() && items[j].name == items[i].name; ++j) {
            if (dropped[j] || erased[j] != erased[i])
                continue;
            const auto* otherOwner = dynamic_cast<const ClassInfo*>(items[j].symbol->getParent());
            auto* other = dynamic_cast<MethodInfo*>(items[j].symbol.get());
            const bool related = owner == otherOwner || otherOwner == nullptr ||
                                 isSubclass(*owner, *otherOwner) || isSubclass(*otherOwner, *owner);
            if ((owner != otherOwner && otherOwner != nullptr && isSubclass(*otherOwner, *owner)) ||
                (!related && method != nullptr && other != nullptr &&
                 resultMoreSpecificThrough(receiver, *other, *method))) {
                dropped[i] = true;
                break;
            }
            dropped[j] = true;
        }
    }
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
    if (!completion) {
        bool isPackage = false;
        evaluation.symbol = value.resolveNode(node, &results, &isPackage, evaluation.callTip);
        evaluation.isPackage = isPackage;
        // What the member's types read through: the value before the ".", else the class whose code
        // names it (its supertypes' type arguments).
        if (value.reachedThroughDot || value.receiver.isClassValue())
            evaluation.receiverType = value.receiver;
        else if (auto* cls = value.scope ? dynamic_cast<ClassInfo*>(value.scope->getClass()) : nullptr)
            evaluation.receiverType = GenericType::ofClass(GenericType::ClassRef(cls));
        return true;
    }
    int accessFlags = 0;
    // resolveForCompletion prepares the value afresh, so the context set above stays its start.
    const SymbolRef target = !endsWithCall && stepCount <= 0
                                 ? value.resolveToSymbol(node, accessFlags)
                                 : value.resolveForCompletion(stepCount, node, accessFlags, endsWithCall);
    evaluation.symbol = SymbolRef();
    evaluation.prefixLength = 0;
    evaluation.isPackage = false;
    // Without a class, the text so far may still spell a package (an unfinished import).
    if (value.state == ExpressionValue::kPackageName) {
        value.collectMembers(results);
        String prefix;
        value.collectPackagePrefix(results, &prefix);
        evaluation.prefixLength = prefix.isNull() ? 0 : prefix.length();
        evaluation.isPackage = true;
        return true;
    }
    if (!target)
        return false;
    evaluation.receiverClass = target;
    evaluation.receiverType = value.receiver;
    evaluation.receiverIsType = accessFlags == lookupflag::kTypeNamedDirectly;
    const int written = node ? node->getType() : 0;
    evaluation.receiverIsOwn =
        written == ModelTokenTypes::LITERAL_this || written == ModelTokenTypes::LITERAL_super;
    // Not in an import, a package or a supertype clause, where no expression stands.
    if (evaluation.receiverIsType && value.allowedKinds == -1 && !isInStaticImport(node.get())) {
        evaluation.keywords.push_back(u"class");
        if (enclosesWithInstance(value.scope.get(), target.get()))
            evaluation.keywords.push_back(u"this");
    }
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
    for (const ModelNode* parent = node->getParent(); parent != nullptr; parent = parent->getParent()) {
        const int type = parent->getType();
        if (type == ModelTokenTypes::STATIC_IMPORT)
            return true;
        if (type != ModelTokenTypes::DOT && type != ModelTokenTypes::SPLIT_ERROR_EXPR)
            return false;
    }
    return false;
}

namespace {

using Bindings = GenericType::Bindings;

// As the entry shows it: with the type arguments at every depth.
String shownTypeText(const GenericType& type) {
    const String text = type.displayText();
    return text.isNull() ? makeEmptyString() : text;
}

} // namespace

std::optional<MemberCompletion::BoundEntry>
MemberCompletion::boundEntry(LSymbol& symbol, const GenericType& receiver,
                             std::map<ClassInfo*, GenericType::Bindings>& bindingsOf,
                             const std::vector<std::string>* names) {
    auto* owner = dynamic_cast<ClassInfo*>(symbol.getParent());
    auto* method = dynamic_cast<MethodInfo*>(&symbol);
    if (owner == nullptr || (method == nullptr && dynamic_cast<FieldInfo*>(&symbol) == nullptr) ||
        (method != nullptr && method->isConstructor()))
        return std::nullopt;
    auto known = bindingsOf.find(owner);
    if (known == bindingsOf.end())
        known = bindingsOf.emplace(owner, bindingsThrough(receiver, owner)).first;
    const Bindings& bindings = known->second;
    if (bindings.empty())
        return std::nullopt;
    bool changed = false;
    BoundEntry entry;
    const GenericType value = memberValueType(symbol, bindings);
    const GenericType erasedValue = memberValueType(symbol, {});
    entry.valueType = shownTypeText(value);
    changed = value.known() && !(entry.valueType == shownTypeText(erasedValue));
    if (method == nullptr) {
        if (!changed)
            return std::nullopt;
        entry.display = symbol.getDisplayName();
        return entry;
    }
    const std::vector<GenericType> bound = memberParameterTypes(symbol, bindings);
    const std::vector<GenericType> erased = memberParameterTypes(symbol, {});
    std::u16string display = method->name.isNull() ? std::u16string() : method->name.value();
    display += u'(';
    for (std::size_t i = 0; i < bound.size(); ++i) {
        String text = shownTypeText(bound[i]);
        const String declared = i < erased.size() ? shownTypeText(erased[i]) : makeEmptyString();
        if (text.length() == 0)
            text = declared;
        if (text.length() == 0)
            return std::nullopt;
        if (!(text == declared))
            changed = true;
        if (i > 0)
            display += u", ";
        display += text.value();
        const auto parameter = method->getParameter(static_cast<int>(i));
        if (parameter && !parameter->name.isNull() && parameter->name.length() > 0)
            display += u" " + parameter->name.value();
        else if (names != nullptr && i < names->size() && !(*names)[i].empty())
            display += u" " + String((*names)[i]).value();
    }
    display += u')';
    if (!changed || bound.size() != static_cast<std::size_t>(method->getParameterCount()))
        return std::nullopt;
    entry.display = String(std::move(display));
    if (!value.known())
        entry.valueType = String();
    return entry;
}

} // namespace talvor
