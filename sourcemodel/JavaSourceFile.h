#pragma once

#include "symbols/SourceFileInfo.h"

#include <chrono>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace talvor {

class PackageInfo;
class PackageManager;

class ThreadStopSync;

// The source-file symbol of a Java file with its parse driver: the lexer and parser run without
// any database lock; under the serialize lock and the write mutex the file's model is emptied, the
// tree parser rebuilds it and the tree and the syntax errors are installed.
class JavaSourceFile : public SourceFileInfo {
public:
    JavaSourceFile();
    ~JavaSourceFile() override;

    // The driver. Answers true when it installed a new model; false when it skipped the parse or a
    // failure or stop left the file cleared. A stream in a failed state throws std::runtime_error.
    bool parseStream(std::istream& in, const std::string& fileName, int tabSize,
                     const talvor::ThreadStopSync* stop, std::int64_t stamp, std::uint64_t tick) override;

    // Java parses started in this process; each parse logs twice its number.
    static std::uint64_t parseCount();

    // Told how long each parse held the database write mutex for its model; for measurements.
    // Null (the default) reads no clock. Set it while no parse runs.
    using WriteHoldObserver = void (*)(std::chrono::steady_clock::duration held);
    static void setWriteHoldObserver(WriteHoldObserver observer);

    // The package index of the file's project; each parse then waits for its core packages and
    // each installed model files the file in its package and the top-level types in that
    // package's class table. Null (the default) links nothing.
    void setPackageManager(PackageManager* manager) { packageManager = manager; }
    PackageManager* getPackageManager() const { return packageManager; }
    PackageLayer* packageLayer() const override;
    // Resolves against the package manager's index; without a manager nothing is recorded.
    void resolveImport(const ImportDeclaration& import) override;

    // After an editor's parse also wakes the loader for the packages its imports queued.
    void finishHeader() override;

    // The package the file is filed in; null while it is in none.
    LSymbol* getPackage() const override;
    // The package the file was filed in by its last installed model, or empty.
    const antlr_improved::RefCount<PackageInfo>& getFiledPackage() const { return filedPackage; }

protected:
    ClassRef fileInPackage(const ClassRef& cls) override;

private:
    void failParse(const std::string& message);
    // Before the locks: waits until the package manager holds the core packages; a stop request
    // ends the wait with KillThreadException.
    void waitForCorePackages(const talvor::ThreadStopSync* stop);
    // The package named by the current parse's declaration (created when absent), or empty.
    antlr_improved::RefCount<PackageInfo> declaredPackage() const;
    // Callers hold the write mutex. Takes the filed types out of their packages.
    void unfileClasses();
    // After a parse: lists the file under its package and takes the types the parse did not
    // declare again out of their package (the parse filed the others).
    void linkPackage();
    // Unfiles the types and leaves the package's list of source files.
    void unlinkPackage();

    PackageManager* packageManager = nullptr;
    antlr_improved::RefCount<PackageInfo> filedPackage;
    std::vector<ClassRef> filedClasses;
};

} // namespace talvor
