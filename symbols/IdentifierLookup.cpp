#include "symbols/IdentifierLookup.h"

#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolResultSet.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/SymbolsLockState.h"
#include "symbols/TypeParameterInfo.h"
#include "symbols/VisitedUnits.h"

#include <algorithm>
#include <map>
#include <optional>

namespace talvor {

namespace {

using SymbolRef = antlr_improved::RefCount<LSymbol>;

void addUnique(std::vector<SymbolRef>& out, const SymbolRef& symbol) {
    if (!symbol)
        return;
    for (const SymbolRef& present : out) {
        if (present.get() == symbol.get())
            return;
    }
    out.push_back(symbol);
}

void addAllOfName(std::vector<SymbolRef>& out, SymbolsTable& table, const String& name) {
    const SymbolsTable::Range range = table.equalRange(name);
    for (SymbolsTable::Iterator it = range.first; !(it == range.last);)
        addUnique(out, SymbolsTable::nextSymbol(it));
}

// The declarations of `name` that the unit itself makes visible: those the global table holds
// under the unit as owner (members of classes, class stubs of packages and outer classes, type
// parameters, locals of statements, registered parameters), and those of tables that are not
// chained to it (member classes, a method's parameters, a file's top-level types, a statement's
// local classes).
std::vector<SymbolRef> declarationsOf(CodeUnit& unit, const String& name, unsigned kinds) {
    std::vector<SymbolRef> found = SymbolsTable::global().findAllOfOwner(name, &unit);
    if (auto* cls = dynamic_cast<ClassInfo*>(&unit)) {
        addAllOfName(found, cls->nestedClassTable, name);
    } else if (auto* method = dynamic_cast<MethodInfo*>(&unit)) {
        for (int i = 0; i < method->getParameterCount(); ++i) {
            SymbolRef parameter(method->getParameter(i));
            if (parameter && !parameter->name.isNull() && parameter->name == name)
                addUnique(found, parameter);
        }
    } else if (unit.isStatement() || unit.getSourceFile() == &unit) {
        // A file answers its top-level types; a statement its locals and local classes.
        addAllOfName(found, unit.getLocalTable(), name);
        addUnique(found,
                  unit.lookupIdentifierInTheSameScope(name, kinds & ~symbolkind::kInvertSubKinds, 0, true));
    }
    return found;
}

bool admittedByEntry(const CodeUnit::LookupScope& entry, const LSymbol& symbol, unsigned kind) {
    if (!entry.names.empty() &&
        !std::binary_search(entry.names.begin(), entry.names.end(), symbol.name,
                            [](const String& a, const String& b) { return a.compareTo(b) < 0; }))
        return false;
    return entry.typesOnly == 0 || (kind & symbolkind::kType) != 0;
}

bool samePackage(const CodeUnit& a, const CodeUnit& b) {
    const LSymbol* first = a.getPackage();
    const LSymbol* second = b.getPackage();
    if (first == nullptr || second == nullptr)
        return first == second;
    return first == second || first->name.value() == second->name.value();
}

// Whether code at `scope` may use a member of a class: a private one only inside the same
// top-level class, a package-private one only inside the same package. A member that code cannot
// use is not inherited either, so it hides nothing: a package-private member class of a library
// class does not stand for the subclass's own class of that name. Members of interfaces,
// annotation types and enums are taken as public (theirs are, or are implicitly).
bool accessibleFrom(const CodeUnit* scope, const LSymbol& symbol, unsigned kind) {
    const auto* owner = dynamic_cast<const ClassInfo*>(symbol.owner);
    if (scope == nullptr || owner == nullptr || (kind & symbolkind::kTypeParameter) != 0)
        return true;
    const JavaModifiers& modifiers = symbol.getModifiers();
    if (modifiers.test(JavaModifiers::Private)) {
        const LSymbol* outermost = owner->getOutermostClass();
        return outermost == nullptr || outermost == scope->getOutermostClass();
    }
    if (modifiers.test(JavaModifiers::Public) || modifiers.test(JavaModifiers::Protected) ||
        (owner->getKind() & (symbolkind::kInterface | symbolkind::kAnnotation | symbolkind::kEnum)) != 0)
        return true;
    return samePackage(*scope, *owner);
}

// The parameter list as an override sees it: each type by its simple name without type arguments
// or "final", so that "(Object)" written in a source overrides "(java.lang.Object)" read from a
// class file.
// The erasure of a type variable named `name` of the method or of a class around it, by simple
// name: its first bound's, else "Object"; empty when the name is no type variable there.
std::u16string erasureOfTypeVariable(const MethodInfo& method, const std::u16string& name) {
    const auto search = [&](const CommonInfo& declaring) -> std::optional<std::u16string> {
        const ArrayBase& parameters = declaring.typeParameters();
        for (int i = 0; !parameters.isNull() && i < parameters.size(); ++i) {
            const auto* parameter = dynamic_cast<const TypeParameterInfo*>(parameters.at(i).get());
            if (parameter == nullptr || parameter->name.isNull() || parameter->name.value() != name)
                continue;
            std::u16string bound = parameter->bounds.isNull() ? std::u16string() : parameter->bounds.value();
            bound = bound.substr(0, std::min(bound.find(u'&'), bound.find(u'<')));
            while (!bound.empty() && bound.back() == u' ')
                bound.pop_back();
            while (!bound.empty() && bound.front() == u' ')
                bound.erase(0, 1);
            const std::size_t dot = bound.find_last_of(u".$");
            bound = dot == std::u16string::npos ? bound : bound.substr(dot + 1);
            return bound.empty() ? std::u16string(u"Object") : bound;
        }
        return std::nullopt;
    };
    if (std::optional<std::u16string> found = search(method))
        return *found;
    int steps = 0;
    for (const CodeUnit* unit = method.owner; unit != nullptr && steps < 64; unit = unit->owner, ++steps) {
        if (const auto* cls = dynamic_cast<const ClassInfo*>(unit)) {
            if (std::optional<std::u16string> found = search(*cls))
                return *found;
        }
    }
    return std::u16string();
}

std::u16string overrideKey(const MethodInfo& method, bool erased = false) {
    const String text = method.getParametersText();
    std::u16string key;
    std::u16string part;
    int depth = 0;
    const auto flush = [&] {
        std::u16string base = part;
        std::u16string dimensions;
        while (base.size() > 2 && base.ends_with(u"[]")) {
            base.resize(base.size() - 2);
            dimensions += u"[]";
        }
        if (base.ends_with(u"...")) {
            base.resize(base.size() - 3);
            dimensions += u"...";
        }
        // Erased, a type variable counts by its bound: "add(E)" of a source is "add(Object)".
        const std::u16string erasure =
            !erased || base.empty() ? std::u16string() : erasureOfTypeVariable(method, base);
        if (!erasure.empty()) {
            key += erasure + dimensions;
        } else {
            const std::size_t dot = part.find_last_of(u".$");
            key += dot == std::u16string::npos ? part : part.substr(dot + 1);
        }
        part.clear();
    };
    for (const char16_t c : text.isNull() ? std::u16string() : text.value()) {
        if (c == u'<') {
            ++depth;
        } else if (c == u'>') {
            --depth;
        } else if (depth == 0) {
            if (c == u',' || c == u'(' || c == u')') {
                flush();
                key += c;
            } else if (c == u' ') {
                // A parameter's "final" is no part of the signature an override matches.
                if (part == u"final")
                    part.clear();
            } else {
                part += c;
            }
        }
    }
    flush();
    return key;
}

void appendJavaLang(CodeUnit::LookupScopeList& list) {
    SymbolRef javaLang = SymbolsDatabase::global().getJavaLangPackage();
    if (!javaLang)
        return;
    const int order = list.empty() ? 0 : list.back().order + 1;
    list.push_back(CodeUnit::LookupScope{javaLang.get(), order, 0, 1, {}});
}

} // namespace

bool kindAdmits(unsigned kinds, unsigned kind, bool unresolvedStub) {
    if (unresolvedStub &&
        (kinds & (symbolkind::kType | symbolkind::kInvertSubKinds | symbolkind::kSubKinds)) != 0)
        kinds = (kinds & ~(symbolkind::kInvertSubKinds | symbolkind::kSubKinds)) | symbolkind::kType;
    if ((kinds & symbolkind::kInvertSubKinds) != 0)
        kind = (kind ^ symbolkind::kSubKinds) | symbolkind::kInvertSubKinds;
    const unsigned common = kind & kinds;
    if (common == 0)
        return false;
    if ((common & (symbolkind::kVariable | symbolkind::kMethod)) != 0 || (common & ~0xFFU) != 0)
        return true;
    return (kinds & symbolkind::kSubKinds & ~common) == 0;
}

bool isVisibleAtPosition(const CodeUnit* scope, const LSymbol& symbol, int line, int column) {
    const CodeUnit* owner = symbol.owner;
    bool applies = owner != nullptr && owner->isStatement();
    if (!applies && scope != nullptr && owner != nullptr && scope->owner == owner &&
        (symbol.getKind() & symbolkind::kVariable) != 0 && owner == symbol.getClass()) {
        const bool scopeIsInstanceField =
            (scope->getKind() & symbolkind::kVariable) != 0 && !scope->isStatic();
        applies = !(symbol.isStatic() && scopeIsInstanceField);
    }
    if (!applies || line == 0 || symbol.getColumn() == 0)
        return true;
    return !(line < symbol.getLine() || (line == symbol.getLine() && column < symbol.getColumn()));
}

CodeUnit::LookupScopeList buildLookupScopes(CodeUnit* scope, int accessFlags, bool includeOuter) {
    CodeUnit::LookupScopeList list;
    if (scope == nullptr)
        return list;
    int order = 0;
    VisitedUnits visited;
    if ((accessFlags & lookupflag::kOwnClassOnly) != 0) {
        auto* cls = dynamic_cast<ClassInfo*>(scope->getClass());
        if (cls == nullptr || (accessFlags == lookupflag::kTypeNamedDirectly && cls != scope) ||
            (!includeOuter && cls != scope))
            return list;
        cls->appendWithSupertypes(list, order, visited, false);
        return list;
    }
    scope->collectLookupScopes(list, order, visited, false);
    if (!includeOuter) {
        const CodeUnit* up = scope->owner;
        const auto cut = std::find_if(list.begin(), list.end(),
                                      [up](const CodeUnit::LookupScope& entry) { return entry.scope == up; });
        list.erase(cut, list.end());
        return list;
    }
    appendJavaLang(list);
    return list;
}

void searchLookupScopes(int accessFlags, std::vector<LookupMatch>& matches, CodeUnit* scope, int line,
                        int column, const String& name, unsigned kinds, bool includeOuter, bool firstOnly) {
    if (name.isNull() || name.length() == 0)
        return;
    const CodeUnit::LookupScopeList list = buildLookupScopes(scope, accessFlags, includeOuter);
    for (const CodeUnit::LookupScope& entry : list) {
        for (SymbolRef symbol : declarationsOf(*entry.scope, name, kinds)) {
            bool unresolvedStub = false;
            if (symbol->isPlaceholder()) {
                if (SymbolRef seen = symbol->getSymbolSeenFrom(scope))
                    symbol = seen;
                else
                    unresolvedStub = true;
            }
            const unsigned kind = symbol->getKind();
            if (!kindAdmits(kinds, kind, unresolvedStub) ||
                !isVisibleAtPosition(scope, *symbol, line, column) ||
                !admittedByEntry(entry, *symbol, kind) || !accessibleFrom(scope, *symbol, kind))
                continue;
            matches.push_back(LookupMatch{symbol, entry.order, entry.staticContext});
            if (firstOnly)
                return;
        }
    }
}

namespace {

constexpr int kMaxRankDepth = 64;

// The compiler's rank of a type: the longest chain of supertypes up to Object (an interface without
// superinterfaces has 1).
int rankOf(ClassInfo& cls, std::map<const ClassInfo*, int>& ranks, int depth) {
    const auto known = ranks.find(&cls);
    if (known != ranks.end())
        return known->second;
    ranks[&cls] = 0; // a cyclic declaration ends here
    int rank = 0;
    if (depth < kMaxRankDepth) {
        const SymbolRef superclass = cls.getSuperClass();
        if (auto* parent = dynamic_cast<ClassInfo*>(superclass ? superclass->getRealSymbol().get() : nullptr))
            rank = std::max(rank, rankOf(*parent, ranks, depth + 1));
        for (std::size_t i = 0; i < cls.interfaceNames.size(); ++i) {
            const SymbolRef implemented = cls.getInterface(i);
            if (auto* parent =
                    dynamic_cast<ClassInfo*>(implemented ? implemented->getRealSymbol().get() : nullptr))
                rank = std::max(rank, rankOf(*parent, ranks, depth + 1));
        }
    }
    const bool isObject = cls.qualifiedName.toString(false).value() == u"java.lang.Object";
    ranks[&cls] = isObject ? 0 : rank + 1;
    return ranks[&cls];
}

// Of the declarations of one signature (in lookup order), the one a call binds.
SymbolRef redeclarationBound(const std::vector<SymbolRef>& methods, const ResultOrder* moreSpecific) {
    if (methods.size() < 2)
        return methods.empty() ? SymbolRef() : methods.front();
    std::vector<ClassInfo*> owners;
    for (const SymbolRef& method : methods) {
        auto* owner = dynamic_cast<ClassInfo*>(method->owner);
        // Only abstract redeclarations in interfaces; a class's method stays the nearest.
        if (owner == nullptr || (owner->getKind() & symbolkind::kInterface) == 0)
            return methods.front();
        owners.push_back(owner);
    }
    // Of those no other overrides, the one whose result type is a proper subtype of every other's.
    const auto overriddenBy = [&](std::size_t overridden, std::size_t by) {
        return owners[by] != owners[overridden] &&
               ClassInfo::isAssignableTo(*owners[overridden], *owners[by]);
    };
    std::vector<std::size_t> maximal;
    for (std::size_t i = 0; i < methods.size(); ++i) {
        bool overridden = false;
        for (std::size_t j = 0; j < methods.size() && !overridden; ++j)
            overridden = j != i && overriddenBy(i, j);
        if (!overridden)
            maximal.push_back(i);
    }
    for (const std::size_t candidate : maximal) {
        auto* method = dynamic_cast<MethodInfo*>(methods[candidate].get());
        const bool specific =
            method != nullptr && maximal.size() > 1 &&
            std::all_of(maximal.begin(), maximal.end(), [&](std::size_t other) {
                auto* otherMethod = dynamic_cast<MethodInfo*>(methods[other].get());
                return other == candidate ||
                       (otherMethod != nullptr &&
                        (moreSpecific != nullptr ? (*moreSpecific)(*method, *otherMethod)
                                                 : returnsMoreSpecific(*method, *otherMethod)));
            });
        if (specific)
            return methods[candidate];
    }
    // The compiler meets the supertypes by falling rank, equal ranks by falling qualified name.
    std::map<const ClassInfo*, int> ranks;
    std::vector<std::size_t> order(methods.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::vector<int> rank(methods.size());
    std::vector<std::u16string> names(methods.size());
    for (std::size_t i = 0; i < methods.size(); ++i) {
        rank[i] = rankOf(*owners[i], ranks, 0);
        names[i] = owners[i]->qualifiedName.toString(false).value();
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return rank[a] != rank[b] ? rank[a] > rank[b] : names[a] > names[b];
    });
    const auto overrides = [&](std::size_t a, std::size_t b) {
        return owners[a] != owners[b] && ClassInfo::isAssignableTo(*owners[b], *owners[a]);
    };
    // One bound so far, or the two that first were neither more specific than the other: of
    // those the compiler takes the later met (the others met afterwards join behind them).
    std::size_t best = order.front();
    std::vector<std::size_t> ambiguous;
    for (std::size_t k = 1; k < order.size(); ++k) {
        const std::size_t next = order[k];
        if (ambiguous.empty()) {
            if (overrides(best, next))
                continue;
            if (overrides(next, best)) {
                best = next;
                continue;
            }
            ambiguous = {next, best};
            continue;
        }
        if (std::all_of(ambiguous.begin(), ambiguous.end(),
                        [&](std::size_t a) { return overrides(next, a); })) {
            ambiguous.clear();
            best = next;
        }
    }
    return methods[ambiguous.empty() ? best : ambiguous.front()];
}

// The class a reference result type names, seen from the method's class.
ClassInfo* resultClass(MethodInfo& method) {
    CodeUnit* context = method.owner != nullptr ? method.owner : &method;
    const SymbolsDatabase::ClassRef found =
        resolveQualifiedTypeName(context, method.returnType.name(), nullptr);
    return dynamic_cast<ClassInfo*>(found.get());
}

} // namespace

bool returnsSubtypeOf(MethodInfo& a, MethodInfo& b) {
    const TypeSpec& x = a.returnType;
    const TypeSpec& y = b.returnType;
    if (x.kind() != TypeSpec::Reference || y.kind() != TypeSpec::Reference)
        return x.kind() == y.kind() && x.dimensions() == y.dimensions();
    // A result that names no class (a type variable: a class file's Object may be one erased) is
    // not known to be more specific than anything.
    ClassInfo* candidate = resultClass(a);
    ClassInfo* target = resultClass(b);
    if ((candidate == nullptr && x.dimensions() == 0) || target == nullptr)
        return false;
    // Every reference type, arrays too, may stand for Object.
    if (y.dimensions() == 0 && target->qualifiedName.toString(false).value() == u"java.lang.Object")
        return true;
    if (candidate == nullptr || x.dimensions() != y.dimensions())
        return false;
    return candidate == target || candidate->qualifiedName == target->qualifiedName ||
           ClassInfo::isAssignableTo(*target, *candidate);
}

bool returnsMoreSpecific(MethodInfo& a, MethodInfo& b) {
    return returnsSubtypeOf(a, b) && !returnsSubtypeOf(b, a);
}

SymbolRef lookupIdentifierInScopes(int accessFlags, SymbolResultSet* results, CodeUnit* scope, int line,
                                   int column, const String& name, unsigned kinds, bool includeOuter,
                                   const ResultOrder* moreSpecific) {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked() || scope == nullptr)
        return SymbolRef();
    const ClassDef::SupertypeSession supertypes;
    std::vector<LookupMatch> matches;
    searchLookupScopes(accessFlags, matches, scope, line, column, name, kinds, includeOuter,
                       results == nullptr);
    if (matches.empty())
        return SymbolRef();
    // Matches come in list order, so the first is the nearest.
    const LookupMatch& best = matches.front();
    SymbolRef found = best.symbol;
    if (found && found->isPlaceholder())
        found = found->getRealSymbol();
    SymbolRef answer = found;
    // A member type is named from a static context too (Inner.class); only its instances need one.
    if (found && best.staticContext != 0 && dynamic_cast<ClassInfo*>(found->owner) != nullptr &&
        !found->isStatic() && (found->getKind() & symbolkind::kType) == 0)
        answer = SymbolRef();
    if (results == nullptr || !found)
        return answer;
    if ((found->getKind() & symbolkind::kMethod) == 0) {
        if (answer)
            results->insert(answer, 0);
        return answer;
    }
    if ((accessFlags & lookupflag::kOwnClassOnly) == 0) {
        // Overloads come only from the class that declares the method found and its supertypes.
        const CodeUnit::LookupScopeList classes =
            buildLookupScopes(found.get(), lookupflag::kOwnClassOnly, true);
        std::vector<LookupMatch> kept;
        for (const LookupMatch& match : matches) {
            const CodeUnit* owner = match.symbol->owner;
            if (owner == nullptr)
                throw "Invalid access - NULL pointer";
            if (std::any_of(classes.begin(), classes.end(),
                            [owner](const CodeUnit::LookupScope& entry) { return entry.scope == owner; }))
                kept.push_back(match);
        }
        matches.swap(kept);
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const LookupMatch& a, const LookupMatch& b) { return a.order < b.order; });
    // An override in a subclass hides the method it overrides: the nearest of a parameter list wins;
    // among interfaces that declare it again unrelated, the one the compiler binds.
    std::map<std::u16string, std::vector<SymbolRef>> byParameters;
    for (const LookupMatch& match : matches) {
        auto* method = dynamic_cast<MethodInfo*>(match.symbol.get());
        if (method == nullptr)
            continue;
        if (match.staticContext != 0 && dynamic_cast<ClassInfo*>(method->owner) != nullptr &&
            !method->isStatic())
            continue;
        byParameters[overrideKey(*method)].push_back(match.symbol);
    }
    // A class file's method is erased: a source's declaration whose type variables erase to its
    // parameter types is the same method ("put(K, V)" and "put(java.lang.Object, java.lang.Object)").
    std::map<const LSymbol*, std::size_t> orderOf;
    for (std::size_t i = 0; i < matches.size(); ++i)
        orderOf.emplace(matches[i].symbol.get(), i);
    for (auto& [parameters, methods] : byParameters) {
        const auto* method = dynamic_cast<const MethodInfo*>(methods.front().get());
        const std::u16string erased = overrideKey(*method, true);
        const auto same = erased == parameters ? byParameters.end() : byParameters.find(erased);
        if (same == byParameters.end() || same->second.empty())
            continue;
        methods.insert(methods.end(), same->second.begin(), same->second.end());
        same->second.clear();
        std::stable_sort(methods.begin(), methods.end(), [&](const SymbolRef& a, const SymbolRef& b) {
            return orderOf[a.get()] < orderOf[b.get()];
        });
    }
    for (const auto& [parameters, methods] : byParameters)
        if (!methods.empty())
            results->insert(redeclarationBound(methods, moreSpecific), 0);
    if (!answer && !results->empty())
        answer = results->symbols().front();
    return answer;
}

SymbolRef lookupIdentifier(unsigned kinds, CodeUnit* scope, int line, int column, int accessFlags,
                           bool includeOuter, const String& name) {
    return lookupIdentifierInScopes(accessFlags, nullptr, scope, line, column, name, kinds, includeOuter);
}

} // namespace talvor
