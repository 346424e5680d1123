/*
 * Turns one class file into Java source text without leaving the class in the index. The bytes are
 * read first; then, under the symbol database's write lock, they are parsed into a ClassInfo,
 * which is tied to its package while the stub generator runs and untied again. Failures come back
 * as an empty optional, with the reason in the error string if the caller passed one.
 */
#include "shell/ClassFileStub.h"

#include "classpath/ClassFileReader.h"
#include "classpath/PackageInfo.h"
#include "classpath/PackageManager.h"
#include "core/FileUtils.h"
#include "core/Throwable.h"
#include "editors/assist/StubGenerator.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/SymbolsLockState.h"

#include <filesystem>
#include <sstream>

namespace talvor {

// Cuts one name off the end per class part. For "a.b.Outer.Inner" and "Outer$Inner" there are two
// parts: end goes from 15 to the dot at 9, then to the dot at 3, leaving "a.b". Running out of
// dots means the class has no package.
std::string ClassFileStub::packageNameOf(const std::string& qualifiedName, const std::string& binaryName) {
    // The file's class is as many of the last names as its binary name has parts ("Outer$Inner" two).
    std::size_t classParts = 1;
    for (const char c : binaryName)
        classParts += c == '$' ? 1 : 0;
    std::size_t end = qualifiedName.size();
    for (std::size_t part = 0; part < classParts; ++part) {
        const std::size_t dot = qualifiedName.rfind('.', end == 0 ? 0 : end - 1);
        if (dot == std::string::npos || end == 0)
            return {};
        end = dot;
    }
    return qualifiedName.substr(0, end);
}

std::string ClassFileStub::documentName(const std::string& classFile) {
    return classFile + "!/" + std::filesystem::path(classFile).stem().string() + ".java";
}

std::optional<std::string> ClassFileStub::sourceOf(const std::string& classFile, PackageManager& index,
                                                   std::string* error) {
    const auto fail = [error](const std::string& why) -> std::optional<std::string> {
        if (error != nullptr)
            *error = why;
        return std::nullopt;
    };
    std::string bytes;
    std::string readError;
    if (!readRegularFile(classFile, bytes, &readError))
        return fail(readError.empty() ? classFile + ": cannot be read" : readError);
    // Held until the return, so that the package is looked up, used and perhaps removed in one
    // locked stretch. The file was read before it, which keeps disk access out of the lock.
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked())
        return fail("the symbol database is shut down");
    antlr_improved::RefCount<ClassInfo> cls;
    try {
        std::istringstream in(std::move(bytes));
        parseClassFile(in, cls);
    } catch (Throwable* failure) {
        // The exception is thrown as a pointer, so the handler has to delete it. Dropping a partly
        // read class sends this case to the failure return below.
        deleteObject(failure);
        cls = nullptr;
    }
    if (!cls)
        return fail(classFile + ": no class file");
    const std::string binary = std::filesystem::path(classFile).stem().string();
    cls->setBinaryName(String(binary));
    const std::string packageName = packageNameOf(utf8OrEmpty(cls->qualifiedName.toString(false)), binary);
    PackageManager::PackageRef package = index.getPackage(String(packageName));
    cls->package = package.get();
    std::string text = StubGenerator::generateSourceStub(*cls);
    // The link is cut before the package may be removed, so the class never points at one that is
    // gone.
    cls->package = nullptr;
    if (package && package->isDisposable())
        index.removePackage(package, index.getPackages());
    return text;
}

} // namespace talvor
