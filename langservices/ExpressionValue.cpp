/*
 * Works out what a Java expression node names, what type its value has and where a member written
 * after it would be looked up. One object carries the whole evaluation: initContext places it at a
 * node, prepareChain evaluates what stands left of the node in a dotted chain, and evaluateNode
 * hands each kind of node to a step method. A step leaves a value (symbol, declared type, type
 * with type arguments), and memberAccessStep turns that value into the context and receiver of the
 * next name. Because the steps overwrite these shared fields, their order matters, and resolveNode
 * and resolveToSymbol need an object fresh from initContext, while resolveForCompletion sets
 * itself up.
 */
#include "langservices/ExpressionValue.h"

#include "core/TextConversions.h"
#include "langservices/CallArguments.h"
#include "langservices/CallChoiceMemo.h"
#include "langservices/GenericMembers.h"
#include "langservices/MemberClassReads.h"
#include "langservices/TypeCompatibility.h"
#include "langservices/TypeNameClass.h"
#include "symbols/ClassInfo.h"
#include "symbols/EnumInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/IdentifierLookup.h"
#include "symbols/MemberCollection.h"
#include "symbols/MethodInfo.h"
#include "symbols/ModelNode.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/PackageLayer.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolResultSet.h"
#include "symbols/SymbolsDatabase.h"

#include <algorithm>
#include <vector>

namespace talvor {

namespace T = ModelTokenTypes;

namespace {

using namespace expressionnodes;

using SymbolRef = ExpressionValue::SymbolRef;
using UnitRef = ExpressionValue::UnitRef;

// The type arguments of an instance creation: after the class name, or inside the dotted name of
// a qualified one (new java.util.ArrayList<String>()); the last list written. Null when none.
ModelNode* typeArgumentsOfCreation(const ModelNode* creation) {
    ModelNode* found = nullptr;
    ModelNode* name = firstChildOf(creation);
    for (ModelNode* child = name; child != nullptr; child = nextSiblingOf(child))
        if (typeOf(child) == T::TYPE_ARGUMENTS)
            found = child;
    // Only the direct children of the outermost dot are searched, and only when the creation
    // itself carries no list.
    if (found == nullptr && typeOf(name) == T::DOT)
        for (ModelNode* child = firstChildOf(name); child != nullptr; child = nextSiblingOf(child))
            if (typeOf(child) == T::TYPE_ARGUMENTS)
                found = child;
    return found;
}

// Does nothing for a null class or one that is no enum. The same enum passes here again on later
// evaluations, so addImplicitMembers has to bear being called repeatedly.
void addEnumMembers(ClassInfo* cls) {
    if (auto* enumeration = dynamic_cast<EnumInfo*>(cls))
        enumeration->addImplicitMembers();
}

} // namespace

ExpressionValue::ExpressionValue() = default;
ExpressionValue::ExpressionValue(const ExpressionValue& other) = default;
ExpressionValue& ExpressionValue::operator=(const ExpressionValue& other) = default;
ExpressionValue::~ExpressionValue() = default;

// ---- entry points ----

void ExpressionValue::initContext(const NodeRef& node, ExpressionValue& value) {
    // Whatever the object held before is dropped first. When the node lies in no scope unit the
    // value stays without a context, which callers test for and prepareChain refuses.
    value = ExpressionValue();
    CodeUnit* unit = scopeUnitOfNode(node);
    if (unit == nullptr)
        return;
    // The scope stays at this unit for the whole evaluation, while the context starts here and
    // moves on with every member access. Types written in the expression itself are therefore
    // resolved against the scope.
    value.scope = UnitRef(unit);
    value.context = value.scope;
    // values() and valueOf() of an enclosing enum are named without a qualifier too.
    int steps = 0;
    // The step limit ends the climb even if the owner links should form a cycle.
    for (CodeUnit* outer = unit; outer != nullptr && steps < kMaxClimb; outer = outer->owner, ++steps)
        addEnumMembers(dynamic_cast<ClassInfo*>(outer));
    // A name without a qualifier in a static scope may reach static members only; elsewhere there
    // is no such limit at the start.
    value.accessFlags = unit->isStaticScope() ? lookupflag::kStaticOnly : 0;
    if (const auto* model = node.get()) {
        value.line = model->getLine();
        value.column = model->getColumn();
    }
    // The unit can be the file itself; otherwise the file is reached through the unit's class.
    // With neither, the code page stays 0.
    SourceFileInfo* file = dynamic_cast<SourceFileInfo*>(unit);
    if (file == nullptr) {
        LSymbol* cls = unit->getClass();
        file = cls != nullptr ? cls->getSourceFile() : nullptr;
    }
    value.codePage = file != nullptr ? file->codePage : 0;
}

UnitRef ExpressionValue::getScope() const {
    return scope;
}

// Resolves the one name at the node: first against the method that encloses it, then through the
// ordinary name steps, and last as a package. A null result can still mean something, since
// isPackage may be set or results filled. When results is given, it receives the overloads or
// constructors that go with the name, while the return value is the one chosen among them.
SymbolRef ExpressionValue::resolveNode(const NodeRef& node, SymbolResultSet* results, bool* isPackage,
                                       bool wantsConstructors, EvaluationCache* cache) {
    const CallChoiceMemo::Scope choices;
    if (isPackage != nullptr)
        *isPackage = false;
    if (!node || !prepareChain(node.get(), cache))
        return SymbolRef();
    const int nodeType = node->getType();
    const bool constructorCall = nodeType == T::SUPER_CTOR_CALL || nodeType == T::CTOR_CALL;
    String name;
    if (constructorCall) {
        // The constructor declaration three levels up names the class.
        const ModelNode* declaration = parentOf(parentOf(parentOf(node.get())));
        const ModelNode* nameNode = nextSiblingOf(firstChildOf(declaration));
        name = nameNode != nullptr ? textOf(nameNode) : makeEmptyString();
    } else {
        name = textOf(node.get());
    }
    const int mode = modeOfNode(node);
    // The name of the method whose declaration holds the node.
    if ((mode & allowedKinds & symbolkind::kMethod) != 0 && (flags & kNothingEvaluated) != 0 &&
        state != kPackageName) {
        if (auto* method = dynamic_cast<MethodInfo*>(context.get())) {
            LSymbol* cls = method->getClass();
            if (method->isConstructor()) {
                // The class's name is compared, not the constructor's own, because constructors
                // are filed under <init>.
                if (cls != nullptr && cls->name == name && (accessFlags & lookupflag::kStaticOnly) == 0)
                    return SymbolRef(method);
            } else if (method->name == name &&
                       (method->isStatic() || (accessFlags & lookupflag::kStaticOnly) == 0)) {
                return SymbolRef(method);
            }
        }
    }
    // The name steps overwrite context, flags and access flags. Listing the overloads afterwards
    // has to start from where the name was looked up, so that state is kept here and put back
    // before each listing.
    const ExpressionValue before(*this);
    kinds = mode;
    if (mode == kMethodMode)
        methodNameStep(node.get(), name);
    else
        identifierStep(name);
    SymbolRef found = symbol;
    if (!found && results != nullptr && mode == kMethodMode && state != kPackageName) {
        // Overloads none of which fits the arguments yet (a call being typed) are still listed.
        *this = before;
        // The order reads the flags and the receiver, so it must be taken after the state has been
        // put back.
        const ResultOrder order = resultOrder();
        if (context)
            lookupIdentifierInScopes(accessFlags, results, context.get(), line, column, name,
                                     symbolkind::kMethod, true, &order);
        // Nothing is chosen although results may now hold entries, so a caller that wants the
        // candidates has to look there.
        return SymbolRef();
    }
    if (!found) {
        if (state == kPackageName) {
            // Set even when no package of exactly this name exists. For "java" with only
            // "java.lang" on file, the name counts as a package prefix, isPackage becomes true and
            // the returned symbol is null.
            if (isPackage != nullptr)
                *isPackage = true;
            return packageOfName();
        }
        return SymbolRef();
    }
    const bool isType = (found->getKind() & symbolkind::kType) != 0;
    if (wantsConstructors && results != nullptr && (constructorCall || isInNewExpression(node)) && isType) {
        // For super(...) the name found is the enclosing class, so the constructors wanted are
        // those of its superclass; for this(...) and new they are the class's own.
        ClassInfo* cls = classOfSymbol(found.get());
        if (cls != nullptr && nodeType == T::SUPER_CTOR_CALL)
            cls = classOfSymbol(cls->getSuperClass().get());
        if (cls == nullptr)
            return found;
        lookupIdentifierInScopes(accessFlags, results, cls, line, column, String("<init>"),
                                 symbolkind::kMethod, true);
        // Constructors are not inherited, so what the lookup collected from any other class is
        // taken out again.
        for (const SymbolRef& constructor : results->symbols()) {
            if (constructor && constructor->getClass() != cls)
                results->remove(constructor);
        }
        // A class that lists no constructor answers with the class itself.
        if (results->empty())
            return SymbolRef(cls);
        // The one the compiler binds for the arguments written, else the first.
        if (SymbolRef bound = constructorBound(constructorCall ? node.get() : firstNonDotAncestor(node.get()),
                                               results->symbols()))
            return bound;
        return results->symbols().front();
    }
    // For a method name, results receives what the lookup finds under that name from the original
    // context, not just the overload that fits. The chosen method is still what is returned.
    if (results != nullptr && (found->getKind() & symbolkind::kMethod) != 0) {
        *this = before;
        CodeUnit* from = context.get();
        SymbolRef package;
        if (state == kPackageName && (package = packageOfName()))
            from = package.get();
        const ResultOrder order = resultOrder();
        lookupIdentifierInScopes(accessFlags, results, from, line, column, name, symbolkind::kMethod, true,
                                 &order);
        return found;
    }
    return found;
}

// Gives the class whose members could follow the node after a ".". If the chain to its left cannot
// be evaluated, flagsOut is left as the caller had it.
SymbolRef ExpressionValue::resolveToSymbol(const NodeRef& node, int& flagsOut) {
    const CallChoiceMemo::Scope choices;
    if (!node || !prepareChain(node.get(), nullptr))
        return SymbolRef();
    evaluateNode(node.get(), modeOfNode(node), nullptr);
    // The member step sets the flags of what is reached: a type named directly offers its statics.
    SymbolRef answer(contextClass());
    flagsOut = accessFlags;
    return answer;
}

// Finds what the members after a "." belong to when the node is followed by a call (asCall) and
// then by count index brackets. For a variable declared String[][] and count 2, indexStep runs
// twice, the dimensions go from 2 to 1 to 0, and the answer is the String class. flagsOut is
// written only once the chain could be evaluated.
SymbolRef ExpressionValue::resolveForCompletion(int count, const NodeRef& node, int& flagsOut, bool asCall) {
    const CallChoiceMemo::Scope choices;
    initContext(node, *this);
    if (!node)
        return SymbolRef();
    if (asCall && isInNewExpression(node)) {
        // new Foo(...). : the created instance, not the class named. The chain is the creation's:
        // the parts of a qualified name (new java.util.ArrayList<String>()) are the creation's own.
        ModelNode* creation = firstNonDotAncestor(node.get());
        if (!prepareChain(creation, nullptr))
            return SymbolRef();
        evaluateNode(creation, kVariableOrTypeMode, nullptr);
    } else if (!prepareChain(node.get(), nullptr)) {
        return SymbolRef();
    } else {
        // A call needs a method name, and something indexed must be a variable, since a type
        // cannot be indexed. Only a bare node keeps the mode its own place in the tree suggests.
        const int mode = asCall ? kMethodMode : count < 1 ? modeOfNode(node) : kVariableMode;
        evaluateNode(node.get(), mode, nullptr);
        if (asCall && (flags & kHasValue) != 0) {
            // The nearest ancestor may be no call node at all. A null call then makes callStep
            // take the result type without looking at arguments.
            ModelNode* call = firstNonDotAncestor(node.get());
            callStep(typeOf(call) == T::METHOD_CALL ? call : nullptr);
        }
        for (int i = 0; i < count && (flags & kHasValue) != 0; ++i)
            indexStep();
    }
    flagsOut = accessFlags;
    SymbolRef answer = classOrPackage();
    // classOrPackage may run the member step, which rewrites accessFlags, so the flags that count
    // are those read after it.
    flagsOut = accessFlags;
    return answer;
}

// The mask keeps the low three bits of the kinds allowed: -1 gives 7, -4 gives 4, and -256 gives
// 0, so inside a package declaration no member kind is asked for.
void ExpressionValue::collectMembers(SymbolResultSet& results) {
    const SymbolRef target = classOrPackage();
    if (auto* cls = dynamic_cast<ClassInfo*>(target.get());
        cls != nullptr && (allowedKinds & symbolkind::kType) != 0)
        MemberClassReads::readListed(*cls);
    if (target)
        collectVisibleMembers(target.get(), results, line, column, static_cast<unsigned>(allowedKinds) & 7U,
                              accessFlags, true);
}

// Lists the packages below the package name evaluated so far. Outside that state, or without a
// package table, both results and prefix stay untouched.
void ExpressionValue::collectPackagePrefix(SymbolResultSet& results, String* prefix) {
    if (state != kPackageName)
        return;
    SymbolsTable* packages = packageTable();
    if (packages == nullptr)
        return;
    // The closing dot keeps the range to real subpackages: "java." matches "java.util" but not
    // "javax.swing".
    const String text = type.name().join(u'.') + String(".");
    const SymbolsTable::Range range = packages->findPrefixRange(text);
    // The loop has no increment of its own, because nextSymbol moves the iterator on.
    for (SymbolsTable::Iterator it = range.first; !(it == range.last);) {
        const SymbolRef package = SymbolsTable::nextSymbol(it);
        if (package)
            results.insert(package, 0);
    }
    if (prefix != nullptr)
        *prefix = text;
}

// Not a plain getter: the first call after a value runs the member step, which clears symbol and
// type. A caller that still needs those must read them first. Further calls return the same
// context without a second step.
ClassInfo* ExpressionValue::contextClass() {
    if (state == kPackageName && (flags & kPackageContinues) != 0)
        return nullptr;
    if ((flags & kMemberContextSet) == 0)
        memberAccessStep();
    return dynamic_cast<ClassInfo*>(context.get());
}

// A class is preferred, and a package is the answer only when the context gives none. The result
// is null when the name is just a prefix of packages.
SymbolRef ExpressionValue::classOrPackage() {
    if (ClassInfo* cls = contextClass())
        return SymbolRef(cls);
    if (state == kPackageName)
        return packageOfName();
    return SymbolRef();
}

// ---- evaluation ----

void ExpressionValue::clearValue() {
    // Context, access flags, receiver and state are left alone, and memberAccessStep relies on
    // that to keep the context it has just set. The generic type is marked ready so that valueType
    // does not try to work it out from a symbol that is gone.
    symbol = SymbolRef();
    type = TypeSpec();
    generic = GenericType();
    genericReady = true;
    flags = static_cast<std::uint16_t>(flags & ~kHasValue);
}

// With no context, lookups of later names find nothing, so a failed chain cannot pick up a name
// from some unrelated scope.
void ExpressionValue::clearContext() {
    context = UnitRef();
    accessFlags = lookupflag::kStaticOnly;
}

String ExpressionValue::textOf(const ModelNode* node) const {
    if (node == nullptr)
        return makeEmptyString();
    // A negative code page counts as 0; converted directly it would turn into a huge unsigned
    // number.
    const unsigned page = codePage > 0 ? static_cast<unsigned>(codePage) : 0U;
    return String(cstringFromStdString(node->getText(), page));
}

// Runs in two stages. Names, casts, literals and dotted chains are finished in the first switch
// and return there. Index, call, creation and assignment nodes first evaluate their first child,
// and the second switch then applies the operation to the value this left. A node type not listed
// changes nothing.
void ExpressionValue::evaluateNode(ModelNode* node, int mode, EvaluationCache* cache) {
    if (node == nullptr)
        return;
    switch (node->getType()) {
    case T::TYPECAST: {
        // Only the type is read; the operand of the cast has no influence on the result and is not
        // evaluated.
        ModelNode* typeNode = firstChildOf(node);
        if (typeOf(typeNode) == T::TYPE)
            castStep(typeNode);
        else
            clearValue();
        return;
    }
    case T::INDEX_OP:
    case T::ASSIGN:
    case T::PLUS_ASSIGN:
        evaluateNode(firstChildOf(node), kVariableMode, cache);
        break;
    case T::METHOD_CALL:
        evaluateNode(firstChildOf(node), kMethodMode, cache);
        break;
    case T::LITERAL_new:
        // Array creations are tried first, because the class path below would end in an instance
        // of the element class and lose the dimensions.
        if (arrayCreationStep(node))
            return;
        evaluateNode(firstChildOf(node), kTypeMode, cache);
        break;
    case T::IDENT:
        kinds = mode;
        if (mode == kMethodMode)
            methodNameStep(node, textOf(node));
        else
            identifierStep(textOf(node));
        return;
    case T::LITERAL_this:
        thisOrSuperStep(kThisValue);
        return;
    case T::LITERAL_super:
        thisOrSuperStep(kSuperValue);
        return;
    case T::STRING_LITERAL:
        stringLiteralStep();
        return;
    case T::PLUS:
        // A concatenation in parentheses before a "." ((a + "b").trim()) is a String.
        if (isStringValue(node))
            stringLiteralStep();
        else
            clearValue();
        return;
    case T::LITERAL_class:
        classLiteralStep(node);
        return;
    case T::DOT: {
        if (cache != nullptr) {
            auto cached = cache->find(node);
            // The stored copy replaces the whole object, context and flags included, so evaluation
            // goes on exactly as it would after walking the chain.
            if (cached != cache->end()) {
                *this = cached->second;
                return;
            }
        }
        for (ModelNode* child = firstChildOf(node); child != nullptr;) {
            if (typeOf(child) == T::TYPE_ARGUMENTS) {
                child = nextSiblingOf(child);
                continue;
            }
            ModelNode* next = nextOperand(child);
            // A class literal evaluates the type before it itself, so that operand is passed over
            // here.
            if (typeOf(next) == T::LITERAL_class) {
                child = next;
                continue;
            }
            // Only the last operand takes the caller's mode. In a.b.c() the operands a and b may
            // be variables or types, and c is looked up as a method.
            evaluateNode(child, next != nullptr ? kVariableOrTypeMode : mode, cache);
            if (next == nullptr)
                break;
            if ((flags & kHasValue) == 0)
                break;
            memberAccessStep();
            // The member step has already removed the value, so stopping here leaves the chain
            // without one. A package name has no class yet may go on, hence the second test.
            if (contextClass() == nullptr && (flags & kPackageContinues) == 0)
                break;
            child = next;
        }
        // Chains that failed are stored as well, so they are not walked again.
        if (cache != nullptr)
            cache->insert_or_assign(node, *this);
        return;
    }
    default:
        return;
    }
    if ((flags & kHasValue) == 0)
        return;
    switch (node->getType()) {
    case T::INDEX_OP:
        indexStep();
        break;
    case T::METHOD_CALL:
        callStep(node);
        break;
    case T::LITERAL_new:
        newStep(node);
        break;
    default:
        // Assignments keep the left operand's value.
        flags = static_cast<std::uint16_t>(flags & ~kNothingEvaluated);
        break;
    }
}

// Picks the table of the layer the code belongs to, trying the context's package first, then the
// scope's, then the layer of the file, and java.lang last. Null means that no layer could be
// found, which callers treat as having no packages.
SymbolsTable* ExpressionValue::packageTable() const {
    CodeUnit* unit = context ? context.get() : scope.get();
    LSymbol* package = unit != nullptr ? unit->getPackage() : nullptr;
    if (package == nullptr && scope)
        package = scope->getPackage();
    // Code filed in no package (a JSP page's) names its project's packages, or else the JDK's.
    if (package == nullptr) {
        SourceFileInfo* file = unit != nullptr ? unit->getSourceFile() : nullptr;
        if (file == nullptr && scope)
            file = scope->getSourceFile();
        if (PackageLayer* layer = file != nullptr ? file->packageLayer() : nullptr)
            return &layer->packageTable();
    }
    // This reference keeps the package alive while the raw pointer taken from it is used below.
    const SymbolRef javaLang =
        package == nullptr ? SymbolsDatabase::global().getJavaLangPackage() : SymbolRef();
    if (package == nullptr)
        package = javaLang.get();
    if (package == nullptr)
        return nullptr;
    PackageLayer* layer = SymbolsDatabase::global().layerOwning(*package);
    return layer != nullptr ? &layer->packageTable() : nullptr;
}

bool ExpressionValue::isPackageOrPrefix(const String& dottedName) const {
    SymbolsTable* packages = packageTable();
    if (packages == nullptr)
        return false;
    // A full package name is tried first; failing that, it is enough that some package starts with
    // the name and a dot.
    if (packages->find(SymbolsTable::Key{dottedName, nullptr, 0}))
        return true;
    return !packages->findPrefixRange(dottedName + String(".")).empty();
}

SymbolRef ExpressionValue::packageOfName() const {
    SymbolsTable* packages = packageTable();
    if (packages == nullptr || state != kPackageName)
        return SymbolRef();
    return packages->find(SymbolsTable::Key{type.name().join(u'.'), nullptr, 0});
}

// Tries the readings of a name in a fixed order: a longer package name, then a symbol in the
// context, then the start of a package name. For java.util.List, "java" starts a package, "util"
// lengthens it to "java.util", and "List" lengthens nothing and is looked up as a type in that
// package.
void ExpressionValue::identifierStep(const String& name) {
    if (state == kPackageName && isPackageOrPrefix(type.name().join(u'.') + String(".") + name)) {
        // A name may lengthen the package only after a "."; the mark is used up here, so the next
        // name needs a "." of its own.
        if ((flags & kPackageContinues) != 0) {
            QualifiedName longer = type.name();
            longer.append(name.value());
            type.setName(longer);
            flags = static_cast<std::uint16_t>((flags & ~kPackageContinues) | kHasValue);
        } else {
            clearValue();
        }
        return;
    }
    const SymbolRef found = lookupInContext(name);
    if (found) {
        LSymbol* package = found->getPackage();
        // In an import, a symbol with the same name as its package gives way, so that the name can
        // be read as the package below.
        const bool namesItsPackage =
            contextNodeType == T::IMPORT && package != nullptr && package->name == found->name;
        if (!namesItsPackage) {
            symbolStep(found);
            return;
        }
    }
    // Packages come last because in Java a variable or type of the same name obscures a package.
    // Only the first name of a chain can start one.
    if ((flags & kNothingEvaluated) != 0 && isPackageOrPrefix(name)) {
        TypeSpec packageName(TypeSpec::Reference);
        packageName.setName(QualifiedName(name, false));
        typedValueStep(packageName, context);
        flags = static_cast<std::uint16_t>(flags & ~kPackageContinues);
        state = kPackageName;
        return;
    }
    // Also reached with nothing found; symbolStep then takes the value away.
    symbolStep(found);
}

// After a package name and a "." only types are looked up, and only if that exact package exists.
// Otherwise a name is accepted at the start of the expression or right after a member step; in
// between, the lookup finds nothing.
SymbolRef ExpressionValue::lookupInContext(const String& name) {
    if (state == kPackageName && (flags & kPackageContinues) != 0) {
        const SymbolRef package = packageOfName();
        const unsigned typeKinds = static_cast<unsigned>(allowedKinds) & symbolkind::kType;
        if (!package || typeKinds == 0)
            return SymbolRef();
        return lookupIdentifier(typeKinds, package.get(), 0, 0, 0, false, name);
    }
    if ((flags & (kNothingEvaluated | kMemberContextSet)) != 0 && context)
        return lookupIdentifier(static_cast<unsigned>(kinds & allowedKinds), context.get(), line, column,
                                accessFlags, true, name);
    return SymbolRef();
}

void ExpressionValue::symbolStep(const SymbolRef& found) {
    // Has to be read before the flags are cleared at the end, since memberBindings later chooses
    // by it between the receiver and the scope.
    reachedThroughDot = (flags & kMemberContextSet) != 0;
    generic = GenericType();
    // The type with its type arguments is worked out only when valueType is asked for it.
    genericReady = false;
    if (found && (found->getKind() & symbolkind::kVariable) != 0) {
        if (const auto* field = dynamic_cast<const FieldInfo*>(found.get()))
            type = field->type;
        else
            type = TypeSpec();
        // The declared type's name is later resolved from the unit that declares the variable, not
        // from where the expression stands.
        context = UnitRef(found->getParent());
    } else {
        type = TypeSpec();
        context = UnitRef();
    }
    symbol = found;
    state = kPlainValue;
    // A new value: the "." passed before it was the previous value's.
    if (found)
        flags = static_cast<std::uint16_t>((flags | kHasValue) & ~(kNothingEvaluated | kMemberContextSet));
    else
        flags = static_cast<std::uint16_t>(flags & ~kHasValue);
}

// Makes a value that has a type but no symbol, such as the result of a call, an index or a cast.
// It resets the generic type and marks it ready, so a caller that knows the type arguments must
// set generic after this call. The state is not touched.
void ExpressionValue::typedValueStep(const TypeSpec& valueType, const UnitRef& unit) {
    generic = GenericType();
    genericReady = true;
    context = unit;
    accessFlags = lookupflag::kStaticOnly;
    flags = static_cast<std::uint16_t>(flags & ~(kMemberContextSet | kPackageContinues | kNothingEvaluated));
    // The type is copied before the symbol is let go, because callStep passes a reference into the
    // very method that symbol holds.
    type = valueType;
    symbol = SymbolRef();
    flags = static_cast<std::uint16_t>(flags | kHasValue);
}

ResultOrder ExpressionValue::resultOrder() const {
    // Through a "." the receiver's type arguments decide; named at the scope, the enclosing class's.
    GenericType seenFrom = (flags & kMemberContextSet) != 0 ? receiver : GenericType();
    if (!seenFrom.isClassValue() && (flags & kMemberContextSet) == 0 && scope) {
        if (auto* cls = dynamic_cast<ClassInfo*>(scope->getClass()))
            seenFrom = GenericType::ofClass(GenericType::ClassRef(cls));
    }
    // The receiver type is captured by value, so the order stays valid while this object goes on
    // changing.
    return [seenFrom](MethodInfo& a, MethodInfo& b) { return resultMoreSpecificThrough(seenFrom, a, b); };
}

SourceFileInfo* ExpressionValue::scopeFile() const {
    SourceFileInfo* file = nullptr;
    if (LSymbol* cls = scope ? scope->getClass() : nullptr)
        file = cls->getSourceFile();
    if (file == nullptr && scope)
        file = dynamic_cast<SourceFileInfo*>(scope.get());
    return file;
}

// Chooses among the constructors by the types of the arguments written. The result is null when
// the creation has no argument list, the file is unknown or no overload is chosen, and resolveNode
// then falls back to the first constructor.
SymbolRef ExpressionValue::constructorBound(ModelNode* creation,
                                            const std::vector<SymbolRef>& constructors) const {
    SourceFileInfo* file = scopeFile();
    ModelNode* arguments = firstChildOf(creation);
    while (arguments != nullptr && typeOf(arguments) != T::ELIST)
        arguments = nextSiblingOf(arguments);
    if (file == nullptr || arguments == nullptr)
        return SymbolRef();
    std::vector<MethodInfo*> candidates;
    for (const SymbolRef& constructor : constructors) {
        if (auto* method = dynamic_cast<MethodInfo*>(constructor.get()))
            candidates.push_back(method);
    }
    const std::vector<String> types = argumentTypesOf(*file, NodeRef(arguments));
    return SymbolRef(chooseOverload(std::move(candidates), types, scope.get()).get());
}

void ExpressionValue::methodNameStep(ModelNode* node, const String& name) {
    SymbolResultSet candidates;
    const ResultOrder order = resultOrder();
    if (context && (flags & (kNothingEvaluated | kMemberContextSet)) != 0)
        lookupIdentifierInScopes(accessFlags, &candidates, context.get(), line, column, name,
                                 static_cast<unsigned>(kinds & allowedKinds), true, &order);
    const std::vector<SymbolRef> methods = candidates.symbols();
    // A single candidate is taken without looking at the arguments, so a call still being typed
    // resolves too. Only several candidates need the check of the whole call to choose one.
    if (methods.size() == 1) {
        symbolStep(methods.front());
        return;
    }
    if (!methods.empty()) {
        ModelNode* call = firstNonDotAncestor(node);
        const int callType = typeOf(call);
        SourceFileInfo* file = scopeFile();
        if ((callType == T::METHOD_CALL || callType == T::SPLIT_ERROR_EXPR) && file != nullptr) {
            antlr_improved::RefCount<MethodInfo> chosen;
            if (checkNodeTypes(*file, NodeRef(call), &chosen) && chosen) {
                symbolStep(SymbolRef(chosen));
                return;
            }
        }
    }
    clearValue();
    clearContext();
}

// Replaces the method just named by the value the call returns. It needs the method still in
// symbol, so it must directly follow the method name step.
void ExpressionValue::callStep(ModelNode* call) {
    auto* method = dynamic_cast<MethodInfo*>(symbol.get());
    if (method == nullptr || (method->getKind() & symbolkind::kMethod) == 0) {
        clearValue();
        return;
    }
    if (clonesArray(*method)) {
        const GenericType array = receiver.known() ? receiver : GenericType();
        // When a type argument made the receiver an array, its declared type has no dimensions.
        // The declared return type then stands in, and generic carries the array type.
        const TypeSpec arrayType = receiverSpec.dimensions() > 0 ? receiverSpec : method->returnType;
        typedValueStep(arrayType, UnitRef(method->getParent()));
        generic = array;
        return;
    }
    // Worked out before typedValueStep, which clears the symbol that memberBindings reads.
    GenericType result = call != nullptr
                             ? calledResultType(*method, memberBindings(), argumentTypes(call), scope.get())
                             : memberValueType(*method, memberBindings());
    typedValueStep(method->returnType, UnitRef(method->getParent()));
    generic = std::move(result);
}

// An argument whose type cannot be told still gets an entry, so positions in the list match those
// in the call.
std::vector<GenericType> ExpressionValue::argumentTypes(ModelNode* call) const {
    std::vector<GenericType> types;
    for (ModelNode* expression : CallArguments::expressionsOf(call))
        types.push_back(typeOfExpression(NodeRef(expression)));
    return types;
}

// Each expression is evaluated in an object of its own, placed at that expression, so the
// evaluation that asked is not disturbed.
GenericType ExpressionValue::typeOfExpression(const NodeRef& expression) {
    if (CallArguments::isLiteral(expression.get()))
        return CallArguments::literalType(expression.get());
    ExpressionValue value;
    initContext(expression, value);
    if (!value.context)
        return GenericType();
    value.evaluateNode(expression.get(), kVariableMode, nullptr);
    return value.typeOfValue();
}

// Gives an unknown type when there is no value, or when the expression names a package or a type.
// Otherwise the type with its type arguments is preferred, and the declared type is resolved as a
// fallback.
GenericType ExpressionValue::typeOfValue() {
    if ((flags & kHasValue) == 0 || state == kPackageName)
        return GenericType();
    if (symbol && (symbol->getKind() & symbolkind::kType) != 0) {
        // A type named is no value; this, a literal or a created instance is one of its class.
        if (state == kPlainValue)
            return GenericType();
        return generic.isClassValue()
                   ? generic
                   : GenericType::ofClass(GenericType::ClassRef(classOfSymbol(symbol.get())));
    }
    if (valueType().known())
        return generic;
    return GenericType::fromTypeSpec(type, context ? context.get() : scope.get(), {});
}

// Tells what the type variables of the declaring class stand for in the member just named. For get
// on a List<String> receiver, the list's variable is bound to String. A member named without a "."
// is seen from the class around the scope instead.
GenericType::Bindings ExpressionValue::memberBindings() {
    if (!symbol || (symbol->getKind() & (symbolkind::kVariable | symbolkind::kMethod)) == 0)
        return GenericType::Bindings();
    ClassInfo* declaring = dynamic_cast<ClassInfo*>(symbol->getParent());
    if (declaring == nullptr)
        return GenericType::Bindings();
    if (reachedThroughDot)
        return bindingsThrough(receiver, declaring);
    return bindingsFromScope(scope.get(), declaring);
}

// Same result rules as callStep, but without argument types and without turning the method into
// its result.
GenericType ExpressionValue::callResultType() {
    auto* method = dynamic_cast<MethodInfo*>(symbol.get());
    if (method != nullptr && clonesArray(*method))
        return receiver.known() ? receiver : GenericType();
    return method != nullptr ? memberValueType(*method, memberBindings()) : GenericType();
}

bool ExpressionValue::clonesArray(const MethodInfo& method) const {
    // An array's clone() gives an array of its own type; a type argument may have given it (the
    // receiver's declared type is then a type variable).
    const bool arrayReceiver = receiver.known()
                                   ? receiver.dimensions > receiver.boundDimensions
                                   : receiverSpec.kind() != TypeSpec::None && receiverSpec.dimensions() > 0;
    return arrayReceiver && reachedThroughDot &&
           method.getParent() == SymbolsDatabase::global().getArrayClass().get() &&
           method.name == String("clone");
}

const GenericType& ExpressionValue::valueType() {
    if (!genericReady) {
        // Set before the work, so an unknown result is not computed again. The computation reads
        // receiver, which is why memberAccessStep assigns receiver from this call and not earlier.
        genericReady = true;
        if (symbol && dynamic_cast<FieldInfo*>(symbol.get()) != nullptr)
            generic = memberValueType(*symbol, memberBindings());
    }
    return generic;
}

// Takes one dimension off the value. For String[][] the declared type goes from 2 dimensions to 1.
// For get(0) on List<String[]> the declared type has none, but the full type goes from 1 to 0, so
// the element is a String. If neither type has a dimension to give, the value is cleared.
void ExpressionValue::indexStep() {
    // The type with its type arguments decides when known: a type variable's value (List<String[]>'s
    // get(0)) is declared with no dimensions.
    GenericType genericElement = valueType();
    if (genericElement.known() && genericElement.dimensions > 0 &&
        genericElement.dimensions <= genericElement.boundDimensions) {
        clearValue();
        return;
    }
    if (genericElement.known() && genericElement.dimensions > 0)
        --genericElement.dimensions;
    else
        genericElement = GenericType();
    TypeSpec element = type;
    const int dimensions = element.dimensions() - 1;
    if (!genericElement.known() && (element.kind() == TypeSpec::None || dimensions < 0)) {
        clearValue();
        return;
    }
    if (dimensions >= 0)
        element.setDimensions(dimensions);
    // The unit is taken while the symbol is still there. After an earlier index there is no
    // symbol, and the context left by that step serves.
    const UnitRef unit = symbol ? UnitRef(symbol->getParent()) : context;
    typedValueStep(element, unit);
    generic = std::move(genericElement);
}

void ExpressionValue::castStep(ModelNode* typeNode) {
    // The type as written: arrays and type arguments too ((List<String>) o, (String[]) o).
    const TypeSpec castType = TypeSpec::fromTypeNode(NodeRef(typeNode), false);
    if (castType.kind() == TypeSpec::None) {
        clearValue();
        return;
    }
    // The cast's type is written in the expression, so it is resolved from the scope.
    typedValueStep(castType, scope);
    generic = GenericType::fromTypeSpec(castType, scope.get(), {});
}

// Valid at the start of an expression or after a "." as in Outer.this, and never in a static
// context. For super the symbol is still the class itself; memberContext moves on to its
// superclass.
void ExpressionValue::thisOrSuperStep(int newState) {
    const bool placed = (flags & (kNothingEvaluated | kMemberContextSet)) != 0;
    if (!context || !placed || context->isStaticScope()) {
        clearValue();
        return;
    }
    SymbolRef cls(context->getClass());
    symbolStep(cls);
    // symbolStep sets the plain state, so the special one has to be set after it.
    if (cls)
        state = newState;
}

bool ExpressionValue::isStringValue(ModelNode* node) const {
    if (node == nullptr)
        return false;
    if (node->getType() == T::STRING_LITERAL)
        return true;
    if (node->getType() == T::PLUS) {
        ModelNode* left = firstChildOf(node);
        // As in Java, one String operand is enough to make the whole sum a String, so the right
        // side is looked at only when the left is none.
        return isStringValue(left) || isStringValue(nextSiblingOf(left));
    }
    if (node->getType() != T::IDENT && node->getType() != T::DOT && node->getType() != T::METHOD_CALL &&
        node->getType() != T::INDEX_OP)
        return false;
    ExpressionValue operand;
    initContext(NodeRef(node), operand);
    if (!operand.context)
        return false;
    operand.evaluateNode(node, kVariableMode, nullptr);
    // The symbol must be tested before contextClass is called below, because that call clears it.
    // A name that stands for a type is no value to concatenate.
    if ((operand.flags & kHasValue) == 0 || (operand.state == kPlainValue && operand.symbol &&
                                             (operand.symbol->getKind() & symbolkind::kType) != 0))
        return false;
    const ClassInfo* cls = operand.contextClass();
    return cls != nullptr && cls->qualifiedName.join(u'.').value() == u"java.lang.String";
}

void ExpressionValue::stringLiteralStep() {
    const int savedKinds = kinds;
    // Narrowed to types during the lookup, so a variable or method called String is not taken, and
    // restored afterwards.
    kinds = static_cast<int>(symbolkind::kType);
    const SymbolRef stringClass = lookupInContext(String("String"));
    kinds = savedKinds;
    symbolStep(stringClass);
    // Marks the value as an instance of the class; in the plain state it would count as the type
    // named, offering its statics.
    if (stringClass)
        state = kThisValue;
}

void ExpressionValue::classLiteralStep(ModelNode* node) {
    ModelNode* before = firstChildOf(parentOf(node));
    if (before == node)
        before = nullptr;
    // The type named: a class, or a primitive or array type (boolean.class, int[].class, String[].class).
    GenericType named;
    if (typeOf(before) == T::ARRAY_DECLARATOR ||
        TypeSpec::primitiveKindOfToken(typeOf(before)) != TypeSpec::None) {
        named = GenericType::fromTypeSpec(TypeSpec::fromTypeNode(NodeRef(before), true), scope.get(), {});
        // A type argument cannot be primitive, so int.class is a Class<Integer>. int[].class has 1
        // dimension and stays as it is.
        if (named.known() && named.kind != TypeSpec::Reference && named.dimensions == 0)
            named = boxedType(named.kind, scope.get());
    } else {
        // For a dotted name the node after the first operand is resolved, and resolveNode
        // evaluates what stands to its left by itself.
        if (typeOf(before) == T::DOT)
            before = nextOperand(firstChildOf(before));
        SymbolRef type;
        if (before != nullptr) {
            ExpressionValue fresh;
            const NodeRef beforeRef(before);
            initContext(beforeRef, fresh);
            type = fresh.resolveNode(beforeRef);
        }
        if (type && (type->getKind() & symbolkind::kType) != 0)
            named = GenericType::ofClass(GenericType::ClassRef(classOfSymbol(type.get())));
    }
    flags = static_cast<std::uint16_t>(flags & ~kNothingEvaluated);
    if (!named.known()) {
        clearValue();
        clearContext();
        return;
    }
    CodeUnit* from = context ? context.get() : scope.get();
    // Looked up by its full name, so another class called Class cannot take its place.
    static const QualifiedName javaLangClass(std::vector<std::u16string>{u"java", u"lang", u"Class"});
    const SymbolRef classClass(resolveQualifiedTypeName(from, javaLangClass, nullptr));
    symbolStep(classClass);
    if (!classClass)
        return;
    state = kThisValue;
    // Class<T> of the type named, which cast, getAnnotation and the like read T through.
    generic = GenericType::ofClass(GenericType::ClassRef(classOfSymbol(classClass.get())));
    generic.arguments.push_back(std::move(named));
    genericReady = true;
}

void ExpressionValue::newStep(ModelNode* creation) {
    // The value becomes an instance of the class named, as this is one of its own class.
    ClassInfo* cls = classOfSymbol(symbol.get());
    // The creation needs the plain name of a type; anything else leaves neither value nor context.
    if (cls == nullptr || state != kPlainValue) {
        clearValue();
        clearContext();
        return;
    }
    symbolStep(SymbolRef(cls));
    state = kThisValue;
    // With the type arguments written after the name (new ArrayList<String>()), which its members
    // are read through.
    generic = GenericType::ofClass(GenericType::ClassRef(cls));
    genericReady = true;
    ModelNode* arguments = typeArgumentsOfCreation(creation);
    for (ModelNode* argument = firstChildOf(arguments); argument != nullptr;
         argument = nextSiblingOf(argument)) {
        if (typeOf(argument) != T::TYPE_ARGUMENT)
            continue;
        ModelNode* written = firstChildOf(argument);
        // An argument that is not a plain type, such as a wildcard, still gets an unknown entry,
        // so the ones after it keep their positions.
        generic.arguments.push_back(
            typeOf(written) == T::TYPE
                ? GenericType::fromTypeSpec(TypeSpec::fromTypeNode(NodeRef(written), false), scope.get(), {})
                : GenericType());
    }
}

// False means that this is no array creation and nothing has been changed. True means the node is
// dealt with, even where the element type could not be read and the value was cleared.
bool ExpressionValue::arrayCreationStep(ModelNode* creation) {
    // new String[n][], new int[] {1}: the element type written, then one ARRAY_DECLARATOR holding
    // the next for each dimension.
    ModelNode* written = firstChildOf(creation);
    while (typeOf(written) == T::TYPE_ARGUMENTS)
        written = nextSiblingOf(written);
    ModelNode* declarator = nextSiblingOf(written);
    while (typeOf(declarator) == T::TYPE_ARGUMENTS)
        declarator = nextSiblingOf(declarator);
    if (written == nullptr || typeOf(declarator) != T::ARRAY_DECLARATOR)
        return false;
    int dimensions = 0;
    // For new String[n][] the loop meets two nested declarators, so the String written becomes an
    // array of 2 dimensions.
    for (int steps = 0; typeOf(declarator) == T::ARRAY_DECLARATOR && steps < kMaxClimb; ++steps) {
        ++dimensions;
        declarator = firstChildOf(declarator);
    }
    TypeSpec array = TypeSpec::fromTypeNode(NodeRef(written), true);
    if (array.kind() == TypeSpec::None) {
        clearValue();
        return true;
    }
    array.setDimensions(dimensions);
    typedValueStep(array, scope);
    generic = GenericType::fromTypeSpec(array, scope.get(), {});
    return true;
}

// Performs the "." after a value: the value's class becomes the context of the next name and its
// type the receiver, and the value itself is cleared. A package name keeps its state and is only
// marked as followed by a dot; a second dot without a name between them drops the context.
void ExpressionValue::memberAccessStep() {
    if (state == kPackageName) {
        if ((flags & kPackageContinues) == 0)
            flags = static_cast<std::uint16_t>(flags | kPackageContinues);
        else
            clearContext();
        kinds = 7;
        return;
    }
    int newAccessFlags = lookupflag::kStaticOnly;
    // Has to come before the value is cleared, since it is chosen from the symbol, the state and
    // both types.
    context = memberContext(newAccessFlags);
    accessFlags = newAccessFlags;
    if (symbol && (symbol->getKind() & symbolkind::kType) != 0)
        // A created instance keeps the type arguments it was created with.
        receiver = state == kThisValue && generic.isClassValue()
                       ? generic
                       : GenericType::ofClass(GenericType::ClassRef(classOfSymbol(symbol.get())));
    else
        receiver = valueType();
    // The declared type is kept beside the receiver for clonesArray and callStep, which fall back
    // on it when the full type is unknown.
    receiverSpec = type;
    clearValue();
    state = kPlainValue;
    flags = static_cast<std::uint16_t>(flags | kMemberContextSet);
    kinds = 7;
}

// Decides whose members follow the value, and whether statics or instance members are offered. A
// symbol that is a type is handled by the state alone. For other values the type with its type
// arguments comes before the declared type, and arrays get the shared array class. A primitive
// ends without a context.
UnitRef ExpressionValue::memberContext(int& newAccessFlags) {
    newAccessFlags = lookupflag::kStaticOnly;
    if (symbol && (symbol->getKind() & symbolkind::kType) != 0) {
        ClassInfo* cls = classOfSymbol(symbol.get());
        if (cls == nullptr)
            return UnitRef();
        switch (state) {
        case kPlainValue:
            addEnumMembers(cls);
            // The type itself is named, so members are reached through the type; the two cases
            // below stand for an instance.
            newAccessFlags = lookupflag::kTypeNamedDirectly;
            return UnitRef(cls);
        case kThisValue:
            addEnumMembers(cls);
            newAccessFlags = lookupflag::kOwnFieldsAndMethods;
            return UnitRef(cls);
        case kSuperValue:
            newAccessFlags = lookupflag::kOwnFieldsAndMethods;
            return UnitRef(classOfSymbol(cls->getSuperClass().get()));
        default:
            return UnitRef();
        }
    }
    // valueType also fills generic, which the lines from here on read directly.
    if (state == kPlainValue && valueType().isClassValue()) {
        ClassInfo* cls = generic.cls.get();
        addEnumMembers(cls);
        newAccessFlags = lookupflag::kOwnFieldsAndMethods;
        return UnitRef(cls);
    }
    // A type argument or a binding may have made the declared type (a type variable) an array or
    // a primitive: the type with its type arguments decides.
    if (state == kPlainValue && generic.known() && !generic.isOpenVariable()) {
        if (generic.dimensions > 0) {
            newAccessFlags = lookupflag::kOwnFieldsAndMethods;
            return UnitRef(SymbolsDatabase::global().getArrayClass().get());
        }
        if (generic.kind != TypeSpec::Reference)
            return UnitRef();
    }
    if (type.kind() == TypeSpec::Reference && type.dimensions() == 0 && state == kPlainValue) {
        // The declared type's name is resolved where the member was declared, because that place
        // has the imports it was written with.
        CodeUnit* from = context ? context.get() : scope.get();
        // A type variable's value has the members of its bound.
        ClassInfo* cls = classOfSymbol(classOfTypeName(from, type.name()).get());
        if (cls == nullptr)
            return UnitRef();
        addEnumMembers(cls);
        newAccessFlags = lookupflag::kOwnFieldsAndMethods;
        return UnitRef(cls);
    }
    if (type.kind() != TypeSpec::None && type.dimensions() > 0) {
        newAccessFlags = lookupflag::kOwnFieldsAndMethods;
        return UnitRef(SymbolsDatabase::global().getArrayClass().get());
    }
    return UnitRef();
}

// Brings the object to the point where the name at node can be looked up. In a.b.c with node b,
// the path is b, the inner dot and the outer dot: the outer level is skipped because its left
// operand is on the path, and the inner one evaluates a. With node c, the whole of a.b is the left
// operand. False means that an operand to the left could not be evaluated.
bool ExpressionValue::prepareChain(ModelNode* node, EvaluationCache* cache) {
    // A used object is refused, since its flags and context would belong to another expression.
    if ((flags & kNothingEvaluated) == 0 || !context)
        return false;
    std::vector<ModelNode*> path{node};
    ModelNode* top = node;
    for (int steps = 0; typeOf(parentOf(top)) == T::DOT && steps < kMaxClimb; ++steps) {
        top = parentOf(top);
        path.push_back(top);
    }
    ModelNode* above = parentOf(top);
    if (typeOf(above) == T::SPLIT_ERROR_EXPR)
        above = parentOf(above);
    contextNodeType = typeOf(above);
    if (contextNodeType == T::PACKAGE_DEF)
        allowedKinds = -256;
    else if (contextNodeType == T::EXTENDS_CLAUSE || contextNodeType == T::IMPLEMENTS_CLAUSE ||
             contextNodeType == T::IMPORT)
        allowedKinds = -4;
    else
        allowedKinds = -1;
    if (top == node)
        return true;
    // Down the chain from its top: a left operand not on the path is evaluated, the member
    // context it leaves is where the next name on the path is looked up.
    bool evaluatedLeft = false;
    bool usable = true;
    for (std::size_t level = path.size() - 1; level > 0; --level) {
        ModelNode* dot = path[level];
        ModelNode* onPath = path[level - 1];
        ModelNode* left = firstChildOf(dot);
        // A class literal reads the type before it itself (boolean.class, int[].class).
        if (left == onPath || typeOf(onPath) == T::LITERAL_class)
            continue;
        if (!usable)
            break;
        evaluateNode(left, kVariableOrTypeMode, cache);
        evaluatedLeft = true;
        usable = (flags & kHasValue) != 0;
        if (usable) {
            memberAccessStep();
            // A left operand that leads neither to a class nor to a package gives the next name
            // nowhere to be looked up.
            usable = contextClass() != nullptr || (flags & kPackageContinues) != 0;
        }
    }
    return !evaluatedLeft || usable;
}

} // namespace talvor
