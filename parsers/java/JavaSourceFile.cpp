#include "parsers/java/JavaSourceFile.h"

#include "classpath/PackageInfo.h"
#include "classpath/PackageManager.h"
#include "core/FileUtils.h"
#include "core/KillThreadException.h"
#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "core/ThreadStopSync.h"
#include "langservices/ImportResolver.h"
#include "parsers/java/JavaSourceParse.h"
#include "parsers/java/JavaTreeParser.hpp"
#include "platform/SingleLock.h"
#include "symbols/SymbolsLockState.h"

#include <antlr/ANTLRException.hpp>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace {

std::atomic<std::uint64_t> javaParseCounter{0};
std::atomic<JavaSourceFile::WriteHoldObserver> writeHoldObserver{nullptr};

// Declared before the write lock it times, so that it reports after the lock's release.
class WriteHoldTimer {
public:
    WriteHoldTimer() : observer_(writeHoldObserver.load(std::memory_order_relaxed)) {}
    WriteHoldTimer(const WriteHoldTimer&) = delete;
    WriteHoldTimer& operator=(const WriteHoldTimer&) = delete;
    ~WriteHoldTimer() {
        if (observer_ != nullptr && started_)
            observer_(std::chrono::steady_clock::now() - start_);
    }
    void start() {
        if (observer_ == nullptr)
            return;
        start_ = std::chrono::steady_clock::now();
        started_ = true;
    }

private:
    const JavaSourceFile::WriteHoldObserver observer_;
    std::chrono::steady_clock::time_point start_;
    bool started_ = false;
};

// The file's modification time (seconds) and size; -1 for both when it cannot be read.
void fileTimeAndSize(const std::string& fileName, std::int64_t& time, std::int64_t& size) {
    std::error_code error;
    const auto status = std::filesystem::status(fileName, error);
    const auto written = std::filesystem::last_write_time(fileName, error);
    const auto bytes = error ? 0 : std::filesystem::file_size(fileName, error);
    if (error || !std::filesystem::is_regular_file(status)) {
        time = -1;
        size = -1;
        return;
    }
    // Seconds since 1970: the file clock's own epoch need not be that one.
    const auto system = std::filesystem::file_time_type::clock::to_sys(written);
    time = std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
    size = static_cast<std::int64_t>(bytes);
}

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

void JavaSourceFile::parseFile(int tabSize, const talvor::ThreadStopSync* stop, std::int64_t stamp) {
    if (stop != nullptr && stop->stopRequested())
        return;
    const std::string fileName = getPath().toStdString();
    std::int64_t time = -1;
    std::int64_t size = -1;
    fileTimeAndSize(fileName, time, size);
    // The model is current when it was parsed from this very state of the file; a comparison of
    // the file's time with the clock at the parse start would miss saves within that second and
    // files restored with an older time.
    if (parsedFrom(time, size)) {
        waitUntilIdle();
        return;
    }
    // A folder, a device or an unreadable file is an error, not an empty source.
    std::string text;
    if (!talvor::readRegularFile(fileName, text))
        throw std::runtime_error("Parser: Failed to open the file `" + fileName + "'");
    std::istringstream in(std::move(text));
    (void)stamp;
    if (parseStream(in, fileName, tabSize, stop, 0, 0))
        recordParsedFile(time, size);
}

void JavaSourceFile::parseEditorText(std::istream& in, int tabSize, const talvor::ThreadStopSync* stop,
                                     std::uint64_t tick, std::int64_t stamp) {
    const std::string fileName = getPath().toStdString();
    if (parseStream(in, fileName, tabSize, stop, stamp, tick))
        recordParsedFile(-1, -1); // the model no longer follows the file on disk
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

        SymbolsLockState& lock = SymbolsLockState::global();
        platform::SingleLock serializing(lock.serializeSemaphore, true);
        if (!serializing.isLocked())
            throw std::runtime_error("Parser: the symbol database is shut down");
        WriteHoldTimer holdTimer;
        platform::SingleLock writing(lock.writeMutex, true);
        if (!writing.isLocked())
            throw std::runtime_error("Parser: the symbol database is shut down");
        holdTimer.start();
        // Released inside the hold: once installed, requests count references on the same nodes.
        const antlr::RefAST tree = std::exchange(parse.tree, antlr::RefAST());
        // In the same hold as the tree parse: a request between the two would find no nodes.
        clear(true);
        syntaxTrees.clear();
        // Built and destroyed under the write mutex: every tree parser shares the library's one
        // null node, whose reference count is not atomic.
        JavaTreeParser treeParser;
        treeParser.stopSync = stop;
        treeParser.codePage = 65001;
        try {
            TLOG_INFO(talvor::logcat::ParseJavaCode, "Updating parsed file; seqId=" << seqId);
            treeParser.sourceFile = this;
            errors.assign(parse.errors.begin(), parse.errors.end());
            markMembersStale();
            treeParser.compilationUnit(tree);
            removeStaleMembers();
            installed = true;
        } catch (const antlr::ANTLRException& ex) {
            // The errors and the tree built so far are installed all the same.
            TLOG_ERROR(talvor::logcat::ParseJavaCode, ex.toString());
            errors.emplace_back(ParseError::makeToken("", 0, 0), "tree parser exception: " + ex.toString());
            installed = true;
        } catch (const KillThreadException&) {
            clear(false);
            unlinkPackage();
        }
        if (installed) {
            syntaxTrees.push_back(tree);
            linkPackage();
        }
    } catch (const antlr::ANTLRException& ex) {
        TLOG_ERROR(talvor::logcat::ParseJavaCode, "parser exception: " << ex.toString());
        failParse("parser exception: " + ex.toString());
    } catch (const KillThreadException&) {
        clear(false);
        unlinkPackage();
    } catch (const std::exception& ex) {
        TLOG_ERROR(talvor::logcat::ParseJavaCode, "exception: " << ex.what());
        failParse(std::string("exception: ") + ex.what());
    } catch (const char* message) {
        // The model's own failures (null Strings and arrays) are thrown as C texts.
        TLOG_ERROR(talvor::logcat::ParseJavaCode, "exception: " << message);
        failParse(std::string("exception: ") + message);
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
}

void JavaSourceFile::waitForCorePackages(const talvor::ThreadStopSync* stop) {
    if (packageManager == nullptr)
        return;
    // In slices, so that a stop request ends the wait of a manager whose classes never arrive.
    constexpr std::uint32_t kSliceMs = 100;
    while (!packageManager->getCorePackagesReady().wait(kSliceMs)) {
        if (stop != nullptr && stop->stopRequested())
            throw KillThreadException();
    }
}

LSymbol* JavaSourceFile::getPackage() const {
    return filedPackage.get();
}

void JavaSourceFile::finishHeader() {
    SourceFileInfo::finishHeader();
    if (parsedFromEditor && packageManager != nullptr)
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
    if (!filedPackage && filedClasses.empty())
        return;
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked())
        return;
    unfileClasses();
    PackageManager::PackageRef package = filedPackage;
    filedPackage = PackageManager::PackageRef();
    if (package)
        package->removeSourceFile(this);
}
