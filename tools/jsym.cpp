// talvor-jsym [--tab N] [--summary] [--scopes] [--jdk HOME] FILE...: runs the Java parse driver over
// each file and prints its package, imports and every type with kind, modifier bits, position, extent,
// type parameters, supertypes and members, then the file's error lists as "line:column message".
// With --scopes every method and initializer is followed by its statement scope tree.
// With --summary only one line for all files: "files N, types T, members M, errors E".
// With --jdk the classes of that JDK become the bootstrap class path before the first parse, so
// imports resolve against them. With --sourcepath every .java file below those folders (":" between
// them) enters the model first, as a project's sources do, so that the files named see their classes.
// With --complete, each argument FILE:LINE:COLUMN (the caret just after a ".") gives the member list
// offered there, one name and declaration text per line; with --resolve, the symbol the name there
// denotes with its declaration (for a member, a tab and its declaring class), then the overloads or
// constructors it stands among ("  " first).
// Lines and columns count from 1.

#include "classpath/BootstrapLoader.h"
#include "classpath/PackageManager.h"
#include "core/FileUtils.h"
#include "core/JdkDiscovery.h"
#include "langservices/CodeAssistProbe.h"
#include "parsers/java/SourceSymbolDump.h"
#include "platform/SingleLock.h"
#include "sourcemodel/JavaSourceFile.h"
#include "sourcemodel/SourcePathModel.h"
#include "symbols/ClassInfo.h"
#include "symbols/SymbolsLockState.h"
#include "tools/ToolArguments.h"

#include <antlr/ANTLRException.hpp>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Totals {
    long files = 0;
    long types = 0;
    long members = 0;
    long errors = 0;
};

// Parses the file from disk into `file`; a failure is reported and answers false.
bool parseInto(JavaSourceFile& file, const std::string& path, int tabWidth) {
    file.setPath(String(std::filesystem::absolute(path).string()));
    try {
        file.parseFile(tabWidth, nullptr, 0);
    } catch (const antlr::ANTLRException& e) {
        std::cerr << "talvor-jsym: " << path << ": " << e.toString() << '\n';
        return false;
    } catch (const std::exception& e) {
        std::cerr << "talvor-jsym: " << path << ": " << e.what() << '\n';
        return false;
    }
    return true;
}

using FileRef = SourcePathModel::FileRef;

// The model of the file: the one the source path holds for it, else a new parse (with the
// project's index when there is one). Empty when the file cannot be parsed.
FileRef modelOf(const std::string& path, int tabWidth, PackageManager* manager,
                const SourcePathModel* sources) {
    if (sources != nullptr) {
        if (FileRef known = sources->find(path))
            return known;
    }
    // Counted: a member list at file level (an import) takes the file itself as its scope.
    FileRef file(new JavaSourceFile());
    file->setPackageManager(manager);
    if (!parseInto(*file, path, tabWidth))
        return FileRef();
    return file;
}

bool parseOne(const std::string& path, int tabWidth, bool summary, bool scopes, Totals& totals,
              PackageManager* manager, const SourcePathModel* sources) {
    const FileRef held = modelOf(path, tabWidth, manager, sources);
    if (!held)
        return false;
    JavaSourceFile& file = *held;
    ++totals.files;
    totals.errors += static_cast<long>(file.errors.size() + file.expressionErrors.size());
    for (const auto& symbol : file.classes.symbols()) {
        if (const auto* cls = dynamic_cast<const ClassInfo*>(symbol.get())) {
            ++totals.types;
            totals.members += cls->fieldTable.count() + cls->methodTable.count();
        }
    }
    if (!summary)
        std::cout << "== " << path << '\n' << SourceSymbolDump::dump(file, scopes);
    return true;
}

// One line of a member list: the name, a tab, the declaration text.
std::string describe(const LSymbol& symbol) {
    const String text = (symbol.getKind() & 4U) != 0 ? symbol.getQualifiedDeclarationText(false)
                                                     : symbol.getDeclarationText(LSymbol::kWithoutSemicolon);
    std::string line = utf8OrEmpty(text);
    for (char& c : line) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return line;
}

// For a member, a tab and the qualified name of the class that declares it: go to definition on
// an inherited member lands there.
std::string declaringClass(const LSymbol& symbol) {
    if ((symbol.getKind() & 4U) != 0)
        return "";
    const auto* cls = dynamic_cast<const ClassInfo*>(symbol.getClass());
    if (cls == nullptr || cls == &symbol)
        return "";
    const String name = cls->qualifiedName.toString(false);
    return name.isNull() ? "" : "\t" + name.toStdString();
}

// FILE:LINE:COLUMN for --complete and --resolve; the manager (with --jdk or --sourcepath) resolves
// imports and the names of the source path's classes.
bool assistAt(const std::string& where, bool complete, int tabWidth, PackageManager* manager,
              const SourcePathModel* sources) {
    const std::size_t second = where.rfind(':');
    const std::size_t first =
        second == std::string::npos || second == 0 ? std::string::npos : where.rfind(':', second - 1);
    int line = 0;
    int column = 0;
    try {
        if (first != std::string::npos) {
            line = std::stoi(where.substr(first + 1, second - first - 1));
            column = std::stoi(where.substr(second + 1));
        }
    } catch (const std::exception&) {
        line = 0;
    }
    if (first == std::string::npos || line < 1 || column < 1) {
        std::cerr << "talvor-jsym: " << where << ": expected FILE:LINE:COLUMN (from 1)\n";
        return false;
    }
    const std::string path = where.substr(0, first);
    std::string bytes;
    std::string error;
    if (!talvor::readRegularFile(path, bytes, &error)) {
        std::cerr << "talvor-jsym: " << error << '\n';
        return false;
    }
    std::istringstream in(std::move(bytes));
    std::vector<std::string> lines;
    for (std::string text; std::getline(in, text);) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        lines.push_back(text);
    }
    const FileRef held = modelOf(path, tabWidth, manager, sources);
    if (!held)
        return false;
    JavaSourceFile& file = *held;
    CodeAssistProbe probe(file, std::move(lines), tabWidth);
    std::vector<SymbolResultSet::Item> items;
    if (complete) {
        if (!probe.memberList(line, column, items)) {
            std::cerr << "talvor-jsym: " << where << ": no member list here\n";
            return false;
        }
        for (const SymbolResultSet::Item& item : items) {
            if (item.symbol)
                std::cout << item.name.toStdString() << '\t' << describe(*item.symbol) << '\n';
        }
        return true;
    }
    const CodeAssistProbe::SymbolRef symbol = probe.resolveAt(line, column, &items);
    if (!symbol) {
        std::cerr << "talvor-jsym: " << where << ": nothing resolves here\n";
        return false;
    }
    std::cout << describe(*symbol) << declaringClass(*symbol) << '\n';
    for (const SymbolResultSet::Item& item : items) {
        if (item.symbol)
            std::cout << "  " << describe(*item.symbol) << '\n';
    }
    return true;
}

int usage() {
    std::cerr
        << "usage: talvor-jsym [--tab N] [--summary] [--scopes] [--jdk HOME] [--sourcepath DIR[:DIR...]] "
           "FILE...\n"
           "       talvor-jsym [--tab N] [--jdk HOME] [--sourcepath DIR[:DIR...]] --complete|--resolve "
           "FILE:LINE:COLUMN...\n";
    return 2;
}

constexpr std::uint32_t kLoadTimeoutMs = 300000;

// Loads the JDK's class archives as the bootstrap class path and waits for the load.
bool loadJdk(const std::string& home) {
    const std::optional<talvor::JdkLayout> layout = talvor::describeJdkHome(home);
    if (!layout || layout->classArchives.empty()) {
        std::cerr << "talvor-jsym: " << home << ": not a JDK home with class archives\n";
        return false;
    }
    PathList paths;
    for (const std::string& archive : layout->classArchives)
        paths.push_back(String(archive).value());
    BootstrapLoader::global().setBootstrapClassPath(paths);
    if (!PackageManager::core().waitForThreads(kLoadTimeoutMs)) {
        std::cerr << "talvor-jsym: " << home << ": the bootstrap classes did not load in time\n";
        return false;
    }
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    if (!writing.isLocked() || !PackageManager::core().findPackage(String("java.lang"))) {
        std::cerr << "talvor-jsym: " << home << ": no java.lang among the bootstrap classes\n";
        return false;
    }
    std::cerr << "talvor-jsym: bootstrap classes from " << layout->classArchives.size() << " archives of "
              << home << '\n';
    return true;
}

} // namespace

int main(int argc, char** argv) {
    ToolArguments arguments({"--summary", "--scopes", "--complete", "--resolve"},
                            {"--tab", "--jdk", "--sourcepath"});
    const auto tabWidth = arguments.parse(argc, argv) ? arguments.positiveInt("--tab", 8) : std::nullopt;
    if (!tabWidth)
        return usage();
    const bool summary = arguments.has("--summary");
    const std::optional<std::string> jdkHome = arguments.value("--jdk");
    const std::optional<std::string> sourcePath = arguments.value("--sourcepath");
    if (jdkHome && !loadJdk(*jdkHome)) {
        shutdownPackageIndex(kLoadTimeoutMs);
        return 1;
    }
    // A project's index over the bootstrap classes and the source path, so that the file's imports
    // and the names of the other sources resolve.
    std::optional<PackageManager> project;
    if (jdkHome || sourcePath) {
        project.emplace();
        // Without a JDK the project holds no core packages to wait for.
        if (!jdkHome)
            project->getCorePackagesReady().set();
    }
    std::optional<SourcePathModel> sources;
    bool done = true;
    if (sourcePath) {
        sources.emplace(*project);
        std::string error;
        done = sources->load(SourcePathModel::splitList(*sourcePath), *tabWidth, error,
                             [](const std::string& path, const std::string& message) {
                                 std::cerr << "talvor-jsym: " << path << ": " << message << '\n';
                             });
        if (!done)
            std::cerr << "talvor-jsym: " << error << '\n';
    }
    PackageManager* manager = project ? &*project : nullptr;
    const bool complete = arguments.has("--complete");
    if (done && (complete || arguments.has("--resolve"))) {
        for (const std::string& where : arguments.files())
            done = assistAt(where, complete, *tabWidth, manager, sources ? &*sources : nullptr) && done;
    } else if (done) {
        Totals totals;
        for (const std::string& path : arguments.files())
            done = parseOne(path, *tabWidth, summary, arguments.has("--scopes"), totals, manager,
                            sources ? &*sources : nullptr) &&
                   done;
        if (summary) {
            std::cout << "files " << totals.files << ", types " << totals.types << ", members "
                      << totals.members << ", errors " << totals.errors << '\n';
        }
    }
    sources.reset();
    project.reset();
    if (jdkHome)
        shutdownPackageIndex(kLoadTimeoutMs);
    return done ? 0 : 1;
}
