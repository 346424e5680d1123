/*
 * Reads sources as plain lines, with no preprocessing, and reports the includes and forward
 * declarations that break a given order of folders. checkTree loads the files into memory, passes
 * them all to collectDefinitions, and only then runs checkFile on each, because a declaration can
 * come earlier in path order than the definition it refers to. checkFile hands each parsed line to
 * the matching rule method, where an empty string means that no rule is broken. Folders are
 * compared as text, so paths must be relative to the source root and use forward slashes.
 */
#include "layering/IncludeLayerCheck.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace talvor {

namespace layering {

namespace {

// True when folder is path itself or one of its ancestor folders, compared by whole components.
bool isWithin(std::string_view path, std::string_view folder) {
    if (path.size() < folder.size() || path.compare(0, folder.size(), folder) != 0)
        return false;
    // With folder core, coreutils/Other.h has a 'u' at index 4 and is refused, while core/Log.cpp
    // has the '/' there.
    return path.size() == folder.size() || path[folder.size()] == '/';
}

// The longest of folders that holds path, or npos.
size_t deepestFolder(const std::vector<std::string>& folders, std::string_view path) {
    // npos stands for no match yet. For ui/wx/A.h the folders ui and ui/wx both match, and the
    // longer wins in whichever order they are listed.
    size_t best = std::string::npos;
    for (size_t i = 0; i < folders.size(); ++i)
        if (isWithin(path, folders[i]) &&
            (best == std::string::npos || folders[i].size() > folders[best].size()))
            best = i;
    return best;
}

bool isCheckedSource(const std::filesystem::path& file) {
    static const std::vector<std::string> extensions = {".h", ".hpp", ".cpp", ".inc", ".g"};
    return std::find(extensions.begin(), extensions.end(), file.extension().string()) != extensions.end();
}

// A header of GTK or of the libraries under it (ATK, GDK, GLib, GObject, GIO, Pango), or wx's own
// private headers of its GTK port, which include GTK's.
bool isGtkHeader(std::string_view target) {
    static const std::vector<std::string_view> folders = {"gtk", "gdk",   "atk",        "glib",   "gobject",
                                                          "gio", "pango", "gdk-pixbuf", "webkit2"};
    // Without a '/' the whole target is its own first part, so first != target demands a folder:
    // gtk/gtk.h matches, while glib.h is left to the test of bare names below.
    const std::string_view first = target.substr(0, target.find('/'));
    if (first != target && std::find(folders.begin(), folders.end(), first) != folders.end())
        return true;
    return (target.starts_with("glib") && target.ends_with(".h")) || target == "gmodule.h" ||
           target == "atk-bridge.h" || isWithin(target, "wx/gtk/private") || target == "wx/gtk/private.h";
}

// Reads `#include "x"` or `#include <x>`, with blanks allowed around the '#'.
bool parseInclude(std::string_view line, char& opener, std::string& target) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos || line[at] != '#')
        return false;
    at = line.find_first_not_of(" \t", at + 1);
    constexpr std::string_view keyword = "include";
    if (at == std::string_view::npos || line.compare(at, keyword.size(), keyword) != 0)
        return false;
    // No blank is needed before the opener, but any other character there refuses the line, as the
    // '_' of include_next does.
    at = line.find_first_not_of(" \t", at + keyword.size());
    if (at == std::string_view::npos || (line[at] != '"' && line[at] != '<'))
        return false;
    opener = line[at];
    size_t end = line.find(opener == '"' ? '"' : '>', at + 1);
    if (end == std::string_view::npos)
        return false;
    target = line.substr(at + 1, end - at - 1);
    return true;
}

// isalnum is undefined for negative values other than EOF, which a plain char can hold for
// non-ASCII bytes, so the cast has to stay.
bool isIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Strips '\r' as well, because checkTree reads files in binary mode and getline leaves the
// carriage return of a CRLF line in place.
std::string_view trimmed(std::string_view text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Takes the word from the front of text when it stands there whole, and the blanks after it.
bool takeWord(std::string_view& text, std::string_view word) {
    // text changes only on success, so callers can try one word after another on it. For the word
    // class, the text classy is refused because 'y' continues the identifier.
    if (!text.starts_with(word) || (text.size() > word.size() && isIdentifierChar(text[word.size()])))
        return false;
    text = trimmed(text.substr(word.size()));
    return true;
}

std::string takeIdentifier(std::string_view& text) {
    size_t end = 0;
    while (end < text.size() && isIdentifierChar(text[end]))
        ++end;
    std::string name(text.substr(0, end));
    text = trimmed(text.substr(end));
    return name;
}

// `class Name;` or `struct Name;` alone on its line, a line comment allowed after it.
bool parseForwardDeclaration(std::string_view line, std::string& name) {
    std::string_view rest = trimmed(line.substr(0, line.find("//")));
    if (!takeWord(rest, "class") && !takeWord(rest, "struct"))
        return false;
    name = takeIdentifier(rest);
    // Only a lone semicolon may remain, so class A::B; and two declarations on one line do not
    // match.
    return !name.empty() && rest == ";";
}

// `class Name {`, `class Name final : Base`, `template <...> struct Name` ending the line, ...
bool parseDefinition(std::string_view line, std::string& name) {
    std::string_view rest = trimmed(line);
    if (takeWord(rest, "template")) {
        // Walks to the '>' that closes the parameter list: in <class T = std::vector<int>> the
        // depth runs 1, 2, 1, 0. A list still open at the end of the line gives no definition.
        int depth = 0;
        size_t at = 0;
        for (; at < rest.size(); ++at) {
            depth += rest[at] == '<' ? 1 : rest[at] == '>' ? -1 : 0;
            if (depth == 0)
                break;
        }
        if (at == rest.size())
            return false;
        rest = trimmed(rest.substr(at + 1));
    }
    if (!takeWord(rest, "class") && !takeWord(rest, "struct"))
        return false;
    if (takeWord(rest, "alignas")) {
        size_t close = rest.find(')');
        if (close == std::string_view::npos)
            return false;
        rest = trimmed(rest.substr(close + 1));
    }
    name = takeIdentifier(rest);
    takeWord(rest, "final");
    // A ';' here marks a forward declaration and "::" a qualified name; neither counts. An empty
    // rest means the brace or the base list follows on a later line.
    return !name.empty() &&
           (rest.empty() || rest.front() == '{' || (rest.front() == ':' && !rest.starts_with("::")));
}

} // namespace

IncludeLayerCheck::IncludeLayerCheck(std::vector<std::string> layers, std::vector<std::string> wxFolders)
    : layers_(std::move(layers)), wxFolders_(std::move(wxFolders)) {}

// Layers may nest, and then the deepest one holding path decides. The index doubles as rank: a
// larger one is higher.
int IncludeLayerCheck::layerOf(std::string_view path) const {
    size_t index = deepestFolder(layers_, path);
    return index == std::string::npos ? -1 : static_cast<int>(index);
}

bool IncludeLayerCheck::mayUseWx(std::string_view path) const {
    return deepestFolder(wxFolders_, path) != std::string::npos;
}

bool IncludeLayerCheck::mayUseGtk(std::string_view path) const {
    size_t index = deepestFolder(wxFolders_, path);
    if (index == std::string::npos)
        return false;
    std::string_view below = path.substr(wxFolders_[index].size());
    // Each hit must be a whole folder name: in /gtkhooks/TipHook.cpp the character after /gtk is
    // 'h', so the search goes on, while in /web/gtk/Menu.cpp the hit at 4 has its '/' at 8.
    for (size_t at = below.find("/gtk"); at != std::string_view::npos; at = below.find("/gtk", at + 1))
        if (at + 4 < below.size() && below[at + 4] == '/')
            return true;
    return false;
}

// file must lie in a layer, because its index is used on layers_ unchecked; checkFile returns
// early for other files. The first broken rule is returned, so a line yields one message at most.
std::string IncludeLayerCheck::checkInclude(const std::string& file, char opener,
                                            const std::string& target) const {
    int fileLayer = layerOf(file);
    bool fileMayUseWx = mayUseWx(file);
    std::string folder = layers_[static_cast<size_t>(fileLayer)];
    const bool fileMayUseGtk = mayUseGtk(file);
    const std::string fileFolder = file.substr(0, file.rfind('/') + 1);
    // Comes before the wx rule because the wx/gtk/private headers lie within wx too, and a folder
    // that may use wx would pass them there.
    if (isGtkHeader(target) && !fileMayUseGtk)
        return "GTK header <" + target + "> in " + fileFolder +
               ": only a gtk/ folder inside a wx/ folder includes GTK, ATK or GLib";
    if (isWithin(target, "wx") && !fileMayUseWx)
        return "wx header <" + target + "> in headless " + folder + "/";
    // The toolkit rules above hold for both forms of include; those below read target as a path
    // from the source root and apply to the quoted form only.
    if (opener != '"')
        return {};
    if (isWithin(target, "tests") || isWithin(target, "bench"))
        return "library " + folder + "/ includes test or benchmark code \"" + target + "\"";
    int targetLayer = layerOf(target);
    if (targetLayer < 0)
        return {};
    if (targetLayer > fileLayer)
        return "upward include: " + folder + "/ may not include " +
               layers_[static_cast<size_t>(targetLayer)] + "/ (\"" + target +
               "\"), which is above it in the layer order";
    if (mayUseWx(target) && !fileMayUseWx)
        return "headless " + folder + "/ includes \"" + target + "\" of a folder that uses wx";
    if (mayUseGtk(target) && !fileMayUseGtk)
        return fileFolder + " includes \"" + target +
               "\" of a gtk/ folder: outside gtk/ folders, reach the toolkit through a header of ours";
    return {};
}

std::string IncludeLayerCheck::checkForwardDeclaration(const std::string& file, const std::string& name,
                                                       const DefiningLayers& definitions) const {
    auto defined = definitions.find(name);
    int fileLayer = layerOf(file);
    // A name that no layer defines, such as a class of an outside library, passes.
    if (defined == definitions.end() || defined->second <= fileLayer)
        return {};
    return "forward declaration of " + name + ", which " + layers_[static_cast<size_t>(defined->second)] +
           "/ defines above " + layers_[static_cast<size_t>(fileLayer)] +
           "/ in the layer order: reach it through a type of this layer or a lower one";
}

void IncludeLayerCheck::collectDefinitions(const std::string& relativePath, std::istream& text,
                                           DefiningLayers& definitions) const {
    int layer = layerOf(relativePath);
    if (layer < 0)
        return;
    std::string line;
    std::string name;
    while (std::getline(text, line))
        if (parseDefinition(line, name)) {
            // emplace keeps an existing entry, so the minimum is taken by hand. A name defined in
            // layers 1 and 3 ends as 1, and a file in layer 2 may then declare it.
            auto [at, added] = definitions.emplace(name, layer);
            if (!added)
                at->second = std::min(at->second, layer);
        }
}

std::vector<LayerViolation> IncludeLayerCheck::checkFile(const std::string& relativePath, std::istream& text,
                                                         const DefiningLayers& definitions) const {
    std::vector<LayerViolation> violations;
    if (layerOf(relativePath) < 0)
        return violations;
    std::string line;
    int number = 0;
    while (std::getline(text, line)) {
        ++number;
        char opener = 0;
        std::string target;
        std::string rule;
        if (parseInclude(line, opener, target))
            rule = checkInclude(relativePath, opener, target);
        else if (parseForwardDeclaration(line, target))
            rule = checkForwardDeclaration(relativePath, target, definitions);
        if (!rule.empty())
            violations.push_back({relativePath, number, rule});
    }
    return violations;
}

std::vector<LayerViolation> IncludeLayerCheck::checkTree(const std::filesystem::path& root) const {
    std::vector<std::filesystem::path> files;
    for (const std::string& layer : layers_) {
        std::filesystem::path folder = root / layer;
        // The directory iterator would throw on a folder that does not exist.
        if (!std::filesystem::is_directory(folder))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && isCheckedSource(entry.path()))
                files.push_back(entry.path());
    }
    // When one layer folder lies inside another, its files are gathered twice. unique drops only
    // neighbours, so the sort must come first; it also makes the order of the report independent
    // of the file system.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());

    std::vector<std::pair<std::string, std::string>> texts;
    DefiningLayers definitions;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // generic_string gives forward slashes on every platform, as isWithin needs.
        texts.emplace_back(file.lexically_relative(root).generic_string(), text.str());
        std::istringstream lines(texts.back().second);
        collectDefinitions(texts.back().first, lines, definitions);
    }
    std::vector<LayerViolation> violations;
    for (const auto& [relative, text] : texts) {
        std::istringstream lines(text);
        std::vector<LayerViolation> found = checkFile(relative, lines, definitions);
        violations.insert(violations.end(), found.begin(), found.end());
    }
    return violations;
}

std::string describe(const LayerViolation& violation) {
    return violation.file + ":" + std::to_string(violation.line) + ": " + violation.rule;
}

} // namespace layering

} // namespace talvor
