/*
 * Fills in parameter names that a method's own symbol lacks by parsing the class's file from the
 * JDK source archive. Names already declared come first; the archive is consulted only when one of
 * them is empty and the class was read from a class file under HOME/jmods. HOME selects a locator,
 * the locator finds the source, and the method matched in the parsed model supplies the missing
 * names. Each step that fails returns the names gathered so far. Parsed models are shared by all
 * callers under one mutex.
 */
#include "editors/assist/SourceParameterNames.h"

#include "editors/assist/DefinitionLocator.h"
#include "langservices/ParameterNames.h"
#include "langservices/TypeNameClass.h"
#include "sourcemodel/JavaSourceFile.h"
#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/ParseInstallLock.h"

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <utility>

namespace talvor {

namespace {

using ModelRef = antlr_improved::RefCount<JavaSourceFile>;

// The archive files parsed lately, newest first; a file without source is kept as null.
class ParsedSources {
public:
    // Never destroyed: its models hold symbols that must not outlive the database at exit.
    static ParsedSources& instance() {
        static auto* sources = new ParsedSources();
        return *sources;
    }

    // The lock is held through locating, reading and parsing, so two callers cannot parse the same
    // file at once.
    ModelRef modelFor(MethodInfo& method, const std::string& home) {
        const std::lock_guard<std::mutex> guard(lock_);
        auto& locator = locators_[home];
        if (!locator)
            locator = std::make_unique<DefinitionLocator>(std::vector<AdmProject*>{}, home);
        DefinitionLocator::Place place = locator->locate(method);
        if (place.kind != DefinitionLocator::Kind::Archive)
            return ModelRef();
        // The archive is part of the key because two JDKs can hold the same entry path.
        const std::string key = place.archive + "!/" + place.entry;
        for (auto it = models_.begin(); it != models_.end(); ++it) {
            if (it->first == key) {
                // Moving a hit to the front keeps the list in order of last use, which the
                // eviction below relies on.
                models_.splice(models_.begin(), models_, it);
                return models_.front().second;
            }
        }
        ModelRef model;
        if (locator->readSource(place) && place.kind == DefinitionLocator::Kind::Archive) {
            // Its own model, outside every package index: its classes never replace the database's.
            model = ModelRef(new JavaSourceFile());
            model->setPath(String(place.path));
            std::istringstream in(place.text);
            try {
                model->parseStream(in, place.path, 8, nullptr, 0, 0);
            } catch (const ParseInstallLock::Busy&) {
                // A tip asked under the write lock while a parse is being installed: the names come
                // from the class file this time and from the source at the next tip.
                return ModelRef();
            }
        }
        // A null model is stored too, so an unreadable file is not read again while its entry is
        // kept. The Busy return skips this, which leaves the next call free to parse.
        models_.emplace_front(key, model);
        if (models_.size() > kKept)
            models_.pop_back();
        return model;
    }

private:
    static constexpr std::size_t kKept = 16;
    std::mutex lock_;
    std::map<std::string, std::unique_ptr<DefinitionLocator>> locators_;
    std::list<std::pair<std::string, ModelRef>> models_;
};

} // namespace

std::string SourceParameterNames::jdkHomeOfModule(const std::string& classpathEntry) {
    const std::string suffix = ".jmod";
    // The size test also keeps the subtraction below from wrapping around.
    if (classpathEntry.size() <= suffix.size() ||
        classpathEntry.compare(classpathEntry.size() - suffix.size(), suffix.size(), suffix) != 0)
        return {};
    const std::size_t file = classpathEntry.rfind('/');
    // For "/opt/jdk/jmods/java.base.jmod" the last slash is at 14, "/jmods" matches at 8, and the
    // first 8 characters give "/opt/jdk".
    if (file == std::string::npos || file < 6 || classpathEntry.compare(file - 6, 6, "/jmods") != 0)
        return {};
    return classpathEntry.substr(0, file - 6);
}

std::vector<std::string> SourceParameterNames::of(MethodInfo& method) {
    std::vector<std::string> names = ParameterNames::declared(method);
    // A method without parameters counts as complete, since none_of is true for an empty list.
    const bool complete =
        std::none_of(names.begin(), names.end(), [](const std::string& n) { return n.empty(); });
    const ClassInfo* cls = classOfSymbol(method.getClass());
    if (complete || cls == nullptr || !cls->fromClassFile)
        return names;
    const std::string home = jdkHomeOfModule(utf8OrEmpty(cls->classpathEntry));
    if (home.empty())
        return names;
    const ModelRef model = ParsedSources::instance().modelFor(method, home);
    if (!model)
        return names;
    const auto* found = dynamic_cast<const MethodInfo*>(DefinitionLocator::findInModel(*model, method).get());
    // Names are taken only from a declaration with the same parameters, so another overload cannot
    // lend its own.
    if (found == nullptr || !DefinitionLocator::sameParameters(*found, method))
        return names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const MethodInfo::FieldRef parameter = found->getParameter(static_cast<int>(i));
        if (names[i].empty() && parameter && !parameter->name.isNull())
            names[i] = utf8OrEmpty(parameter->name);
    }
    return names;
}

} // namespace talvor
