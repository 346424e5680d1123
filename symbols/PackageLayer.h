#pragma once

#include "core/RefCount.h"
#include "core/String.h"

namespace talvor {

class LSymbol;
class SymbolsTable;

// What the symbol database asks of the package index, which sits above it: one package manager
// (the database's own one, of the bootstrap classes, or one per project) implements this and is
// handed to the database, which never includes the package layer itself.
class PackageLayer {
public:
    using SymbolRef = antlr_improved::RefCount<LSymbol>;

    virtual ~PackageLayer() = default;

    // The manager's packages, keyed by dotted name.
    virtual SymbolsTable& packageTable() = 0;
    virtual bool ownsPackage(const LSymbol& package) const = 0;
    // The class named `simpleName` (a class-file base name such as "Map$Entry") of one of this
    // manager's packages, or empty.
    virtual SymbolRef findType(const LSymbol& package, const String& simpleName) = 0;
    // A new package of this manager.
    virtual SymbolRef makePackage(const String& dottedName) = 0;
    // A registered manager receives the core packages (those of the database's own manager).
    virtual void addCorePackages() = 0;
    // A bootstrap load was asked for: the core packages shown are no longer those to answer from,
    // until addCorePackages after the load. Called under the database's listener mutex: it calls
    // nothing back.
    virtual void corePackagesOutdated() = 0;
    // Shut-down: the manager starts no more work and asks its workers to stop.
    virtual void stop() = 0;
    // After stop: waits until the manager's workers have ended and joins their threads.
    virtual void joinWorkers() = 0;
};

} // namespace talvor
