/*
 * Finds the source roots below a folder by reading the package each Java file declares and taking
 * the matching folders off the end of its path. findRoots starts a Search, whose recursive walk
 * shares its limits and the roots found so far; declaredPackage supplies the package through the
 * Java lexer. holdsJavaSources is a cheaper question that looks at file names and stops at the
 * first hit.
 */
#include "dialogs/SourceRootFinder.h"

#include "core/FileUtils.h"
#include "core/PathUtils.h"
#include "parsers/java/JavaLexer.hpp"

#include <antlr/ANTLRException.hpp>
#include <antlr/RecognitionException.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace talvor {

namespace {

namespace fs = std::filesystem;

bool isJavaFile(const fs::directory_entry& entry) {
    std::error_code error;
    return entry.is_regular_file(error) && entry.path().extension() == ".java";
}

// Symbolic links are left out so that a link to a parent folder cannot send the walk round in
// circles. Folders whose names start with a dot are skipped as well.
bool isPlainFolder(const fs::directory_entry& entry) {
    std::error_code error;
    return entry.is_directory(error) && !entry.is_symlink(error) &&
           !entry.path().filename().string().starts_with(".");
}

// The folder without the package's folders at its end; empty when it does not end with them.
std::string rootOf(const fs::path& folder, const std::string& package) {
    // Works from the last package part upwards: "/p/src/com/acme" with "com.acme" gives "/p/src",
    // while "org.acme" matches "acme", fails on "com" and gives an empty text.
    fs::path root = folder;
    std::string rest = package;
    while (!rest.empty()) {
        const std::size_t dot = rest.rfind('.');
        const std::string last = dot == std::string::npos ? rest : rest.substr(dot + 1);
        if (root.filename().string() != last)
            return {};
        root = root.parent_path();
        rest = dot == std::string::npos ? std::string() : rest.substr(0, dot);
    }
    return root.string();
}

// Both limits are for the whole walk, not for one folder, and they count down across the
// recursion.
struct Search {
    std::size_t filesLeft;
    std::size_t foldersLeft;
    std::vector<std::string> roots;

    void inFolder(const fs::path& folder) {
        if (foldersLeft == 0)
            return;
        --foldersLeft;
        std::error_code error;
        std::vector<fs::directory_entry> entries;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            entries.push_back(*it);
        // A fixed order matters because the first file with a matching package decides the folder,
        // and because the limits may end the walk early.
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.path() < b.path(); });
        bool unnamed = false;
        for (const fs::directory_entry& entry : entries) {
            if (!isJavaFile(entry) || filesLeft == 0)
                continue;
            // Taken off before reading, so a file that cannot be read also uses up the limit.
            --filesLeft;
            std::string text;
            if (!readRegularFile(entry.path().string(), text))
                continue;
            const std::string package = SourceRootFinder::declaredPackage(text);
            if (package.empty()) {
                unnamed = true;
                continue;
            }
            const std::string root = rootOf(folder, package);
            if (root.empty())
                continue; // a file whose folders do not match its package
            if (std::find(roots.begin(), roots.end(), root) == roots.end())
                roots.push_back(root);
            return; // what lies below a root belongs to it
        }
        // Remembered to tell afterwards whether the subfolders added a root.
        const std::size_t found = roots.size();
        for (const fs::directory_entry& entry : entries) {
            if (!isPlainFolder(entry) || filesLeft == 0)
                continue;
            const std::string path = entry.path().string();
            // A root can lie above the folder that revealed it. From "/p/src", a file in
            // "com/acme" may yield "/p/src" itself, and the sibling "/p/src/org" is then already
            // covered and need not be walked.
            if (std::none_of(roots.begin(), roots.end(),
                             [&path](const std::string& root) { return isPathWithin(path, root); }))
                inFolder(entry.path());
        }
        // Files of the unnamed package make their folder a root only when nothing below it is one
        // (a stray example beside a tree of packages does not swallow it).
        if (unnamed && roots.size() == found)
            roots.push_back(folder.string());
    }
};

bool holdsJava(const fs::path& folder, int depth) {
    // Bounds the recursion on very deep trees; what lies deeper counts as holding no Java.
    if (depth > 64)
        return false;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (isJavaFile(*it))
            return true;
        if (isPlainFolder(*it) && holdsJava(it->path(), depth + 1))
            return true;
    }
    return false;
}

} // namespace

// Works on tokens rather than raw text, so the word "package" inside a comment or a string is not
// mistaken for the declaration.
std::string SourceRootFinder::declaredPackage(std::string_view text) {
    std::istringstream none;
    try {
        JavaLexer lexer(none); // without an error list: what it trips over is dropped
        lexer.takeSource(std::string(text));
        antlr::RefToken token = lexer.nextToken();
        // Annotations of a package-info file stand before the declaration.
        for (int skipped = 0; token->getType() != JavaTokenTypes::LITERAL_package; ++skipped) {
            // An import, class or interface ahead of any package means the unnamed package. The
            // count ends the search in a file that shows none of these within its first tokens.
            if (token->getType() == antlr::Token::EOF_TYPE ||
                token->getType() == JavaTokenTypes::LITERAL_import ||
                token->getType() == JavaTokenTypes::LITERAL_class ||
                token->getType() == JavaTokenTypes::LITERAL_interface || skipped > 256)
                return {};
            token = lexer.nextToken();
        }
        // The name is joined from its tokens, so spaces around the dots drop out: "com . acme"
        // gives "com.acme". Without the closing semicolon it counts as no package.
        std::string name;
        for (token = lexer.nextToken();
             token->getType() == JavaTokenTypes::IDENT || token->getType() == JavaTokenTypes::DOT;
             token = lexer.nextToken())
            name += token->getText();
        return token->getType() == JavaTokenTypes::SEMI ? name : std::string();
    } catch (const antlr::ANTLRException&) {
        // Text the lexer cannot read gives the same answer as the unnamed package, so inFolder
        // treats both alike.
        return {};
    }
}

std::vector<std::string> SourceRootFinder::findRoots(const std::string& folder, std::size_t fileLimit) {
    // The one limit is given to files and folders separately: with 100, up to 100 files are read
    // and up to 100 folders entered.
    Search search{fileLimit, fileLimit, {}};
    std::error_code error;
    if (fs::is_directory(folder, error))
        search.inFolder(fs::path(folder));
    std::sort(search.roots.begin(), search.roots.end());
    return search.roots;
}

bool SourceRootFinder::holdsJavaSources(const std::string& folder) {
    std::error_code error;
    return fs::is_directory(folder, error) && holdsJava(fs::path(folder), 0);
}

} // namespace talvor
