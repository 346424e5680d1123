/*
 * Finds classes that can be started, by two routes. find() asks the symbol database first and
 * reads source files only when that gives nothing, stopping at the first hit; allInSources() uses
 * the files alone and gathers every hit. Both file scans rely on inSourceText(), which blanks
 * comments and literals, cuts the rest into tokens and looks for the main method's tokens. No Java
 * parser is involved, so each step depends on the one before it having removed what could mislead
 * it.
 */
#include "project/model/MainClassFinder.h"

#include "classpath/PackageManager.h"
#include "core/ArrayBase.h"
#include "core/FileUtils.h"
#include "core/PathUtils.h"
#include "project/build/ProjectBuilder.h"
#include "project/model/AdmProject.h"
#include "symbols/ClassInfo.h"
#include "symbols/CodeUnit.h"
#include "symbols/LSymbol.h"
#include "symbols/SymbolsDatabase.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace talvor {

namespace fs = std::filesystem;

namespace {

// A Java source is read for its main method only up to this size.
constexpr std::size_t kMaxSourceBytes = 4u << 20;

// The text with comments, string and character literals blanked, line ends kept.
std::string codeOnly(const std::string& text) {
    // The copy keeps its length, since characters are overwritten and not removed; positions found
    // in it stay right while the loop goes on blanking.
    std::string code = text;
    std::size_t i = 0;
    const auto blank = [&code](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < code.size(); ++k)
            if (code[k] != '\n')
                code[k] = ' ';
    };
    while (i < code.size()) {
        if (code.compare(i, 2, "//") == 0) {
            const std::size_t end = code.find('\n', i);
            blank(i, end == std::string::npos ? code.size() : end);
            i = end == std::string::npos ? code.size() : end;
        } else if (code.compare(i, 2, "/*") == 0) {
            const std::size_t end = code.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? code.size() : end + 2;
            blank(i, stop);
            i = stop;
        } else if (code[i] == '"' || code[i] == '\'') {
            const char quote = code[i];
            std::size_t j = i + 1;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // literal: in "a\"b" the scan goes from index 2 to 4 and stops at the quote at 5. A
            // line end stops it too, which keeps a stray quote from swallowing the following
            // lines.
            while (j < code.size() && code[j] != quote && code[j] != '\n')
                j += code[j] == '\\' ? 2 : 1;
            // The quotes themselves stay and become tokens of their own, so the words on either
            // side of a literal never end up next to each other.
            blank(i + 1, j);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return code;
}

// Java words and single marks of code-only text, white space dropped.
std::vector<std::string> wordsAndMarks(const std::string& code) {
    std::vector<std::string> tokens;
    // Bytes from 0x80 up count as word characters, which keeps a UTF-8 name such as "Säcond" in
    // one token. The casts matter because isalnum and isspace are undefined for negative char
    // values.
    const auto isWord = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$' ||
               static_cast<unsigned char>(c) >= 0x80;
    };
    for (std::size_t i = 0; i < code.size();) {
        if (std::isspace(static_cast<unsigned char>(code[i])) != 0) {
            ++i;
        } else if (isWord(code[i])) {
            std::size_t j = i;
            while (j < code.size() && isWord(code[j]))
                ++j;
            tokens.push_back(code.substr(i, j - i));
            i = j;
        } else {
            tokens.push_back(std::string(1, code[i]));
            ++i;
        }
    }
    return tokens;
}

std::string packageOf(const LSymbol& symbol) {
    const LSymbol* package = symbol.getPackage();
    return package != nullptr ? stringToStdString(package->getName()) : std::string();
}

// Whether the project's own sources hold the class: its source file lies in a source root, or a root
// holds the file named after it. A library on the class path shares the project's package index, and
// its classes may have main methods too (a test runner's, say): those are not the project's to run.
bool inProjectSources(const AdmProject& project, const LSymbol& cls, const std::string& packageName,
                      const std::string& name) {
    const auto* info = dynamic_cast<const ClassInfo*>(&cls);
    const std::string sourcePath = info != nullptr && !info->fromClassFile ? info->getSourceFilePath() : "";
    std::string relative = packageName;
    std::replace(relative.begin(), relative.end(), '.', '/');
    // The slash is added only after a package: "app.ui" and "Main" give "app/ui/Main.java", the
    // unnamed package gives "Main.java". A leading slash would make the path absolute, and joining
    // it to the root below would then discard the root.
    relative += (relative.empty() ? "" : "/") + name + ".java";
    for (const auto& root : project.getSourceRoots()) {
        if (!sourcePath.empty() && isPathWithin(sourcePath, root->getPath()))
            return true;
        // With an error code the check does not throw; a missing or unreadable file simply counts
        // as not found in this root.
        std::error_code error;
        if (fs::is_regular_file(fs::path(root->getPath()) / relative, error))
            return true;
    }
    return false;
}

std::optional<std::string> fromSymbols(const AdmProject& project) {
    PackageManager& manager = const_cast<AdmProject&>(project).getPackageManager();
    const ArrayBase mains = SymbolsDatabase::global().findMainMethods();
    // Runs from the end of the list, so the last method that passes all the checks decides the
    // result.
    for (int i = mains.size() - 1; i >= 0; --i) {
        const auto* method = dynamic_cast<const CodeUnitBase*>(mains.at(i).get());
        const LSymbol* cls = method != nullptr ? method->getClass() : nullptr;
        const LSymbol* package = cls != nullptr ? cls->getPackage() : nullptr;
        // Methods without a class or package are passed over, as are those whose package the
        // project's manager does not own. This comes before inProjectSources, which may have to
        // look at the disk for every source root.
        if (cls == nullptr || package == nullptr || !manager.ownsPackage(*package))
            continue;
        const std::string packageName = packageOf(*cls);
        const std::string name = stringToStdString(cls->getName());
        if (!inProjectSources(project, *cls, packageName, name))
            continue;
        return packageName.empty() ? name : packageName + "." + name;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> MainClassFinder::inSourceText(const std::string& text,
                                                         const std::string& fileBaseName) {
    const std::vector<std::string> tokens = wordsAndMarks(codeOnly(text));
    bool found = false;
    // Comparing i + 2 with the size keeps all three lookups in range, and texts of fewer than
    // three tokens skip the loop.
    for (std::size_t i = 0; i + 2 < tokens.size() && !found; ++i) {
        if (tokens[i] != "void" || tokens[i + 1] != "main" || tokens[i + 2] != "(")
            continue;
        // The modifiers before the result type, in any order.
        bool isPublic = false;
        bool isStatic = false;
        // Walks back from "void" and stops at the first token that is no modifier, such as the "}"
        // or ";" ending the previous member, so that member's modifiers are not counted. For
        // "public static final void main(" it passes "final", then sets both flags.
        for (std::size_t k = i; k-- > 0;) {
            if (tokens[k] == "public")
                isPublic = true;
            else if (tokens[k] == "static")
                isStatic = true;
            else if (tokens[k] != "final" && tokens[k] != "synchronized" && tokens[k] != "strictfp")
                break;
        }
        found = isPublic && isStatic;
    }
    if (!found)
        return std::nullopt;
    std::string package;
    // White space is gone and the dots are tokens, so joining them up to the semicolon rebuilds
    // the name: "package", "app", ".", "ui", ";" gives "app.ui". Comments ahead of the declaration
    // were blanked, so they do not keep it from being the first token.
    if (tokens.size() > 1 && tokens[0] == "package") {
        for (std::size_t i = 1; i < tokens.size() && tokens[i] != ";"; ++i)
            package += tokens[i];
    }
    return package.empty() ? fileBaseName : package + "." + fileBaseName;
}

std::vector<std::string> MainClassFinder::allInSources(const std::vector<std::string>& roots,
                                                       const std::atomic<bool>* stop) {
    std::vector<std::string> found;
    for (const std::string& root : roots) {
        for (const std::string& source : ProjectBuilder::collectJavaSources(root)) {
            // Checked before each file, so a stop request waits for at most the file being read.
            if (stop != nullptr && stop->load())
                return found;
            std::string text;
            // On failure file_size sets the error and returns the largest possible value, so a
            // file that cannot be measured is skipped just like one that is too big.
            std::error_code error;
            if (fs::file_size(source, error) > kMaxSourceBytes || error ||
                !readRegularFile(source, text, nullptr))
                continue;
            if (std::optional<std::string> name = inSourceText(text, fs::path(source).stem().string()))
                found.push_back(std::move(*name));
        }
    }
    // unique drops only neighbouring duplicates, so the sort has to come first.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// A hit in the symbol database ends the search without any source being read.
std::optional<std::string> MainClassFinder::find(const AdmProject& project) {
    if (std::optional<std::string> indexed = fromSymbols(project))
        return indexed;
    for (const auto& root : project.getSourceRoots()) {
        for (const std::string& source : ProjectBuilder::collectJavaSources(root->getPath())) {
            std::string text;
            std::error_code error;
            if (fs::file_size(source, error) > kMaxSourceBytes || error ||
                !readRegularFile(source, text, nullptr))
                continue;
            const std::string base = fs::path(source).stem().string();
            if (std::optional<std::string> found = inSourceText(text, base))
                return found;
        }
    }
    return std::nullopt;
}

} // namespace talvor
