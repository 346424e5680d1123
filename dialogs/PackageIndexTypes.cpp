#include "dialogs/PackageIndexTypes.h"

#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/PackageManager.h"
#include "core/Throwable.h"
#include "dialogs/JavaNames.h"
#include "dialogs/SupertypeRules.h"
#include "dialogs/SupertypeStubs.h"
#include "langservices/MemberClassReads.h"
#include "platform/SingleLock.h"
#include "symbols/DeferredClassReads.h"
#include "symbols/JavaModifiers.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolsLockState.h"

namespace talvor {

namespace {

// Runs `read`, which may throw what the class-file reader throws (a Throwable by pointer, or a
// standard exception); false, with the reason when asked, when it did. A damaged class file never
// ends the wizard.
template <typename Read>
bool readGuarded(Read read, std::string* why = nullptr) {
    try {
        read();
        return true;
    } catch (Throwable* failure) {
        if (why != nullptr)
            *why = utf8OrEmpty(failure->getMessage());
        deleteObject(failure);
    } catch (const std::exception& failure) {
        if (why != nullptr)
            *why = failure.what();
    } catch (...) {
        if (why != nullptr)
            *why = "an unknown error";
    }
    return false;
}

// Runs `evaluate` under the write lock with the class files it meets read first, outside the
// lock: a pass notes the unread ones, they are read, and the next pass finds them. The last pass
// reads what is left under the lock.
template <typename Evaluate>
auto withClassesRead(Evaluate evaluate) {
    for (int pass = 0; pass < 2; ++pass) {
        DeferredClassReads deferral;
        {
            platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
            auto result = evaluate();
            if (deferral.empty())
                return result;
        }
        // A class that fails to read stays unread: the next pass finds it so.
        readGuarded([&] { deferral.readDeferred(); });
    }
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    return evaluate();
}

// The class file of a member, local or anonymous class ("Outer$Inner", "Outer$1Local", "Outer$1"):
// it comes with its outer class and is never a type of its own in a package's list.
bool isNestedClassFile(const ClassFileNameToInfoMap& entry) {
    return entry.name.indexOf(u'$') >= 0;
}

// Reads the package's unread classes as a bulk load does, on this thread: one walk of the archive's
// names, then one reader going from class to class. Read one by one, each class would lease, open
// and search the archive again (a project's archive keeps no index of its names).
void readPackage(PackageManager& index, const std::string& packageName) {
    PackageManager::PackageRef package;
    {
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        if (!writing.isLocked())
            return;
        package = index.findPackage(String(packageName));
        if (!package || package->isLoaded() || package->getManager() == nullptr)
            return;
    }
    readGuarded([&] { package->getManager()->loadPackageAlone(package); });
    // The model's objects go under the lock.
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    package.reset();
}

} // namespace

antlr_improved::RefCount<ClassInfo> PackageIndexTypes::findClass(const std::string& qualifiedName) {
    const antlr_improved::RefCount<ClassInfo> topLevel =
        withClassesRead([&]() -> antlr_improved::RefCount<ClassInfo> {
            const PackageManager::PackageRef package =
                index_.findPackage(String(JavaNames::packagePart(qualifiedName)));
            if (!package)
                return {};
            // A damaged class file: the type is not found (whyUnread says why).
            antlr_improved::RefCount<ClassInfo> found;
            readGuarded([&] { found = package->findClass(String(JavaNames::simpleName(qualifiedName))); });
            return found;
        });
    if (topLevel)
        return topLevel;
    // A member type ("java.util.Map.Entry"): the member of that name of its outer class.
    const std::string outerName = JavaNames::packagePart(qualifiedName);
    if (outerName.empty())
        return topLevel;
    const antlr_improved::RefCount<ClassInfo> outer = findClass(outerName);
    if (!outer)
        return topLevel;
    return withClassesRead([&]() -> antlr_improved::RefCount<ClassInfo> {
        antlr_improved::RefCount<ClassInfo> member;
        readGuarded([&] {
            MemberClassReads::readListed(*outer);
            const SymbolsTable::SymbolRef symbol = outer->nestedClassTable.find(
                SymbolsTable::Key{String(JavaNames::simpleName(qualifiedName)), nullptr, 0});
            member = antlr_improved::RefCount<ClassInfo>(dynamic_cast<ClassInfo*>(symbol.get()));
        });
        return member;
    });
}

std::string PackageIndexTypes::whyUnread(const std::string& qualifiedName) {
    const std::string packageName = JavaNames::packagePart(qualifiedName);
    readPackage(index_, packageName);
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    const PackageManager::PackageRef package = index_.findPackage(String(packageName));
    if (!package)
        return {};
    if (ClassFileNameToInfoMap* entry = package->findEntry(String(JavaNames::simpleName(qualifiedName)))) {
        const std::string file = utf8OrEmpty(entry->getFileName());
        bool read = false;
        std::string why;
        if (readGuarded([&] { read = static_cast<bool>(entry->getClassInfo()); }, &why) && read)
            return {};
        return "its class file " + file + " cannot be read" + (why.empty() ? std::string() : ": " + why);
    }
    // A package the index lists, not loaded and without a class even after a read: its archive
    // could not be read.
    if (package->getClassTable().empty() && !package->isLoaded())
        return "no class of the package " + packageName + " could be read from the class path";
    return {};
}

std::vector<std::string> PackageIndexTypes::packageNames() {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    std::vector<std::string> names;
    for (const auto& symbol : index_.packageTable().symbols())
        if (const auto* package = dynamic_cast<const PackageInfo*>(symbol.get()))
            names.push_back(utf8OrEmpty(package->name));
    return names;
}

std::vector<std::string> PackageIndexTypes::ownClassNames() {
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    std::vector<std::string> names;
    for (const auto& symbol : index_.packageTable().symbols()) {
        auto* package = dynamic_cast<PackageInfo*>(symbol.get());
        if (package == nullptr || !index_.ownsPackage(*package))
            continue;
        const std::string packageName = utf8OrEmpty(package->name);
        for (const auto& classSymbol : package->getClassTable().symbols()) {
            const auto* entry = dynamic_cast<const ClassFileNameToInfoMap*>(classSymbol.get());
            if (entry == nullptr || entry->isCleared() || entry->isEmpty())
                continue;
            // A nested class is not started under a name of its own.
            const std::string simple = utf8OrEmpty(entry->name);
            if (simple.empty() || isNestedClassFile(*entry))
                continue;
            names.push_back(packageName.empty() ? simple : packageName + "." + simple);
        }
    }
    return names;
}

std::vector<CatalogType> PackageIndexTypes::typesOf(const std::string& packageName) {
    readPackage(index_, packageName);
    // Each type is judged from where a new class may name it: a public one from any other package,
    // one that is not public from beside it (in the project's packages, sources and class path; the
    // JDK's are nobody's to add classes to).
    const std::string elsewhere(1, '\0');
    std::vector<std::string> judgedFrom;
    std::vector<CatalogType> types = withClassesRead([&] {
        std::vector<CatalogType> found;
        judgedFrom.clear();
        const PackageManager::PackageRef package = index_.findPackage(String(packageName));
        if (!package)
            return found;
        const std::string beside = index_.ownsPackage(*package) ? packageName : elsewhere;
        for (const auto& symbol : package->getClassTable().symbols()) {
            auto* entry = dynamic_cast<ClassFileNameToInfoMap*>(symbol.get());
            if (entry == nullptr || entry->isCleared())
                continue;
            // Checked by the file name: a nested class's stub and class carry the package too, and a
            // local class may share the simple name of a top-level one.
            const std::string simple = utf8OrEmpty(entry->getClassName());
            if (simple.empty() || isNestedClassFile(*entry))
                continue;
            const auto info = entry->getInfo();
            if (!info || info->getPackage() != package.get())
                continue;
            ClassInfo::ClassRef cls;
            // A class file that cannot be read leaves its class out.
            if (!readGuarded([&] { cls = entry->getClassInfo(); }))
                continue;
            if (!cls || cls->getPackage() != package.get())
                continue;
            // The unnamed package's types only its own classes can name.
            judgedFrom.push_back(packageName.empty()                               ? packageName
                                 : cls->getModifiers().test(JavaModifiers::Public) ? elsewhere
                                                                                   : beside);
            found.push_back({simple, packageName.empty() ? simple : packageName + "." + simple,
                             (cls->getKind() & symbolkind::kInterface) != 0,
                             SupertypeRules::usable(*cls, judgedFrom.back())});
        }
        return found;
    });
    // A class with an abstract method (its own or an ancestor's) that only another package can
    // implement is no superclass of a concrete class there. Ancestors are read as the wizard reads them.
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (!types[i].usable || types[i].isInterface)
            continue;
        const ClassInfo::ClassRef cls = findClass(types[i].qualifiedName);
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        types[i].usable = cls && SupertypeStubs::whyNotConcrete(*this, *cls, judgedFrom[i]).empty();
    }
    return types;
}

} // namespace talvor
