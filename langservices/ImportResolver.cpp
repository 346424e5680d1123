#include "langservices/ImportResolver.h"

#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/PackageInfo.h"
#include "classpath/PackageManager.h"
#include "core/CurrentFailureText.h"
#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "symbols/IdentifierLookup.h"
#include "symbols/MemberCollection.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolResultSet.h"
#include "symbols/SymbolsDatabase.h"

#include <mutex>
#include <set>
#include <string>

namespace talvor {

namespace {

std::u16string toClassFileName(std::u16string name) {
    for (char16_t& unit : name) {
        if (unit == u'.')
            unit = u'$';
    }
    return name;
}

// A class that a source names: its own part after the outer class's "$" is no local or anonymous
// class ("Outer$1", "Outer$1Local").
bool isMemberClassPart(const std::u16string& part) {
    return !part.empty() && !(part[0] >= u'0' && part[0] <= u'9') && part.find(u'$') == std::u16string::npos;
}

void addCandidate(SourceFileInfo& file, ClassFileNameToInfoMap* entry) {
    const LSymbol* package = entry->getPackage();
    std::u16string key = package != nullptr ? package->name.value() : std::u16string();
    key += u'.';
    key += entry->name.value();
    auto& candidates = file.importCandidates[String(key)];
    candidates.clear();
    candidates.insert(CodeUnit::SymbolRef(entry));
}

// The entry's class, read from its class file when needed; empty when it cannot be read (a bad
// class file must not end the parse that resolves the import).
ClassFileNameToInfoMap::ClassRef readClass(ClassFileNameToInfoMap* entry) {
    if (entry == nullptr)
        return ClassFileNameToInfoMap::ClassRef();
    try {
        return entry->getClassInfo();
    } catch (...) {
        const std::string failure = takeCurrentFailureText(); // always: it frees a Throwable
        TLOG_ERROR(talvor::logcat::LoadClasses,
                   "Cannot read class " << entry->name.toStdString() << ": " << failure);
    }
    return ClassFileNameToInfoMap::ClassRef();
}

// The class a class-file style name ("Outer$Inner$Deep") stands for in the package: each nested
// part is a member type of the class before it, so that classes from source (held by their outer
// class) and from class files (held by the package) are found alike.
ClassFileNameToInfoMap::ClassRef findClass(PackageInfo& package, const std::u16string& name) {
    if (ClassFileNameToInfoMap* entry = package.findEntry(String(name)))
        return readClass(entry);
    std::size_t end = name.find(u'$');
    if (end == std::u16string::npos)
        return ClassFileNameToInfoMap::ClassRef();
    ClassFileNameToInfoMap::ClassRef cls = readClass(package.findEntry(String(name.substr(0, end))));
    while (cls && end != std::u16string::npos) {
        const std::size_t start = end + 1;
        end = name.find(u'$', start);
        const std::u16string_view part = std::u16string_view(name).substr(start, end - start);
        const CodeUnit::SymbolRef member = findMemberType(*cls, part);
        cls = ClassFileNameToInfoMap::ClassRef(
            dynamic_cast<ClassInfo*>(member ? member->getRealSymbol().get() : nullptr));
    }
    return cls;
}

// Once for each name: the first parse of a project meets its own classes before they are entered,
// in file after file, and a name that is missing stays missing in every parse after. An import that
// names nothing is the user's code, not a fault of the program: the log file keeps it, the error
// stream does not.
void logMissing(const char* what, const String& name) {
    static std::mutex mutex;
    static std::set<std::string> said;
    std::string line = std::string(what) + name.toStdString();
    {
        const std::lock_guard<std::mutex> guard(mutex);
        if (!said.insert(line).second)
            return;
    }
    TLOG_INFO(talvor::logcat::ParseJavaCode, line);
}

} // namespace

void ImportResolver::resolveImport(SourceFileInfo& file, const ImportDeclaration& import) {
    if (import.getNamePartCount() <= 1)
        return;
    const bool onDemand = import.isOnDemand();
    String dotted = import.getName();
    if (onDemand)
        dotted = dotted.substring(0, dotted.length() - 2);

    auto* package = dynamic_cast<PackageInfo*>(manager_.packageTable().findByDottedName(dotted).get());
    if (package == nullptr || package->name.isNull()) {
        logMissing("Cannot find package for the import of ", dotted);
        file.addUnresolvedImport(import);
        return;
    }
    const PackageManager::PackageRef held(package);
    const std::int32_t packageLength = package->name.length();
    if (packageLength >= dotted.length()) {
        // The import names the package itself: with ".*" all its classes; without, nothing.
        if (onDemand) {
            if (file.loadImports)
                package->ensureLoaded();
            (import.isStatic() ? file.staticOnDemandImports : file.onDemandImports).push_back(held);
        }
        return;
    }

    // The rest names a class (nested ones in their class-file form), or a class and a member.
    const std::u16string rest = toClassFileName(dotted.substring(packageLength + 1).value());
    if (file.loadImports) {
        for (std::size_t dollar = rest.find(u'$'); dollar != std::u16string::npos;
             dollar = rest.find(u'$', dollar + 1))
            readClass(package->findEntry(String(rest.substr(0, dollar))));
        readClass(package->findEntry(String(rest)));
    }
    ClassFileNameToInfoMap* entry = package->findEntry(String(rest));

    if (onDemand) {
        ClassFileNameToInfoMap::ClassRef cls = findClass(*package, rest);
        if (!cls) {
            if (!import.isStatic()) {
                logMissing("Cannot find class for the import of ", dotted);
                file.addUnresolvedImport(import);
            }
            return;
        }
        if (import.isStatic()) {
            SymbolResultSet members;
            collectVisibleMembers(cls.get(), members, 0, 0, symbolkind::kAny,
                                  lookupflag::kOwnFieldsAndMethods, true);
            for (const CodeUnit::SymbolRef& member : members.symbols()) {
                if (member)
                    file.singleNameImports.push_back(member);
            }
            return;
        }
        // A class from source files its member types in itself, not in its package: the class
        // itself is imported on demand, for its member types.
        if (!cls->fromClassFile) {
            file.onDemandImports.push_back(CodeUnit::SymbolRef(cls));
            return;
        }
        // The member types of the class, not every class whose name merely begins the same way.
        const std::u16string prefix = rest + u'$';
        SymbolsTable::Range range = package->getClassTable().findPrefixRange(String(prefix));
        for (SymbolsTable::Iterator position = range.first; !(position == range.last);) {
            const CodeUnit::SymbolRef symbol = SymbolsTable::nextSymbol(position);
            auto* member = dynamic_cast<ClassFileNameToInfoMap*>(symbol.get());
            if (member != nullptr && isMemberClassPart(member->name.value().substr(prefix.size())))
                addCandidate(file, member);
        }
        return;
    }

    if (entry != nullptr) {
        if (!import.isStatic()) {
            addCandidate(file, entry);
            return;
        }
        // A class named by a static import is visible by its simple name through its outer class.
        ClassFileNameToInfoMap::ClassRef cls = readClass(entry);
        if (cls)
            file.singleNameImports.push_back(CodeUnit::SymbolRef(cls));
        else
            file.singleNameImports.push_back(entry->getInfo());
        return;
    }
    if (!import.isStatic()) {
        // A member class of a class from source is held by its outer class, not by the package: it
        // is visible by its simple name through its outer class, as a statically imported one is.
        if (rest.find(u'$') != std::u16string::npos) {
            if (ClassFileNameToInfoMap::ClassRef cls = findClass(*package, rest)) {
                file.singleNameImports.push_back(CodeUnit::SymbolRef(cls));
                return;
            }
        }
        logMissing("Cannot find class for the import of ", dotted);
        file.addUnresolvedImport(import);
        return;
    }
    // A static member import, a.b.C.m: the member is looked up in its class.
    const std::size_t lastDollar = rest.rfind(u'$');
    if (lastDollar == std::u16string::npos)
        return;
    ClassFileNameToInfoMap::ClassRef cls = findClass(*package, rest.substr(0, lastDollar));
    if (!cls)
        return;
    const CodeUnit::SymbolRef member =
        lookupIdentifier(symbolkind::kAny, cls.get(), 0, 0, lookupflag::kOwnFieldsAndMethods, true,
                         String(rest.substr(lastDollar + 1)));
    if (member)
        file.singleNameImports.push_back(member);
}

} // namespace talvor
