#include "langservices/ImportOverrideWitnesses.h"

#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/PackageInfo.h"
#include "classpath/PackageManager.h"
#include "langservices/ClassMembers.h"
#include "langservices/GenericMembers.h"
#include "langservices/TypeNameClass.h"
#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/SourceFileInfo.h"

#include <algorithm>
#include <functional>
#include <set>

namespace talvor {

namespace {

// The types of a method's signature: its parameters', then its result's.
std::vector<TypeSpec> signatureTypes(MethodInfo& method) {
    std::vector<TypeSpec> types;
    for (int i = 0; i < method.getParameterCount(); ++i) {
        const MethodInfo::FieldRef parameter = method.getParameter(i);
        types.push_back(parameter ? parameter->type : TypeSpec());
    }
    types.push_back(method.returnType);
    return types;
}

std::u16string lastPart(const TypeSpec& type) {
    return type.kind() == TypeSpec::Reference && !type.name().empty()
               ? std::u16string(type.name().parts().back())
               : std::u16string();
}

// Whether two signatures may be one method's and its override's: the same name, and parameter types
// of the same last names and dimensions.
bool mayOverride(MethodInfo& a, MethodInfo& b) {
    if (a.isConstructor() || b.isConstructor() || a.name.isNull() || b.name.isNull() ||
        a.name.value() != b.name.value() || a.getParameterCount() != b.getParameterCount())
        return false;
    const std::vector<TypeSpec> first = signatureTypes(a);
    const std::vector<TypeSpec> second = signatureTypes(b);
    for (std::size_t i = 0; i + 1 < first.size(); ++i) {
        if (first[i].kind() != second[i].kind() || first[i].dimensions() != second[i].dimensions() ||
            lastPart(first[i]) != lastPart(second[i]))
            return false;
    }
    return true;
}

// The class and its member classes, at every depth.
void forEachClass(const SymbolsTable& table, const std::function<void(ClassInfo&)>& visit, int depth = 0) {
    if (depth > kMaxSupertypeDepth)
        return;
    for (const CodeUnit::SymbolRef& symbol : table.symbols()) {
        if (auto* cls = dynamic_cast<ClassInfo*>(symbol.get())) {
            visit(*cls);
            forEachClass(cls->nestedClassTable, visit, depth + 1);
        }
    }
}

// "a.b.Outer$Inner": two models of one class (the file being edited and the project's copy of it)
// compare equal.
std::u16string binaryNameOf(const ClassInfo& cls) {
    const LSymbol* package = cls.getPackage();
    std::u16string text = package != nullptr && !package->name.isNull() ? package->name.value() : u"";
    const String name = cls.getBinaryName(nullptr);
    return text + u'.' + (name.isNull() ? u"" : name.value());
}

} // namespace

const std::vector<ClassInfo*>& ImportOverrideWitnesses::of(const std::u16string& name) {
    if (!collected_) {
        collected_ = true;
        collect();
    }
    static const std::vector<ClassInfo*> none;
    const auto found = witnesses_.find(name);
    return found == witnesses_.end() ? none : found->second;
}

void ImportOverrideWitnesses::collect() {
    // The file's methods with a simple class name in their signature, by their class's binary name.
    struct Declared {
        ClassInfo* cls;
        MethodInfo* method;
    };
    std::map<std::u16string, std::vector<Declared>> declared;
    forEachClass(file_.classes, [&](ClassInfo& cls) {
        for (MethodInfo* method : declaredMethods(cls)) {
            const std::vector<TypeSpec> types = signatureTypes(*method);
            if (std::any_of(types.begin(), types.end(),
                            [](const TypeSpec& type) { return type.name().size() == 1; }))
                declared[binaryNameOf(cls)].push_back({&cls, method});
        }
    });
    if (declared.empty())
        return;
    // The simple names of those classes: a project class names one of them among its supertypes
    // before its supertypes are resolved.
    std::set<std::u16string> simpleNames;
    for (const auto& [binaryName, methods] : declared)
        if (!methods.front().cls->name.isNull())
            simpleNames.insert(methods.front().cls->name.value());
    const auto namesOneOfThem = [&simpleNames](const ClassInfo& cls) {
        const auto named = [&simpleNames](const QualifiedName& name) {
            return !name.empty() && simpleNames.count(std::u16string(name.parts().back())) != 0;
        };
        return named(cls.superclassName) ||
               std::any_of(cls.interfaceNames.begin(), cls.interfaceNames.end(), named);
    };
    // What the other method's type at each place of a simple name resolves to.
    const auto witness = [this](MethodInfo& mine, MethodInfo& other) {
        const std::vector<TypeSpec> ours = signatureTypes(mine);
        const std::vector<TypeSpec> theirs = signatureTypes(other);
        for (std::size_t i = 0; i < ours.size(); ++i) {
            const std::u16string name = lastPart(ours[i]);
            if (ours[i].name().size() != 1 || name.empty() || lastPart(theirs[i]) != name)
                continue;
            ClassInfo* cls = classOfSymbol(classOfTypeName(&other, theirs[i].name()).get());
            if (cls == nullptr || cls->name.isNull() || cls->name.value() != name)
                continue;
            std::vector<ClassInfo*>& found = witnesses_[name];
            if (std::none_of(found.begin(), found.end(),
                             [&](ClassInfo* known) { return binaryNameOf(*known) == binaryNameOf(*cls); }))
                found.push_back(cls);
        }
    };
    // Upwards: the methods the file's methods override.
    for (const auto& entry : declared) {
        // A named reference, not a structured binding: clang 14 lets no lambda capture those.
        const auto& methods = entry.second;
        std::set<const ClassInfo*> met;
        std::function<void(ClassInfo&, int)> climb = [&](ClassInfo& cls, int depth) {
            if (depth > kMaxSupertypeDepth || !met.insert(&cls).second)
                return;
            for (const GenericType& super : directSupertypes(cls, {})) {
                ClassInfo* superclass = super.cls.get();
                if (superclass == nullptr)
                    continue;
                for (MethodInfo* theirs : declaredMethods(*superclass))
                    for (const Declared& mine : methods)
                        if (mayOverride(*mine.method, *theirs))
                            witness(*mine.method, *theirs);
                climb(*superclass, depth + 1);
            }
        };
        climb(*methods.front().cls, 0);
    }
    // Downwards: the project's classes that extend a class of the file and override its methods.
    std::set<const SourceFileInfo*> seen{&file_};
    for (const CodeUnit::SymbolRef& symbol : manager_.getPackages().symbols()) {
        auto* package = dynamic_cast<PackageInfo*>(symbol.get());
        if (package == nullptr || PackageManager::core().ownsPackage(*package))
            continue;
        for (const CodeUnit::SymbolRef& entry : package->getClassTable().symbols()) {
            SourceFileInfo* source = entry ? entry->getSourceFile() : nullptr;
            if (auto* indexed = dynamic_cast<ClassFileNameToInfoMap*>(entry.get());
                source == nullptr && indexed != nullptr)
                source = indexed->getInfo() ? indexed->getInfo()->getSourceFile() : nullptr;
            if (source == nullptr || !seen.insert(source).second)
                continue;
            forEachClass(source->classes, [&](ClassInfo& cls) {
                if (!namesOneOfThem(cls))
                    return;
                for (const GenericType& super : directSupertypes(cls, {})) {
                    const auto mine = super.cls ? declared.find(binaryNameOf(*super.cls)) : declared.end();
                    if (mine == declared.end() || binaryNameOf(cls) == mine->first)
                        continue;
                    for (MethodInfo* theirs : declaredMethods(cls))
                        for (const Declared& ours : mine->second)
                            if (mayOverride(*ours.method, *theirs))
                                witness(*ours.method, *theirs);
                }
            });
        }
    }
}

} // namespace talvor
