#include "sourcemodel/JavaSourceFile.h"

#include "classpath/PackageInfo.h"
#include "classpath/PackageManager.h"
#include "core/CurrentFailureText.h"
#include "core/FileUtils.h"
#include "core/KillThreadException.h"
#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "core/ThreadStopSync.h"
#include "langservices/ImportResolver.h"
#include "parsers/java/JavaTreeParser.hpp"
#include "platform/SingleLock.h"
#include "sourcemodel/JavaSourceParse.h"
#include "sourcemodel/SourceConstants.h"
#include "symbols/ParseInstallLock.h"
#include "symbols/SymbolsDatabase.h"
#include "symbols/SymbolsLockState.h"

#include <antlr/ANTLRException.hpp>

#include <algorithm>
#include <atomic>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace talvor {

namespace {

std::atomic<std::uint64_t> javaParseCounter{0};
std::atomic<JavaSourceFile::WriteHoldObserver> writeHoldObserver{nullptr};

} // namespace

JavaSourceFile::JavaSourceFile() = default;

JavaSourceFile::~JavaSourceFile() {
    if (packageManager != nullptr)
        unlinkPackage();
}

std::uint64_t JavaSourceFile::parseCount() {
    return javaParseCounter.load();
}

void JavaSourceFile::setWriteHoldObserver(WriteHoldObserver observer) {
    writeHoldObserver.store(observer);
}

bool JavaSourceFile::parseStream(std::istream& in, const std::string& fileName, int tabSize,
                                 const talvor::ThreadStopSync* stop, std::int64_t stamp, std::uint64_t tick) {
    if (!in.good())
        throw std::runtime_error("Parser: Failed to open the input channel");
    if (!beginParse(stamp, tick))
        return false;
    const std::uint64_t seqId = 2 * (++javaParseCounter);
    TLOG_INFO(talvor::logcat::ParseJavaCode, "Parsing file <" << static_cast<const void*>(this) << "> "
                                                              << fileName << " seqId=" << seqId << ' ');
    bool installed = false;
    try {
        JavaSourceParse parse = JavaSourceParse::run(in, fileName, tabSize, stop);
        waitForCorePackages(stop);

        const ParseInstallLock installing(writeHoldObserver.load(std::memory_order_relaxed));
        // Released inside the hold: once installed, requests count references on the same nodes.
        const KeptNode tree = std::exchange(parse.tree, KeptNode());
        // In the same hold as the tree parse: a request between the two would find no nodes.
        clear(true);
        syntaxTrees.clear();
        // Built and destroyed under the write mutex, as the model it fills.
        JavaTreeParser treeParser;
        treeParser.stopSync = stop;
        treeParser.codePage = 65001;
        try {
            TLOG_INFO(talvor::logcat::ParseJavaCode, "Updating parsed file; seqId=" << seqId);
            treeParser.sourceFile = this;
            errors.assign(parse.errors.begin(), parse.errors.end());
            syntaxErrorCount = errors.size();
            // The copies share their tokens' counts, which are not atomic: the parse's own go inside
            // the hold, or they would race with the next parse of this file clearing the copies.
            parse.errors.clear();
            markMembersStale();
            treeParser.compilationUnit(tree);
            removeStaleMembers();
            SourceConstants::fill(*this);
            installed = true;
        } catch (const antlr::ANTLRException& ex) {
            // The errors and the tree built so far are installed all the same.
            TLOG_ERROR(talvor::logcat::ParseJavaCode, ex.toString());
            errors.emplace_back(ParseError::makeToken("", 0, 0), "tree parser exception: " + ex.toString());
            ++syntaxErrorCount;
            installed = true;
        } catch (const KillThreadException&) {
            clear(false);
            unlinkPackage();
        }
        if (installed) {
            trimNodeMaps();
            syntaxTrees.push_back(tree);
            linkPackage();
        }
    } catch (const antlr::ANTLRException& ex) {
        TLOG_ERROR(talvor::logcat::ParseJavaCode, "parser exception: " << ex.toString());
        failParse("parser exception: " + ex.toString());
    } catch (const KillThreadException&) {
        clear(false);
        unlinkPackage();
    } catch (...) {
        // The model's own failures (null Strings and arrays) are thrown as C texts.
        const std::string text = takeCurrentFailureText();
        TLOG_ERROR(talvor::logcat::ParseJavaCode, "exception: " << text);
        failParse("exception: " + text);
    }
    endParse();
    TLOG_INFO(talvor::logcat::ParseJavaCode, "Parse file finished; seqId=" << seqId);
    return installed;
}

void JavaSourceFile::resolveImport(const ImportDeclaration& import) {
    if (packageManager != nullptr)
        ImportResolver(*packageManager).resolveImport(*this, import);
}

void JavaSourceFile::failParse(const std::string& message) {
    // The model of the previous parse must not pass for the current one: it goes, the stamps with
    // it (so the next request parses again), and the failure shows in the error list.
    clear(false);
    unlinkPackage();
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    errors.emplace_back(ParseError::makeToken("", 0, 0), message);
    syntaxErrorCount = 1;
}

void JavaSourceFile::waitForCorePackages(const talvor::ThreadStopSync* stop) {
    if (packageManager == nullptr)
        return;
    // In slices, so that a stop request ends the wait of a manager whose classes never arrive. Once
    // the package index has shut down they never will: a parse without a stop of its own ends too.
    constexpr std::uint32_t kSliceMs = 100;
    while (!packageManager->getCorePackagesReady().wait(kSliceMs)) {
        if ((stop != nullptr && stop->stopRequested()) || SymbolsDatabase::global().isShutDown())
            throw KillThreadException();
    }
}

PackageLayer* JavaSourceFile::packageLayer() const {
    return packageManager;
}

LSymbol* JavaSourceFile::getPackage() const {
    return filedPackage.get();
}

void JavaSourceFile::finishHeader() {
    SourceFileInfo::finishHeader();
    if (parsedFromEditor() && packageManager != nullptr)
        packageManager->startLoading();
}

PackageManager::PackageRef JavaSourceFile::declaredPackage() const {
    if (packageManager == nullptr)
        return PackageManager::PackageRef();
    const String name = packageName.toString(false);
    return packageManager->getPackage(name.isNull() ? makeEmptyString() : name);
}

SourceFileInfo::ClassRef JavaSourceFile::fileInPackage(const ClassRef& cls) {
    const PackageManager::PackageRef package = declaredPackage();
    if (!package)
        return ClassRef();
    ClassRef kept = package->addSourceClass(cls);
    if (kept && std::find(filedClasses.begin(), filedClasses.end(), kept) == filedClasses.end())
        filedClasses.push_back(kept);
    return kept;
}

void JavaSourceFile::unfileClasses() {
    for (const ClassRef& cls : filedClasses) {
        if (auto* package = dynamic_cast<PackageInfo*>(cls->package))
            package->removeSourceClass(cls);
    }
    filedClasses.clear();
}

void JavaSourceFile::linkPackage() {
    const PackageManager::PackageRef package = declaredPackage();
    if (!package)
        return;
    if (package != filedPackage) {
        if (filedPackage)
            filedPackage->removeSourceFile(this);
        filedPackage = package;
        std::vector<SourceFileInfo*>& files = packageManager->getSourceFileLists()[package->name.value()];
        if (std::find(files.begin(), files.end(), this) == files.end())
            files.push_back(this);
    }
    std::set<const LSymbol*> held;
    for (const SymbolRef& symbol : classes.symbols())
        held.insert(symbol.get());
    std::vector<ClassRef> declared;
    for (const ClassRef& cls : filedClasses) {
        if (held.count(cls.get()) != 0)
            declared.push_back(cls);
        else if (auto* previous = dynamic_cast<PackageInfo*>(cls->package))
            previous->removeSourceClass(cls);
    }
    filedClasses.swap(declared);
}

void JavaSourceFile::unlinkPackage() {
    // Tested under the lock: another parse of this file may be filing it meanwhile.
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked() || (!filedPackage && filedClasses.empty()))
        return;
    unfileClasses();
    PackageManager::PackageRef package = filedPackage;
    filedPackage = PackageManager::PackageRef();
    if (package)
        package->removeSourceFile(this);
}

} // namespace talvor
