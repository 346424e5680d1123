/*
 * Walks the package table of one manager and the class table of each of its packages under the
 * symbol database's write lock, and adds up what it meets. Each entry counted ends up as either a
 * class or an unread one, so `entries` equals `classes` plus `unread`.
 */
#include "classpath/PackageIndexCensus.h"

#include "classpath/ClassFileNameToInfoMap.h"
#include "classpath/PackageInfo.h"
#include "classpath/PackageManager.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/SymbolsLockState.h"

namespace talvor {

PackageIndexCensus PackageIndexCensus::of(PackageManager& manager) {
    PackageIndexCensus census;
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked())
        return census;
    for (const SymbolsTable::SymbolRef& symbol : manager.getPackages().symbols()) {
        auto* package = dynamic_cast<PackageInfo*>(symbol.get());
        if (package == nullptr || package->getManager() != &manager)
            continue;
        ++census.packages;
        for (const SymbolsTable::SymbolRef& item : package->getClassTable().symbols()) {
            const auto* entry = dynamic_cast<const ClassFileNameToInfoMap*>(item.get());
            // An entry filed only for a class parsed from source has no class file name, so
            // neither it nor its members count here.
            if (entry == nullptr || entry->isCleared() || entry->getFileName().isNull())
                continue;
            ++census.entries;
            const ClassFileNameToInfoMap::ClassRef cls = entry->getClassFor(nullptr);
            if (!cls) {
                ++census.unread;
                continue;
            }
            ++census.classes;
            census.fields += cls->fieldTable.count();
            census.methods += cls->methodTable.count();
        }
    }
    return census;
}

} // namespace talvor
