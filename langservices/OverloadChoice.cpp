#include "langservices/OverloadChoice.h"

#include "langservices/CallChoiceMemo.h"
#include "langservices/ExpressionNodes.h"
#include "langservices/ExpressionTypeCheck.h"
#include "langservices/ExpressionValue.h"
#include "langservices/TypeCompatibility.h"
#include "symbols/ClassInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolDiagnostics.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolResultSet.h"
#include "symbols/TypeSpec.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace talvor {

namespace tt = ModelTokenTypes;
using SymbolRef = antlr_improved::RefCount<LSymbol>;

namespace {

// A check of a call reached again while its own arguments are checked (overload choice resolves
// the called name, which asks for the same check) answers "no choice" at once. Such an answer for
// an outer call makes the checks nested in it depend on where they were asked: those are not
// remembered.
struct CallBeingChecked {
    const ModelNode* call;
    bool answeredForOuter;
};
thread_local std::vector<CallBeingChecked> callsBeingChecked;

class CallCheckGuard {
public:
    explicit CallCheckGuard(const ModelNode* call) {
        const auto found =
            std::find_if(callsBeingChecked.begin(), callsBeingChecked.end(),
                         [&](const CallBeingChecked& checked) { return checked.call == call; });
        reentered_ = found != callsBeingChecked.end();
        if (reentered_) {
            for (auto inner = found + 1; inner != callsBeingChecked.end(); ++inner)
                inner->answeredForOuter = true;
        } else {
            callsBeingChecked.push_back({call, false});
        }
    }
    ~CallCheckGuard() {
        if (!reentered_)
            callsBeingChecked.pop_back();
    }
    CallCheckGuard(const CallCheckGuard&) = delete;
    CallCheckGuard& operator=(const CallCheckGuard&) = delete;
    bool reentered() const { return reentered_; }
    // Whether the check may be remembered: no outer call was answered "no choice" within it.
    bool standsAlone() const { return !reentered_ && !callsBeingChecked.back().answeredForOuter; }

private:
    bool reentered_ = false;
};

// Deeper than any real nesting of blocks and classes; a corrupt owner cycle ends here.
constexpr int kMaxEnclosingUnits = 100000;

// A static method of an interface is a member of that interface alone: the classes implementing it
// and its subinterfaces do not inherit it (EnumSet.of is not Set.of). It is found where the lookup
// starts at the interface (Set.of) or inside its body.
bool isMemberWhereLookedUp(MethodInfo& method, CodeUnit* lookedUpIn) {
    const auto* declaring = dynamic_cast<const ClassInfo*>(method.getClass());
    if (!method.isStatic() || declaring == nullptr || (declaring->getKind() & symbolkind::kInterface) == 0)
        return true;
    int steps = 0;
    for (CodeUnit* unit = lookedUpIn; unit != nullptr && steps < kMaxEnclosingUnits;
         unit = unit->owner, ++steps) {
        if (unit == declaring)
            return true;
    }
    return false;
}

// The phases of method lookup: fixed arity without boxing, with boxing, variable arity.
enum class CallPhase { Strict, Loose, VariableArity };

// A type text with one array dimension (or a variable arity's "...") less.
String elementTypeText(const String& typeText) {
    if (typeText.isNull())
        return typeText;
    std::u16string value = typeText.value();
    for (const std::u16string suffix : {u"[]", u"..."}) {
        if (value.size() > suffix.size() && value.ends_with(suffix)) {
            value.resize(value.size() - suffix.size());
            return String(value);
        }
    }
    return typeText;
}

// The type text of the parameter that takes the call's argument at `index`; called with variable
// arity, the last parameter's element type takes that argument and every one after it. Null when
// the method has no such parameter.
String parameterTextAt(const MethodInfo& method, int index, bool variableArity) {
    const int count = method.getParameterCount();
    const bool trailing = variableArity && count > 0 && index >= count - 1;
    const int at = trailing ? count - 1 : index;
    const TypeSpec* parameter = at >= 0 && at < count ? method.getParameterType(at) : nullptr;
    if (parameter == nullptr)
        return String();
    const String text = parameter->toSourceString();
    return trailing ? elementTypeText(text) : text;
}

// Whether the method takes arguments of these type texts in the phase; `exact` tells whether it
// takes each by its own type.
bool takesArguments(MethodInfo& method, const std::vector<String>& arguments, CodeUnit* context,
                    CallPhase phase, bool& exact) {
    const int count = method.getParameterCount();
    const int given = static_cast<int>(arguments.size());
    const bool variableArity = phase == CallPhase::VariableArity;
    if (variableArity ? !method.isVariableArity() || count == 0 || given < count - 1 : given != count)
        return false;
    exact = true;
    for (int i = 0; i < given; ++i) {
        const String parameter = parameterTextAt(method, i, variableArity);
        const String& argument = arguments[static_cast<std::size_t>(i)];
        if (parameter.isNull() ||
            !parameterAccepts(parameter, &method, argument, context, phase != CallPhase::Strict))
            return false;
        exact = exact && argument.length() != 0 && eitherEndsWith(parameter, argument);
    }
    return true;
}

// Whether `a` is at least as specific as `b` for a call of `arguments` arguments that both take in
// the phase: each parameter of `a` fits the one of `b` at its place. Called with variable arity,
// the places are the arguments', each trailing one the last parameter's element, and one place more
// when `b` has a parameter for no argument (so that m(String...) is more specific than
// m(Object...) for m()).
bool atLeastAsSpecific(MethodInfo& a, MethodInfo& b, int arguments, CallPhase phase) {
    const bool variableArity = phase == CallPhase::VariableArity;
    const int places = variableArity ? std::max(arguments, b.getParameterCount()) : a.getParameterCount();
    for (int i = 0; i < places; ++i) {
        const String mine = parameterTextAt(a, i, variableArity);
        const String theirs = parameterTextAt(b, i, variableArity);
        if (mine.isNull() || theirs.isNull() ||
            !parameterAccepts(theirs, &b, mine, &a, phase == CallPhase::Loose))
            return false;
    }
    return true;
}

// Of methods with the same parameters after erasure (an override whose parameter types spell the
// type arguments of its supertype), the one of the subclass.
bool declaredBelow(const MethodInfo& a, const MethodInfo& b) {
    const auto* mine = dynamic_cast<const ClassInfo*>(a.getClass());
    const auto* theirs = dynamic_cast<const ClassInfo*>(b.getClass());
    return mine != nullptr && theirs != nullptr && mine != theirs &&
           ClassInfo::isAssignableTo(*theirs, *mine);
}

// An argument that is "this" or "Outer.this" is a value of the class it stands in, so overloads bind
// by that class as the compiler binds them. Only the argument itself: inside a larger expression
// "this" stays unknown and fits everything. Null where the class is unknown or its name leads
// elsewhere from here (a local or anonymous class).
String thisArgumentType(SourceFileInfo& file, const NodeRef& argument) {
    const NodeRef right = rightOperand(argument);
    if (!right || right->getType() != tt::LITERAL_this)
        return String();
    const GenericType value = ExpressionValue::typeOfExpression(argument);
    const String named = value.isClassValue() ? value.typeText() : String();
    if (named.isNull() || classOfTypeText(contextOfNode(argument, file), named).get() != value.cls.get())
        return String();
    return named;
}

} // namespace

void orderByDeclaringClass(std::vector<MethodInfo*>& methods) {
    std::vector<std::pair<std::u16string, MethodInfo*>> keyed;
    keyed.reserve(methods.size());
    for (MethodInfo* method : methods) {
        const auto* cls = dynamic_cast<const ClassInfo*>(method->getClass());
        keyed.emplace_back(cls != nullptr ? cls->qualifiedName.toString(false).value() : std::u16string(),
                           method);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        methods[i] = keyed[i].second;
}

std::vector<String> argumentTypesOf(SourceFileInfo& file, const NodeRef& arguments) {
    std::vector<String> types;
    if (!arguments)
        return types;
    for (NodeRef wrapper = arguments->getFirstChild(); wrapper; wrapper = wrapper->getNextSibling()) {
        NodeRef argument = wrapper->getFirstChild();
        if (!argument)
            break;
        String argumentType = thisArgumentType(file, argument);
        if (argumentType.isNull())
            checkExpressionTypes(file, argumentType, NodeRef(), NodeRef(), argument, makeEmptyString());
        types.push_back(argumentType);
    }
    return types;
}

antlr_improved::RefCount<MethodInfo> chooseOverload(std::vector<MethodInfo*> methods,
                                                    const std::vector<String>& argumentTypes,
                                                    CodeUnit* context) {
    orderByDeclaringClass(methods);
    // As the compiler chooses, in three phases: the candidates that fit without boxing, else those
    // that fit with it, else those of variable arity whose last parameter takes the trailing
    // arguments (none, one or several); of the first phase that has any, the most specific. One
    // that takes each argument by its own type answers first: append(int) for an int, not
    // append(char) because it sorts first. Without a most specific one, the first that fits.
    antlr_improved::RefCount<MethodInfo> firstFit;
    for (const CallPhase phase : {CallPhase::Strict, CallPhase::Loose, CallPhase::VariableArity}) {
        std::vector<MethodInfo*> fitting;
        for (MethodInfo* method : methods) {
            bool exact = false;
            if (!takesArguments(*method, argumentTypes, context, phase, exact))
                continue;
            if (exact && phase == CallPhase::Strict) {
                firstFit = antlr_improved::RefCount<MethodInfo>(method);
                break;
            }
            fitting.push_back(method);
        }
        if (!firstFit && !fitting.empty()) {
            const int arguments = static_cast<int>(argumentTypes.size());
            MethodInfo* best = nullptr;
            for (MethodInfo* method : fitting) {
                if (std::all_of(fitting.begin(), fitting.end(),
                                [&](MethodInfo* other) {
                                    return other == method ||
                                           atLeastAsSpecific(*method, *other, arguments, phase);
                                }) &&
                    (best == nullptr || declaredBelow(*method, *best)))
                    best = method;
            }
            firstFit = antlr_improved::RefCount<MethodInfo>(best != nullptr ? best : fitting.front());
        }
        if (firstFit)
            break;
    }
    return firstFit;
}

bool checkNodeTypes(SourceFileInfo& file, const NodeRef& call, antlr_improved::RefCount<MethodInfo>* chosen) {
    if (!call)
        return false;
    const CallChoiceMemo::Scope memo;
    // Only a caller that wants the choice is answered from the memo: one that wants the findings
    // reported gets the check made in full.
    if (chosen != nullptr) {
        if (const CallChoiceMemo::Choice* known = CallChoiceMemo::find(call.get())) {
            if (known->fits)
                *chosen = known->chosen;
            return known->fits;
        }
    }
    CallCheckGuard guard(call.get());
    if (guard.reentered())
        return false;
    CallChoiceMemo::countCheck();
    NodeRef called = call->getFirstChild();
    // Explicit type arguments (a.<T>m()) stand between the name and the argument list.
    NodeRef arguments = called ? called->getNextSibling() : NodeRef();
    while (arguments && arguments->getType() == tt::TYPE_ARGUMENTS)
        arguments = arguments->getNextSibling();
    const std::vector<String> argumentTypes = argumentTypesOf(file, arguments);
    const NodeRef name = rightOperand(called);
    SymbolResultSet candidates;
    ExpressionValue lookup;
    if (name) {
        ExpressionValue::initContext(name, lookup);
        lookup.resolveNode(name, &candidates);
    }
    if (candidates.empty()) {
        if (guard.standsAlone())
            CallChoiceMemo::remember(call.get(), {});
        return false;
    }
    CodeUnit* context = contextOfNode(call, file);
    String lastName = makeEmptyString();
    std::vector<MethodInfo*> methods;
    for (const SymbolRef& candidate : candidates.symbols()) {
        if (!candidate)
            continue;
        lastName = candidate->name;
        auto* method = dynamic_cast<MethodInfo*>(candidate.get());
        if (method != nullptr && isMemberWhereLookedUp(*method, lookup.context.get()))
            methods.push_back(method);
    }
    const antlr_improved::RefCount<MethodInfo> firstFit = chooseOverload(methods, argumentTypes, context);
    if (guard.standsAlone())
        CallChoiceMemo::remember(call.get(), {static_cast<bool>(firstFit), firstFit});
    if (firstFit) {
        if (chosen != nullptr)
            *chosen = firstFit;
        return true;
    }
    if (chosen == nullptr)
        reportErrorAtNode(name ? name : call, file, "parameter(s) not matched: " + utf8OrEmpty(lastName));
    return false;
}

} // namespace talvor
