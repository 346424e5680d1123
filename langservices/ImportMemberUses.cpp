#include "langservices/ImportMemberUses.h"

#include "langservices/GenericMembers.h"
#include "langservices/TypeNameClass.h"
#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/IdentifierLookup.h"
#include "symbols/JavaModifiers.h"
#include "symbols/MethodInfo.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolKinds.h"

#include <set>

namespace talvor {

namespace {

namespace tt = ModelTokenTypes;

// Supertype chains are followed this deep at most.
constexpr int kMaxSupertypeDepth = 16;

// Members every class and interface has (Object's, an enum's own): no witness of which class is meant.
bool everyClassHas(const std::u16string& member) {
    static const std::set<std::u16string> names = {u"getClass", u"hashCode",  u"equals",  u"toString",
                                                   u"notify",   u"notifyAll", u"wait",    u"clone",
                                                   u"finalize", u"values",    u"valueOf", u"length"};
    return names.count(member) != 0;
}

// The arguments of the call whose callee is `callee` (a name or a dotted name); -1 when unknown.
int argumentCount(const ModelNode* callee) {
    const ModelNode* list = callee != nullptr ? callee->getNextSibling().get() : nullptr;
    if (list == nullptr || list->getType() != tt::ELIST)
        return -1;
    int count = 0;
    for (const ModelNode* argument = list->getFirstChild().get(); argument != nullptr;
         argument = argument->getNextSibling().get())
        ++count;
    return count;
}

// Whether the class or one of its supertypes declares a method of the name that takes `arguments`
// (any number when -1).
bool declaresMethod(ClassInfo& cls, const std::u16string& name, int arguments, int depth,
                    std::set<const ClassInfo*>& met) {
    if (depth > kMaxSupertypeDepth || !met.insert(&cls).second)
        return false;
    const ArrayBase methods = cls.getMethodsArray();
    for (std::int32_t i = 0; !methods.isNull() && i < methods.size(); ++i) {
        auto* method = dynamic_cast<MethodInfo*>(methods.at(i).get());
        if (method == nullptr || method->name.isNull() || method->name.value() != name)
            continue;
        const int count = method->getParameterCount();
        if (arguments < 0 || count == arguments || (method->isVariableArity() && arguments >= count - 1))
            return true;
    }
    for (const GenericType& super : directSupertypes(cls, {}))
        if (super.cls && declaresMethod(*super.cls, name, arguments, depth + 1, met))
            return true;
    // An interface's members include Object's; a class file without a Signature names its own.
    if (ClassInfo* superclass = classOfSymbol(cls.getSuperClass().get()))
        return declaresMethod(*superclass, name, arguments, depth + 1, met);
    return false;
}

// Whether every supertype of the class, and theirs, is known: a call the class's own members do not
// bind may be bound by one that is not.
bool supertypesKnown(ClassInfo& cls, int depth) {
    if (depth > kMaxSupertypeDepth)
        return true;
    std::vector<ClassInfo*> supertypes;
    if (cls.superclassName.size() > 0)
        supertypes.push_back(classOfSymbol(cls.getSuperClass().get()));
    for (std::size_t i = 0; i < cls.interfaceNames.size(); ++i)
        supertypes.push_back(classOfSymbol(cls.getInterface(i).get()));
    for (ClassInfo* super : supertypes)
        if (super == nullptr || (super != &cls && !supertypesKnown(*super, depth + 1)))
            return false;
    return true;
}

} // namespace

void ImportMemberUses::record(SourceFileInfo& file, const NodeRef& node) {
    const ModelNode* dot = node->getParentNode();
    const ModelNode* member = node->getNextSibling().get();
    const String name(node->getText());
    if (dot == nullptr || member == nullptr || member->getType() != tt::IDENT || name.isNull() ||
        String(member->getText()).isNull())
        return;
    const ModelNode* above = dot->getParentNode();
    Use use;
    use.member = String(member->getText()).value();
    use.call = above != nullptr && above->getType() == tt::METHOD_CALL && above->getFirstChild().get() == dot;
    std::u16string typeName = name.value();
    // A variable in scope: the member is its type's (the last part of the name it is declared with).
    if (const CodeUnit::SymbolRef variable = lookupAt(file, node, symbolkind::kVariable)) {
        const auto* field = dynamic_cast<const FieldInfo*>(variable.get());
        if (field == nullptr || field->type.dimensions() > 0 || field->type.name().empty())
            return;
        typeName = std::u16string(field->type.name().parts().back());
    }
    if (use.call)
        use.arguments = argumentCount(dot);
    uses_[typeName].push_back(std::move(use));
}

void ImportMemberUses::recordCreation(const NodeRef& node) {
    const String name(node->getText());
    const ModelNode* after = node->getNextSibling().get();
    if (after != nullptr && after->getType() == tt::TYPE_ARGUMENTS)
        after = after->getNextSibling().get();
    if (name.isNull() || after == nullptr || after->getType() != tt::ELIST)
        return;
    const ModelNode* body = after->getNextSibling().get();
    if (body != nullptr && body->getType() == tt::OBJBLOCK)
        return;
    Use use;
    use.creation = true;
    use.arguments = 0;
    for (const ModelNode* argument = after->getFirstChild().get(); argument != nullptr;
         argument = argument->getNextSibling().get())
        ++use.arguments;
    uses_[name.value()].push_back(std::move(use));
}

namespace {

// Whether the class has a constructor taking `arguments`; one without any has the default one.
bool constructs(ClassInfo& cls, int arguments) {
    // An inner class's constructors take its outer instance first, as its class file declares them.
    const auto* outer = dynamic_cast<const ClassInfo*>(cls.owner);
    if (outer != nullptr && !cls.getModifiers().test(JavaModifiers::Static))
        return true;
    bool any = false;
    const ArrayBase methods = cls.getMethodsArray();
    for (std::int32_t i = 0; !methods.isNull() && i < methods.size(); ++i) {
        auto* method = dynamic_cast<MethodInfo*>(methods.at(i).get());
        if (method == nullptr || !method->isConstructor())
            continue;
        any = true;
        const int count = method->getParameterCount();
        if (count == arguments || (method->isVariableArity() && arguments >= count - 1))
            return true;
    }
    return !any && arguments == 0;
}

} // namespace

bool ImportMemberUses::fits(ClassInfo* cls, const std::u16string& name) const {
    const auto uses = uses_.find(name);
    if (cls == nullptr || uses == uses_.end())
        return true;
    for (const Use& use : uses->second) {
        if (use.creation) {
            if (!constructs(*cls, use.arguments))
                return false;
            continue;
        }
        if (everyClassHas(use.member))
            continue;
        if (use.call) {
            std::set<const ClassInfo*> met;
            if (!declaresMethod(*cls, use.member, use.arguments, 0, met))
                return false;
        } else if (!lookupIdentifier(symbolkind::kVariable | symbolkind::kType, cls, 0, 0,
                                     lookupflag::kOwnClassOnly, true, String(use.member))) {
            return false;
        }
    }
    return true;
}

CodeUnit::SymbolRef ImportMemberUses::lookupAt(SourceFileInfo& file, const NodeRef& node, unsigned kinds) {
    const String name(node->getText());
    if (name.isNull() || name.length() == 0)
        return {};
    CodeUnit* unit = file.findInnermostCodeUnitAt(node->getLine(), node->getColumn(), true);
    if (unit == nullptr || unit == &file)
        return {};
    return lookupIdentifier(kinds, unit, node->getLine(), node->getColumn(), 0, true, name);
}

bool ImportMemberUses::callBindsNothing(SourceFileInfo& file, const NodeRef& node) {
    CodeUnit* unit = file.findInnermostCodeUnitAt(node->getLine(), node->getColumn(), true);
    if (unit == nullptr || unit == &file || String(node->getText()).isNull() ||
        lookupAt(file, node, symbolkind::kMethod))
        return false;
    for (CodeUnit* up = unit; up != nullptr; up = up->owner)
        if (auto* cls = dynamic_cast<ClassInfo*>(up); cls != nullptr && !supertypesKnown(*cls, 0))
            return false;
    return true;
}

} // namespace talvor
