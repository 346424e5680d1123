#include "dialogs/SupertypeStubs.h"

#include "classpath/SignatureSourceText.h"
#include "dialogs/JavaNames.h"
#include "dialogs/SupertypeRules.h"
#include "editors/assist/StubGenerator.h"
#include "langservices/ClassMembers.h"
#include "langservices/GenericMembers.h"
#include "langservices/ParameterNames.h"
#include "langservices/TypeNameClass.h"
#include "symbols/ImportDeclaration.h"
#include "symbols/JavaModifiers.h"
#include "symbols/MethodInfo.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/TypeArgument.h"
#include "symbols/TypeParameterInfo.h"

#include <algorithm>

namespace talvor {

namespace {

// Supertype chains are followed this deep at most.
constexpr int kMaxDepth = 32;

bool isInterface(const ClassInfo& cls) {
    return (cls.getKind() & symbolkind::kInterface) != 0;
}

std::string dottedName(const QualifiedName& name) {
    std::string text = utf8OrEmpty(name.toString(false));
    std::replace(text.begin(), text.end(), '/', '.');
    return text;
}

// A class file marks every abstract method; source carries only the modifiers written, and an
// interface's method without a body that is neither static nor private is abstract all the same.
bool isAbstractMember(const ClassInfo& owner, const MethodInfo& method) {
    if (method.modifiers.test(JavaModifiers::Abstract))
        return true;
    return !owner.fromClassFile && isInterface(owner) && !method.body &&
           !method.modifiers.test(JavaModifiers::Static) && !method.modifiers.test(JavaModifiers::Private);
}

// Object's public methods an interface may declare: without Object among the classes read, its
// re-declaration of one still needs no stub.
bool isObjectMethod(const std::string& key) {
    return key == "equals(java.lang.Object)" || key == "hashCode()" || key == "toString()";
}

// A generic method: its stub overrides through the erasure of its signature.
bool declaresTypeParameters(MethodInfo& method) {
    if (method.typeParameterCount() > 0)
        return true;
    const String signature = classFileSignature(method);
    return !signature.isNull() && signature.length() > 0 && signature.value().front() == u'<';
}

bool hasWildcard(const TypeSpec& type, int depth) {
    if (depth > kMaxDepth)
        return false;
    for (const TypeSpec::ArgumentRef* argument : {&type.firstArgument(), &type.secondArgument()}) {
        if (!*argument)
            continue;
        if (!(*argument)->wildcard.isNull() || hasWildcard((*argument)->type, depth + 1))
            return true;
    }
    return false;
}

// Whether a class-file method's Signature declares a type variable of that name ("<R:...>").
bool signatureDeclares(MethodInfo& method, const std::string& name) {
    const String signature = classFileSignature(method);
    const std::optional<SignatureSourceText::Method> types =
        signature.isNull() ? std::nullopt : SignatureSourceText::method(utf8OrEmpty(signature));
    return types && std::find(types->typeVariables.begin(), types->typeVariables.end(), name) !=
                        types->typeVariables.end();
}

// A wildcard among the parameters' types: what the model reads of it is not what was declared, so
// such a signature is written erased.
bool hasWildcardParameters(MethodInfo& method) {
    const String signature = classFileSignature(method);
    if (!signature.isNull() && signature.length() > 0) {
        const std::u16string& text = signature.value();
        const std::size_t open = text.find(u'(');
        const std::size_t close = text.find(u')');
        if (open == std::u16string::npos || close == std::u16string::npos)
            return true;
        return text.substr(open, close - open).find_first_of(u"*+-") != std::u16string::npos;
    }
    for (int i = 0; i < method.getParameterCount(); ++i)
        if (const TypeSpec* type = method.getParameterType(i); type != nullptr && hasWildcard(*type, 0))
            return true;
    return false;
}

// The name a single-type import of the context's source file gives the simple name; empty when
// none does.
std::string importedName(const CodeUnit* context, const std::string& simpleName) {
    const SourceFileInfo* file = context != nullptr ? context->getSourceFile() : nullptr;
    if (file == nullptr)
        return {};
    for (const auto& import : file->importDeclarations) {
        if (!import || import->isStatic() || import->isOnDemand() || import->getNameParts().empty())
            continue;
        if (utf8OrEmpty(import->getNameParts().back()) == simpleName)
            return utf8OrEmpty(import->getName());
    }
    return {};
}

// A class name as written where the member is declared, by its simple name, its class imported: a
// class read from source names its types as its own imports let it ("File"), a class file by their
// qualified names. A name that names no class stays as written.
std::string writtenName(std::string name, CodeUnit* context, StubGenerator::ImportList& imports) {
    if (const auto cls = resolveQualifiedTypeName(context, QualifiedName(String(name), false), nullptr)) {
        name = SupertypeRules::importName(*cls);
    } else if (name.find('.') == std::string::npos) {
        // Not in the index (yet): the file's own import still says what the name stands for.
        if (std::string imported = importedName(context, name); !imported.empty())
            name = std::move(imported);
    }
    return StubGenerator::shortName(name, &imports);
}

// A type as written where the member is declared (a class file's internal names as source writes
// them), each class name written as writtenName writes it.
std::string writtenType(std::string text, CodeUnit* context, StubGenerator::ImportList& imports) {
    std::replace(text.begin(), text.end(), '/', '.');
    return StubGenerator::mapTypeNames(
        text, [context, &imports](const std::string& name) { return writtenName(name, context, imports); });
}

// The text without its type arguments: "Map<K, List<V>>[]" gives "Map[]".
std::string withoutTypeArguments(const std::string& text) {
    std::string out;
    int depth = 0;
    for (const char c : text) {
        if (c == '<')
            ++depth;
        else if (c == '>')
            depth = std::max(depth - 1, 0);
        else if (depth == 0)
            out += c;
    }
    return out;
}

// The type parameter of the method or of its class of that name, or null.
const TypeParameterInfo* typeParameterNamed(const CommonInfo& declarer, const std::u16string& name) {
    for (std::int32_t i = 0; i < declarer.typeParameterCount(); ++i) {
        const auto* parameter = dynamic_cast<const TypeParameterInfo*>(declarer.typeParameters().at(i).get());
        if (parameter != nullptr && !parameter->name.isNull() && parameter->name.value() == name)
            return parameter;
    }
    return nullptr;
}

// Whether the type parameter at `index` is bounded by its class itself with the class's own
// parameters as arguments, in order ("N extends Node<N>" of Node<N>, "E extends Entity<E, K>" of
// Entity<E, K>): a class naming itself as that argument meets the bound.
bool boundBySelf(ClassInfo& cls, int index, const std::vector<std::u16string>& names) {
    const std::vector<GenericType> bounds = sourceTypeParameterBounds(cls, index);
    if (bounds.size() != 1 || bounds.front().cls.get() != &cls || bounds.front().dimensions != 0 ||
        bounds.front().arguments.size() != names.size())
        return false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const GenericType& argument = bounds.front().arguments[i];
        if (argument.variable != names[i] || argument.dimensions != 0)
            return false;
    }
    return true;
}

// The classes a class-file method's Signature attribute says it throws, after its '^'s: "T" and
// the name of a type variable, or the internal name of a class ("Ljava/io/IOException;" gives
// java/io/IOException). Its Exceptions attribute holds only their erasures.
std::vector<std::string> signatureThrows(const std::u16string& signature) {
    std::vector<std::string> thrown;
    const std::size_t close = signature.rfind(u')');
    for (std::size_t at = signature.find(u'^', close == std::u16string::npos ? 0 : close);
         at != std::u16string::npos && at + 1 < signature.size(); at = signature.find(u'^', at + 1)) {
        const std::size_t end = signature.find(u';', at);
        if (end == std::u16string::npos)
            break;
        thrown.push_back(utf8OrEmpty(String(signature.substr(at + 1, end - at - 1))));
    }
    return thrown;
}

// A subclass calls its superclass's public and protected constructors, and those without an access
// word only from the superclass's own package; never a private one.
bool callableFromSubclass(const MethodInfo& constructor, bool samePackage) {
    const auto& m = constructor.modifiers;
    if (m.test(JavaModifiers::Private))
        return false;
    return samePackage || m.test(JavaModifiers::Public) || m.test(JavaModifiers::Protected);
}

} // namespace

std::string SupertypeStubs::unreadMessage(TypeLookup& types, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        if (const std::string why = types.whyUnread(name); !why.empty())
            return "The class " + name + " could not be read (" + why +
                   "); the new class would lack what it takes from it, so nothing was written.";
    return {};
}

std::vector<SupertypeStubs::Bound> SupertypeStubs::sourceBounds(ClassInfo& cls,
                                                                const std::vector<std::u16string>& names) {
    std::vector<Bound> result;
    if (cls.typeParameterCount() != static_cast<std::int32_t>(names.size()))
        return result;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto* parameter = dynamic_cast<const TypeParameterInfo*>(
            cls.typeParameters().at(static_cast<std::int32_t>(i)).get());
        Bound bound;
        const std::u16string bounds =
            parameter == nullptr || parameter->bounds.isNull() ? std::u16string() : parameter->bounds.value();
        bound.self = boundBySelf(cls, static_cast<int>(i), names);
        bound.complex = parameter == nullptr || bounds.find_first_of(u"&<") != std::u16string::npos;
        if (!bound.self && !bound.complex) {
            const std::u16string name = firstBoundName(parameter->bounds).value();
            if (std::find(names.begin(), names.end(), name) != names.end())
                bound.variable = name;
            else if (!name.empty())
                bound.cls = classOfTypeName(&cls, QualifiedName(String(name), false));
            bound.named = !name.empty();
        }
        result.push_back(std::move(bound));
    }
    return result;
}

std::vector<SupertypeStubs::Bound> SupertypeStubs::signatureBounds(ClassInfo& cls,
                                                                   const std::vector<std::u16string>& names) {
    std::vector<Bound> result;
    const String signature = classFileSignature(cls);
    const std::optional<SignatureSourceText::ClassHead> head =
        signature.isNull() ? std::nullopt : SignatureSourceText::classHead(utf8OrEmpty(signature));
    if (!head || head->typeVariables.size() != names.size())
        return result;
    // "<T extends Cmp<T>, U>": the parameters at depth one, split at their commas.
    std::vector<std::string> parameters{std::string()};
    int depth = 0;
    for (const char c : head->typeParameters) {
        if (c == '<' && depth++ == 0)
            continue;
        if (c == '>' && --depth == 0)
            continue;
        if (c == ',' && depth == 1)
            parameters.emplace_back();
        else if (depth >= 1 && !(c == ' ' && parameters.back().empty()))
            parameters.back() += c;
    }
    if (parameters.size() != names.size())
        return {};
    std::string self = SupertypeRules::importName(cls) + "<";
    for (std::size_t i = 0; i < names.size(); ++i)
        self += (i > 0 ? ", " : "") + utf8OrEmpty(String(names[i]));
    self += ">";
    for (const std::string& parameter : parameters) {
        Bound bound;
        const std::size_t extends = parameter.find(" extends ");
        const std::string text = extends == std::string::npos ? std::string() : parameter.substr(extends + 9);
        bound.self = text == self;
        bound.complex = !bound.self && text.find_first_of("&<") != std::string::npos;
        if (!bound.self && !bound.complex && !text.empty() && text != "java.lang.Object") {
            bound.named = true;
            const std::u16string name = String(text).value();
            if (std::find(names.begin(), names.end(), name) != names.end())
                bound.variable = name;
            else
                bound.cls = types_.findClass(text);
        }
        result.push_back(std::move(bound));
    }
    return result;
}

SupertypeStubs::Seen SupertypeStubs::chosen(ClassInfo& cls) {
    if (const auto given = given_.find(&cls); given != given_.end())
        return given->second;
    Seen seen;
    seen.cls = &cls;
    const std::vector<std::u16string> names = typeParameterNames(cls);
    if (names.empty())
        return seen;
    // A class file's bounds come from its Signature attribute, a source's from its header.
    const std::vector<Bound> bounds =
        cls.fromClassFile ? signatureBounds(cls, names) : sourceBounds(cls, names);
    seen.raw = bounds.size() != names.size();
    for (std::size_t i = 0; !seen.raw && i < names.size(); ++i) {
        const Bound& bound = bounds[i];
        // Bounded by its own class ("N extends Node<N>"): the new class, itself such a class, fits.
        if (newClassType() && bound.self) {
            seen.bindings.emplace_back(names[i], GenericType::ofClass(newClassType()));
            continue;
        }
        // Several bounds, or a generic one, fit no one type the wizard could name: raw.
        if (bound.complex || bound.self) {
            seen.raw = true;
            break;
        }
        GenericType binding;
        if (!bound.named) {
            binding = GenericType::ofClass(types_.findClass("java.lang.Object"));
        } else if (!bound.variable.empty()) {
            // Bounded by another parameter: one declared before it gives its own binding.
            const auto earlier = std::find(names.begin(), names.end(), bound.variable);
            if (earlier - names.begin() < static_cast<std::ptrdiff_t>(i))
                binding = seen.bindings[static_cast<std::size_t>(earlier - names.begin())].second;
        } else {
            // A generic bound (its arguments are not kept, as in "N extends Node<N>"): raw.
            if (bound.cls && !typeParameterNames(*bound.cls).empty()) {
                seen.raw = true;
                break;
            }
            binding = GenericType::ofClass(bound.cls);
        }
        if (!binding.isClassValue()) {
            seen.raw = true;
            break;
        }
        seen.bindings.emplace_back(names[i], std::move(binding));
    }
    if (seen.raw)
        seen.bindings.clear();
    return seen;
}

bool SupertypeStubs::give(ClassInfo& cls, const std::vector<GenericType>& arguments) {
    const std::vector<std::u16string> names = typeParameterNames(cls);
    if (names.size() != arguments.size() || names.empty())
        return false;
    Seen seen;
    seen.cls = &cls;
    for (std::size_t i = 0; i < names.size(); ++i)
        seen.bindings.emplace_back(names[i], arguments[i]);
    given_[&cls] = std::move(seen);
    return true;
}

antlr_improved::RefCount<ClassInfo> SupertypeStubs::newClassType() {
    if (!newClassType_ && !newClass_.empty()) {
        newClassType_ = antlr_improved::RefCount<ClassInfo>(new ClassInfo());
        const std::string name = newPackage_.empty() ? newClass_ : newPackage_ + "." + newClass_;
        newClassType_->setQualifiedName(QualifiedName(String(name), false));
    }
    return newClassType_;
}

std::string SupertypeStubs::supertypeText(ClassInfo& cls) {
    return textOf(chosen(cls));
}

std::string SupertypeStubs::supertypeText(ClassInfo& face, ClassInfo* superclass,
                                          const std::vector<ClassInfo*>& interfaces) {
    return textOf(besides(face, superclass, interfaces));
}

bool SupertypeStubs::inherited(const Seen& from, const ClassInfo& target, Seen& found, int depth,
                               std::set<const ClassInfo*>& met) {
    if (depth > kMaxDepth || !met.insert(from.cls).second)
        return false;
    for (Seen& super : supertypesOf(from)) {
        if (super.cls == &target) {
            found = std::move(super);
            return true;
        }
        if (inherited(super, target, found, depth + 1, met))
            return true;
    }
    return false;
}

SupertypeStubs::Seen SupertypeStubs::besides(ClassInfo& face, ClassInfo* superclass,
                                             const std::vector<ClassInfo*>& interfaces) {
    if (const auto given = given_.find(&face); given != given_.end())
        return given->second;
    std::vector<ClassInfo*> others{superclass};
    others.insert(others.end(), interfaces.begin(), interfaces.end());
    for (ClassInfo* other : others) {
        if (other == nullptr || other == &face)
            continue;
        Seen found;
        std::set<const ClassInfo*> met;
        if (inherited(chosen(*other), face, found, 0, met))
            return found;
    }
    return chosen(face);
}

std::string SupertypeStubs::textOf(const Seen& seen) {
    ClassInfo& cls = *seen.cls;
    std::string text = StubGenerator::shortName(SupertypeRules::importName(cls), &imports_);
    if (seen.raw || seen.bindings.empty())
        return text;
    std::string arguments;
    for (const auto& [name, binding] : seen.bindings)
        arguments += (arguments.empty() ? "" : ", ") + typeText(binding, false);
    return text + "<" + arguments + ">";
}

std::vector<SupertypeStubs::Seen> SupertypeStubs::supertypesOf(const Seen& seen) {
    std::vector<Seen> result;
    std::set<std::string> names;
    for (const GenericType& type : directSupertypes(*seen.cls, seen.bindings)) {
        if (!type.cls)
            continue;
        Seen next;
        next.cls = type.cls.get();
        const std::vector<std::u16string> parameters = typeParameterNames(*type.cls);
        // A raw type's members are erased up all its ancestors (javac asks compareTo(Object) of a
        // raw ScheduledFuture, although Delayed gives Comparable its argument); a supertype named
        // without its arguments is raw.
        next.raw = seen.raw || (!parameters.empty() &&
                                (type.arguments.size() != parameters.size() ||
                                 std::any_of(type.arguments.begin(), type.arguments.end(),
                                             [](const GenericType& argument) { return !argument.known(); })));
        for (std::size_t i = 0; !next.raw && i < parameters.size(); ++i)
            next.bindings.emplace_back(parameters[i], type.arguments[i]);
        names.insert(SupertypeRules::importName(*type.cls));
        result.push_back(std::move(next));
    }
    // Supertypes the model does not resolve from the class (an archive read on its own) are found
    // by name, raw; one that cannot be read is said.
    std::vector<std::string> wanted;
    for (const QualifiedName& name : seen.cls->interfaceNames)
        wanted.push_back(dottedName(name));
    for (std::string& name : wanted) {
        std::replace(name.begin(), name.end(), '$', '.');
        if (names.count(name) != 0 || name.find('.') == std::string::npos)
            continue;
        if (const auto found = types_.findClass(name)) {
            Seen next;
            next.cls = found.get();
            next.raw = seen.raw || !typeParameterNames(*found).empty();
            names.insert(name);
            result.push_back(std::move(next));
        } else if (unread_.empty()) {
            unread_ = unreadMessage(types_, {name});
        }
    }
    return result;
}

std::string SupertypeStubs::typeText(const GenericType& type, bool erase) {
    std::string text;
    if (type.kind != TypeSpec::Reference) {
        text = utf8OrEmpty(TypeSpec(type.kind).toSourceString());
    } else if (type.cls) {
        text = StubGenerator::shortName(SupertypeRules::importName(*type.cls), &imports_);
        if (!erase && !type.arguments.empty()) {
            std::string arguments;
            for (const GenericType& argument : type.arguments)
                arguments += (arguments.empty() ? "" : ", ") + typeText(argument, false);
            text += "<" + arguments + ">";
        }
    } else {
        text = "Object";
    }
    for (int i = 0; i < type.dimensions; ++i)
        text += "[]";
    return text;
}

bool SupertypeStubs::writable(const GenericType& type) const {
    if (type.kind == TypeSpec::None)
        return false;
    if (type.kind != TypeSpec::Reference)
        return true;
    if (!type.cls)
        return false;
    if (type.arguments.empty())
        return true;
    if (type.arguments.size() != typeParameterNames(*type.cls).size())
        return false;
    return std::all_of(type.arguments.begin(), type.arguments.end(), [this](const GenericType& argument) {
        return argument.kind == TypeSpec::Reference && writable(argument);
    });
}

std::string SupertypeStubs::signatureKey(const Seen& owner, MethodInfo& method) const {
    const std::vector<GenericType> types = memberParameterTypes(method, owner.bindings);
    std::string key = utf8OrEmpty(method.name) + "(";
    for (int i = 0; i < method.getParameterCount(); ++i) {
        const GenericType* type =
            i < static_cast<int>(types.size()) ? &types[static_cast<std::size_t>(i)] : nullptr;
        const TypeSpec* declared = method.getParameterType(i);
        key += (i > 0 ? "," : "") + (type != nullptr && type->known() ? utf8OrEmpty(type->typeText())
                                     : declared != nullptr ? utf8OrEmpty(declared->toSourceString())
                                                           : std::string("?"));
    }
    return key + ")";
}

std::string SupertypeStubs::declaredText(const TypeSpec& declared, MethodInfo& method, const Seen& owner,
                                         bool erase) {
    std::string text = utf8OrEmpty(declared.toSourceString());
    std::replace(text.begin(), text.end(), '/', '.');
    if (erase)
        text = withoutTypeArguments(text);
    return StubGenerator::mapTypeNames(text, [&](const std::string& name) -> std::string {
        const std::u16string variable = String(name).value();
        if (name.find('.') == std::string::npos) {
            if (const GenericType* binding = findBinding(owner.bindings, variable);
                binding != nullptr && binding->known())
                return typeText(*binding, erase);
            // A type variable left unbound stands for its bound.
            if (typeParameterNamed(method, variable) != nullptr ||
                typeParameterNamed(*owner.cls, variable) != nullptr) {
                const auto bound = classOfTypeName(&method, QualifiedName(String(name), false));
                return bound ? StubGenerator::shortName(SupertypeRules::importName(*bound), &imports_)
                             : std::string("Object");
            }
        }
        return writtenName(name, &method, imports_);
    });
}

std::optional<std::string> SupertypeStubs::genericText(const Seen& owner, MethodInfo& method, int index,
                                                       bool* wildcard) {
    if (wildcard != nullptr)
        *wildcard = false;
    if (owner.raw)
        return std::nullopt;
    const bool ownVariables = declaresTypeParameters(method);
    std::string text;
    bool qualified = false;
    if (owner.cls->fromClassFile) {
        const String signature = classFileSignature(method);
        const std::optional<SignatureSourceText::Method> types =
            signature.isNull() || signature.length() == 0
                ? std::nullopt
                : SignatureSourceText::method(utf8OrEmpty(signature));
        // A constructor's signature may leave out what the compiler adds: only a full one is read.
        if (!types || types->parameters.size() != static_cast<std::size_t>(method.getParameterCount()))
            return std::nullopt;
        text = index == kHeader   ? types->typeParameters
               : index == kResult ? types->result
                                  : types->parameters[static_cast<std::size_t>(index)];
        qualified = true;
    } else if (index == kHeader) {
        // The model keeps a source bound's class, not its arguments: a generic bound cannot be
        // written as declared.
        for (std::int32_t i = 0; i < method.typeParameterCount(); ++i) {
            const auto* parameter =
                dynamic_cast<const TypeParameterInfo*>(method.typeParameters().at(i).get());
            if (parameter == nullptr ||
                (!parameter->bounds.isNull() &&
                 parameter->bounds.value().find_first_of(u"&<") != std::u16string::npos))
                return std::nullopt;
            const String bound = parameter->bounds.isNull() ? String() : firstBoundName(parameter->bounds);
            if (bound.isNull() || bound.length() == 0)
                continue;
            const auto cls = classOfTypeName(&method, QualifiedName(bound, false));
            if (!cls || !typeParameterNames(*cls).empty())
                return std::nullopt;
        }
        String header = makeEmptyString();
        method.appendTypeParametersText(header, false);
        text = utf8OrEmpty(header);
    } else {
        const TypeSpec* declared = index == kResult ? &method.returnType : method.getParameterType(index);
        if (declared == nullptr)
            return std::nullopt;
        text = utf8OrEmpty(declared->toSourceString());
    }
    const bool hasWildcard = text.find('?') != std::string::npos;
    if (wildcard != nullptr)
        *wildcard = hasWildcard;
    if (!hasWildcard && !ownVariables)
        return std::nullopt;
    bool writable = true;
    std::string mapped = StubGenerator::mapTypeNames(text, [&](const std::string& name) -> std::string {
        if (name == "extends" || name == "super")
            return name;
        if (name.find('.') == std::string::npos) {
            const std::u16string variable = String(name).value();
            // The method's own type variables stay: the stub declares them as the method does.
            if (typeParameterNamed(method, variable) != nullptr ||
                (qualified && ownVariables && signatureDeclares(method, name)))
                return name;
            if (const GenericType* binding = findBinding(owner.bindings, variable); binding != nullptr) {
                writable = writable && binding->known() && this->writable(*binding);
                return typeText(*binding, false);
            }
            if (typeParameterNamed(*owner.cls, variable) != nullptr)
                writable = false;
        }
        return qualified ? StubGenerator::shortName(name, &imports_) : writtenName(name, &method, imports_);
    });
    if (!writable)
        return std::nullopt;
    return mapped;
}

std::string SupertypeStubs::parameterList(const Seen& owner, MethodInfo& method, bool* generic) {
    if (generic != nullptr)
        *generic = false;
    const std::vector<GenericType> types = memberParameterTypes(method, owner.bindings);
    const int count = method.getParameterCount();
    // A parameter with a wildcard is written with it ("List<? super String> sink"), and a generic
    // method's with its own type variables ("<R> R visit(R start)"), the supertype's variables bound:
    // an erased one would be a raw type.
    std::vector<std::optional<std::string>> written(static_cast<std::size_t>(count));
    const bool ownVariables = declaresTypeParameters(method);
    // Only a method's stub declares type parameters (a constructor's is written erased).
    bool unwritten =
        ownVariables && (owner.raw || generic == nullptr || !genericText(owner, method, kHeader, nullptr));
    for (int i = 0; i < count && !owner.raw && !unwritten; ++i) {
        bool wildcard = false;
        written[static_cast<std::size_t>(i)] = genericText(owner, method, i, &wildcard);
        unwritten = (wildcard || ownVariables) && !written[static_cast<std::size_t>(i)];
    }
    // Where the declared types cannot be read, a wildcard the model lost makes the list erased.
    unwritten =
        unwritten || (hasWildcardParameters(method) &&
                      std::none_of(written.begin(), written.end(),
                                   [](const std::optional<std::string>& text) { return text.has_value(); }));
    const bool erase =
        owner.raw || static_cast<int>(types.size()) != count || unwritten ||
        // A type not resolved yet (its class unread) is written as declared, as a result type is.
        !std::all_of(types.begin(), types.end(), [&, i = 0](const GenericType& type) mutable {
            const bool done = static_cast<bool>(written[static_cast<std::size_t>(i++)]);
            return done || !type.known() || writable(type);
        });
    if (generic != nullptr)
        *generic = !erase && ownVariables;
    const std::vector<std::string> names = parameterNames(method);
    std::string list;
    for (int i = 0; i < count; ++i) {
        const GenericType* type =
            i < static_cast<int>(types.size()) ? &types[static_cast<std::size_t>(i)] : nullptr;
        const TypeSpec* declared = method.getParameterType(i);
        std::string text;
        if (!erase && written[static_cast<std::size_t>(i)])
            text = *written[static_cast<std::size_t>(i)];
        else if (type != nullptr && type->known())
            text = typeText(*type, erase);
        else
            text =
                declared != nullptr ? declaredText(*declared, method, owner, erase) : std::string("Object");
        if (i + 1 == count && method.isVariableArity() && text.ends_with("[]"))
            text = text.substr(0, text.size() - 2) + "...";
        list += (i > 0 ? ", " : "") + text + " " + names[static_cast<std::size_t>(i)];
    }
    return list;
}

std::vector<std::string> SupertypeStubs::parameterNames(MethodInfo& method) {
    std::vector<std::string> names = ParameterNames::declared(method);
    const std::set<std::string> distinct(names.begin(), names.end());
    const bool usable = distinct.size() == names.size() &&
                        std::all_of(names.begin(), names.end(),
                                    [](const std::string& name) { return JavaNames::isIdentifier(name); });
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!usable)
            names[i] = "a" + std::to_string(i + 1);
    return names;
}

std::vector<SupertypeStubs::Thrown> SupertypeStubs::thrownBy(const Declaration& declaration) {
    MethodInfo& method = *declaration.method;
    const Seen& owner = declaration.owner;
    std::vector<std::string> names;
    const bool internal = owner.cls->fromClassFile;
    const String signature = internal ? classFileSignature(method) : String();
    const bool generic = !signature.isNull() && signature.value().find(u'^') != std::u16string::npos;
    if (generic)
        names = signatureThrows(signature.value());
    else
        names = method.thrownExceptions();
    std::vector<Thrown> thrown;
    for (std::string name : names) {
        std::u16string variable;
        if (generic && name.starts_with("T"))
            variable = String(name.substr(1)).value();
        else if (generic)
            name = name.substr(1);
        else if (!internal && name.find('.') == std::string::npos &&
                 (typeParameterNamed(method, String(name).value()) != nullptr ||
                  typeParameterNamed(*owner.cls, String(name).value()) != nullptr))
            variable = String(name).value();
        Thrown one;
        if (!variable.empty()) {
            // What the supertype binds the variable to; unbound, it stands for no one class.
            const GenericType* binding = findBinding(owner.bindings, variable);
            if (binding == nullptr || !binding->isClassValue())
                continue;
            one.cls = binding->cls;
        } else if (internal) {
            std::replace(name.begin(), name.end(), '/', '.');
            std::replace(name.begin(), name.end(), '$', '.');
            one.cls = types_.findClass(name);
        } else {
            one.cls = resolveQualifiedTypeName(&method, QualifiedName(String(name), false), nullptr);
            if (!one.cls && name.find('.') == std::string::npos)
                name = importedName(&method, name);
            // A simple name that names nothing known is left out rather than guessed at.
            if (!one.cls && name.find('.') == std::string::npos)
                continue;
            if (!one.cls)
                one.cls = types_.findClass(name);
        }
        one.name = one.cls ? SupertypeRules::importName(*one.cls) : name;
        thrown.push_back(std::move(one));
    }
    return thrown;
}

bool SupertypeStubs::isSubclass(const Thrown& sub, const Thrown& super) {
    if (sub.name == super.name)
        return true;
    if (!sub.cls || !super.cls)
        return false;
    antlr_improved::RefCount<ClassInfo> held = sub.cls;
    ClassInfo* current = held.get();
    for (int depth = 0; current != nullptr && depth < kMaxDepth; ++depth) {
        const std::string name = SupertypeRules::importName(*current);
        if (name == super.name)
            return true;
        // Resolved from the class, else found by name (a class of an archive read on its own).
        ClassInfo* next = classOfSymbol(current->getSuperClass().get());
        if (next == nullptr && current->superclassName.size() > 0) {
            std::string superName = dottedName(current->superclassName);
            std::replace(superName.begin(), superName.end(), '$', '.');
            if (superName == name)
                break;
            held = types_.findClass(superName);
            next = held.get();
        }
        current = next == current ? nullptr : next;
    }
    return false;
}

std::string SupertypeStubs::thrownText(const std::vector<Declaration>& declarations) {
    std::vector<std::vector<Thrown>> each;
    for (const Declaration& declaration : declarations)
        each.push_back(thrownBy(declaration));
    std::vector<const Thrown*> kept;
    for (const std::vector<Thrown>& list : each) {
        for (const Thrown& one : list) {
            const bool allowed = std::all_of(each.begin(), each.end(), [&](const std::vector<Thrown>& other) {
                return std::any_of(other.begin(), other.end(),
                                   [&](const Thrown& super) { return isSubclass(one, super); });
            });
            const bool twice = std::any_of(kept.begin(), kept.end(),
                                           [&](const Thrown* earlier) { return earlier->name == one.name; });
            if (allowed && !twice)
                kept.push_back(&one);
        }
    }
    std::string text;
    for (const Thrown* one : kept)
        text += (text.empty() ? "throws " : ", ") + StubGenerator::shortName(one->name, &imports_);
    return text.empty() ? text : text + " ";
}

std::string SupertypeStubs::methodStub(const Inherited& inherited) {
    const Seen& owner = inherited.declarations.front().owner;
    MethodInfo& method = *inherited.declarations.front().method;
    std::string access;
    if (isInterface(*owner.cls) || method.modifiers.test(JavaModifiers::Public))
        access = "public ";
    else if (method.modifiers.test(JavaModifiers::Protected))
        access = "protected ";
    bool generic = false;
    const std::string parameters = parameterList(owner, method, &generic);
    // A generic method written with its type parameters: "<R> R visit(...)".
    const std::optional<std::string> header =
        generic ? genericText(owner, method, kHeader, nullptr) : std::optional<std::string>();
    std::string result;
    std::string value;
    if (method.returnType.kind() == TypeSpec::Void) {
        result = "void";
    } else {
        const GenericType type = memberValueType(method, owner.bindings);
        const std::optional<std::string> written = !declaresTypeParameters(method) || header
                                                       ? genericText(owner, method, kResult, nullptr)
                                                       : std::nullopt;
        if (written) {
            result = *written;
        } else if (type.known()) {
            const bool erase = owner.raw || declaresTypeParameters(method) || !writable(type);
            result = typeText(type, erase);
        } else {
            result =
                declaredText(method.returnType, method, owner, owner.raw || declaresTypeParameters(method));
        }
        // An array or an object returns null, whatever its element type.
        const bool primitive = type.known() ? type.kind != TypeSpec::Reference && type.dimensions == 0
                                            : method.returnType.kind() != TypeSpec::Reference &&
                                                  method.returnType.dimensions() == 0;
        value =
            primitive
                ? utf8OrEmpty(TypeSpec::defaultValueText(type.known() ? type.kind : method.returnType.kind()))
                : "null";
    }
    if (header)
        result = *header + " " + result;
    return "\t" + access + result + " " + utf8OrEmpty(method.name) + "(" + parameters + ") " +
           thrownText(inherited.declarations) + "{\n\t\treturn" +
           (value.empty() ? std::string() : " " + value) + ";\n\t}";
}

void SupertypeStubs::consider(const Seen& owner, MethodInfo& method) {
    const std::string name = utf8OrEmpty(method.name);
    if (method.isConstructor() || name.empty() || name.front() == '<' ||
        method.modifiers.test(JavaModifiers::Static) || method.modifiers.test(JavaModifiers::Private))
        return;
    const std::string key = signatureKey(owner, method);
    // An interface's re-declaration of Object's method is implemented by Object; an abstract class's
    // (java.security.Permission's equals) is not, and Object's own is met after it.
    if (isInterface(*owner.cls) && isObjectMethod(key))
        return;
    const auto [at, first] = signatures_.emplace(key, inherited_.size());
    if (first)
        inherited_.emplace_back();
    // Every declaration of the signature counts for the stub's throws: it overrides them all.
    inherited_[at->second].declarations.push_back({owner, &method});
    if (!first || !isAbstractMember(*owner.cls, method))
        return;
    const auto& m = method.modifiers;
    const bool packageAccess =
        !isInterface(*owner.cls) && !m.test(JavaModifiers::Public) && !m.test(JavaModifiers::Protected);
    if (packageAccess && SupertypeRules::packageName(*owner.cls) != newPackage_ && unimplementable_.empty())
        unimplementable_ = "\"" + SupertypeRules::importName(*owner.cls) + "\" has the abstract method " +
                           key +
                           ", which only classes of its own package can implement: the new class must be "
                           "abstract or in that package";
    inherited_[at->second].stub = true;
}

void SupertypeStubs::collectClassChain(const Seen& start, std::vector<Seen>& interfaces) {
    Seen current = start;
    for (int depth = 0; current.cls != nullptr && depth < kMaxDepth && visited_.insert(current.cls).second;
         ++depth) {
        for (MethodInfo* method : declaredMethods(*current.cls))
            consider(current, *method);
        Seen next;
        for (Seen& super : supertypesOf(current)) {
            if (isInterface(*super.cls))
                interfaces.push_back(std::move(super));
            else if (next.cls == nullptr)
                next = std::move(super);
        }
        if (next.cls == nullptr) {
            // Resolved from the class, else found by name (a class of an archive read on its own).
            ClassInfo* superclass = classOfSymbol(current.cls->getSuperClass().get());
            antlr_improved::RefCount<ClassInfo> byName;
            if (superclass == nullptr && current.cls->superclassName.size() > 0) {
                std::string name = dottedName(current.cls->superclassName);
                std::replace(name.begin(), name.end(), '$', '.');
                byName = types_.findClass(name);
                superclass = byName.get();
            }
            if (superclass != nullptr) {
                next.cls = superclass;
                next.raw = current.raw || !typeParameterNames(*superclass).empty();
            }
        }
        current = std::move(next);
    }
}

void SupertypeStubs::collectInterface(const Seen& face, int depth) {
    if (depth > kMaxDepth || !visited_.insert(face.cls).second)
        return;
    for (MethodInfo* method : declaredMethods(*face.cls))
        consider(face, *method);
    for (const Seen& super : supertypesOf(face))
        if (isInterface(*super.cls))
            collectInterface(super, depth + 1);
}

std::vector<std::string> SupertypeStubs::abstractMethodStubs(ClassInfo* superclass,
                                                             const std::vector<ClassInfo*>& interfaces) {
    std::vector<Seen> inherited;
    // Object's methods are implemented already, whatever the interfaces re-declare.
    const antlr_improved::RefCount<ClassInfo> object =
        superclass == nullptr ? types_.findClass("java.lang.Object") : antlr_improved::RefCount<ClassInfo>();
    if (ClassInfo* start = superclass != nullptr ? superclass : object.get())
        collectClassChain(chosen(*start), inherited);
    // The interfaces the superclasses name after every class: a superclass may implement them.
    for (const Seen& face : inherited)
        collectInterface(face, 0);
    for (ClassInfo* face : interfaces)
        if (face != nullptr)
            collectInterface(besides(*face, superclass, interfaces), 0);
    // Written once every declaration of their signatures is known.
    std::vector<std::string> pieces;
    for (const Inherited& one : inherited_)
        if (one.stub)
            pieces.push_back(methodStub(one));
    return pieces;
}

std::string SupertypeStubs::whyNotConcrete(TypeLookup& types, ClassInfo& superclass,
                                           const std::string& newPackage) {
    ImportList imports;
    SupertypeStubs stubs(types, imports, newPackage);
    stubs.abstractMethodStubs(&superclass, {});
    return stubs.unimplementable();
}

bool SupertypeStubs::needsConstructors(ClassInfo& superclass, bool samePackage) const {
    bool callable = false;
    for (MethodInfo* constructor : declaredMethods(superclass)) {
        if (!constructor->isConstructor() || !callableFromSubclass(*constructor, samePackage))
            continue;
        const int count = constructor->getParameterCount();
        if (count == 0 || (count == 1 && constructor->isVariableArity()))
            return false;
        callable = true;
    }
    return callable;
}

std::vector<std::string> SupertypeStubs::constructorStubs(ClassInfo& superclass, const std::string& className,
                                                          bool samePackage) {
    std::vector<std::string> pieces;
    const Seen seen = chosen(superclass);
    for (MethodInfo* constructor : declaredMethods(superclass)) {
        if (!constructor->isConstructor() || !callableFromSubclass(*constructor, samePackage))
            continue;
        std::string text = "\tpublic " + className + "(" + parameterList(seen, *constructor, nullptr) + ") ";
        std::string thrown;
        for (const std::string& name : constructor->thrownExceptions())
            thrown += ", " + writtenType(name, constructor, imports_);
        if (!thrown.empty())
            text += "throws " + thrown.substr(2) + " ";
        text += "{\n";
        const std::vector<std::string> names = parameterNames(*constructor);
        if (!names.empty()) {
            text += "\t\tsuper(";
            for (std::size_t i = 0; i < names.size(); ++i)
                text += (i > 0 ? ", " : "") + names[i];
            text += ");";
        }
        pieces.push_back(text + "\n\t}");
    }
    return pieces;
}

} // namespace talvor
