#pragma once

#include "core/ArrayBase.h"
#include "core/RefCount.h"
#include "core/String.h"
#include "symbols/MarkupMaps.h"
#include "symbols/PathCache.h"
#include "symbols/QualifiedName.h"
#include "symbols/SymbolsTable.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>

namespace talvor {

class ClassInfo;
class CodeUnit;
class DeltaListener;
class LSymbol;
class PackageLayer;
class SymbolsLockState;

// The one symbol model of the process: the global table in which every declaration is found by
// name, the table of class stubs, the lock, the registered package managers, the change-set
// listeners, and the few symbols needed everywhere (java.lang, the unnamed package, the array class).
//
// Lookups run under the write lock; a lookup whose lock fails (shut-down) answers nothing.
class SymbolsDatabase {
public:
    using SymbolRef = antlr_improved::RefCount<LSymbol>;
    using ClassRef = antlr_improved::RefCount<ClassInfo>;

    SymbolsDatabase();
    SymbolsDatabase(const SymbolsDatabase&) = delete;
    SymbolsDatabase& operator=(const SymbolsDatabase&) = delete;
    ~SymbolsDatabase();

    static SymbolsDatabase& global();

    SymbolsTable& globalTable();
    // Where class stubs are registered: the global table itself. A table of their own, chained to
    // it, held every JDK class name twice (4.5 MB of the 26,677 names a start indexes); a lookup
    // takes the ClassStub entries of a name from the global table.
    SymbolsTable& stubTable() { return globalTable(); }
    SymbolsLockState& lockState();

    // The manager of the bootstrap classes, whose packages are the core packages. Owned.
    void installOwnPackageLayer(std::unique_ptr<PackageLayer> layer);
    PackageLayer* ownPackageLayer() const { return ownLayer_.get(); }
    // Registers a project's manager (not owned); a new one receives the core packages at once
    // unless a bootstrap load is running (it receives them at its end).
    void addPackageManager(PackageLayer* manager);
    void removePackageManager(PackageLayer* manager);
    // Calls `visit` for every registered manager (the own one is not registered) and answers how
    // many were visited. The set is copied under the listener mutex and visited without it, so a
    // manager may call back into the database; callers hold the write lock, without which no
    // manager leaves the set.
    std::size_t forEachPackageManager(const std::function<void(PackageLayer&)>& visit);
    // Set while the core packages are being rebuilt.
    void setBootstrapLoading(bool loading);
    // A bootstrap load was asked for (it may begin later: the loader may be held): from now until
    // its end no manager answers from the core packages, and one registered meanwhile gets them at
    // the load's end. Takes no write lock (the caller may be the UI thread).
    void bootstrapLoadAsked();
    bool isBootstrapLoading();

    // Listeners receive every published change set; none are added after shut-down began.
    bool addDeltaListener(DeltaListener* listener);
    bool removeDeltaListener(DeltaListener* listener);

    // The core package "java.lang", looked up on first use (a warning is logged once when absent
    // from a settled index; before or during a bootstrap load it is simply not there yet).
    SymbolRef getJavaLangPackage();
    SymbolRef findJavaLangPackage();
    // Forgets java.lang (the core packages are being rebuilt).
    void forgetJavaLangPackage();
    SymbolRef getDefaultPackage();
    // The pseudo-class of array values: unnamed, in the unnamed package, one field "public int length".
    ClassRef getArrayClass();

    // Every symbol of the global table with exactly that name, in table order.
    ArrayBase findSymbolsByName(const String& name);
    // Every "public static void main" method of the global table, whatever its parameters.
    ArrayBase findMainMethods();

    // Once: the managers stop, every later lock request fails, running holders are waited for, the
    // listeners are dropped and the current change set with them.
    void shutdown();
    bool isShutDown() const { return shutDown_.load(); }

    // The registered manager (or the own one) that holds `package`, or null.
    PackageLayer* layerOwning(const LSymbol& package);

    // The element tables of the markup model.
    MarkupMaps& markupMaps() { return markupMaps_; }
    // What the tag-library lookups read, by path.
    PathCache& pathCache() { return pathCache_; }
    // The shell's timer: drops the cached records unused for a minute. Answers how many went.
    std::size_t expireCacheEntries(PathCache::Clock::time_point now = PathCache::Clock::now());

private:
    MarkupMaps markupMaps_;
    std::unique_ptr<PackageLayer> ownLayer_;
    std::mutex listenerMutex_;
    std::unordered_set<PackageLayer*> packageManagers_;
    bool bootstrapLoading_ = false;
    SymbolRef javaLangPackage_;
    bool javaLangWarned_ = false;
    SymbolRef defaultPackage_;
    ClassRef arrayClass_;
    std::atomic<bool> shutDown_{false};
    PathCache pathCache_;
};
// The member type of `cls` named `simpleName`: declared in it or inherited from a supertype, from
// source (kept in its outer class) or from a class file (kept in its package as "Outer$Member").
// Callers hold the write lock. Empty when there is none.
SymbolsDatabase::SymbolRef findMemberType(ClassInfo& cls, std::u16string_view simpleName);

// The class named by `name` as seen from `context`: its first part is looked up as a class from the
// context outward (the class, its enclosing classes and their member classes, then the package),
// else the longest leading dotted part is looked up in `packages` (the context package's manager's
// table when null); the remaining parts are member classes. Empty when nothing or no class is found.
SymbolsDatabase::ClassRef resolveQualifiedTypeName(CodeUnit* context, const QualifiedName& name,
                                                   SymbolsTable* packages);

} // namespace talvor
