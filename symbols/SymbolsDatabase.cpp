#include "symbols/SymbolsDatabase.h"

#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/DeltaSlot.h"
#include "symbols/FieldInfo.h"
#include "symbols/IdentifierLookup.h"
#include "symbols/JavaModifiers.h"
#include "symbols/MethodInfo.h"
#include "symbols/PackageLayer.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolsLockState.h"
#include "symbols/UnnamedPackage.h"

#include <vector>

namespace talvor {

namespace {

// Holders still running at shut-down are waited for this long at most.
constexpr std::uint32_t kShutdownWaitMs = 30000;
// Far deeper than any real nesting; stops a corrupt owner cycle.
constexpr int kMaxOutwardSteps = 256;

using SymbolRef = SymbolsDatabase::SymbolRef;

ArrayBase toArray(const std::vector<SymbolRef>& symbols) {
    ArrayBase array = ArrayBase::withSize(0);
    for (const SymbolRef& symbol : symbols)
        array.add(ArrayBase::Element(symbol));
    return array;
}

SymbolRef typeOfName(SymbolsTable& table, const String& name) {
    const SymbolsTable::Range range = table.equalRange(name);
    for (SymbolsTable::Iterator it = range.first; !(it == range.last);) {
        const SymbolRef symbol = SymbolsTable::nextSymbol(it);
        if (symbol && (symbol->getKind() & symbolkind::kType) != 0)
            return symbol;
    }
    return SymbolRef();
}

// The class-file base name of a member class of `outer`: "Map$Entry" for Entry of java.util.Map.
String memberClassFileName(const ClassInfo& outer, const LSymbol& package, std::u16string_view member) {
    const std::size_t packageParts =
        package.name.length() == 0 ? 0 : QualifiedName(package.name, false).size();
    std::u16string text;
    const QualifiedName::PartList parts = outer.qualifiedName.parts();
    for (std::size_t i = packageParts; i < parts.size(); ++i) {
        text += parts[i];
        text += u'$';
    }
    if (parts.size() <= packageParts)
        text = outer.name.value() + u"$";
    text += member;
    return String(std::move(text));
}

// The own package layer once the database is gone: reachable, never freed. Volatile, so that the
// store that keeps it reachable is not dropped as never read.
PackageLayer* volatile layerLeftToTheProcessEnd = nullptr;

} // namespace

SymbolsDatabase::SymbolsDatabase() {
    // Built first, so they are destroyed after the database, whose exit still uses them.
    SymbolsLockState::global();
    DeltaSlot::global();
    SymbolsTable::ownerSentinel();
    JavaModifiers::emptySet();
}

SymbolsDatabase::~SymbolsDatabase() {
    shutdown();
    // The model goes only after the own manager's workers have ended.
    if (ownLayer_)
        ownLayer_->joinWorkers();
    // Only the end of the process destroys the global database. The operating system takes the
    // whole heap back at once there, where freeing a loaded JDK symbol by symbol took seconds: the
    // model stays as it is, reachable from here, and the global table is never destroyed.
    layerLeftToTheProcessEnd = ownLayer_.release();
    arrayClass_.reset();
    defaultPackage_.reset();
    javaLangPackage_.reset();
}

SymbolsDatabase& SymbolsDatabase::global() {
    static SymbolsDatabase database;
    return database;
}

SymbolsTable& SymbolsDatabase::globalTable() {
    return SymbolsTable::global();
}

SymbolsLockState& SymbolsDatabase::lockState() {
    return SymbolsLockState::global();
}

void SymbolsDatabase::installOwnPackageLayer(std::unique_ptr<PackageLayer> layer) {
    platform::SingleLock writing(lockState().writeMutex, true);
    {
        std::lock_guard<std::mutex> guard(listenerMutex_);
        ownLayer_.swap(layer);
        javaLangPackage_.reset();
        javaLangWarned_ = false;
    }
    // The replaced manager goes outside the mutex: its destructor may call back into the database.
    layer.reset();
}

void SymbolsDatabase::addPackageManager(PackageLayer* manager) {
    if (manager == nullptr)
        return;
    TLOG_INFO(talvor::logcat::AuxiliaryCoreLogic, "addPackageManager() wait");
    platform::SingleLock writing(lockState().writeMutex, true);
    if (!writing.isLocked())
        return;
    bool handOver = false;
    {
        std::lock_guard<std::mutex> guard(listenerMutex_);
        TLOG_INFO(talvor::logcat::AuxiliaryCoreLogic, "addPackageManager() proceed; ");
        handOver = packageManagers_.insert(manager).second && !bootstrapLoading_;
    }
    // Still under the write lock, so no bootstrap load can start in between; the manager may call
    // back into the database.
    if (handOver)
        manager->addCorePackages();
}

void SymbolsDatabase::removePackageManager(PackageLayer* manager) {
    std::lock_guard<std::mutex> guard(listenerMutex_);
    packageManagers_.erase(manager);
}

std::size_t SymbolsDatabase::forEachPackageManager(const std::function<void(PackageLayer&)>& visit) {
    std::vector<PackageLayer*> managers;
    {
        std::lock_guard<std::mutex> guard(listenerMutex_);
        managers.assign(packageManagers_.begin(), packageManagers_.end());
    }
    for (PackageLayer* manager : managers)
        visit(*manager);
    return managers.size();
}

void SymbolsDatabase::setBootstrapLoading(bool loading) {
    std::lock_guard<std::mutex> guard(listenerMutex_);
    bootstrapLoading_ = loading;
}

void SymbolsDatabase::bootstrapLoadAsked() {
    // Under the listener mutex no manager leaves the set, so each is told without the write lock.
    std::lock_guard<std::mutex> guard(listenerMutex_);
    bootstrapLoading_ = true;
    for (PackageLayer* manager : packageManagers_)
        manager->corePackagesOutdated();
}

bool SymbolsDatabase::isBootstrapLoading() {
    std::lock_guard<std::mutex> guard(listenerMutex_);
    return bootstrapLoading_;
}

bool SymbolsDatabase::addDeltaListener(DeltaListener* listener) {
    platform::SingleLock writing(lockState().writeMutex, true);
    if (!writing.isLocked() || shutDown_.load())
        return false;
    return DeltaSlot::global().addListener(listener);
}

bool SymbolsDatabase::removeDeltaListener(DeltaListener* listener) {
    return DeltaSlot::global().removeListener(listener);
}

SymbolRef SymbolsDatabase::getJavaLangPackage() {
    if (!javaLangPackage_)
        return findJavaLangPackage();
    return javaLangPackage_;
}

SymbolRef SymbolsDatabase::findJavaLangPackage() {
    platform::SingleLock writing(lockState().writeMutex, true);
    if (!writing.isLocked())
        return javaLangPackage_;
    if (!javaLangPackage_ && ownLayer_) {
        javaLangPackage_ = ownLayer_->packageTable().find(SymbolsTable::Key{String("java.lang"), nullptr, 0});
        if (!javaLangPackage_ && !javaLangWarned_ && !isBootstrapLoading()) {
            javaLangWarned_ = true;
            TLOG_WARNING(talvor::logcat::CoreConsistency, "Package java.lang is not found.");
        }
    }
    return javaLangPackage_;
}

void SymbolsDatabase::forgetJavaLangPackage() {
    platform::SingleLock writing(lockState().writeMutex, true);
    std::lock_guard<std::mutex> guard(listenerMutex_);
    javaLangPackage_.reset();
}

SymbolRef SymbolsDatabase::getDefaultPackage() {
    if (!defaultPackage_)
        defaultPackage_ =
            ownLayer_ ? ownLayer_->makePackage(makeEmptyString()) : SymbolRef(new UnnamedPackage());
    return defaultPackage_;
}

SymbolsDatabase::ClassRef SymbolsDatabase::getArrayClass() {
    if (arrayClass_)
        return arrayClass_;
    ClassRef array(new ClassInfo());
    array->name = makeEmptyString();
    const SymbolRef package = getDefaultPackage();
    array->owner = package.get();
    array->package = package.get();
    JavaModifiers publicOnly;
    publicOnly.set(JavaModifiers::Public);
    array->addField(antlr_improved::RefCount<FieldInfo>(
        new FieldInfo(String("length"), publicOnly, TypeSpec(TypeSpec::Int))));
    // Public on an array, where Object's is protected; a call gives the array's own type.
    antlr_improved::RefCount<MethodInfo> clone(new MethodInfo(String("clone"), publicOnly));
    clone->returnType = TypeSpec::fromNameParts(ClassDef::javaLangObject());
    array->addMethod(clone);
    arrayClass_ = array;
    return arrayClass_;
}

ArrayBase SymbolsDatabase::findSymbolsByName(const String& name) {
    platform::SingleLock writing(lockState().writeMutex, true);
    std::vector<SymbolRef> found;
    if (!writing.isLocked())
        return toArray(found);
    SymbolsTable& table = globalTable();
    const SymbolsTable::Range range = table.equalRange(name);
    for (SymbolsTable::Iterator it = range.first; !(it == range.last);) {
        if (SymbolRef symbol = SymbolsTable::nextSymbol(it))
            found.push_back(symbol);
    }
    return toArray(found);
}

ArrayBase SymbolsDatabase::findMainMethods() {
    platform::SingleLock writing(lockState().writeMutex, true);
    std::vector<SymbolRef> found;
    if (!writing.isLocked())
        return toArray(found);
    SymbolsTable& table = globalTable();
    const SymbolsTable::Range range = table.equalRange(String("main"));
    for (SymbolsTable::Iterator it = range.first; !(it == range.last);) {
        const SymbolRef symbol = SymbolsTable::nextSymbol(it);
        const auto* method = dynamic_cast<const MethodInfo*>(symbol.get());
        if (method == nullptr || (method->getKind() & symbolkind::kMethod) == 0)
            continue;
        const JavaModifiers& modifiers = method->getModifiers();
        if (modifiers.test(JavaModifiers::Public) && modifiers.test(JavaModifiers::Static) &&
            method->returnType.kind() == TypeSpec::Void && method->returnType.dimensions() == 0)
            found.push_back(symbol);
    }
    return toArray(found);
}

void SymbolsDatabase::shutdown() {
    if (shutDown_.exchange(true))
        return;
    if (PackageLayer* own = ownPackageLayer())
        own->stop();
    lockState().shutdown(kShutdownWaitMs);
    DeltaSlot::global().removeAllListeners();
    DeltaSlot::global().publishCurrentDelta();
}

PackageLayer* SymbolsDatabase::layerOwning(const LSymbol& package) {
    std::lock_guard<std::mutex> guard(listenerMutex_);
    if (ownLayer_ && ownLayer_->ownsPackage(package))
        return ownLayer_.get();
    for (PackageLayer* manager : packageManagers_) {
        if (manager->ownsPackage(package))
            return manager;
    }
    return nullptr;
}

namespace {

// A class named `simpleName` seen from `context`: the classes from the context outward and their
// member classes, then the context's package.
SymbolRef findTypeOutward(SymbolsDatabase& database, CodeUnit* context, const String& simpleName) {
    int steps = 0;
    for (CodeUnit* unit = context; unit != nullptr && steps < kMaxOutwardSteps; unit = unit->owner, ++steps) {
        auto* cls = dynamic_cast<ClassInfo*>(unit);
        if (cls == nullptr)
            continue;
        if (!cls->name.isNull() && cls->name == simpleName)
            return SymbolRef(cls);
        if (SymbolRef member = typeOfName(cls->nestedClassTable, simpleName))
            return member;
    }
    LSymbol* package = context->getPackage();
    if (package == nullptr)
        return SymbolRef();
    PackageLayer* layer = database.layerOwning(*package);
    return layer != nullptr ? layer->findType(*package, simpleName) : SymbolRef();
}

} // namespace

SymbolsDatabase::ClassRef resolveQualifiedTypeName(CodeUnit* context, const QualifiedName& name,
                                                   SymbolsTable* packages) {
    if (name.empty() || context == nullptr)
        return SymbolsDatabase::ClassRef();
    SymbolsDatabase& database = SymbolsDatabase::global();
    platform::SingleLock writing(database.lockState().writeMutex, true);
    if (!writing.isLocked())
        return SymbolsDatabase::ClassRef();
    const ClassDef::SupertypeSession supertypes;
    if (packages == nullptr) {
        if (LSymbol* package = context->getPackage()) {
            if (PackageLayer* layer = database.layerOwning(*package))
                packages = &layer->packageTable();
        } else if (SourceFileInfo* file = context->getSourceFile()) {
            // Code filed in no package (a JSP page's) names its project's packages.
            if (PackageLayer* layer = file->packageLayer())
                packages = &layer->packageTable();
        }
    }
    const QualifiedName::PartList parts = name.parts();
    std::size_t next = 1;
    // The first part as a type seen from the context: its classes with their supertypes, the
    // file's imports and package, java.lang.
    SymbolRef current = lookupIdentifier(symbolkind::kType, context, 0, 0, 0, true, String(parts[0]));
    if (!current)
        current = findTypeOutward(database, context, String(parts[0]));
    if (!current && packages != nullptr) {
        const String dotted = name.toString(false);
        const SymbolRef match = packages->findByDottedName(dotted);
        if (match && !match->name.isNull() && match->name.length() < dotted.length()) {
            std::size_t cursor = 0;
            int remaining = match->name.length();
            name.partsWithinLength(cursor, remaining);
            PackageLayer* layer = database.layerOwning(*match);
            if (layer != nullptr && cursor < parts.size()) {
                current = layer->findType(*match, String(parts[cursor]));
                next = cursor + 1;
            }
        }
    }
    while (next < parts.size()) {
        auto* cls = dynamic_cast<ClassInfo*>(current ? current->getRealSymbol().get() : nullptr);
        if (cls == nullptr)
            break;
        current = findMemberType(*cls, parts[next++]);
    }
    return SymbolsDatabase::ClassRef(current ? current->getRealSymbol() : SymbolRef());
}

SymbolRef findMemberType(ClassInfo& cls, std::u16string_view simpleName) {
    const String part(simpleName);
    SymbolRef member =
        lookupIdentifier(symbolkind::kType, &cls, 0, 0, lookupflag::kTypeNamedDirectly, true, part);
    if (!member)
        member = typeOfName(cls.nestedClassTable, part);
    LSymbol* package = cls.getPackage();
    if (!member && package != nullptr) {
        if (PackageLayer* layer = SymbolsDatabase::global().layerOwning(*package))
            member = layer->findType(*package, memberClassFileName(cls, *package, simpleName));
    }
    return member;
}

std::size_t SymbolsDatabase::expireCacheEntries(PathCache::Clock::time_point now) {
    return pathCache_.expire(now);
}

} // namespace talvor
