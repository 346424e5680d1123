#include "editors/assist/DefinitionLocator.h"

#include "classpath/JarReader.h"
#include "core/FileUtils.h"
#include "editors/assist/StubGenerator.h"
#include "langservices/TypeNameClass.h"
#include "project/model/AdmCompiler.h"
#include "symbols/EnumInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/SymbolKinds.h"
#include "symbols/TypeParameterInfo.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

namespace talvor {

namespace {

bool isRegularFile(const std::string& path, std::int64_t* modified = nullptr) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (modified != nullptr)
        *modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return true;
}

ClassInfo* classOf(LSymbol& symbol) {
    if (auto* cls = dynamic_cast<ClassInfo*>(&symbol))
        return cls;
    return dynamic_cast<ClassInfo*>(symbol.getClass());
}

// The classes from the outermost to `cls`.
std::vector<const ClassInfo*> classChain(const ClassInfo& cls) {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* at = &cls; at != nullptr; at = dynamic_cast<const ClassInfo*>(at->owner))
        chain.insert(chain.begin(), at);
    return chain;
}

// "java.util.Map" or "Map" or "K": the last name, without type arguments ("Outer<T>.Inner<U>[]"
// gives "Inner[]").
std::string simpleTypeName(const std::string& source) {
    std::string text;
    int depth = 0;
    for (const char c : source) {
        if (c == '<')
            ++depth;
        else if (c == '>')
            depth = std::max(depth - 1, 0);
        else if (depth == 0)
            text += c;
    }
    const std::size_t dot = text.rfind('.', text.find('['));
    return dot == std::string::npos ? text : text.substr(dot + 1);
}

// The simple name of what the type variable `name` of the declaration (a method, then its classes
// outwards) erases to: its first bound, else Object; empty when no type parameter there has the name.
std::string erasedVariable(const CommonInfo& declaration, const std::string& name, int depth) {
    for (const CommonInfo* at = &declaration; at != nullptr && depth < 8;
         at = dynamic_cast<const CommonInfo*>(at->owner)) {
        for (std::int32_t i = 0; i < at->typeParameterCount(); ++i) {
            const auto* parameter = dynamic_cast<const TypeParameterInfo*>(at->typeParameters().at(i).get());
            if (parameter == nullptr || utf8OrEmpty(parameter->name) != name)
                continue;
            const std::string bound = simpleTypeName(utf8OrEmpty(firstBoundName(parameter->bounds)));
            if (bound.empty())
                return "Object";
            // A bound that is another type variable erases as that one does.
            const std::string further = erasedVariable(declaration, bound, depth + 1);
            return further.empty() ? bound : further;
        }
    }
    return {};
}

// A parameter type of a declaration in the opened text as a class file's descriptor names it: its
// simple name, a type variable by its erasure.
std::string erasedSimpleName(const TypeSpec& type, const MethodInfo& declaration) {
    const std::string text = simpleTypeName(utf8OrEmpty(type.toSourceString()));
    const std::size_t array = text.find('[');
    const std::string base = text.substr(0, array);
    const std::string erased = erasedVariable(declaration, base, 0);
    return (erased.empty() ? base : erased) + (array == std::string::npos ? "" : text.substr(array));
}

// How well a declaration in the opened text fits the method looked for: 2 the same parameter
// types (a type variable of the text standing for its erasure, as in the class file), 1 the same
// count.
int fit(const MethodInfo& candidate, const MethodInfo& wanted) {
    if (MethodInfo::compareSignature(candidate, wanted) == 0)
        return 2;
    const int count = candidate.getParameterCount();
    // An inner class's constructor takes its outer instance first in the class file, not in source;
    // an enum's its constant's name and ordinal.
    const int skipped = wanted.getParameterCount() - count;
    const auto* cls = dynamic_cast<const ClassInfo*>(wanted.getClass());
    const auto parameterName = [&wanted](int i) {
        const TypeSpec* type = wanted.getParameterType(i);
        return type != nullptr ? simpleTypeName(utf8OrEmpty(type->toSourceString())) : std::string();
    };
    if (skipped == 1 && wanted.isConstructor()) {
        const auto* outer = cls != nullptr ? dynamic_cast<const ClassInfo*>(cls->owner) : nullptr;
        if (outer == nullptr || parameterName(0) != utf8OrEmpty(outer->name))
            return 0;
    } else if (skipped == 2 && wanted.isConstructor()) {
        if (cls == nullptr || (cls->getKind() & symbolkind::kEnum) == 0 || parameterName(0) != "String" ||
            parameterName(1) != "int")
            return 0;
    } else if (skipped != 0) {
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        const TypeSpec* a = candidate.getParameterType(i);
        const TypeSpec* b = wanted.getParameterType(i + skipped);
        if (a == nullptr || b == nullptr ||
            erasedSimpleName(*a, candidate) != simpleTypeName(utf8OrEmpty(b->toSourceString())))
            return 1;
    }
    return 2;
}

SymbolsTable::SymbolRef findByName(const SymbolsTable& table, const String& name, const ClassInfo& owner) {
    for (const SymbolsTable::SymbolRef& symbol : table.symbols()) {
        if (symbol && symbol->owner == &owner && symbol->name == name)
            return symbol;
    }
    return SymbolsTable::SymbolRef();
}

} // namespace

DefinitionLocator::DefinitionLocator(std::vector<AdmProject*> projects, std::string jdkHome)
    : projects_(std::move(projects)), jdkHome_(std::move(jdkHome)) {}

std::string DefinitionLocator::jdkHome(const AdmProject* active, const ProfileRegistry* profiles) {
    if (active != nullptr) {
        if (const AdmCompiler* compiler = active->getCompiler())
            return compiler->getHomePath();
    }
    if (profiles != nullptr) {
        if (const AdmCompiler* compiler = profiles->defaultCompiler())
            return compiler->getHomePath();
    }
    return {};
}

std::string DefinitionLocator::sourceArchive(const std::string& home, bool& modulePrefixed) {
    modulePrefixed = false;
    if (home.empty())
        return {};
    if (isRegularFile(home + "/lib/src.zip")) {
        modulePrefixed = true;
        return home + "/lib/src.zip";
    }
    if (isRegularFile(home + "/src.zip"))
        return home + "/src.zip";
    return {};
}

DefinitionLocator::Place DefinitionLocator::locate(LSymbol& symbol) {
    Place place;
    ClassInfo* cls = classOf(symbol);
    if (cls == nullptr)
        return place;
    const auto* method = dynamic_cast<const MethodInfo*>(&symbol);
    place.lookupName = utf8OrEmpty(getQualifierPrefix(symbol)) +
                       (method != nullptr && method->isConstructor()
                            ? utf8OrEmpty(method->name) + utf8OrEmpty(method->getParametersText())
                            : utf8OrEmpty(symbol.getDisplayName()));
    if (SourceFileInfo* known = cls->getSourceFile()) {
        place.kind = Kind::Known;
        place.path = utf8OrEmpty(known->getPath());
        return place;
    }
    const std::string relative = utf8OrEmpty(cls->getSourceRelativePath());
    for (AdmProject* project : projects_) {
        if (AdmFile* item = project != nullptr ? project->findSourceFile(relative) : nullptr) {
            place.kind = Kind::Project;
            place.item = item;
            place.path = item->getPath();
            return place;
        }
    }
    const LSymbol* package = cls->getPackage();
    const bool unnamed = package == nullptr || package->name.isNull() || package->name.length() == 0;
    // The file's path from the class file's SourceFile name: nested classes and classes of another
    // file find their file. Else the outermost class's name. A stub is titled with it too.
    std::string entry = relative.empty() ? std::string() : relative.substr(1);
    if (entry.empty())
        entry = utf8OrEmpty(classChain(*cls).front()->qualifiedName.toString(true)) + ".java";
    if (!unnamed) {
        const std::vector<const ClassInfo*> chain = classChain(*cls);
        place.stubText = StubGenerator::generateSourceStub(*const_cast<ClassInfo*>(chain.front()));
        place.stubTitle = entry;
    }
    bool prefixed = false;
    place.archive = sourceArchive(jdkHome_, prefixed);
    if (!place.archive.empty()) {
        if (prefixed) {
            const std::string from = utf8OrEmpty(cls->classpathEntry);
            const std::size_t slash = from.rfind('/');
            const std::string file = slash == std::string::npos ? from : from.substr(slash + 1);
            if (file.size() > 5 && file.compare(file.size() - 5, 5, ".jmod") == 0)
                entry = file.substr(0, file.size() - 5) + "/" + entry;
            else
                entry = "?" + entry; // the module is looked up in the archive's name index
        }
        place.kind = Kind::Archive;
        place.entry = entry;
        place.path = place.archive + "!/" + entry;
        return place;
    }
    if (!place.stubText.empty()) {
        place.kind = Kind::Stub;
        place.text = std::move(place.stubText);
        place.stubText.clear();
        place.path = place.stubTitle;
    }
    return place;
}

std::string DefinitionLocator::prefixedEntry(const std::string& archive, const std::string& path) {
    std::int64_t modified = 0;
    if (!isRegularFile(archive, &modified))
        return {};
    const std::lock_guard<std::mutex> guard(indexLock_);
    NameIndex& index = indexes_[archive];
    if (index.modified != modified || index.entries.empty()) {
        index = NameIndex();
        index.modified = modified;
        // The cached reader records the walk: the entry read next is found by its offset, not by a
        // walk of the whole directory.
        readers_.cacheJar(String(archive), true);
        JarLease lease = readers_.acquireJar(String(archive));
        if (lease->open()) {
            lease->setIndexRecording(true);
            for (lease->goToFirstEntry(); (lease->getStatus() & JarReader::noCurrentEntry) == 0;
                 lease->goToNextEntry()) {
                lease->readCurrentEntryInfo();
                const std::string& name = lease->getCurrentEntryNameBytes();
                const std::size_t slash = name.find('/');
                if (slash != std::string::npos && slash + 1 < name.size())
                    index.entries.emplace(name.substr(slash + 1), name);
            }
            lease->setIndexRecording(false);
            lease->close();
        }
    }
    const auto found = index.entries.find(path);
    return found == index.entries.end() ? std::string() : found->second;
}

bool DefinitionLocator::readSource(Place& place) {
    if (place.kind != Kind::Archive)
        return place.kind != Kind::None;
    if (!place.entry.empty() && place.entry.front() == '?') {
        place.entry = prefixedEntry(place.archive, place.entry.substr(1));
        place.path = place.archive + "!/" + place.entry;
    }
    bool read = false;
    if (!place.entry.empty()) {
        // Cached with its entry index: the library's own look-up walks the whole directory of the
        // JDK's sources, seeking at every entry, for each name.
        readers_.cacheJar(String(place.archive), true);
        JarLease lease = readers_.acquireJar(String(place.archive));
        if (lease->open() && !lease->isIndexComplete()) {
            lease->setIndexRecording(true);
            // Each move reads the entry's record, which enters the index.
            for (lease->goToFirstEntry(); (lease->getStatus() & JarReader::noCurrentEntry) == 0;
                 lease->goToNextEntry()) {
            }
            lease->setIndexRecording(false);
        }
        if (lease->isOpen() && lease->seekEntry(String(place.entry)))
            read = lease->readCurrentEntry(place.text, kMaxSourceBytes);
        lease->close();
    }
    if (read)
        return true;
    // No source in the archive: the stub, unless the class is in the unnamed package.
    place.text.clear();
    if (place.stubText.empty()) {
        place.kind = Kind::None;
        return false;
    }
    place.kind = Kind::Stub;
    place.text = std::move(place.stubText);
    place.stubText.clear();
    place.path = place.stubTitle;
    return true;
}

bool DefinitionLocator::sameParameters(const MethodInfo& candidate, const MethodInfo& wanted) {
    return candidate.getParameterCount() == wanted.getParameterCount() && fit(candidate, wanted) == 2;
}

DefinitionLocator::SymbolRef DefinitionLocator::findInModel(SourceFileInfo& model, const LSymbol& symbol) {
    const ClassInfo* cls = classOf(const_cast<LSymbol&>(symbol));
    if (cls == nullptr)
        return SymbolRef();
    const std::vector<const ClassInfo*> chain = classChain(*cls);
    SymbolRef found = model.classes.find(SymbolsTable::Key{chain.front()->name, nullptr, 0});
    for (std::size_t i = 1; i < chain.size() && found; ++i) {
        const auto* outer = dynamic_cast<const ClassInfo*>(found.get());
        found = outer != nullptr ? outer->nestedClassTable.find(SymbolsTable::Key{chain[i]->name, nullptr, 0})
                                 : SymbolRef();
    }
    const auto* opened = dynamic_cast<const ClassInfo*>(found.get());
    if (opened == nullptr || &symbol == cls)
        return found;
    if (const auto* wanted = dynamic_cast<const MethodInfo*>(&symbol)) {
        SymbolRef best;
        int bestFit = -1;
        for (const SymbolsTable::SymbolRef& candidate : opened->methodTable.symbols()) {
            const auto* method = dynamic_cast<const MethodInfo*>(candidate.get());
            if (method == nullptr || method->owner != opened || method->name != wanted->name)
                continue;
            const int score = fit(*method, *wanted);
            if (score > bestFit) {
                best = candidate;
                bestFit = score;
            }
        }
        // An enum's values() and valueOf(String) are declared by no text: its head stands for them.
        if (bestFit < 2 && (opened->getKind() & symbolkind::kEnum) != 0 &&
            wanted->getModifiers().test(JavaModifiers::Static) && EnumInfo::isImplicitMethod(*wanted))
            return found;
        return best;
    }
    if ((symbol.getKind() & symbolkind::kVariable) != 0)
        return findByName(opened->fieldTable, symbol.name, *opened);
    return SymbolRef();
}

} // namespace talvor
