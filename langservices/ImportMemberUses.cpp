#include "langservices/ImportMemberUses.h"

#include "langservices/ClassMembers.h"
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
#include "symbols/SymbolsTable.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace talvor {

namespace {

namespace tt = ModelTokenTypes;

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

using MethodTest = std::function<bool(MethodInfo&)>;

// The class's own methods of the name, in `named`: a copy of the class's whole table for each look was
// most of the cost of choosing an import.
void methodsNamed(ClassInfo& cls, const String& name, std::vector<CodeUnit::SymbolRef>& named) {
    named.clear();
    const SymbolsTable::Range range = cls.methodTable.equalRange(name);
    for (SymbolsTable::Iterator position = range.first; !(position == range.last);)
        named.push_back(SymbolsTable::nextSymbol(position));
}

// Whether one of the classes declares a method of the name that takes `arguments` (any number when
// -1) and, when given, passes `accepts`.
bool declaresMethod(const std::vector<ClassInfo::ClassRef>& classes, const std::u16string& name,
                    int arguments, const MethodTest& accepts = {}) {
    const String key(name);
    std::vector<CodeUnit::SymbolRef> named;
    for (const ClassInfo::ClassRef& cls : classes) {
        methodsNamed(*cls, key, named);
        for (const CodeUnit::SymbolRef& symbol : named) {
            auto* method = dynamic_cast<MethodInfo*>(symbol.get());
            if (method == nullptr || method->name.isNull() || method->name.value() != name)
                continue;
            const int count = method->getParameterCount();
            if ((arguments < 0 || count == arguments ||
                 (method->isVariableArity() && arguments >= count - 1)) &&
                (!accepts || accepts(*method)))
                return true;
        }
    }
    return false;
}

// Appends the class and its supertypes, each once, depth first: the supertypes its header names, then
// the superclass (an interface's members include Object's; a class file without a Signature names its
// own).
void appendHierarchy(ClassInfo& cls, int depth, std::set<const ClassInfo*>& met,
                     std::vector<ClassInfo::ClassRef>& classes) {
    if (depth > kMaxSupertypeDepth || !met.insert(&cls).second)
        return;
    classes.emplace_back(&cls);
    for (const GenericType& super : directSupertypes(cls, {}))
        if (super.cls)
            appendHierarchy(*super.cls, depth + 1, met, classes);
    if (ClassInfo* superclass = classOfSymbol(cls.getSuperClass().get()))
        appendHierarchy(*superclass, depth + 1, met, classes);
}

// The box of a primitive kind, and the kinds a primitive widens to (JLS 5.1.2).
std::u16string boxOf(int kind) {
    switch (kind) {
    case TypeSpec::Boolean:
        return u"Boolean";
    case TypeSpec::Byte:
        return u"Byte";
    case TypeSpec::Char:
        return u"Character";
    case TypeSpec::Short:
        return u"Short";
    case TypeSpec::Int:
        return u"Integer";
    case TypeSpec::Float:
        return u"Float";
    case TypeSpec::Long:
        return u"Long";
    case TypeSpec::Double:
        return u"Double";
    default:
        return u"";
    }
}

bool widens(int from, int to) {
    if (from == to)
        return true;
    switch (from) {
    case TypeSpec::Byte:
        return to == TypeSpec::Short || to == TypeSpec::Int || to == TypeSpec::Long ||
               to == TypeSpec::Float || to == TypeSpec::Double;
    case TypeSpec::Short:
    case TypeSpec::Char:
        return to == TypeSpec::Int || to == TypeSpec::Long || to == TypeSpec::Float || to == TypeSpec::Double;
    case TypeSpec::Int:
        return to == TypeSpec::Long || to == TypeSpec::Float || to == TypeSpec::Double;
    case TypeSpec::Long:
        return to == TypeSpec::Float || to == TypeSpec::Double;
    case TypeSpec::Float:
        return to == TypeSpec::Double;
    default:
        return false;
    }
}

bool isPrimitive(int kind) {
    return kind >= TypeSpec::Boolean && kind <= TypeSpec::Double;
}

std::u16string lastNameOf(const TypeSpec& type) {
    return type.name().empty() ? std::u16string() : std::u16string(type.name().parts().back());
}

// Whether a parameter of type `parameter` may take the argument (assignment, boxing and unboxing
// allowed). A reference argument of another class than the parameter's is not held against it: its
// supertypes are not looked at.
// A parameter whose type names no class (a type variable of a source method) is not held against it.
bool mayTake(MethodInfo& method, const TypeSpec& parameter, const ImportMemberUses::Argument& argument) {
    if (argument.kind == TypeSpec::None && !argument.null)
        return true;
    const int kind = parameter.kind();
    const std::u16string name = lastNameOf(parameter);
    const bool anything = kind == TypeSpec::Reference && parameter.dimensions() == 0 &&
                          (name == u"Object" || name == u"Serializable" ||
                           !classOfSymbol(classOfTypeName(&method, parameter.name()).get()));
    if (argument.null)
        return kind == TypeSpec::Reference || parameter.dimensions() > 0;
    if (argument.dimensions > 0 || parameter.dimensions() > 0)
        return anything || name == u"Cloneable" ||
               (parameter.dimensions() == argument.dimensions &&
                (isPrimitive(argument.kind) ? kind == argument.kind : kind == TypeSpec::Reference));
    if (isPrimitive(argument.kind)) {
        if (isPrimitive(kind))
            return widens(argument.kind, kind);
        return kind == TypeSpec::Reference && (anything || name == boxOf(argument.kind) ||
                                               (name == u"Number" && argument.kind != TypeSpec::Boolean &&
                                                argument.kind != TypeSpec::Char) ||
                                               name == u"Comparable");
    }
    if (isPrimitive(kind)) {
        for (int from = TypeSpec::Boolean; from <= TypeSpec::Double; ++from)
            if (boxOf(from) == argument.name)
                return widens(from, kind);
        return false;
    }
    if (argument.name == u"String")
        return anything || name == u"String" || name == u"CharSequence" || name == u"Comparable";
    return true;
}

// The argument's type where its expression shows it: a literal, or a variable in scope declared of a
// type.
ImportMemberUses::Argument argumentTypeOf(SourceFileInfo& file, const ModelNode* argument) {
    ImportMemberUses::Argument type;
    if (argument != nullptr && argument->getType() == tt::EXPR && argument->getFirstChild() &&
        !argument->getFirstChild()->getNextSibling())
        argument = argument->getFirstChild().get();
    if (argument == nullptr)
        return type;
    switch (argument->getType()) {
    case tt::STRING_LITERAL:
        type.kind = TypeSpec::Reference;
        type.name = u"String";
        return type;
    case tt::NUM_INT:
        type.kind = TypeSpec::Int;
        return type;
    case tt::NUM_LONG:
        type.kind = TypeSpec::Long;
        return type;
    case tt::NUM_FLOAT:
        type.kind = TypeSpec::Float;
        return type;
    case tt::NUM_DOUBLE:
        type.kind = TypeSpec::Double;
        return type;
    case tt::CHAR_LITERAL:
        type.kind = TypeSpec::Char;
        return type;
    case tt::LITERAL_true:
    case tt::LITERAL_false:
        type.kind = TypeSpec::Boolean;
        return type;
    case tt::LITERAL_null:
        type.null = true;
        return type;
    case tt::IDENT:
        break;
    default:
        return type;
    }
    const NodeRef node(const_cast<ModelNode*>(argument));
    const CodeUnit::SymbolRef variable = ImportMemberUses::lookupAt(file, node, symbolkind::kVariable);
    const auto* field = dynamic_cast<const FieldInfo*>(variable.get());
    if (field == nullptr || field->type.kind() == TypeSpec::None)
        return type;
    type.kind = field->type.kind();
    type.dimensions = field->type.dimensions();
    type.name = lastNameOf(field->type);
    return type;
}

// The argument types of the call or creation whose argument list is `list`.
std::vector<ImportMemberUses::Argument> argumentTypesOf(SourceFileInfo& file, const ModelNode* list) {
    std::vector<ImportMemberUses::Argument> types;
    if (list == nullptr || list->getType() != tt::ELIST)
        return types;
    for (const ModelNode* argument = list->getFirstChild().get(); argument != nullptr;
         argument = argument->getNextSibling().get())
        types.push_back(argumentTypeOf(file, argument));
    return types;
}

// Whether the method's parameters may take the arguments, a variable arity's last one as its
// element type too.
bool takes(MethodInfo& method, const std::vector<ImportMemberUses::Argument>& arguments) {
    const int count = method.getParameterCount();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const int index = std::min(static_cast<int>(i), count - 1);
        const MethodInfo::FieldRef parameter =
            index >= 0 ? method.getParameter(index) : MethodInfo::FieldRef();
        if (!parameter)
            return true;
        TypeSpec type = parameter->type;
        const bool spread = method.isVariableArity() && index == count - 1 &&
                            (static_cast<int>(arguments.size()) != count || arguments[i].dimensions == 0);
        if (spread && type.dimensions() > 0)
            type.setDimensions(type.dimensions() - 1);
        if (!mayTake(method, type, arguments[i]))
            return false;
    }
    return true;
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
    if (use.call) {
        use.arguments = argumentCount(dot);
        use.argumentTypes = argumentTypesOf(file, dot->getNextSibling().get());
    }
    uses_[typeName].push_back(std::move(use));
}

void ImportMemberUses::recordCreation(SourceFileInfo& file, const NodeRef& node) {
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
    use.argumentTypes = argumentTypesOf(file, after);
    use.arguments = static_cast<int>(use.argumentTypes.size());
    uses_[name.value()].push_back(std::move(use));
}

namespace {

// Whether the class has a constructor taking `arguments` (and, when given, passing `accepts`); one
// without any has the default one.
bool constructs(ClassInfo& cls, int arguments, const MethodTest& accepts = {}) {
    // An inner class's constructors take its outer instance first, as its class file declares them.
    const auto* outer = dynamic_cast<const ClassInfo*>(cls.owner);
    if (outer != nullptr && !cls.getModifiers().test(JavaModifiers::Static))
        return true;
    bool any = false;
    const String constructorName(u"<init>");
    std::vector<CodeUnit::SymbolRef> constructors;
    methodsNamed(cls, constructorName, constructors);
    for (const CodeUnit::SymbolRef& symbol : constructors) {
        auto* method = dynamic_cast<MethodInfo*>(symbol.get());
        if (method == nullptr || !method->isConstructor())
            continue;
        any = true;
        const int count = method->getParameterCount();
        if ((count == arguments || (method->isVariableArity() && arguments >= count - 1)) &&
            (!accepts || accepts(*method)))
            return true;
    }
    return !any && arguments == 0;
}

} // namespace

const std::vector<ClassInfo::ClassRef>& ImportMemberUses::hierarchyOf(ClassInfo& cls) const {
    auto [known, added] = hierarchies_.try_emplace(&cls);
    if (added) {
        std::set<const ClassInfo*> met;
        appendHierarchy(cls, 0, met, known->second);
    }
    return known->second;
}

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
            if (!declaresMethod(hierarchyOf(*cls), use.member, use.arguments))
                return false;
        } else if (!lookupIdentifier(symbolkind::kVariable | symbolkind::kType, cls, 0, 0,
                                     lookupflag::kOwnClassOnly, true, String(use.member))) {
            return false;
        }
    }
    return true;
}

bool ImportMemberUses::takesArguments(ClassInfo* cls, const std::u16string& name) const {
    const auto uses = uses_.find(name);
    if (cls == nullptr || uses == uses_.end())
        return true;
    for (const Use& use : uses->second) {
        if (use.argumentTypes.empty() || (!use.call && !use.creation) ||
            (use.call && everyClassHas(use.member)))
            continue;
        const MethodTest accepts = [&use](MethodInfo& method) { return takes(method, use.argumentTypes); };
        // A member the class lacks altogether is for fits() to judge.
        if (use.creation) {
            if (constructs(*cls, use.arguments) && !constructs(*cls, use.arguments, accepts))
                return false;
            continue;
        }
        const std::vector<ClassInfo::ClassRef>& classes = hierarchyOf(*cls);
        if (declaresMethod(classes, use.member, use.arguments) &&
            !declaresMethod(classes, use.member, use.arguments, accepts))
            return false;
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
