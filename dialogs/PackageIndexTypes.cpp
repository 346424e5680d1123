#include "dialogs/PackageIndexTypes.h"

#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/PackageManager.h"
#include "dialogs/JavaNames.h"
#include "platform/SingleLock.h"
#include "symbols/DeferredClassReads.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolsLockState.h"

namespace talvor {

namespace {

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
        deferral.readDeferred();
    }
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    return evaluate();
}

} // namespace

antlr_improved::RefCount<ClassInfo> PackageIndexTypes::findClass(const std::string& qualifiedName) {
    return withClassesRead([&]() -> antlr_improved::RefCount<ClassInfo> {
        const PackageManager::PackageRef package =
            index_.findPackage(String(JavaNames::packagePart(qualifiedName)));
        if (!package)
            return {};
        try {
            return package->findClass(String(JavaNames::simpleName(qualifiedName)));
        } catch (...) {
            // A damaged class file: the type counts as unknown.
            return {};
        }
    });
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
            // A nested class ("Outer$Inner") is not started under a name of its own.
            const std::string simple = utf8OrEmpty(entry->name);
            if (simple.empty() || simple.find('$') != std::string::npos)
                continue;
            names.push_back(packageName.empty() ? simple : packageName + "." + simple);
        }
    }
    return names;
}

std::vector<CatalogType> PackageIndexTypes::typesOf(const std::string& packageName) {
    return withClassesRead([&] {
        std::vector<CatalogType> types;
        const PackageManager::PackageRef package = index_.findPackage(String(packageName));
        if (!package)
            return types;
        for (const auto& symbol : package->getClassTable().symbols()) {
            auto* entry = dynamic_cast<ClassFileNameToInfoMap*>(symbol.get());
            if (entry == nullptr)
                continue;
            // Nested classes come with their outer class; the stub answers without reading the file.
            const std::string simple = utf8OrEmpty(entry->getClassName());
            const auto info = entry->getInfo();
            if (simple.empty() || !info || info->getPackage() != package.get())
                continue;
            ClassInfo::ClassRef cls;
            try {
                cls = entry->getClassInfo();
            } catch (...) {
                // A class file that cannot be read leaves its class out.
                continue;
            }
            if (!cls || cls->getPackage() != package.get())
                continue;
            types.push_back({simple, packageName.empty() ? simple : packageName + "." + simple,
                             (cls->getKind() & symbolkind::kInterface) != 0});
        }
        return types;
    });
}

} // namespace talvor
